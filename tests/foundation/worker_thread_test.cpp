/*
 * Runs real threads through WorkerThread and checks how they start, pass requests, hold, wait and
 * end. In most tests the test thread plays the owner, and the lambda given to Start plays the
 * worker. Results come back through atomics or posted requests, and the owner polls for them in
 * WaitServing, which also answers sends from the worker. Procedures usually finish in a loop that
 * needs WM_QUIT, so each such test must call Exit, or post the quit another way, before its locals
 * go out of scope.
 */
#include "foundation/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/fatal_error.h"
#include "foundation/report_log.h"
#include "platform/messages.h"
#include "platform/window_mailbox.h"
#include "support/serving_wait.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// The usual worker loop: runs until WM_QUIT arrives in its own queue.
void RunUntilQuit(WorkerThread* self = nullptr) {
    platform::Message msg;
    for (;;) {
        // Checked once per pass, before the queue is read. Without self the loop has no point at
        // which it can be held, so a worker that is to be suspended here must pass itself.
        if (self) self->CheckHold();
        while (platform::PeekMessage(msg, true))
            if (msg.message == platform::WM_QUIT) return;
        std::this_thread::sleep_for(1ms);
    }
}


// The window mailbox is shared by the whole process, and some tests open it with a handler that
// captures their locals by reference. Resetting it after each test keeps such a handler from being
// called in the next one.
class WorkerThreadTest : public ::testing::Test {
protected:
    void TearDown() override { platform::ResetWindowMailbox(); }
};

TEST_F(WorkerThreadTest, RequestsPostedRightAfterStartArriveInOrder) {
    WorkerThread worker;
    // If this request survived, its kind 9 would differ from 9 % 2 = 1 and fail the check below.
    worker.Post(9, 9, 9);  // left from an earlier run: dropped by Start
    ASSERT_TRUE(worker.Start([&] {
        // The kinds alternate 0, 1, 0, 1, so the order must hold across kinds and not just within
        // one.
        for (int i = 0; i < 100; ++i) worker.Post(i % 2, i, 0);
        RunUntilQuit();
    }));
    EXPECT_NE(worker.GetThreadId(), 0u);
    std::vector<int> values;
    ASSERT_TRUE(WaitServing([&] {
        ThreadRequest request;
        // Each poll empties what has arrived so far and adds it to values, which the test thread
        // alone touches. The 100 requests may therefore be spread over several polls.
        while (worker.TakeRequest(request)) {
            EXPECT_EQ(request.nKind, request.nValue % 2);
            values.push_back(request.nValue);
        }
        return values.size() == 100;
    }));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(values[i], i);
    worker.Exit();
    EXPECT_TRUE(worker.HasEnded());
}

TEST_F(WorkerThreadTest, ExitRightAfterStartReachesAThreadWithoutAQueue) {
    WorkerThread worker;
    std::atomic<bool> sawQuit{false};
    ASSERT_TRUE(worker.Start([&] {
        std::this_thread::sleep_for(30ms);  // no message call yet when Exit posts
        RunUntilQuit();
        sawQuit = true;
    }));
    worker.Exit();
    // Read without polling: Exit has to wait until the procedure is over, so the flag must be set
    // by now.
    EXPECT_TRUE(sawQuit);
    EXPECT_TRUE(worker.HasEnded());
    // Twice, and after the handle is gone: nothing happens.
    worker.Exit();
    worker.ReleaseHandle();
    worker.Exit();
    EXPECT_TRUE(worker.Suspend());
    EXPECT_TRUE(worker.Resume());
}

TEST_F(WorkerThreadTest, ExitServesASendThatThreadIsBlockedIn) {
    std::atomic<int> served{0};
    // Opened on the test thread, which makes that thread the one that has to answer the worker's
    // send.
    platform::OpenWindowMailbox([&](const platform::Message& msg) -> intptr_t {
        if (msg.message == platform::WM_USER) ++served;
        return 1;
    });
    WorkerThread worker;
    std::atomic<bool> sending{false};
    std::atomic<bool> afterSend{false};
    ASSERT_TRUE(worker.Start([&] {
        platform::EnsureMessageQueue();
        sending = true;
        platform::SendWindowMessage({platform::WM_USER, 0, 0});
        afterSend = true;
        RunUntilQuit();
    }));
    while (!sending) std::this_thread::sleep_for(1ms);  // not serving: the send stays blocked
    // The flag is set just before the send, so this pause gives the worker time to get into it.
    std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(afterSend);
    // The worker waits for an answer while the owner waits for the worker to end. Unless Exit
    // answers sends during its wait, neither can go on.
    worker.Exit();
    EXPECT_EQ(served, 1);
    EXPECT_TRUE(afterSend);
    EXPECT_TRUE(worker.HasEnded());
}

