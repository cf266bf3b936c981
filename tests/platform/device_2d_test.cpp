/*
 * Exercises the 2D device and the bitmap stretcher by drawing a few known pixels and reading them
 * back. Device tests create a Graphics2D, take surfaces from it, and check blits, page flips,
 * surface loss and the video memory limit. The settings are shared by the whole process, so the
 * fixture resets them on both sides of a test, and a test changes them before it creates its
 * device.
 */
#include "platform/gfx/device_2d.h"

#include <gtest/gtest.h>

#include "platform/gfx/gdi_bitmap.h"

using namespace platform;

namespace {

class Device2DTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDevice2DSettings(); }
    void TearDown() override { ResetDevice2DSettings(); }
};

std::shared_ptr<Surface2D> Surface(Graphics2D& g, int w, int h, bool system = true) {
    std::shared_ptr<Surface2D> s;
    EXPECT_EQ(g.CreateSurface(w, h, system, &s), kGfxOk);
    return s;
}

TEST_F(Device2DTest, BlitsKeyClipStretchAndFill) {
    std::unique_ptr<Graphics2D> g;
    ASSERT_EQ(Graphics2D::Create(16, &g), kGfxOk);
    auto src = Surface(*g, 4, 1), dst = Surface(*g, 4, 2);
    for (int x = 0; x < 4; ++x) src->Pixels().SetPixel(x, 0, uint32_t(10 + x));
    src->SetColorKey(11u);
    dst->ColorFill(nullptr, 99);
    // Moved left by one, source column 0 falls off, column 1 (value 11, the key) leaves the 99 at
    // x = 0, and 12 and 13 land at x = 1 and 2.
    ASSERT_EQ(dst->BltFast(-1, 0, *src, Rect{0, 0, 4, 1}, true), kGfxOk);
    EXPECT_EQ(dst->Pixels().PixelAt(0, 0), 99u);  // the keyed pixel is skipped
    EXPECT_EQ(dst->Pixels().PixelAt(1, 0), 12u);
    EXPECT_EQ(dst->Pixels().PixelAt(2, 0), 13u);
    // Eight columns from four double each source pixel, and the four that fit show 10, 10, 11, 11.
    // The 11 is copied because this call does not use the key.
    Rect wide{0, 1, 8, 2};
    ASSERT_EQ(dst->Blt(&wide, *src, nullptr, false), kGfxOk);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst->Pixels().PixelAt(x, 1), uint32_t(10 + x / 2));
    // Right and bottom are exclusive, so after cutting only pixel (0, 0) is left.
    Rect fill{-5, -5, 1, 1};
    dst->ColorFill(&fill, 7);
    EXPECT_EQ(dst->Pixels().PixelAt(0, 0), 7u);
    EXPECT_EQ(dst->Pixels().PixelAt(1, 0), 12u);
    // A source rectangle wider than its surface is refused, while a destination past the edge is
    // merely cut.
    EXPECT_EQ(dst->BltFast(0, 0, *src, Rect{0, 0, 5, 1}, false), kGfxInvalidCall);
}

TEST_F(Device2DTest, FlipChainLossAndVideoBudget) {
    GetDevice2DSettings().videoMemoryBytes = 32;
    std::unique_ptr<Graphics2D> g;
    ASSERT_EQ(Graphics2D::Create(32, &g), kGfxOk);
    ASSERT_EQ(g->SetCooperativeLevel(true), kGfxOk);
    ASSERT_EQ(g->SetDisplayMode(2, 2, 8, 0), kGfxOk);
    std::shared_ptr<Surface2D> primary;
    ASSERT_EQ(g->CreatePrimarySurface(2, &primary), kGfxOk);
    EXPECT_EQ(primary->Format(), PixelFormat::kP8);
    auto back = primary->GetAttachedBackBuffer();
    back->ColorFill(nullptr, 1);
    ASSERT_EQ(primary->Flip(), kGfxOk);
    EXPECT_EQ(primary->Pixels().PixelAt(0, 0), 1u);
    back->ColorFill(nullptr, 2);
    ASSERT_EQ(primary->Flip(), kGfxOk);
    EXPECT_EQ(primary->Pixels().PixelAt(0, 0), 2u);
    // As front, back, second back, the contents went 0,1,0 to 1,0,0, then with 2 filled in 1,2,0
    // to 2,0,1, and now 0,1,2. The surface objects stay put while their contents rotate.
    ASSERT_EQ(primary->Flip(), kGfxOk);  // three buffers rotate
    EXPECT_EQ(primary->Pixels().PixelAt(0, 0), 0u);
    EXPECT_EQ(back->Pixels().PixelAt(0, 0), 1u);

    std::shared_ptr<Surface2D> video, tooBig;
    ASSERT_EQ(g->CreateSurface(4, 4, false, &video), kGfxOk);
    // At one byte a pixel the first surface holds 16 of the 32 bytes, so 20 more cannot fit.
    EXPECT_EQ(g->CreateSurface(4, 5, false, &tooBig), kGfxOutOfVideoMemory);
    auto system = Surface(*g, 2, 2);
    video->ColorFill(nullptr, 5);
    system->ColorFill(nullptr, 6);
    g->SimulateSurfacesLost();
    EXPECT_EQ(video->IsLost(), kGfxSurfaceLost);
    EXPECT_EQ(primary->IsLost(), kGfxSurfaceLost);
    EXPECT_EQ(system->IsLost(), kGfxOk);
    LockedRect lr;
    EXPECT_EQ(video->Lock(&lr), kGfxSurfaceLost);
    video->Restore();
    EXPECT_EQ(video->Pixels().PixelAt(0, 0), 0u);
    EXPECT_EQ(system->Pixels().PixelAt(0, 0), 6u);
    EXPECT_EQ(g->LiveObjectCount(), 5);  // primary, its two back buffers, video, system
}

TEST(GdiBitmap, MirroringExtentsAndConversions) {
    DecodedBitmap bmp;
    bmp.width = 3;
    bmp.height = 1;
    bmp.bitCount = 24;
    bmp.pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0F0F0F};
    PixelSurface s16(3, 1, PixelFormat::kR5G6B5);
    StretchBitmap(s16, 2, 0, -3, 1, bmp, 0, 0, 3, 1);
    EXPECT_EQ(s16.PixelAt(2, 0), 0xF800u);
    EXPECT_EQ(s16.PixelAt(1, 0), 0x07E0u);
    // 0x0F cut to five bits is 1 and to six bits is 3; rounding would give 2 and 4.
    EXPECT_EQ(s16.PixelAt(0, 0), uint32_t(1 << 11 | 3 << 5 | 1));  // truncated channels
    PixelSurface s32(2, 1, PixelFormat::kX8R8G8B8);
    StretchBitmap(s32, -1, 0, 3, 1, bmp, 0, 0, 3, 1);  // cut at the left edge
    EXPECT_EQ(s32.PixelAt(0, 0), 0x00FF00u);
    EXPECT_EQ(s32.PixelAt(1, 0), 0x0F0F0Fu);
    PixelSurface s8(3, 1, PixelFormat::kP8);
    std::array<uint32_t, 256> palette{};
    // The other entries are black. Green 0x00FF00 is 15 away from this one in a single channel but
    // 255 away from black.
    palette[4] = 0xFF00F000;
    StretchBitmap(s8, 0, 0, 3, 1, bmp, 0, 0, 3, 1, &palette);
    EXPECT_EQ(s8.PixelAt(1, 0), 4u);  // nearest palette entry
}

}  // namespace
