#include <algorithm>
#include <vector>

#include "draw_effects_env.h"
#include "media/draw/fade_rows.h"

namespace {

// Step 10 at 60 frames per second: the frames are drawn at 90, 80, …, 0 degrees.
constexpr int kOverlayAlpha[10] = {0, 4, 16, 35, 60, 92, 128, 168, 211, 255};
constexpr int kWeight[10] = {256, 252, 240, 221, 196, 164, 127, 87, 44, 0};

constexpr uint32_t kSnapshot32 = 0xAAFF8040u;  // fourth byte, red, green, blue
constexpr uint32_t kLater32 = 0x11223344u;     // drawn after the snapshot was taken
constexpr uint16_t kSnapshot16 = 31 << 11 | 40 << 5 | 8;
constexpr uint16_t kLater16 = 3 << 11 | 3 << 5 | 3;

class FadeTest : public DrawEffectsTest {
protected:
    void SetUp() override {
        DrawEffectsTest::SetUp();
        for (int i = 0; i < 256; ++i) Palette[i] = PaletteEntry{255, 128, 64, 2};
    }
    // Prepares BackBuffer before frame `frame` of a fade: the first frame of
    // the DirectDraw fades snapshots it; later pictures must not show.
    void Prepare(int frame) {
        if (D3D())
            FillAll(&BackBuffer, Bpp() == 32 ? 0xFFFFFFFFu : 0xFFFFu);
        else if (Bpp() != 8)
            FillAll(&BackBuffer, Bpp() == 32 ? (frame == 0 ? kSnapshot32 : kLater32)
                                             : (frame == 0 ? kSnapshot16 : kLater16));
    }
    // Checks that frame `frame` of a fade, just drawn, shows the overlay
    // alpha / weight of table row i.
    void ExpectFrame(int i, int frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame << " at table row " << i);
        const int w = kWeight[i];
        if (D3D()) {
            const auto& v = BackBuffer.lpDT->lpVertexBuffer->Vertices();
            EXPECT_EQ(int(v[0].diffuse >> 24), kOverlayAlpha[i]);
            EXPECT_EQ(v[0].diffuse & 0xFFFFFF, 0u);  // black
            // White under the overlay keeps 255 − alpha of each channel.
            const uint32_t grey = uint32_t(255 - kOverlayAlpha[i]) * 0x010101u;
            const uint32_t want = Bpp() == 32 ? 0xFF000000u | grey : Opaque(grey) & 0x7FFF;
            const uint32_t mask = Bpp() == 32 ? 0xFFFFFFFFu : 0x7FFFu;
            EXPECT_EQ(Pixel(&BackBuffer, 0, 0) & mask, want);
            EXPECT_EQ(Pixel(&BackBuffer, 639, 479) & mask, want);
        } else if (Bpp() == 8) {
            const PaletteEntry want{uint8_t(255 * w >> 8), uint8_t(128 * w >> 8),
                                    uint8_t(64 * w >> 8), 1};
            platform::PaletteEntry2D shown[256];
            lpDDPalette->GetEntries(0, 256, shown);
            for (int k : {10, 100, 200}) {
                EXPECT_EQ(PaletteShown[k].peRed, want.peRed);
                EXPECT_EQ(PaletteShown[k].peGreen, want.peGreen);
                EXPECT_EQ(PaletteShown[k].peBlue, want.peBlue);
                EXPECT_EQ(PaletteShown[k].peFlags, 1);
                EXPECT_EQ(shown[k].red, want.peRed);
                EXPECT_EQ(shown[k].blue, want.peBlue);
            }
            // Outside the faded range the palette is left alone.
            EXPECT_EQ(PaletteShown[5].peRed, 7);
        } else if (Bpp() == 32) {
            const uint32_t want = ((frame == 0 ? kSnapshot32 : kLater32) & 0xFF000000u) |
                                  uint32_t(0xFF * w >> 8) << 16 | uint32_t(0x80 * w >> 8) << 8 |
                                  uint32_t(0x40 * w >> 8);
            EXPECT_EQ(Pixel(&BackBuffer, 0, 0), want);
            EXPECT_EQ(Pixel(&BackBuffer, 639, 479), want);
        } else {
            auto ch = [w](int v, int max) { return (v * 255 / max * w >> 8) * max / 255; };
            const uint32_t want =
                uint32_t(ch(31, 31)) << 11 | uint32_t(ch(40, 63)) << 5 | uint32_t(ch(8, 31));
            EXPECT_EQ(Pixel(&BackBuffer, 0, 0), want);
            EXPECT_EQ(Pixel(&BackBuffer, 639, 479), want);
        }
    }
    // A fade frame as every scene calls it, over entries 10..245.
    bool Out(int finish = 0) {
        return DDFadeOut(PaletteShown, 10, 245, 0, 0, 0, 10.0, Palette, finish);
    }
    bool In(int finish = 0) {
        return DDFadeIn(PaletteShown, 10, 245, 0, 0, 0, 10.0, Palette, finish);
    }
};

TEST_P(FadeTest, FadeOutFrameByFrameAndAgain) {
    PaletteShown[5].peRed = 7;  // outside the range
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 10; ++i) {
            Prepare(i);
            EXPECT_EQ(Out(), i == 9);
            ExpectFrame(i, i);
        }
}

TEST_P(FadeTest, FadeInShowsTheTableReversed) {
    PaletteShown[5].peRed = 7;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 10; ++i) {
            Prepare(i);
            EXPECT_EQ(In(), i == 9);
            ExpectFrame(9 - i, i);
        }
}

