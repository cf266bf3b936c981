/*
 * Draws into the back buffer, presents it and compares the frame handed to the window, byte for
 * byte, with a copy read before the present or kept in step by hand. PresentAndTake plays both
 * sides of the handoff on one thread: PresentGameFrame submits and TakeSubmittedFrame collects.
 * The handoff and the frame globals are shared state, so they are reset before drawing is set up.
 */
#include "app/frame_presenter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/frame_globals.h"
#include "media/draw/dd_context.h"
#include "platform/gfx/device_2d.h"
#include "platform/window/frame_handoff.h"
#include "support/draw_setup.h"

namespace {

platform::Surface2D& Surface(SD& sd) {
    return *sd.lpDDSH->lpSurface;
}

void PaintPattern(SD& sd, uint32_t seed) {
    testing_support::PaintSurface(&sd, [seed](int x, int y) {
        // The level runs from 1 to 240 and is repeated in the three low bytes. With seed 1, x = 1
        // and y = 2 it is 3 + 22 + 1 = 26, plus 1, which gives 0x1B1B1B; the level is never 0, so
        // no pixel is plain black.
        return ((uint32_t(x) * 3 + uint32_t(y) * 11 + seed) % 240 + 1) * 0x010101u;
    });
}

// What a lock of the surface shows.
platform::PixelSurface Locked(SD& sd) {
    platform::Surface2D& s = Surface(sd);
    platform::LockedRect lr;
    EXPECT_EQ(s.Lock(&lr), platform::kGfxOk);
    platform::PixelSurface out(s.Width(), s.Height(), s.Format());
    // Goes row by row because the pitch of the locked surface may differ from that of the copy;
    // each row takes the copy's pitch in bytes.
    for (int y = 0; y < s.Height(); ++y)
        std::memcpy(out.Row(y), lr.bits + size_t(y) * size_t(lr.pitch), size_t(out.Pitch()));
    s.Unlock();
    return out;
}

// Size and format are compared first, so memcmp runs only on two surfaces of the same shape.
bool SameBytes(const platform::PixelSurface& a, const platform::PixelSurface& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Format() == b.Format() &&
           std::memcmp(a.Bits(), b.Bits(), size_t(a.Pitch()) * size_t(a.Height())) == 0;
}

// The parameter is the colour depth in bits, passed to InitDrawDD; the one test body runs for each
// depth listed at the end.
class FramePresenterTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        platform::ResetFrameHandoff();
        ResetFrameGlobals();
        ASSERT_TRUE(testing_support::InitDrawDD(GetParam(), true));
    }
    void TearDown() override {
        testing_support::EndDraw();
        platform::ResetFrameHandoff();
    }
    // Presents and takes the frame as the window thread does.
    platform::SubmittedFrame PresentAndTake() {
        PresentGameFrame(60);
        platform::SubmittedFrame frame;
        // An ASSERT cannot be used in a function that returns a value, so a missing frame is
        // reported here and the default frame is returned.
        EXPECT_TRUE(platform::TakeSubmittedFrame(frame));
        return frame;
    }
};

// A windowed present followed by a partial draw, a whole fill, nothing at
// all, a read and a palette change: each frame in the window and what the
// primary and the back buffer read are what the scene drew, the 8-bit ones
// with the display palette of their present.
TEST_P(FramePresenterTest, WindowedPresentsShowEveryFrameAsDrawn) {
    PaintPattern(BackBuffer, 1);
    platform::PixelSurface expected = Locked(BackBuffer);
    platform::SubmittedFrame frame = PresentAndTake();
    EXPECT_TRUE(SameBytes(frame.pixels, expected));

    const platform::Rect part{100, 50, 300, 200};
    // The same fill goes to the surface and to the expected copy, so pixels outside the rectangle
    // must still be those of the frame already presented.
    Surface(BackBuffer).ColorFill(&part, 0x21);
    expected.Fill(part, 0x21);
    frame = PresentAndTake();
    EXPECT_TRUE(SameBytes(frame.pixels, expected)) << "partial draw after a present";

    Surface(BackBuffer).ColorFill(nullptr, 0x42);
    expected.FillAll(0x42);
    frame = PresentAndTake();
    EXPECT_TRUE(SameBytes(frame.pixels, expected)) << "whole fill after a present";

    PaintPattern(BackBuffer, 7);
    expected = Locked(BackBuffer);
    PresentAndTake();
    // The frame of the first present is dropped; this one comes from a second present with no
    // drawing in between.
    frame = PresentAndTake();
    EXPECT_TRUE(SameBytes(frame.pixels, expected)) << "nothing drawn between two presents";
    EXPECT_TRUE(SameBytes(Locked(BackBuffer), expected)) << "read after a present";
    EXPECT_TRUE(SameBytes(Locked(PrimarySD), expected)) << "the primary shows the frame";

    if (GetParam() == 8) {
        for (int i = 0; i < 256; ++i) {
            const platform::PaletteEntry2D e = lpDDPalette->Entries()[size_t(i)];
            EXPECT_EQ(frame.palette[size_t(i)],
                      0xFF000000u | uint32_t(e.red) << 16 | uint32_t(e.green) << 8 | e.blue);
        }
        platform::PaletteEntry2D changed{9, 99, 199, 0};
        ASSERT_EQ(lpDDPalette->SetEntries(17, 1, &changed), platform::kGfxOk);
        frame = PresentAndTake();
        // 9, 99 and 199 are 0x09, 0x63 and 0xC7, packed below an opaque top byte. The 8-bit pixels
        // are palette indices, so they stay the same when an entry changes.
        EXPECT_EQ(frame.palette[17], 0xFF0963C7u);
        EXPECT_TRUE(SameBytes(frame.pixels, expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, FramePresenterTest, ::testing::Values(8, 16, 32));

}  // namespace
