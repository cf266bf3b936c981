// The row-copy paths of both devices against their general drawing paths:
// random blits, clipped, keyed and blended, must leave identical pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/gfx/blitter_2d.h"
#include "platform/gfx/pixel_format.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/gfx/quad_rasteriser.h"
#include "platform/gfx/quad_row_copy.h"

using namespace platform;

namespace {

constexpr int kTargetW = 48, kTargetH = 40, kRounds = 3000;

// Random packed pixels; for formats with alpha, a third opaque, a third
// transparent and the rest anything (a one-bit alpha takes either).
void Randomise(PixelSurface& s, std::mt19937& rng) {
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            uint32_t v = rng();
            if (s.Format() == PixelFormat::kA8R8G8B8) {
                const uint32_t kind = rng() % 3;
                if (kind == 0) v |= 0xFF000000u;
                if (kind == 1) v &= 0x00FFFFFFu;
            }
            // Runs of one kind, as tiles and sprites have them.
            if (x > 0 && rng() % 4 != 0)
                v = (v & 0x00FFFFFFu) | (s.PixelAt(x - 1, y) & ~0x00FFFFFFu);
            s.SetPixel(x, y, v);
        }
}

bool SamePixels(const PixelSurface& a, const PixelSurface& b, std::string* where) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.PixelAt(x, y) != b.PixelAt(x, y)) {
                *where = std::to_string(x) + "," + std::to_string(y);
                return false;
            }
    return true;
}

// A blit quad as the drawing layer builds it: pixel edges at −0.5, texture
// coordinates in texture widths; a negative source width mirrors.
void BlitQuad(Vertex3D q[4], int x, int y, int w, int h, const PixelSurface& t, int sx, int sy,
              int sw, int sh, uint32_t color) {
    const float l = float(x) - 0.5f, r = float(x + w) - 0.5f;
    const float top = float(y) - 0.5f, b = float(y + h) - 0.5f;
    const float uL = float(sx) / float(t.Width()), uR = float(sx + sw) / float(t.Width());
    const float vT = float(sy) / float(t.Height()), vB = float(sy + sh) / float(t.Height());
    q[0] = {l, top, 0, 1, color, uL, vT};
    q[1] = {l, b, 0, 1, color, uL, vB};
    q[2] = {r, top, 0, 1, color, uR, vT};
    q[3] = {r, b, 0, 1, color, uR, vB};
}

struct Device3DCase {
    const char* name;
    PixelFormat texture, target;
};

class RowCopy3DTest : public ::testing::TestWithParam<Device3DCase> {};

