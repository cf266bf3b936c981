#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/gfx/pixel_readback.h"
#include "platform/window/display_window.h"
#include "platform/window/frame_handoff.h"
#include "platform/window_mailbox.h"
#include "support/thread_wakeups.h"

namespace {

// Shows a frame in a real window on the X display and reads the drawn client
// area back. QUILLFEN_WINDOW_PNG names a file for the picture.
TEST(WindowOnDisplayTest, ShowsASubmittedFrame) {
    platform::ResetWindowMailbox();
    platform::ResetFrameHandoff();
    platform::OpenWindowMailbox([](const platform::Message&) -> intptr_t { return 0; });
    platform::WindowOptions options;
    options.sjisTitle = "Quillfen \x83\x65\x83\x58\x83\x67";  // テスト
    options.clientWidth = 960;
    options.clientHeight = 600;
    options.vsync = true;
    std::string error;
    auto window = platform::DisplayWindow::Create(options, &error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_FALSE(window->IsHeadless());
    window->Show(platform::ShowMode::kNormal);

    platform::PixelSurface frame(640, 480, platform::PixelFormat::kR5G6B5);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) frame.SetPixel(x, y, uint32_t((x / 40) << 11 | (y / 8) << 5));
    }
    frame.Fill(platform::Rect{300, 220, 340, 260}, 0xFFFF);
    ASSERT_TRUE(platform::SubmitFrame(frame));
    // Serves the window until it is mapped and shows the frame: black bars at
    // the sides and the white square in the middle.
    platform::PixelSurface drawn;
    platform::Rect r;
    const auto shown = [&] {
        if (!window->CaptureWindow(drawn)) return false;
        r = window->FrameRectInWindow();
        return r.left > 0 && drawn.PixelAt(r.left / 2, r.top + 10) == 0xFF000000u &&
               drawn.PixelAt(r.left + r.Width() / 2, r.top + r.Height() / 2) == 0xFFFFFFFFu;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        window->WaitForEvents(10);
        window->PumpEvents();
        window->PresentSubmittedFrame();
    } while (!shown() && std::chrono::steady_clock::now() < deadline);
    ASSERT_TRUE(window->CaptureWindow(drawn));
    r = window->FrameRectInWindow();
    EXPECT_EQ(r.Width() * 480, r.Height() * 640);
    EXPECT_EQ(drawn.PixelAt(r.left / 2, r.top + 10), 0xFF000000u);            // bar
    EXPECT_EQ(drawn.PixelAt(r.left + r.Width() / 2, r.top + r.Height() / 2),  // centre square
              0xFFFFFFFFu);
    if (const char* png = std::getenv("QUILLFEN_WINDOW_PNG")) {
        EXPECT_TRUE(platform::WritePngFile(drawn, std::filesystem::path(png)));
    }
    platform::Rect client = window->ClientRectOnScreen();
    std::printf("client %d,%d-%d,%d frame %d,%d-%d,%d desktop depth %d\n", client.left, client.top,
                client.right, client.bottom, r.left, r.top, r.right, r.bottom,
                platform::DisplayWindow::DesktopBitDepth());
    window.reset();
    platform::ResetWindowMailbox();
    platform::ResetFrameHandoff();
}

// The window thread's idle wait sleeps until something arrives: an idle
// stretch costs it a few wake-ups, not one every few milliseconds, and a post,
// a send or a frame from another thread ends it.
TEST(WindowOnDisplayTest, AnIdleWaitSleepsUntilAWorkerBringsSomething) {
    platform::ResetWindowMailbox();
    platform::ResetFrameHandoff();
    std::atomic<int> sends{0};
    platform::OpenWindowMailbox([&](const platform::Message&) -> intptr_t { return ++sends; });
    platform::WindowOptions options;
    auto window = platform::DisplayWindow::Create(options);
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 20; ++i) {  // what the new window brings first
        window->PumpEvents();
        window->WaitForEvents(5);
    }
    window->PumpEvents();

    const long before = VoluntarySwitches();
    EXPECT_FALSE(window->WaitForEvents(300));
    EXPECT_LT(VoluntarySwitches() - before, 30);

    constexpr uint32_t kNoWakeUpMs = 20000;  // never reached in a run that works
    platform::PixelSurface frame(640, 480, platform::PixelFormat::kR5G6B5);
    platform::Message msg;
    struct Case {
        void (*bring)(const platform::PixelSurface& frame);
        bool (*arrived)(platform::DisplayWindow& window, std::atomic<int>& sends);
    };
    const Case cases[] = {
        {[](const platform::PixelSurface&) { platform::PostWindowMessage({platform::WM_USER, 0, 0}); },
         [](platform::DisplayWindow&, std::atomic<int>&) {
             platform::Message m;
             return platform::PeekWindowMessage(m, true);
         }},
        {[](const platform::PixelSurface&) { platform::SendWindowMessage({platform::WM_USER, 0, 0}); },
         [](platform::DisplayWindow&, std::atomic<int>& served) {
             platform::Message m;
             platform::PeekWindowMessage(m, false);  // serves the send
             return served.load() == 1;
         }},
        {[](const platform::PixelSurface& f) { platform::SubmitFrame(f); },
         [](platform::DisplayWindow& w, std::atomic<int>&) {
             return platform::HasNewSubmittedFrame(w.ShownSerial());
         }},
    };
    for (const Case& c : cases) {
        std::thread worker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the wait has begun
            c.bring(frame);
        });
        const auto start = std::chrono::steady_clock::now();
        while (!c.arrived(*window, sends)) window->WaitForEvents(kNoWakeUpMs);
        worker.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kNoWakeUpMs))
            << &c - cases;
        window->PumpEvents();
        window->PresentSubmittedFrame();
        while (platform::PeekWindowMessage(msg, true)) {
        }
    }
    EXPECT_EQ(sends, 1);
    window.reset();
    platform::ResetWindowMailbox();
    platform::ResetFrameHandoff();
}

}  // namespace
