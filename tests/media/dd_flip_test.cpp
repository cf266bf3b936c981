#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "media/draw/dd_blt.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_fill.h"
#include "media/draw/dd_flip.h"
#include "media/draw/dd_palette.h"
#include "media/draw/dd_mes_box.h"
#include "media/draw/dd_restore.h"
#include "media/draw/dd_surface.h"
#include "media/draw/fps.h"
#include "media/draw/image_file_table.h"
#include "platform/clock.h"
#include "platform/window/frame_handoff.h"
#include "platform/window/mouse_cursor.h"
#include "platform/game_path.h"
#include "platform/message_box.h"
#include "support/bitmap_writer.h"
#include "support/draw_setup.h"

using testing_support::PaintSurface;
using testing_support::PixelOf;

namespace {

// --- Frame pacing on the virtual clock ---------------------------------------------

class PacingTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        platform::UseVirtualClock(true);
        platform::SetVirtualTime(GetParam());
        FpsReset();
    }
    void TearDown() override {
        testing_support::EndDraw();
        platform::UseVirtualClock(false);
        FpsReset();
    }
    void At(uint32_t offset) { platform::SetVirtualTime(GetParam() + offset); }
};

TEST_P(PacingTest, WaitReleasesFramesAtFractionsOfTheirPeriod) {
    ASSERT_TRUE(testing_support::InitDrawD3D());
    At(0);
    EXPECT_TRUE(FpsWait(60, 0, nullptr));  // frame 0: at once
    // Frame k is due at k × (1000 ÷ 60) ms in double precision: 16.67 → 17,
    // 250.00000000000003 → 251, ..., 983.33 → 984.
    for (uint32_t k = 1; k < 60; ++k) {
        const uint32_t due = uint32_t(std::ceil(double(k) * (1000.0 / 60.0)));
        At(due - 1);
        ASSERT_FALSE(FpsWait(60, 0, nullptr)) << k;
        At(due);
        ASSERT_TRUE(FpsWait(60, 0, nullptr)) << k;
    }
    // Releasing frame 59 started the next period at 984: its frame 0 is due at once.
    EXPECT_TRUE(FpsWait(60, 0, nullptr));
    At(984 + 16);
    EXPECT_FALSE(FpsWait(60, 0, nullptr));
    At(984 + 17);
    EXPECT_TRUE(FpsWait(60, 0, nullptr));
    EXPECT_TRUE(FpsWait(0, 0, nullptr));
}

TEST_P(PacingTest, FrameDueLimitsToWholeMillisecondSteps) {
    At(0);
    EXPECT_TRUE(FpsIsFrameDue(60));
    At(15);
    EXPECT_FALSE(FpsIsFrameDue(60));
    At(16);
    EXPECT_TRUE(FpsIsFrameDue(60));
    At(36);  // 20 ms after the last release: at once, next due 16 ms later
    EXPECT_TRUE(FpsIsFrameDue(60));
    At(51);
    EXPECT_FALSE(FpsIsFrameDue(60));
    At(52);
    EXPECT_TRUE(FpsIsFrameDue(60));
    EXPECT_TRUE(FpsIsFrameDue(0));
}

// The sleeping waits release every frame in the same millisecond as a
// Sleep(1) polling loop of the same call, with a frame's work between them.
TEST_P(PacingTest, SleepingWaitsReleaseWhenPollingWould) {
    ASSERT_TRUE(testing_support::InitDrawD3D());
    struct Wait {
        const char* name;
        bool (*poll)();
        void (*sleep)();
    };
    const Wait waits[] = {
        {"FpsWait", [] { return FpsWait(60, 0, nullptr); }, [] { FpsSleepInWait(60, 0, nullptr); }},
        {"FpsIsFrameDue", [] { return FpsIsFrameDue(60); }, [] { FpsSleepUntilFrameDue(60); }},
    };
    for (const Wait& w : waits) {
        SCOPED_TRACE(w.name);
        std::vector<uint32_t> polled, slept;
        for (std::vector<uint32_t>* out : {&polled, &slept}) {
            FpsReset();
            At(0);
            for (int frame = 0; frame < 150; ++frame) {
                if (out == &polled) {
                    while (!w.poll()) platform::Sleep(1);
                } else {
                    w.sleep();
                }
                out->push_back(platform::TimeMs() - GetParam());
                platform::AdvanceVirtualTime(uint32_t(frame % 7));  // the frame's work
            }
        }
        EXPECT_EQ(slept, polled);
    }
}