TEST_P(RowCopy3DTest, DrawsWhatTheGeneralRasteriserDraws) {
    const Device3DCase& c = GetParam();
    std::mt19937 rng(1234);
    PixelSurface texture(64, 32, c.texture);
    Randomise(texture, rng);
    // A band of opaque texels, as a tile set has them.
    for (int y = 8; y < 20; ++y)
        for (int x = 0; x < 64; ++x)
            texture.SetPixel(
                x, y,
                PackArgb(c.texture, UnpackArgb(c.texture, texture.PixelAt(x, y)) | 0xFF000000u));
    PixelSurface fast(kTargetW, kTargetH, c.target), general(kTargetW, kTargetH, c.target);
    Randomise(fast, rng);
    general.CopyFrom(fast);
    QuadJob job;
    job.texture = &texture;
    int copied = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Tiles are 32 pixels wide.
        const int w = rng() % 3 == 0 ? 32 : 1 + int(rng() % 40), h = 1 + int(rng() % 40);
        const int x = int(rng() % (kTargetW + 40)) - 30, y = int(rng() % (kTargetH + 40)) - 30;
        // Mostly unscaled blits inside the texture; some run past its edge
        // (wrapping), are scaled or mirrored, or carry a blit colour.
        int sw = w, sh = h;
        const int shape = int(rng() % 10);
        if (shape == 0) sw = 1 + int(rng() % 64);
        if (shape == 1) sh = -h;
        if (shape == 2) sw = -w;
        const int sx = int(rng() % 70) - 3, sy = int(rng() % 36) - 3;
        const uint32_t color = rng() % 8 == 0 ? 0x80FFC0FFu : 0xFFFFFFFFu;
        Vertex3D q[4];
        BlitQuad(q, x, y, w, h, texture, sx, sy, sw, sh, color);
        job.alphaBlend = rng() % 4 != 0;
        job.stage = TextureStage{};
        if (rng() % 6 == 0) job.stage.colorOp = TextureOp::kSelectArg1;

        job.target = &fast;
        job.rowCopy = true;
        if (CopyQuadRows(q, job))
            ++copied;
        else
            RasteriseQuad(q, job);
        job.target = &general;
        job.rowCopy = false;
        RasteriseQuad(q, job);
        std::string where;
        ASSERT_TRUE(SamePixels(fast, general, &where))
            << "round " << round << " at " << where << ": " << w << "x" << h << " at " << x << ","
            << y << " from " << sx << "," << sy << " " << sw << "x" << sh;
    }
    // Many blits are the plain kind the row copy takes (the rest miss the
    // target, wrap, scale, mirror or tint).
    EXPECT_GT(copied, kRounds / 8);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RowCopy3DTest,
    ::testing::Values(
        Device3DCase{"Bits32", PixelFormat::kA8R8G8B8, PixelFormat::kX8R8G8B8},
        Device3DCase{"Bits32RenderTarget", PixelFormat::kA8R8G8B8, PixelFormat::kA8R8G8B8},
        Device3DCase{"Bits16Windowed", PixelFormat::kA1R5G5B5, PixelFormat::kA1R5G5B5},
        Device3DCase{"Bits16Fullscreen", PixelFormat::kA1R5G5B5, PixelFormat::kR5G6B5}),
    [](const auto& info) { return std::string(info.param.name); });

// The 2-D device: its row copy (equal sizes) against its stretch loop at a
// scale of one, with and without the colour key.
class RowCopy2DTest : public ::testing::TestWithParam<PixelFormat> {};

TEST_P(RowCopy2DTest, CopiesWhatTheStretchLoopDraws) {
    // Wide enough for a whole 128-byte tile row at every depth.
    constexpr int kSrcW = 160, kDstW = 176;
    const int tileRow = 128 / BytesPerPixel(GetParam());
    std::mt19937 rng(99);
    PixelSurface src(kSrcW, 32, GetParam());
    Randomise(src, rng);
    PixelSurface fast(kDstW, kTargetH, GetParam()), general(kDstW, kTargetH, GetParam());
    Randomise(fast, rng);
    general.CopyFrom(fast);
    for (int round = 0; round < kRounds; ++round) {
        const int w = rng() % 4 == 0 ? tileRow : 1 + int(rng() % 40), h = 1 + int(rng() % 30);
        const int x = int(rng() % (kDstW + 40)) - 30, y = int(rng() % (kTargetH + 40)) - 30;
        const int sx = int(rng() % (kSrcW - w + 1)), sy = int(rng() % (32 - h + 1));
        const Rect full{x, y, x + w, y + h}, cut = ClipRect(full, kDstW, kTargetH);
        if (cut.Empty()) continue;
        const std::optional<uint32_t> key =
            rng() % 2 ? std::optional<uint32_t>(src.PixelAt(sx, sy)) : std::nullopt;
        const Rect from{sx + cut.left - x, sy + cut.top - y, sx + cut.right - x,
                        sy + cut.bottom - y};
        BlitCopy(fast, cut.left, cut.top, src, from, key);
        BlitStretch(general, full, cut, src, Rect{sx, sy, sx + w, sy + h}, key);
        std::string where;
        ASSERT_TRUE(SamePixels(fast, general, &where)) << "round " << round << " at " << where;
    }
}

