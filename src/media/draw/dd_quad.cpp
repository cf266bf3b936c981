/*
 * Turns pixel rectangles into the vertices, texture coordinates, stage state and clear colour of a
 * blit: DDMakeBlitQuad scales the source rectangle to texture coordinates and leaves the corner
 * positions to DDMakeQuad.
 */
#include "media/draw/dd_quad.h"

#include "media/draw/dd_context.h"

void DDMakeQuad(platform::Vertex3D q[4], int32_t x, int32_t y, int32_t w, int32_t h,
                uint32_t diffuse, float uL, float vT, float uR, float vB) {
    const float l = float(x) - 0.5f, t = float(y) - 0.5f;
    // The sum is taken in 64 bits so that x + w cannot overflow. With x = 10 and w = 4 the edges
    // are 9.5 and 13.5.
    const float r = float(int64_t(x) + w) - 0.5f, b = float(int64_t(y) + h) - 0.5f;
    q[0] = {l, t, 0, 1, diffuse, uL, vT};
    q[1] = {l, b, 0, 1, diffuse, uL, vB};
    q[2] = {r, t, 0, 1, diffuse, uR, vT};
    q[3] = {r, b, 0, 1, diffuse, uR, vB};
}

void DDMakeBlitQuad(platform::Vertex3D q[4], int32_t x, int32_t y, int32_t w, int32_t h,
                    const SD* src, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                    uint32_t diffuse) {
    // A source without a texture size divides by 1 instead of 0.
    const float tw = src->nTextureWidth > 0 ? float(src->nTextureWidth) : 1.0f;
    const float th = src->nTextureHeight > 0 ? float(src->nTextureHeight) : 1.0f;
    DDMakeQuad(q, x, y, w, h, diffuse, float(sx) / tw, float(sy) / th, float(int64_t(sx) + sw) / tw,
               float(int64_t(sy) + sh) / th);
}

platform::TextureStage DDBlitStage(int32_t colorOp, int32_t alphaOp) {
    platform::TextureStage stage;
    stage.colorOp = platform::TextureOp(colorOp);
    stage.colorArg1 = platform::TextureArg::kTexture;
    stage.colorArg2 = platform::TextureArg::kDiffuse;
    stage.alphaOp = platform::TextureOp(alphaOp);
    stage.alphaArg1 = platform::TextureArg::kTexture;
    stage.alphaArg2 = platform::TextureArg::kDiffuse;
    return stage;
}

uint32_t DDTransparentClearColor(const SD* target) {
    // The target is recognised by address, so an SD that merely shares the back buffer's surface
    // gets 0.
    if (!lpDTCon || target != &BackBuffer) return 0;
    if (nBpp != 16) return lpDTCon->dwTransmitOpaque;
    // At 16 bits the transparent colour holds 5-bit channels; placed in the
    // top bits they pack to those channels, green doubled on R5G6B5.
    const RgbTriple& c = lpDTCon->rgbTransmit;
    // Red 31 becomes 31 << 19 = 0xF80000, a red byte of 0xF8.
    return 0xFF000000u | uint32_t(c.rgbtRed & 31) << 19 | uint32_t(c.rgbtGreen & 31) << 11 |
           uint32_t(c.rgbtBlue & 31) << 3;
}
