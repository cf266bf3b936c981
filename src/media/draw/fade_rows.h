#pragma once

#include <cstddef>
#include <cstdint>

#include "media/draw/dd_context.h"

// The pixel loops of the DirectDraw fades: w × h pixels of dst become the
// pixels of src blended with the colour (r, g, b) by weight, each channel
// (colour × (256 − weight) + weight × value) >> 8. Pitches are in pixels.

// 32 bits (blue, green, red, fourth byte): the fourth byte of dst stays.
void FadeRows32(uint32_t* dst, size_t dstPitch, const uint32_t* src, size_t srcPitch, int32_t w,
                int32_t h, int32_t weight, int32_t r, int32_t g, int32_t b);

// 16 bits in `layout`: each channel is widened to 0..255 (value × 255 /
// largest), blended, and narrowed back (× largest / 255); the bits outside
// the three channels stay as they are in dst.
void FadeRows16(uint16_t* dst, size_t dstPitch, const uint16_t* src, size_t srcPitch, int32_t w,
                int32_t h, int32_t weight, int32_t r, int32_t g, int32_t b,
                const PixelLayout& layout);