TEST_P(FadeTest, AbandonedFadeResumesWhereItStopped) {
    PaletteShown[5].peRed = 7;
    for (int i = 0; i < 3; ++i) {
        Prepare(i);
        EXPECT_FALSE(Out());
    }
    // A fade-in in between keeps its own angle and runs its whole course.
    int frames = 0;
    do {
        Prepare(frames);
        ++frames;
    } while (!In() && frames < 100);
    EXPECT_EQ(frames, 10);
    // No new snapshot: the fade-out goes on from 60 degrees.
    for (int i = 3; i < 10; ++i) {
        Prepare(i);
        EXPECT_EQ(Out(), i == 9);
        ExpectFrame(i, i);
    }
}

TEST_P(FadeTest, FinishNowDrawsTheLastFrame) {
    PaletteShown[5].peRed = 7;
    Prepare(1);
    EXPECT_TRUE(In(1));
    if (D3D() || Bpp() == 8) ExpectFrame(0, 1);  // (no snapshot is taken at 90)
    Prepare(1);
    EXPECT_TRUE(Out(1));
    ExpectFrame(9, 1);
    Prepare(0);
    EXPECT_FALSE(Out());  // the next fade starts from the beginning
    ExpectFrame(0, 0);
}

using Direct3DFadeTest = FadeTest;

TEST_P(Direct3DFadeTest, FrameThatCannotDrawKeepsItsAngle) {
    BackBuffer.lpDT->bRenderTarget = 0;  // the render target cannot be selected
    EXPECT_FALSE(Out());
    EXPECT_FALSE(In());
    EXPECT_EQ(g_FadeAngles.dOutD3D, 90.0);
    EXPECT_EQ(g_FadeAngles.dInD3D, 0.0);
    BackBuffer.lpDT->bRenderTarget = 1;
    Prepare(0);
    EXPECT_FALSE(Out());
    ExpectFrame(0, 0);
    EXPECT_EQ(g_FadeAngles.dOutD3D, 80.0);
}

using DirectDrawFadeTest = FadeTest;

// Odd sizes: the rows have padding, and the smaller surface of the two limits
// the faded area on each axis; everything outside it stays.
TEST_P(DirectDrawFadeTest, FadesTheCommonAreaOfSurfacesOfOddSizes) {
    ASSERT_TRUE(DDCreateSurface(&a, 13, 5, 0, 0, 0, 0, 0));
    ASSERT_TRUE(DDCreateSurface(&b, 11, 7, 0, 0, 0, 0, 0));
    auto noise = [](int w, int h, uint32_t seed) {
        std::vector<uint32_t> v(size_t(w) * size_t(h));
        for (uint32_t& p : v) p = seed = seed * 1664525u + 1013904223u;
        if (Bpp() == 16)
            for (uint32_t& p : v) p &= 0xFFFF;
        return v;
    };
    const std::vector<uint32_t> target = noise(13, 5, 1), source = noise(11, 7, 2);
    Put(&a, 13, target);
    Put(&b, 11, source);
    ASSERT_TRUE(DDFade_UnPal(&a, 100, 40, 50, 60, &b));
    std::vector<uint32_t> want = target;
    for (int y = 0; y < 5; ++y) {
        uint32_t* d = want.data() + size_t(y) * 13;
        const uint32_t* s = source.data() + size_t(y) * 11;
        if (Bpp() == 32) {
            FadeRows32(d, 13, s, 11, 11, 1, 100, 40, 50, 60);
        } else {
            std::vector<uint16_t> d16(d, d + 11), s16(s, s + 11);
            FadeRows16(d16.data(), 11, s16.data(), 11, 11, 1, 100, 40, 50, 60, SurfaceLayout);
            std::copy(d16.begin(), d16.end(), d);
        }
    }
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            EXPECT_EQ(Pixel(&a, x, y), want[size_t(y) * 13 + size_t(x)]) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Backends, FadeTest, ::testing::ValuesIn(kAllBackends), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, DirectDrawFadeTest,
                         ::testing::Values(Backend{false, 16}, Backend{false, 32}), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, Direct3DFadeTest,
                         ::testing::Values(Backend{true, 16}, Backend{true, 32}), BackendName);

TEST(BlendPalette, WeightsAndRange) {
    PaletteEntry src[256], dst[256];
    for (int i = 0; i < 256; ++i) src[i] = PaletteEntry{200, 100, 50, 2};
    struct Case {
        int weight;
        PaletteEntry want;
    };
    const Case cases[] = {
        {256, {200, 100, 50, 1}},  // the source
        {0, {10, 20, 30, 1}},      // the colour
        {128, {105, 60, 40, 1}},
    };
    for (const Case& c : cases) {
        std::fill(dst, dst + 256, PaletteEntry{1, 1, 1, 9});
        DDBlendPalette(dst, 192, 199, c.weight, 10, 20, 30, src);
        for (int i : {192, 199}) {
            EXPECT_EQ(dst[i].peRed, c.want.peRed) << c.weight;
            EXPECT_EQ(dst[i].peGreen, c.want.peGreen) << c.weight;
            EXPECT_EQ(dst[i].peBlue, c.want.peBlue) << c.weight;
            EXPECT_EQ(dst[i].peFlags, 1) << c.weight;
        }
        EXPECT_EQ(dst[191].peFlags, 9);
        EXPECT_EQ(dst[200].peFlags, 9);
    }
    // A range beyond the palette is cut to it.
    DDBlendPalette(dst, -3, 400, 0, 0, 0, 0, src);
    EXPECT_EQ(dst[0].peRed, 0);
    EXPECT_EQ(dst[255].peFlags, 1);
}

}  // namespace
