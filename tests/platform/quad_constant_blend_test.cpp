// Quads of one colour with partial alpha (the Direct3D fade's overlay, tinted
// panels) against the blend of each pixel on its own.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/gfx/pixel_surface.h"
#include "platform/gfx/quad_pixel_ops.h"
#include "platform/gfx/quad_rasteriser.h"

using namespace platform;

namespace {

// The reference result for one pixel: cut the value to the target's storage type, expand it, blend
// the colour over it and pack it again. It uses the same pixel operations as the rasteriser's
// formats, so what is tested is the drawing path and not the blend formula.
template <class Tgt>
uint32_t LiteralBlend(uint32_t colour, uint32_t pixel) {
    return Tgt::Store(quad::Blend(colour, Tgt::Load(typename Tgt::T(pixel))));
}

// The default branch stands for kA1R5G5B5, the one remaining format in the suite below. A format
// added there needs its own case here, or it would be compared against the wrong layout.
uint32_t LiteralBlendIn(PixelFormat f, uint32_t colour, uint32_t pixel) {
    switch (f) {
        case PixelFormat::kA8R8G8B8:
            return LiteralBlend<quad::Argb8888>(colour, pixel);
        case PixelFormat::kX8R8G8B8:
            return LiteralBlend<quad::Xrgb8888>(colour, pixel);
        case PixelFormat::kR5G6B5:
            return LiteralBlend<quad::Rgb565>(colour, pixel);
        default:
            return LiteralBlend<quad::Argb1555>(colour, pixel);
    }
}

class ConstantBlendTest : public ::testing::TestWithParam<PixelFormat> {};

TEST_P(ConstantBlendTest, EveryAlphaBlendsAsPixelByPixel) {
    constexpr int kW = 150, kH = 70;
    struct Area {
        int x, y, w, h;
    };
    // Odd widths, cut at the edges, and areas large enough for the tables of
    // 16-bit targets.
    const Area areas[] = {
        {3, 2, 7, 3}, {-2, 60, 13, 20}, {145, -5, 9, 9}, {0, 0, kW, kH}, {-10, 4, 140, 64}};
    // The fixed seed makes a failure repeat with the same colours and pixels.
    std::mt19937 rng(31);
    PixelSurface fast(kW, kH, GetParam()), want(kW, kH, GetParam());
    for (int alpha = 0; alpha < 256; ++alpha) {
        // The areas take turns, so alpha 7 uses 7 % 5 = 2, the one cut by the right and top edges.
        const Area& a = areas[size_t(alpha) % std::size(areas)];
        const uint32_t colour = uint32_t(alpha) << 24 | (rng() & 0xFFFFFF);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) fast.SetPixel(x, y, rng());
        // Both surfaces must start from the same random pixels, so the copy comes before either is
        // drawn on.
        want.CopyFrom(fast);
        // Clips the area by hand: {-2, 60, 13, 20} leaves columns 0 to 10 and rows 60 to 69. At
        // alpha 0 the pixels are expected to stay exactly as they were.
        for (int y = std::max(a.y, 0); y < std::min(a.y + a.h, kH); ++y)
            for (int x = std::max(a.x, 0); x < std::min(a.x + a.w, kW); ++x)
                if (alpha != 0)
                    want.SetPixel(x, y, LiteralBlendIn(GetParam(), colour, want.PixelAt(x, y)));
        // Pixel centres lie on whole coordinates, so the edges are moved back by half a pixel.
        // With x 3 and width 7 the quad runs from 2.5 to 9.5 and covers columns 3 to 9.
        const float l = float(a.x) - 0.5f, r = float(a.x + a.w) - 0.5f;
        const float t = float(a.y) - 0.5f, b = float(a.y + a.h) - 0.5f;
        // Corners go in strip order, left pair first and top before bottom. All four carry the
        // same colour, so it does not vary across the quad.
        const Vertex3D quad[4] = {{l, t, 0, 1, colour, 0, 0},
                                  {l, b, 0, 1, colour, 0, 0},
                                  {r, t, 0, 1, colour, 0, 0},
                                  {r, b, 0, 1, colour, 0, 0}};
        QuadJob job;
        job.target = &fast;
        // Colour and alpha both come straight from the vertices, so the job needs no texture.
        job.stage.colorOp = TextureOp::kSelectArg1;
        job.stage.colorArg1 = TextureArg::kDiffuse;
        job.stage.alphaOp = TextureOp::kSelectArg1;
        job.stage.alphaArg1 = TextureArg::kDiffuse;
        job.alphaBlend = true;
        RasteriseQuad(quad, job);
        // Compares the whole surface, so a pixel written outside the area fails as well.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(fast.PixelAt(x, y), want.PixelAt(x, y))
                    << "alpha " << alpha << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ConstantBlendTest,
                         ::testing::Values(PixelFormat::kA8R8G8B8, PixelFormat::kX8R8G8B8,
                                           PixelFormat::kR5G6B5, PixelFormat::kA1R5G5B5),
                         [](const auto& info) {
                             // The returned text becomes part of the test name, so it must be
                             // unique and made of letters and digits.
                             switch (info.param) {
                                 case PixelFormat::kA8R8G8B8:
                                     return std::string("Argb8888");
                                 case PixelFormat::kX8R8G8B8:
                                     return std::string("Xrgb8888");
                                 case PixelFormat::kR5G6B5:
                                     return std::string("Rgb565");
                                 default:
                                     return std::string("Argb1555");
                             }
                         });

}  // namespace