TEST_F(WorkerThreadTest, StartRefusesWhileTheThreadRuns) {
    WorkerThread worker;
    ASSERT_TRUE(worker.Start([] { RunUntilQuit(); }));
    const platform::ThreadId first = worker.GetThreadId();
    // A refused Start must leave the running thread alone, which the unchanged id shows.
    EXPECT_FALSE(worker.Start([] {}));
    EXPECT_EQ(worker.GetThreadId(), first);
    worker.Exit();

    // A thread that ended by itself may be started again without a release.
    ASSERT_TRUE(worker.Start([] {}));
    ASSERT_TRUE(WaitServing([&] { return worker.HasEnded(); }));
    ASSERT_TRUE(worker.Start([] { RunUntilQuit(); }));
    EXPECT_NE(worker.GetThreadId(), first);
    EXPECT_FALSE(worker.HasEnded());
    worker.Exit();
}

TEST_F(WorkerThreadTest, FailedCreationLeavesNoThread) {
    WorkerThread worker;
    platform::Thread::FailNextStart();
    EXPECT_FALSE(worker.Start([] { RunUntilQuit(); }));
    // With no thread created the worker counts as ended, and the Exit below has nothing to wait
    // for.
    EXPECT_TRUE(worker.HasEnded());
    worker.Exit();
}

TEST_F(WorkerThreadTest, ExitOnItsOwnThreadReturnsAtOnce) {
    WorkerThread worker;
    std::atomic<bool> returned{false};
    ASSERT_TRUE(worker.Start([&] {
        // A thread cannot wait for its own end, so here Exit posts the quit and returns. The
        // procedure still has to reach its message loop to see it.
        worker.Exit();
        returned = true;
        RunUntilQuit();  // the quit Exit posted ends the loop
    }));
    ASSERT_TRUE(WaitServing([&] { return worker.HasEnded(); }));
    EXPECT_TRUE(returned);
    worker.Exit();
}

TEST_F(WorkerThreadTest, SuspendHoldsAtTheNextFrameBoundary) {
    platform::OpenWindowMailbox([](const platform::Message&) -> intptr_t { return 0; });
    WorkerThread worker;
    std::atomic<int> frames{0};
    std::atomic<bool> sendWhileRunning{true};
    ASSERT_TRUE(worker.Start([&] {
        platform::Message msg;
        for (;;) {
            worker.CheckHold();
            ++frames;
            // A frame may block in a send: the waiting window thread serves it.
            if (sendWhileRunning) platform::SendWindowMessage({platform::WM_USER, 0, 0});
            while (platform::PeekMessage(msg, true))
                if (msg.message == platform::WM_QUIT) return;
            std::this_thread::sleep_for(1ms);
        }
    }));
    ASSERT_TRUE(WaitServing([&] { return frames > 3; }));
    for (int round = 0; round < 3; ++round) {
        // Suspend returns once the worker is held in CheckHold, so the count read next is stable.
        // The worker may be blocked in a send at that moment, which has to be answered before it
        // can reach the hold.
        ASSERT_TRUE(worker.Suspend());
        const int held = frames;
        // A worker still running would finish several 1 ms passes in this time and change the
        // count.
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(frames, held);
        ASSERT_TRUE(worker.Resume());
        ASSERT_TRUE(WaitServing([&] { return frames > held; }));
    }
    // Exit releases a hold.
    ASSERT_TRUE(worker.Suspend());
    worker.Exit();
    EXPECT_TRUE(worker.HasEnded());
}

// Long enough never to pass in a run that works: a wait that only ends at its
// bound has missed its wake-up.
constexpr uint32_t kNoWakeUpMs = 20000;

TEST_F(WorkerThreadTest, AnOwnersWaitIsWokenByAPostAndByTheEnd) {
    const bool postFirst[] = {true, false};
    for (bool post : postFirst) {
        WorkerThread worker;
        const WorkerThread noHold;  // the test thread runs on no worker
        ASSERT_TRUE(worker.Start([&] {
            std::this_thread::sleep_for(20ms);  // the owner is waiting by now
            if (!post) return;
            worker.Post(1, 7, 0);
            RunUntilQuit();
        }));
        EXPECT_TRUE(worker.WaitForRequestOrEnd(noHold, kNoWakeUpMs)) << post;
        ThreadRequest request;
        // The wait returns true for both causes; these two checks tell them apart. After a post
        // there is a request and a live thread, after an end there is neither.
        EXPECT_EQ(worker.TakeRequest(request), post);
        EXPECT_EQ(worker.HasEnded(), !post);
        // Something already there ends the wait at once.
        EXPECT_EQ(worker.WaitForRequestOrEnd(noHold, 1), !post);
        worker.Exit();
        EXPECT_TRUE(worker.WaitForRequestOrEnd(noHold, 0));  // no thread any more
    }
}

