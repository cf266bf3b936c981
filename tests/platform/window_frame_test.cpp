/*
 * Follows frames from submission to the screen: a frame is handed over, the window takes the
 * newest one when told to present, and captures read back what it shows. The hand-off and the
 * mailbox are shared state outside the window, so tests reset them around each window. Most window
 * tests run both headless and with SDL's video driver, where the drawn window can be captured as
 * well. Others cover letterbox arithmetic, waking the window thread, geometry, the cursor and
 * scaling.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "platform/gfx/pixel_format.h"
#include "platform/window/display_window.h"
#include "platform/window/frame_handoff.h"
#include "platform/window/letterbox.h"
#include "platform/window/mouse_cursor.h"
#include "platform/window_mailbox.h"

namespace {

using platform::DisplayWindow;
using platform::PixelFormat;
using platform::PixelSurface;
using platform::Rect;

TEST(LetterboxTest, KeepsTheAspectAndCentres) {
    struct Case {
        int fw, fh, ow, oh;
        Rect expected;
    };
    // The smaller of the two scales wins and the rest is split into bars. For 1920 × 1080 the
    // scales are 3 and 2.25, so the width is 640 × 2.25 = 1440 and (1920 - 1440) / 2 = 240 is left
    // on each side. With 641 columns the one spare column goes to the right. At 1 × 1 the height
    // would be 0.75, so it is held at 1.
    const Case cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}},        // exact
        {640, 480, 1280, 960, {0, 0, 1280, 960}},      // twice, no bars
        {640, 480, 1920, 1080, {240, 0, 1680, 1080}},  // wide desktop: bars left and right
        {640, 480, 1366, 768, {171, 0, 1195, 768}},    // odd margin rounds down on the left
        {640, 480, 800, 800, {0, 100, 800, 700}},      // tall: bars above and below
        {640, 480, 641, 480, {0, 0, 640, 480}},        // one spare column
        {640, 480, 320, 240, {0, 0, 320, 240}},        // smaller than the frame
        {640, 480, 1, 1, {0, 0, 1, 1}},                // never below one pixel
        {640, 480, 0, 480, {}},                        // no output
        {0, 480, 640, 480, {}},                        // no frame
    };
    // Rows with a zero side expect an empty rectangle, so the division by a side must not be
    // reached for them.
    for (const Case& c : cases) {
        Rect r = platform::LetterboxRect(c.fw, c.fh, c.ow, c.oh);
        EXPECT_EQ(r.left, c.expected.left) << c.ow << "x" << c.oh;
        EXPECT_EQ(r.top, c.expected.top) << c.ow << "x" << c.oh;
        EXPECT_EQ(r.right, c.expected.right) << c.ow << "x" << c.oh;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.ow << "x" << c.oh;
    }
}

std::array<platform::PaletteEntry2D, 256> TestPalette() {
    std::array<platform::PaletteEntry2D, 256> p{};
    for (int i = 0; i < 256; ++i) {
        // Red equals the index, so no two entries are alike even where blue wraps: entry 40 has
        // 280 - 256 = 24. The fourth byte varies too, although it must not affect the colour
        // shown.
        p[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), uint8_t(i & 3)};
    }
    return p;
}

// A frame whose every pixel differs from its neighbours in every format.
PixelSurface PatternFrame(PixelFormat format, int width = 640, int height = 480) {
    PixelSurface s(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The int operands are converted to unsigned here, so the large products wrap modulo
            // 2^32 instead of overflowing.
            uint32_t v = uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u) ^ uint32_t(x + y);
            s.SetPixel(x, y, v);
        }
    }
    return s;
}

// What the display must show for a pixel of the frame.
uint32_t ExpectedArgb(const PixelSurface& frame, int x, int y,
                      const std::array<platform::PaletteEntry2D, 256>& palette) {
    uint32_t raw = frame.PixelAt(x, y);
    // An 8-bit pixel is an index into the palette, so its colour comes from there; the other
    // formats carry their colour in the pixel.
    if (frame.Format() == PixelFormat::kP8) {
        const auto& e = palette[raw & 0xFF];
        return 0xFF000000u | uint32_t(e.red) << 16 | uint32_t(e.green) << 8 | e.blue;
    }
    return platform::UnpackArgb(frame.Format(), raw) | 0xFF000000u;  // alpha is never shown
}

void ExpectShows(const PixelSurface& shown, const PixelSurface& frame,
                 const std::array<platform::PaletteEntry2D, 256>& palette) {
    // The sizes must match before the loops, which read both surfaces at the same coordinates. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(shown.Width(), frame.Width());
    ASSERT_EQ(shown.Height(), frame.Height());
    ASSERT_EQ(shown.Format(), PixelFormat::kX8R8G8B8);
    int wrong = 0;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            // The count goes up only on a mismatch, because && skips it otherwise. The first three
            // are reported in detail, the rest only in the total below.
            if (shown.PixelAt(x, y) != ExpectedArgb(frame, x, y, palette) && ++wrong <= 3) {
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                              << shown.PixelAt(x, y)
                              << " != " << ExpectedArgb(frame, x, y, palette);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

class WindowFrameTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        platform::ResetWindowMailbox();
        platform::ResetFrameHandoff();
    }
    void TearDown() override {
        // The window is destroyed before the shared hand-off is reset, so it is not left alive on
        // state that has been cleared.
        window.reset();
        platform::ResetFrameHandoff();
        platform::ResetWindowMailbox();
    }
    // Kept out of SetUp so that a test can choose vertical sync, or open the mailbox before the
    // window exists.
    void Open(bool vsync = false) {
        platform::WindowOptions options;
        options.headless = GetParam();
        options.vsync = vsync;
        options.hidden = false;
        std::string error;
        window = DisplayWindow::Create(options, &error);
        ASSERT_NE(window, nullptr) << error;
        EXPECT_EQ(window->IsHeadless(), GetParam());
    }
    std::unique_ptr<DisplayWindow> window;
};

TEST_P(WindowFrameTest, PresentsEveryFormatAndCapturesIt) {
    Open();
    const auto palette = TestPalette();
    const PixelFormat formats[] = {PixelFormat::kX8R8G8B8, PixelFormat::kA8R8G8B8,
                                   PixelFormat::kR5G6B5, PixelFormat::kA1R5G5B5, PixelFormat::kP8};
    // Carried across the formats to check that each shown frame has a higher serial than the one
    // before.
    uint64_t serial = 0;
    for (PixelFormat format : formats) {
        SCOPED_TRACE(int(format));
        PixelSurface frame = PatternFrame(format);
        ASSERT_TRUE(platform::SubmitFrame(frame, palette.data()));
        EXPECT_TRUE(window->PresentSubmittedFrame());
        EXPECT_GT(window->ShownSerial(), serial);
        serial = window->ShownSerial();
        PixelSurface shown;
        ASSERT_TRUE(window->CaptureFrame(shown));
        ExpectShows(shown, frame, palette);
        if (!window->IsHeadless()) {
            PixelSurface drawn;  // a 640 × 480 client area shows the frame one to one
            ASSERT_TRUE(window->CaptureWindow(drawn));
            ExpectShows(drawn, frame, palette);
        }
        // Presenting used up the submitted frame, so a second call has nothing to take and reports
        // false.
        EXPECT_FALSE(window->PresentSubmittedFrame()) << "nothing new to show";
    }
}

// A frame handed over by swapping its buffer is shown as a copied one would
// be, and the drawing side gets back buffers of its shape that go round
// between it and the window instead of new ones.
TEST_P(WindowFrameTest, SwappedFramesAreShownAndTheirBuffersReused) {
    Open();
    const auto palette = TestPalette();
    for (PixelFormat format : {PixelFormat::kX8R8G8B8, PixelFormat::kR5G6B5, PixelFormat::kP8}) {
        SCOPED_TRACE(int(format));
        std::set<const uint8_t*> buffers;
        PixelSurface frame(320, 240, format);
        for (int i = 0; i < 6; ++i) {
            const PixelSurface expected = PatternFrame(format, 320, 240);
            frame = expected;
            // Changes one pixel per round; the pattern is otherwise the same, so a stale frame
            // would go unnoticed.
            frame.SetPixel(0, 0, uint32_t(i));
            // The swap takes the buffer away from the frame, so the expected picture has to be
            // copied first.
            const PixelSurface sent = frame;
            // Recorded before the hand-over, since the frame may own a different buffer
            // afterwards.
            buffers.insert(frame.Bits());
            ASSERT_TRUE(platform::SubmitFrameBySwap(frame, palette.data()));
            // What comes back must have the same size and format, or the next picture could not be
            // drawn in it.
            EXPECT_EQ(frame.Width(), 320);
            EXPECT_EQ(frame.Height(), 240);
            EXPECT_EQ(frame.Format(), format);
            ASSERT_TRUE(window->PresentSubmittedFrame());
            PixelSurface shown;
            ASSERT_TRUE(window->CaptureFrame(shown));
            ExpectShows(shown, sent, palette);
            if (!window->IsHeadless()) {
                PixelSurface drawn;
                ASSERT_TRUE(window->CaptureWindow(drawn));
                EXPECT_EQ(drawn.PixelAt(0, 0), ExpectedArgb(sent, 0, 0, palette));
            }
        }
        // Three buffers are enough for one being drawn, one waiting and one being shown. More over
        // six rounds would mean that buffers are not coming back.
        EXPECT_LE(buffers.size(), 3u);
    }
}

TEST_P(WindowFrameTest, EightBitFramesShowThePaletteOfTheirSubmission) {
    Open();
    PixelSurface frame(4, 1, PixelFormat::kP8);
    for (int x = 0; x < 4; ++x) frame.SetPixel(x, 0, uint32_t(x));
    auto palette = TestPalette();
    ASSERT_TRUE(platform::SubmitFrame(frame, palette.data()));
    // The change falls between submission and presentation, so it shows only if the hand-over
    // failed to keep its own palette. Entry 1 was {1, 254, 7}, giving 0xFF01FE07.
    palette[1] = {1, 2, 3, 0};  // a fade changes the working palette after the hand-over
    ASSERT_TRUE(window->PresentSubmittedFrame());
    PixelSurface shown;
    ASSERT_TRUE(window->CaptureFrame(shown));
    // Compares with a fresh palette, because the local one has already been changed.
    EXPECT_EQ(shown.PixelAt(1, 0), ExpectedArgb(frame, 1, 0, TestPalette()));

    // The same pixels go in again; only the palette differs, and now pixel 1 must be 0xFF010203
    // while pixel 0 keeps its colour.
    ASSERT_TRUE(platform::SubmitFrame(frame, palette.data()));
    ASSERT_TRUE(window->PresentSubmittedFrame());
    ASSERT_TRUE(window->CaptureFrame(shown));
    EXPECT_EQ(shown.PixelAt(1, 0), 0xFF010203u);
    EXPECT_EQ(shown.PixelAt(0, 0), ExpectedArgb(frame, 0, 0, palette));
}

TEST_P(WindowFrameTest, RefusesFramesItCannotShow) {
    Open();
    // An empty surface, one of unknown format, and one a single pixel over the longest allowed
    // side.
    const PixelSurface bad[] = {
        PixelSurface(),
        PixelSurface(4, 4, PixelFormat::kUnknown),
        PixelSurface(platform::kMaxFrameSide + 1, 1, PixelFormat::kP8),
    };
    for (const PixelSurface& frame : bad) EXPECT_FALSE(platform::SubmitFrame(frame));
    window->PresentSubmittedFrame();
    // Serial 0 means that no frame has been shown yet, and in that state a capture fails too.
    EXPECT_EQ(window->ShownSerial(), 0u);
    PixelSurface shown;
    EXPECT_FALSE(window->CaptureFrame(shown));
}

TEST_P(WindowFrameTest, OnlyTheNewestWaitingFrameIsShown) {
    Open();
    for (uint32_t v : {0x111111u, 0x222222u, 0x333333u}) {
        PixelSurface frame(8, 8, PixelFormat::kX8R8G8B8);
        frame.FillAll(v);
        ASSERT_TRUE(platform::SubmitFrame(frame));
    }
    ASSERT_TRUE(window->PresentSubmittedFrame());
    // Serials count submissions, not presentations: two frames were replaced while waiting, yet
    // the third keeps number 3.
    EXPECT_EQ(window->ShownSerial(), 3u);
    PixelSurface shown;
    ASSERT_TRUE(window->CaptureFrame(shown));
    EXPECT_EQ(shown.PixelAt(7, 7), 0xFF333333u);
}

// The game thread hands frames over while the window thread runs its loop.
TEST_P(WindowFrameTest, FramesFromAnotherThreadAreShown) {
    for (bool vsync : {false, true}) {
        SCOPED_TRACE(vsync ? "vsync" : "no vsync");
        // Starts the serials again from 1. Without it the second round would begin at 21 and the
        // checks against kFrames would no longer fit.
        platform::ResetFrameHandoff();
        platform::ResetWindowMailbox();
        platform::OpenWindowMailbox([](const platform::Message&) -> intptr_t { return 0; });
        Open(vsync);
        constexpr int kFrames = 20;
        std::thread game([] {
            for (int i = 1; i <= kFrames; ++i) {
                PixelSurface frame(64, 48, PixelFormat::kR5G6B5);
                frame.FillAll(uint32_t(i));
                platform::SubmitFrame(frame);
            }
        });
        // The leading 0 stands for the time before the first frame, which is why 20 frames give 21
        // entries.
        std::vector<uint64_t> shownSerials{0};
        // This thread must keep presenting until the last serial appears. Each wait ends after 100
        // ms at the latest, so a wake-up that was missed only costs time.
        while (window->ShownSerial() < kFrames) {
            window->WaitForEvents(100);
            window->PumpEvents();
            window->PresentSubmittedFrame();
            if (shownSerials.empty() || shownSerials.back() != window->ShownSerial()) {
                shownSerials.push_back(window->ShownSerial());
            }
        }
        // Joined only after the loop: with vertical sync the submitter waits for this thread to
        // show its frame, so joining sooner could block both.
        game.join();
        PixelSurface shown;
        ASSERT_TRUE(window->CaptureFrame(shown));
        EXPECT_EQ(shown.PixelAt(63, 47), platform::UnpackArgb(PixelFormat::kR5G6B5, kFrames));
        // With vertical sync every submitter waits for its frame, so none is skipped.
        if (vsync) {
            // Checked only here, because without vertical sync a newer frame may replace one still
            // waiting and the number of entries varies.
            EXPECT_EQ(shownSerials.size(), size_t(kFrames + 1));
        }
        // Closes this window before the next round resets the hand-off and mailbox and opens
        // another.
        window.reset();
    }
}

TEST_P(WindowFrameTest, WaitWakesForPostsAndFrames) {
    platform::Message msg;
    platform::OpenWindowMailbox([](const platform::Message&) -> intptr_t { return 0; });
    Open();
    // Creation events and messages are cleared first, as either could end the next wait, which is
    // expected to time out.
    window->PumpEvents();
    while (platform::PeekWindowMessage(msg, true)) {
    }
    EXPECT_FALSE(window->WaitForEvents(5));

    std::thread poster([] { platform::PostWindowMessage({platform::WM_USER, 7, 0}); });
    // Ten seconds is only an upper limit. The post may come before or during the wait, and both
    // must give true.
    EXPECT_TRUE(window->WaitForEvents(10000));
    poster.join();
    // Also empties the mailbox, so that the next wait is ended by the frame and not by this
    // message.
    ASSERT_TRUE(platform::PeekWindowMessage(msg, true));
    EXPECT_EQ(msg.wParam, 7u);

    // No palette is passed with this 8-bit frame; it must still be accepted and presented.
    std::thread submitter([] { platform::SubmitFrame(PixelSurface(2, 2, PixelFormat::kP8)); });
    EXPECT_TRUE(window->WaitForEvents(10000));
    submitter.join();
    EXPECT_TRUE(window->PresentSubmittedFrame());
}

TEST_P(WindowFrameTest, GeometryTitleAndShowRequests) {
    Open();
    // SDL takes titles as UTF-8, but the caller gets back the same Shift-JIS bytes it passed in.
    window->SetTitle("\x83\x51\x81\x5B\x83\x80");  // ゲーム in Shift-JIS
    EXPECT_EQ(window->Title(), "\x83\x51\x81\x5B\x83\x80");
    window->SetOuterPosition(30, 40);
    window->PumpEvents();
    platform::Point p = window->OuterPosition();
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
    Rect client = window->ClientRectOnScreen();
    EXPECT_EQ(client.Width(), 640);
    EXPECT_EQ(client.Height(), 480);
    // The position set is that of the outer window, so a border or title bar may push the client
    // area further in.
    EXPECT_GE(client.left, 30);
    EXPECT_GE(client.top, 40);

    // The request comes from another thread and is complete after the join, so a wait of zero
    // already sees it. The window itself changes in the pump that follows.
    std::thread([] {
        platform::RequestWindowShow(platform::ShowMode::kMinimizedNoActivate);
    }).join();
    EXPECT_TRUE(window->WaitForEvents(0));
    window->PumpEvents();
    EXPECT_TRUE(window->IsMinimized());
    platform::RequestWindowShow(platform::ShowMode::kNormal);
    window->PumpEvents();
    EXPECT_FALSE(window->IsMinimized());
    EXPECT_TRUE(window->IsVisible());
}

// The cursor follows its display count over the window from the next pump,
// whichever thread changed the count.
TEST(WindowCursorTest, PumpShowsTheCursorByItsDisplayCount) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    platform::ResetCursorCount();
    auto window = DisplayWindow::Create(platform::WindowOptions{});
    ASSERT_NE(window, nullptr);
    window->PumpEvents();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // The count goes from 0 to -1, but SDL's cursor stays as it is until the window is pumped.
    std::thread([] { platform::ShowCursor(false); }).join();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);  // not before the pump
    window->PumpEvents();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    platform::ShowCursor(false);
    platform::ShowCursor(true);  // -1 still hides
    window->PumpEvents();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Brings the count back to 0, the lowest value at which the cursor is shown.
    platform::ShowCursor(true);
    window->PumpEvents();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    platform::ResetCursorCount();
}

// The parameter is the headless flag, so true must map to the name Headless.
INSTANTIATE_TEST_SUITE_P(Modes, WindowFrameTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Headless" : "DummyVideo"; });

// A larger client area draws the frame scaled by whole source pixels, with bars.
TEST(WindowScalingTest, ScalesNearestWithBars) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    platform::ResetFrameHandoff();
    platform::WindowOptions options;
    options.hidden = false;
    options.clientWidth = 800;
    options.clientHeight = 800;
    auto window = DisplayWindow::Create(options);
    ASSERT_NE(window, nullptr);
    window->PumpEvents();
    // Scaled by 800 / 640 = 1.25, the frame becomes 800 × 600, which leaves 100 rows above and
    // below it.
    PixelSurface frame(640, 480, PixelFormat::kX8R8G8B8);
    frame.FillAll(0x00FF0000);
    // Right and bottom are exclusive, so this covers the lower right quarter. It and the corner
    // pixel are drawn after the full fill, which would otherwise erase them.
    frame.Fill(Rect{320, 240, 640, 480}, 0x0000FF00);
    frame.SetPixel(0, 0, 0x000000FF);
    ASSERT_TRUE(platform::SubmitFrame(frame));
    ASSERT_TRUE(window->PresentSubmittedFrame());
    Rect r = window->FrameRectInWindow();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(r.right, 800);
    EXPECT_EQ(r.bottom, 700);
    PixelSurface drawn;
    ASSERT_TRUE(window->CaptureWindow(drawn));
    ASSERT_EQ(drawn.Width(), 800);
    ASSERT_EQ(drawn.Height(), 800);
    struct Probe {
        int x, y;
        uint32_t argb;
    };
    // Each pixel centre maps back to a source pixel. Column 399 gives 399.5 / 1.25 = 319.6, source
    // column 319 and red; column 400 gives 320.4, column 320 and green. Rows first lose the 100 of
    // the bar, so row 400 gives 300.5 / 1.25 = 240.4, the first green row. Rows 99 and 700 lie
    // just outside the frame and are black.
    const Probe probes[] = {
        {400, 50, 0xFF000000},  {400, 750, 0xFF000000}, {0, 99, 0xFF000000},
        {0, 100, 0xFF0000FF},   {1, 101, 0xFFFF0000},  // 1.25×: the corner pixel is 1 wide
        {399, 399, 0xFFFF0000}, {400, 400, 0xFF00FF00}, {799, 699, 0xFF00FF00},
        {799, 700, 0xFF000000},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(drawn.PixelAt(p.x, p.y), p.argb) << p.x << "," << p.y;
    }
    platform::ResetFrameHandoff();
}

}  // namespace