TEST_P(PacingTest, CountFramesReportsWholeWindows) {
    int last = -1;
    for (uint32_t t = 0; t < 1008; t += 16) {
        At(t);
        last = FpsCountFrames(1);
        ASSERT_EQ(last, 0) << t;
    }
    At(1008);
    EXPECT_EQ(FpsCountFrames(1), 63);  // the calls at 0 … 992; this one uncounted
    for (uint32_t t = 1024; t < 2016; t += 16) {
        At(t);
        ASSERT_EQ(FpsCountFrames(1), 63);
    }
    At(2016);
    EXPECT_EQ(FpsCountFrames(1), 62);
    EXPECT_EQ(FpsCountFrames(0), 62);
    FpsMarkFrameStart();
    EXPECT_EQ(FpsGetProcessTime(0), 1u);
    At(2030);
    EXPECT_EQ(FpsGetProcessTime(1), 14u);
}

// Starting 300 ms before the 32-bit timer wraps, every period crosses it.
INSTANTIATE_TEST_SUITE_P(AroundTheWrap, PacingTest, ::testing::Values(1000u, 0xFFFFFED4u));

TEST(PacingWrapTest, FrameDueHoldsUntilTheWrappedDueTime) {
    platform::UseVirtualClock(true);
    FpsReset();
    platform::SetVirtualTime(0xFFFFFFF0u);
    EXPECT_TRUE(FpsIsFrameDue(60));  // next due wraps to 0
    platform::SetVirtualTime(0xFFFFFFF5u);
    EXPECT_FALSE(FpsIsFrameDue(60));
    platform::SetVirtualTime(0);
    EXPECT_TRUE(FpsIsFrameDue(60));
    FpsReset();
    platform::UseVirtualClock(false);
}

// --- Presentation and device recovery -------------------------------------------------

// Takes frames from the window's hand-over, as the window thread does.
struct CaptureSink {
    void Take() {
        platform::SubmittedFrame f;
        if (!platform::TakeSubmittedFrame(f)) return;
        ++frames;
        width = f.pixels.Width();
        height = f.pixels.Height();
        format = f.pixels.Format();
        firstPixel = f.pixels.PixelAt(0, 0);
    }
    int frames = 0, width = 0, height = 0;
    platform::PixelFormat format = platform::PixelFormat::kUnknown;
    uint32_t firstPixel = 0;
    std::vector<bool> minimised;
};

class PresentTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quillfen_present_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_ / "bmp");
        testing_support::BmpSpec spec{4, 4, 24};
        for (int i = 0; i < 16; ++i) spec.pixels.push_back(0x102030u + uint32_t(i));
        testing_support::WriteFile(folder_ / "bmp" / "Tile.bmp", testing_support::MakeBmp(spec));
        platform::SetGameFolder(folder_);
        platform::InvalidateGamePathCache();
        platform::ResetFrameHandoff();
        DDSetMinimiseHandler([this](bool m) { sink_.minimised.push_back(m); });
        platform::UseVirtualClock(true);
        FpsReset();
    }
    void TearDown() override {
        for (SD* sd : {&empty_, &file_}) DDReleaseSurface(sd);
        testing_support::EndDraw();
        DDSetFontRecovery(nullptr, nullptr);
        DDSetMinimiseHandler(nullptr);
        platform::ResetFrameHandoff();
        platform::UseVirtualClock(false);
        FpsReset();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    CaptureSink sink_;
    SD empty_, file_;
};