TEST_F(WorkerThreadTest, AHoldOfTheWaitingThreadEndsItsWait) {
    platform::OpenWindowMailbox([](const platform::Message&) -> intptr_t { return 0; });
    WorkerThread waited;
    ASSERT_TRUE(waited.Start([] { RunUntilQuit(); }));  // posts nothing, never ends
    WorkerThread waiter;
    // Stays -1 until the wait returns, then holds 1 for a wake-up or 0 for a timeout.
    std::atomic<int> woken{-1};
    std::atomic<bool> resumed{false};
    ASSERT_TRUE(waiter.Start([&] {
        woken = waited.WaitForRequestOrEnd(waiter, kNoWakeUpMs) ? 1 : 0;
        waiter.CheckHold();
        resumed = true;
        RunUntilQuit(&waiter);
    }));
    std::this_thread::sleep_for(20ms);  // the waiter is waiting by now
    // Once this returns the waiter is inside CheckHold: woken is already stored, and resumed
    // cannot be set before Resume.
    ASSERT_TRUE(waiter.Suspend());
    EXPECT_EQ(woken, 1);
    EXPECT_FALSE(resumed);
    waiter.Resume();
    ASSERT_TRUE(WaitServing([&] { return resumed.load(); }));
    waiter.Exit();
    waited.Exit();
}

TEST_F(WorkerThreadTest, ExceptionInTheProcedureIsReportedAndCloses) {
    TempFolder folder;
    ASSERT_TRUE(ReportOpen((folder.path() / "Report_Game.txt").string()));
    platform::ResetWindowMailbox();
    WorkerThread worker;
    // The percent signs show that the text is written as it stands and not used as a format.
    ASSERT_TRUE(worker.Start([] { throw std::runtime_error("broken %d %s"); }));
    ASSERT_TRUE(WaitServing([&] { return worker.HasEnded(); }));
    worker.Exit();
    EXPECT_EQ(folder.Read("Report_Game.txt"), "broken %d %s\r\n");
    platform::Message msg;
    ASSERT_TRUE(platform::PeekWindowMessage(msg, true));
    EXPECT_EQ(msg.message, platform::WM_CLOSE);
    EXPECT_TRUE(EndedByFailure());
    // The failure mark outlives the worker, so it is cleared for the tests that follow.
    ClearFailedEnd();
}

TEST_F(WorkerThreadTest, AQuitForGoodReachesEveryThreadStartedAfterIt) {
    WorkerThread worker;
    worker.ExitForGood();  // no thread yet
    std::atomic<int> worked{0};
    auto procedure = [&] {
        platform::Message msg;
        // The quit must already be in the queue at the first look. If it came any later, worked
        // would be counted.
        if (platform::PeekMessage(msg, true) && msg.message == platform::WM_QUIT) return;
        ++worked;
        RunUntilQuit();
    };
    // Two starts show that the first thread does not use up the standing quit.
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(worker.Start(procedure));
        ASSERT_TRUE(WaitServing([&] { return worker.HasEnded(); })) << start;
    }
    EXPECT_EQ(worked, 0);
    worker.ForgetExitForGood();
    ASSERT_TRUE(worker.Start(procedure));
    ASSERT_TRUE(WaitServing([&] { return worked == 1; }));
    EXPECT_FALSE(worker.HasEnded());
    worker.Exit();
    EXPECT_TRUE(worker.HasEnded());
}

TEST_F(WorkerThreadTest, AQuitForGoodRacingAStartAlwaysEndsTheThread) {
    for (int round = 0; round < 200; ++round) {
        WorkerThread worker;
        std::atomic<int> quit{-1};
        std::thread starter([&] {
            // Delays of 0 to 7 yields shift the start against ExitForGood, so that the quit can
            // fall before, during or after it.
            for (int i = 0; i < round % 8; ++i) std::this_thread::yield();
            worker.Start([&] { quit = QuitWithinFiveSeconds() ? 1 : 0; });
        });
        worker.ExitForGood();
        // Joined before HasEnded is asked, since a worker not yet started also counts as ended and
        // the wait could pass too early.
        starter.join();
        ASSERT_TRUE(WaitServing([&] { return worker.HasEnded(); })) << round;
        worker.Exit();
        // A value of -1 would mean that the procedure never ran, 0 that no quit reached it in
        // time.
        ASSERT_EQ(quit, 1) << round;
    }
}

}  // namespace

namespace {

TEST(WorkerThreadExit, RunningWorkersAreStoppedAtProgramExit) {
    // This style runs the test program afresh for the child process, which matters because the
    // statement starts threads. One worker is held and the other running when exit is called, and
    // code 3 shows that neither kept the program from ending.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            thGame.Start([] { RunUntilQuit(&thGame); });
            thEvent.Start([] { RunUntilQuit(&thEvent); });
            thGame.Suspend();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
