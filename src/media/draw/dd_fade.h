#pragma once

#include <cstdint>

#include "media/draw/dd_palette.h"

struct SD;

// The angles (degrees) of the fades in progress, one pair per back-end. An
// abandoned fade leaves its angle where it stopped; the next fade of that
// kind continues from there.
struct FadeAngles {
    double dOutD3D = 90.0;
    double dInD3D = 0.0;
    double dOutDD = 90.0;
    double dInDD = 0.0;
};
extern FadeAngles g_FadeAngles;

// One frame of a fade to (R, G, B) over palette entries first..last; true on
// the frame that ends it. Direct3D darkens BackBuffer with a black overlay;
// DirectDraw blends the palette at 8 bits, or the snapshot in FadeSD into
// BackBuffer at 16 to 32 bits. finishNow jumps to the end.
bool DDFadeOut(PaletteEntry* dst, int32_t first, int32_t last, int32_t r, int32_t g, int32_t b,
               double step, const PaletteEntry* src, int32_t finishNow);
bool DDFadeIn(PaletteEntry* dst, int32_t first, int32_t last, int32_t r, int32_t g, int32_t b,
              double step, const PaletteEntry* src, int32_t finishNow);

// Entries first..last of dst := src blended with (R, G, B): weight 256 gives
// the source, 0 the colour; their flags become 1.
void DDBlendPalette(PaletteEntry* dst, int32_t first, int32_t last, int32_t weight, int32_t r,
                    int32_t g, int32_t b, const PaletteEntry* src);

// Every pixel of target := the source pixel at the same place blended with
// (R, G, B) by weight (DirectDraw, 16 and 32 bits).
bool DDFade_UnPal(SD* target, int32_t weight, int32_t r, int32_t g, int32_t b, SD* source);