TEST_P(PresentTest, LostDeviceComesBackWithEveryManagedSurface) {
    const bool windowed = GetParam();
    ASSERT_TRUE(testing_support::InitDrawD3D(32, windowed));
    DDSetTransmit(1, 2, 3);
    ASSERT_TRUE(DDCreateSurface(&empty_, 8, 8, 1, 0, 0, 0, 0));
    ASSERT_EQ(DDCreateSurfaceFromFile(&file_, "bmp\\Tile.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0), 0);
    int lost = 0, rerendered = 0;
    DDSetFontRecovery([&] { ++lost; }, [&] { ++rerendered; });

    PaintSurface(&empty_, [](int, int) { return 0xFF777777u; });
    DDBlt(&BackBuffer, 0, 0, 4, 4, &file_, 0, 0, 0);
    ASSERT_TRUE(DDFlip(60, 0, nullptr));
    sink_.Take();
    EXPECT_EQ(sink_.frames, 1);
    EXPECT_EQ(sink_.width, 640);
    EXPECT_EQ(sink_.height, 480);
    EXPECT_EQ(sink_.format, platform::PixelFormat::kX8R8G8B8);
    EXPECT_EQ(sink_.firstPixel & 0xFFFFFF, 0x102030u);

    lpDevice->SimulateDeviceLost();
    EXPECT_FALSE(DDFlip(60, 0, nullptr));
    sink_.Take();
    EXPECT_EQ(sink_.frames, 1);
    EXPECT_EQ(DDRestoreSurface(), 0);  // cannot be reset yet
    lpDevice->SimulateDeviceResettable();
    EXPECT_EQ(DDRestoreSurface(), 1);
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(rerendered, 1);

    EXPECT_EQ(empty_.bContentsLost, 1);
    EXPECT_EQ(file_.bContentsLost, 0);
    EXPECT_EQ(PixelOf(&empty_, 2, 2), 0xFF010203u);  // cleared to the opaque key colour
    EXPECT_EQ(PixelOf(&file_, 0, 0) & 0xFFFFFF, 0x102030u);
    DDBlt(&BackBuffer, 0, 0, 4, 4, &file_, 1, 0, 0);
    EXPECT_TRUE(DDFlip(60, 0, nullptr));
    sink_.Take();
    EXPECT_EQ(sink_.frames, 2);
    EXPECT_EQ(sink_.firstPixel & 0xFFFFFF, 0x102031u);
    if (windowed)
        EXPECT_TRUE(sink_.minimised.empty());
    else
        EXPECT_EQ(sink_.minimised, (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(WindowedAndFullScreen, PresentTest, ::testing::Values(true, false));

TEST_F(PresentTest, RestoreOfADeviceThatIsNotLostKeepsItWorking) {
    ASSERT_TRUE(testing_support::InitDrawD3D());
    ASSERT_EQ(DDCreateSurfaceFromFile(&file_, "bmp\\Tile.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(DDRestoreSurface(), 1);
    ASSERT_TRUE(file_.lpDT->lpTexture);
    EXPECT_EQ(PixelOf(&file_, 1, 0) & 0xFFFFFF, 0x102031u);
}

TEST_F(PresentTest, FlipPacesWithoutVerticalSync) {
    ASSERT_TRUE(testing_support::InitDrawD3D());
    platform::SetVirtualTime(5000);
    ASSERT_TRUE(DDFlip(60, 0, nullptr));
    sink_.Take();
    ASSERT_TRUE(DDFlip(60, 0, nullptr));  // sleeps on the virtual clock until frame 1
    sink_.Take();
    EXPECT_EQ(platform::TimeMs(), 5017u);
    EXPECT_EQ(sink_.frames, 2);
}

// With vertical sync the display alone paces only when it refreshes at the
// frame rate; on a faster or an unknown display the timer still paces.
TEST_F(PresentTest, FlipWithVerticalSyncPacesByTheTimerUnlessTheDisplayRunsAtTheFrameRate) {
    struct Case {
        int refreshHz;
        uint32_t after;  // the time when the second frame was shown
    };
    for (const Case c : {Case{0, 5017}, Case{144, 5017}, Case{120, 5017}, Case{60, 5000}}) {
        SCOPED_TRACE(c.refreshHz);
        ASSERT_TRUE(testing_support::InitDrawD3D(32, true, true));
        FpsReset();
        platform::ResetFrameHandoff();
        platform::SetSubmitWaitsForDisplay(true);
        platform::SetDisplayRefreshRate(c.refreshHz);
        // The display: shows each frame as it comes, as the window thread does.
        std::atomic<bool> stop{false};
        std::thread display([&] {
            platform::SubmittedFrame f;
            while (!stop) {
                if (platform::TakeSubmittedFrame(f)) platform::MarkFrameShown(f.serial);
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
        platform::SetVirtualTime(5000);
        EXPECT_TRUE(DDFlip(60, 0, nullptr));
        EXPECT_TRUE(DDFlip(60, 0, nullptr));
        EXPECT_EQ(platform::TimeMs(), c.after);
        stop = true;
        display.join();
    }
}

TEST_F(PresentTest, DirectDrawRestoreReloadsVideoImagesAndFlagsEmptyOnes) {
    ASSERT_TRUE(testing_support::InitDrawDD());
    SD& video = ImageBank[2];
    SD& blank = ImageBank[22];
    SD& system = ImageBank[7];
    ASSERT_EQ(DDCreateSurfaceFromFile(&video, "bmp\\Tile.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(DDCreateSurfaceFromFile(&system, "bmp\\Tile.bmp", 0, 32, 1, 0, 0, 0, 0, 0, 0), 0);
    ASSERT_TRUE(DDCreateSurface(&blank, 8, 8, 0, 0, 0, 0, 0));
    PaintSurface(&system, [](int, int) { return 0x00ABCDEFu; });
    lpDD->SimulateSurfacesLost();
    system.lpDDSH->lpSurface->SimulateLost();
    EXPECT_TRUE(DDRestore());
    EXPECT_EQ(PixelOf(&video, 0, 0) & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(blank.bContentsLost, 1);
    EXPECT_EQ(video.bContentsLost, 0);
    EXPECT_EQ(PixelOf(&system, 0, 0) & 0xFFFFFF, 0xABCDEFu);
    for (SD* sd : {&video, &blank, &system}) DDReleaseSurface(sd);
}

// --- Message boxes over the display ---------------------------------------------------

TEST(DDMesBoxTest, ReturnsTheButtonPressed) {
    platform::SetMessageBoxLog([](const std::string&, const std::string&) {});
    for (const bool windowed : {true, false}) {
        ASSERT_TRUE(testing_support::InitDrawD3D(32, windowed));
        // With no display the box answers its default button.
        EXPECT_EQ(DDMesBox("text", "caption", platform::MB_OK), platform::IDOK);
        EXPECT_EQ(DDMesBox("text", "caption", platform::MB_YESNO | platform::MB_DEFBUTTON2),
                  platform::IDNO);
    }
    testing_support::EndDraw();
    platform::SetMessageBoxLog(nullptr);
}

// The full-screen display hides the mouse cursor, a window shows it (even
// after it was hidden), and a box over the display shows it for its time,
// also when the cursor was hidden more than once before the set-up (as a
// failed 3-D set-up followed by the 2-D one leaves it).
TEST(DDMesBoxTest, CursorIsHiddenInFullScreenAndShownForBoxes) {
    bool shownDuringBox = false;
    platform::SetMessageBoxLog(
        [&](const std::string&, const std::string&) { shownDuringBox = platform::CursorShown(); });
    const struct {
        bool d3d, windowed;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.d3d ? "Direct3D" : "DirectDraw")
                                        << (c.windowed ? " windowed" : " full screen"));
        platform::ResetCursorCount();
        // Before a window: hidden twice over. Before a full-screen display:
        // hidden once, as an earlier set-up leaves it. The 3-D back-end in a
        // window leaves the cursor as the system shows it.
        if (!(c.d3d && c.windowed)) platform::ShowCursor(false);
        if (!c.d3d && c.windowed) platform::ShowCursor(false);
        ASSERT_TRUE(c.d3d ? testing_support::InitDrawD3D(32, c.windowed)
                          : testing_support::InitDrawDD(32, c.windowed));
        EXPECT_EQ(platform::CursorShown(), c.windowed);
        shownDuringBox = false;
        EXPECT_EQ(DDMesBox("text", "caption", platform::MB_OK), platform::IDOK);
        EXPECT_TRUE(shownDuringBox);
        EXPECT_EQ(platform::CursorShown(), c.windowed);
        testing_support::EndDraw();
    }
    platform::ResetCursorCount();
    platform::SetMessageBoxLog(nullptr);
}

}  // namespace
