/*
 * Checks how message boxes are answered and logged when nobody can click them. ShowMessageBox
 * passes its request through the window mailbox when a window thread has opened one, and that
 * thread's handler answers by calling ServeMessageBoxRequest. Without a mailbox the call is
 * settled at once with the default button. The fixture's log hook records each box together with
 * the thread that logged it, which shows who did the work.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/window_mailbox.h"

namespace {

struct Logged {
    std::string caption, text;
    std::thread::id thread;
};

// The hook can run on the window thread while the test runs on another, so the mutex guards
// logged_ on both sides.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetWindowMailbox();
        platform::SetMessageBoxLog([this](const std::string& caption, const std::string& text) {
            std::lock_guard lock(mutex_);
            logged_.push_back({caption, text, std::this_thread::get_id()});
        });
    }
    void TearDown() override {
        // The hook captures this, so it must be gone before the fixture is destroyed.
        platform::SetMessageBoxLog(nullptr);
        platform::ResetWindowMailbox();
    }
    // Moving the vector out leaves the log empty, so a later call returns just the boxes logged
    // since. The loop over allowed relies on this to find one entry each round.
    std::vector<Logged> Take() {
        std::lock_guard lock(mutex_);
        return std::move(logged_);
    }
    std::mutex mutex_;
    std::vector<Logged> logged_;
};

TEST_F(MessageBoxTest, DefaultButtons) {
    struct Case {
        uint32_t type;
        int button;
    };
    // The MB_DEFBUTTON flag picks by position within the type's button row: the second of Abort,
    // Retry, Ignore is Retry. A position past the row falls back to OK here, as does an unknown
    // type.
    const Case cases[] = {
        {platform::MB_OK, platform::IDOK},
        {platform::MB_OK | platform::MB_ICONERROR, platform::IDOK},
        {platform::MB_OKCANCEL | platform::MB_DEFBUTTON2, platform::IDCANCEL},
        {platform::MB_YESNO, platform::IDYES},
        {platform::MB_YESNO | platform::MB_DEFBUTTON2, platform::IDNO},
        {platform::MB_YESNOCANCEL | platform::MB_DEFBUTTON3, platform::IDCANCEL},
        {platform::MB_RETRYCANCEL, platform::IDRETRY},
        {platform::MB_ABORTRETRYIGNORE | platform::MB_DEFBUTTON2, platform::IDRETRY},
        {platform::MB_OK | platform::MB_DEFBUTTON3, platform::IDOK},  // no third button
        {0x0F, platform::IDOK},                                       // unknown type
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::DefaultMessageBoxButton(c.type), c.button) << c.type;
    }
}

TEST_F(MessageBoxTest, WithoutWindowThreadLogsAndAnswersDefault) {
    EXPECT_EQ(platform::ShowMessageBox("text\x83\x65", "cap", platform::MB_YESNO), platform::IDYES);
    std::vector<Logged> logged = Take();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].caption, "cap");
    EXPECT_EQ(logged[0].text, "text\x83\x65");  // Shift-JIS bytes as given
}

TEST_F(MessageBoxTest, ABoxNobodyCanSeeGivesItsUnshownAnswerAndGoesToStandardError) {
    // This thread serves the boxes. Boxes off (a headless run), and allowed
    // but on SDL's dummy driver.
    platform::OpenWindowMailbox([](const platform::Message& msg) -> intptr_t {
        return platform::ServeMessageBoxRequest(msg).value_or(0);
    });
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        platform::SetMessageBoxesShown(allowed);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        testing::internal::CaptureStderr();
        // The last argument is the answer for a box that cannot be shown. IDNO differs from the
        // default of MB_YESNO, which is IDYES, so the check shows which of the two was used. The
        // Shift-JIS text is expected on standard error as UTF-8.
        const int answer = platform::ShowMessageBox("\x93\xf1\x8f\x64", "cap",
                                                    platform::MB_YESNO, platform::IDNO);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, platform::IDNO);
        EXPECT_NE(err.find("[cap] 二重"), std::string::npos) << err;
        EXPECT_EQ(Take().size(), 1u);
    }
    platform::SetMessageBoxesShown(false);
    platform::CloseWindowMailbox();
}

TEST_F(MessageBoxTest, OtherThreadsAreServedByTheWindowThread) {
    std::atomic<bool> stop{false};
    std::atomic<bool> serving{false};
    std::thread::id windowId;
    std::thread window([&] {
        windowId = std::this_thread::get_id();
        platform::OpenWindowMailbox([](const platform::Message& msg) -> intptr_t {
            if (auto result = platform::ServeMessageBoxRequest(msg)) return *result;
            return 0;
        });
        // Set only after the mailbox is open. Otherwise the main thread could ask too early and be
        // answered without the window thread.
        serving = true;
        while (!stop) platform::WaitWindowMessage(5);
        platform::CloseWindowMailbox();
    });
    while (!serving) std::this_thread::yield();
    // Blocks until the window thread has answered, so stop may be set only afterwards, or the loop
    // could end with the request unserved.
    int answer =
        platform::ShowMessageBox("body", "title", platform::MB_OKCANCEL | platform::MB_DEFBUTTON2);
    stop = true;
    window.join();
    EXPECT_EQ(answer, platform::IDCANCEL);
    std::vector<Logged> logged = Take();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].text, "body");
    EXPECT_EQ(logged[0].thread, windowId);  // no display: the window thread logged it
}

TEST_F(MessageBoxTest, OnlyBoxRequestsAreServed) {
    platform::Message other{platform::WM_CLOSE, 0, 0};
    EXPECT_FALSE(platform::ServeMessageBoxRequest(other).has_value());
    // The right message number with zero parameters carries no request, and must give an empty
    // result like any foreign message.
    platform::Message empty{platform::WM_SHOWMESSAGEBOX, 0, 0};
    EXPECT_FALSE(platform::ServeMessageBoxRequest(empty).has_value());
}

}  // namespace
