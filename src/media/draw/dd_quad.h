#pragma once

#include <cstdint>

#include "platform/gfx/device_3d.h"

struct SD;

// The quads every Direct3D draw is made of: top-left, bottom-left, top-right,
// bottom-right, at pixel centres (−0.5), z 0, rhw 1.
void DDMakeQuad(platform::Vertex3D out[4], int32_t x, int32_t y, int32_t w, int32_t h,
                uint32_t diffuse, float uL, float vT, float uR, float vB);
// A blit quad: texture coordinates from the source rectangle over the
// source's texture size (negative sizes sample mirrored).
void DDMakeBlitQuad(platform::Vertex3D out[4], int32_t x, int32_t y, int32_t w, int32_t h,
                    const SD* src, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                    uint32_t diffuse);
// Stage 0 of a blit with the given colour and alpha operations.
platform::TextureStage DDBlitStage(int32_t colorOp, int32_t alphaOp);
// What a transparent pixel of a colour-keyed source must look like on the
// target after an opaque copy: the transparent colour on BackBuffer, the
// transparent value (0) elsewhere. ARGB for the device's clear.
uint32_t DDTransparentClearColor(const SD* target);