// Blits of a surface onto itself, overlapping, copy as pixel-by-pixel
// forward copies (or memmove, without the key) do.
TEST_P(RowCopy2DTest, OverlappingCopiesOntoItself) {
    std::mt19937 rng(7);
    for (int round = 0; round < 500; ++round) {
        PixelSurface s(176, 8, GetParam());
        Randomise(s, rng);
        PixelSurface want(176, 8, GetParam());
        want.CopyFrom(s);
        const int w = rng() % 2 ? 128 / BytesPerPixel(GetParam()) : 1 + int(rng() % 40);
        const int sx = int(rng() % 20), dx = sx + int(rng() % 9) - 4;
        if (dx < 0 || dx + w > 176 || sx + w > 176) continue;
        const std::optional<uint32_t> key =
            rng() % 2 ? std::optional<uint32_t>(s.PixelAt(sx + 1, 2)) : std::nullopt;
        BlitCopy(s, dx, 2, s, Rect{sx, 2, sx + w, 3}, key);
        // The reference: the source row read whole first without the key, pixel by
        // pixel forwards with it.
        std::vector<uint32_t> row;
        for (int j = 0; j < w; ++j) row.push_back(want.PixelAt(sx + j, 2));
        for (int j = 0; j < w; ++j) {
            const uint32_t v = key ? want.PixelAt(sx + j, 2) : row[size_t(j)];
            if (!key || v != *key) want.SetPixel(dx + j, 2, v);
        }
        std::string where;
        ASSERT_TRUE(SamePixels(s, want, &where)) << "round " << round << " at " << where;
    }
}

// The nearest-pixel stretch one pixel at a time, reading the source as it is
// at that moment (a surface stretched onto itself sees its earlier writes).
void LiteralStretch(PixelSurface& dst, const Rect& full, const Rect& cut, const PixelSurface& src,
                    const Rect& sr, std::optional<uint32_t> key) {
    for (int y = cut.top; y < cut.bottom; ++y)
        for (int x = cut.left; x < cut.right; ++x) {
            const int sx = sr.left + int(int64_t(x - full.left) * sr.Width() / full.Width());
            const int sy = sr.top + int(int64_t(y - full.top) * sr.Height() / full.Height());
            const uint32_t v = src.PixelAt(sx, sy);
            if (!key || v != *key) dst.SetPixel(x, y, v);
        }
}

// Enlarged, shrunk and uneven scales, cut at every edge, with and without the
// key, between two surfaces and from a surface onto itself.
TEST_P(RowCopy2DTest, StretchDrawsWhatThePixelByPixelLoopDraws) {
    constexpr int kSrcW = 64, kSrcH = 32, kDstW = 80;
    std::mt19937 rng(23);
    PixelSurface src(kSrcW, kSrcH, GetParam());
    Randomise(src, rng);
    PixelSurface fast(kDstW, kTargetH, GetParam()), literal(kDstW, kTargetH, GetParam());
    for (int round = 0; round < kRounds; ++round) {
        const bool onItself = round % 5 == 0;
        if (onItself) {
            Randomise(fast, rng);
            literal.CopyFrom(fast);
        }
        const int sw = 1 + int(rng() % 40), sh = 1 + int(rng() % 30);
        const int w = 1 + int(rng() % 70), h = 1 + int(rng() % 50);
        const int x = int(rng() % (kDstW + 40)) - 30, y = int(rng() % (kTargetH + 40)) - 30;
        const PixelSurface& from = onItself ? fast : src;
        const int sx = int(rng() % uint32_t(std::min(kSrcW, kDstW) - sw + 1));
        const int sy = int(rng() % uint32_t(std::min(kSrcH, kTargetH) - sh + 1));
        const Rect full{x, y, x + w, y + h}, cut = ClipRect(full, kDstW, kTargetH);
        const Rect sr{sx, sy, sx + sw, sy + sh};
        if (cut.Empty()) continue;
        const std::optional<uint32_t> key =
            rng() % 2 ? std::optional<uint32_t>(from.PixelAt(sx, sy)) : std::nullopt;
        LiteralStretch(literal, full, cut, onItself ? literal : src, sr, key);
        BlitStretch(fast, full, cut, from, sr, key);
        std::string where;
        ASSERT_TRUE(SamePixels(fast, literal, &where))
            << "round " << round << (onItself ? " onto itself" : "") << " at " << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, RowCopy2DTest,
                         ::testing::Values(PixelFormat::kP8, PixelFormat::kR5G6B5,
                                           PixelFormat::kX8R8G8B8),
                         [](const auto& info) {
                             return std::to_string(BytesPerPixel(info.param) * 8) + "Bits";
                         });

}  // namespace
