/*
 * Checks how a failed or stopped start is told to the player and turned into an exit status. The
 * start outcome is global and is cleared at both ends of each test.
 */
#include "app/game_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/start_failure.h"
#include "foundation/sjis_literal.h"
#include "foundation/worker_thread.h"
#include "platform/message_box.h"

namespace {

std::atomic<bool> g_release{false};

void WaitForRelease() {
    while (!g_release.load()) std::this_thread::yield();
}

TEST(GameThreadTest, AGameThreadThatCannotStartIsToldAndFailsTheStart) {
    std::vector<std::string> boxes;
    // The log writes into a local vector by reference, so it is taken off again before the test
    // returns.
    platform::SetMessageBoxLog(
        [&](const std::string&, const std::string& text) { boxes.push_back(text); });
    ClearStartOutcome();
    // The thread runs already, so a second start cannot make it.
    g_release = false;
    ASSERT_TRUE(StartGameThread(&WaitForRelease));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(StartGameThread(&WaitForRelease));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], SjisLiteral("ゲームスレッドの作成に失敗しました！"));
    EXPECT_EQ(EndFailedStart(), 1);
    // The thread loops until this is true, so it must be set before Exit.
    g_release = true;
    thGame.Exit();
    platform::SetMessageBoxLog(nullptr);
    ClearStartOutcome();
}

TEST(GameThreadTest, AStartThePlayerStoppedEndsWithStatusZero) {
    ClearStartOutcome();
    NoteStartStopped();
    EXPECT_EQ(EndFailedStart(), 0);
    // A failure noted after a stop wins: the status goes from 0 to 1.
    NoteStartFailure("DDInit");
    EXPECT_EQ(EndFailedStart(), 1);
    ClearStartOutcome();
}

}  // namespace
