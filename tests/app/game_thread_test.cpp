/*
 * Checks how a start or a running game ends when something fails: a message box is logged, and the
 * status tells a failure (1) from a stop by the player (0). The outcome, the message box log and
 * the window mailbox are shared by the whole program, so the tests clear what they use before and
 * after.
 */
#include "app/game_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "app/start_failure.h"
#include "foundation/fatal_error.h"
#include "foundation/sjis_literal.h"
#include "foundation/worker_thread.h"
#include "media/ui/mes_box.h"
#include "platform/message_box.h"
#include "platform/window_mailbox.h"
#include "scenes/framework/scene_guard.h"

namespace {

// Holds the game thread inside its body for as long as a test needs it running.
std::atomic<bool> g_release{false};

void WaitForRelease() {
    while (!g_release.load()) std::this_thread::yield();
}

TEST(GameThreadTest, AGameThreadThatCannotStartIsToldAndFailsTheStart) {
    std::vector<std::string> boxes;
    platform::SetMessageBoxLog(
        [&](const std::string&, const std::string& text) { boxes.push_back(text); });
    ClearStartOutcome();
    // The thread runs already, so a second start cannot make it.
    g_release = false;
    ASSERT_TRUE(StartGameThread(&WaitForRelease));
    EXPECT_TRUE(boxes.empty());
    // The first thread is still spinning in WaitForRelease, which makes this second start fail
    // every time and not by chance of timing.
    EXPECT_FALSE(StartGameThread(&WaitForRelease));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], SjisLiteral("ゲームスレッドの作成に失敗しました！"));
    EXPECT_EQ(EndFailedStart(), 1);
    // The body loops until this flag is set, so it has to be set before the thread is told to
    // exit.
    g_release = true;
    thGame.Exit();
    // The log refers to the local vector of boxes, so it is removed before that vector goes.
    platform::SetMessageBoxLog(nullptr);
    ClearStartOutcome();
}

TEST(GameThreadTest, AStartThePlayerStoppedEndsWithStatusZero) {
    ClearStartOutcome();
    NoteStartStopped();
    EXPECT_EQ(EndFailedStart(), 0);
    // Noted on top of the stop without clearing in between: the failure decides the status.
    NoteStartFailure("DDInit");
    EXPECT_EQ(EndFailedStart(), 1);
    ClearStartOutcome();
}

// An allocation that fails in a thread's entry or in a scene's guarded step
// shows the memory message, closes the window and ends the run with status 1.
TEST(GameThreadTest, RunningOutOfMemoryShowsTheMessageAndEndsWithStatusOne) {
    using Body = void (*)();
    // Three ways to run the same throwing body: on the game thread, on the event thread, and
    // directly through the scene guard, which reports the failure by returning false.
    const std::function<void(Body)> entries[] = {
        [](Body body) {
            ASSERT_TRUE(StartGameThread(body));
            while (!thGame.HasEnded()) std::this_thread::yield();
            thGame.Exit();
        },
        [](Body body) {
            ASSERT_TRUE(thEvent.Start(body));
            while (!thEvent.HasEnded()) std::this_thread::yield();
            thEvent.Exit();
        },
        [](Body body) { EXPECT_FALSE(RunGuarded(body)); },
    };
    InstallMesBoxHandlers();
    for (size_t i = 0; i < std::size(entries); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> boxes;
        platform::SetMessageBoxLog(
            [&](const std::string&, const std::string& text) { boxes.push_back(text); });
        platform::ResetWindowMailbox();
        ClearStartOutcome();
        // The status is 0 before the throw, so the 1 checked below can only come from it.
        EXPECT_EQ(EndOfGameStatus(0), 0);
        entries[i]([] { throw std::bad_alloc(); });
        EXPECT_EQ(boxes, std::vector<std::string>{SjisLiteral("メモリが不足しています！")});
        platform::Message msg;
        ASSERT_TRUE(platform::PeekWindowMessage(msg, true));
        EXPECT_EQ(msg.message, platform::WM_CLOSE);
        EXPECT_EQ(EndOfGameStatus(0), 1);
    }
    SetErrorBoxHandler(nullptr);
    platform::SetMessageBoxLog(nullptr);
    platform::ResetWindowMailbox();
    ClearStartOutcome();
}

}  // namespace
