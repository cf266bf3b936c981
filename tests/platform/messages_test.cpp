/*
 * Checks per-thread message queues modelled on the Windows calls: posting by thread id, peeking,
 * waiting and quitting. A queue belongs to the thread that reads it and appears with that thread's
 * first message call, so a post can fail simply because the receiver is not ready yet. Senders
 * therefore retry until the post succeeds or the thread has ended. Tests that give the main thread
 * a queue drop it at the end, so that no messages reach the next test.
 */
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/thread.h"

namespace {

using platform::Message;

TEST(MessagesTest, ThreadIdsAreNonZeroStableAndDistinct) {
    platform::ThreadId mine = platform::CurrentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(platform::CurrentThreadId(), mine);
    platform::ThreadId other = 0;
    std::thread([&] { other = platform::CurrentThreadId(); }).join();
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, mine);
}

TEST(MessagesTest, QueueExistsFromFirstMessageCallUntilThreadEnds) {
    // The promises force a fixed order: the id is known, a post is tried without a queue, the
    // queue is made, a post succeeds, and the thread ends.
    std::promise<platform::ThreadId> started;
    std::promise<void> makeQueue, queueMade, end;
    std::thread worker([&] {
        started.set_value(platform::CurrentThreadId());
        makeQueue.get_future().wait();
        Message msg;
        // Finds nothing, but the call itself creates the queue.
        platform::PeekMessage(msg, false);
        queueMade.set_value();
        end.get_future().wait();
    });
    platform::ThreadId id = started.get_future().get();
    EXPECT_FALSE(platform::PostThreadMessage(id, {platform::WM_USER, 0, 0}));
    makeQueue.set_value();
    queueMade.get_future().wait();
    EXPECT_TRUE(platform::PostThreadMessage(id, {platform::WM_USER, 1, 0}));
    end.set_value();
    worker.join();
    EXPECT_FALSE(platform::PostThreadMessage(id, {platform::WM_USER, 2, 0}));
    EXPECT_FALSE(platform::PostThreadMessage(0, {platform::WM_USER, 0, 0}));
}

TEST(MessagesTest, PeekGetAndQuitKeepOrderAndFields) {
    platform::EnsureMessageQueue();
    platform::ThreadId me = platform::CurrentThreadId();
    ASSERT_TRUE(platform::PostThreadMessage(me, {platform::WM_USER + 1, 7, -3}));
    ASSERT_TRUE(platform::PostThreadMessage(me, {platform::WM_USER + 2, 8, 9}));
    ASSERT_TRUE(platform::PostThreadMessage(me, {platform::WM_QUIT, 0, 0}));

    Message msg;
    // With false the message stays in the queue, so the next peek sees it again.
    ASSERT_TRUE(platform::PeekMessage(msg, false));
    EXPECT_EQ(msg.message, platform::WM_USER + 1);
    ASSERT_TRUE(platform::PeekMessage(msg, true));  // the same one, now taken
    EXPECT_EQ(msg.message, platform::WM_USER + 1);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.lParam, -3);
    ASSERT_TRUE(platform::GetMessage(msg));
    EXPECT_EQ(msg.message, platform::WM_USER + 2);
    // False means quit, not failure: msg is still filled in and WM_QUIT is taken off the queue,
    // which leaves it empty for the peek below.
    EXPECT_FALSE(platform::GetMessage(msg));
    EXPECT_EQ(msg.message, platform::WM_QUIT);
    EXPECT_FALSE(platform::PeekMessage(msg, true));
    platform::DropMessageQueue();
    EXPECT_FALSE(platform::PostThreadMessage(me, {platform::WM_USER, 0, 0}));
}

TEST(MessagesTest, WaitMessageTimesOutOrWakesOnPost) {
    platform::EnsureMessageQueue();
    EXPECT_FALSE(platform::WaitMessage(5));
    platform::ThreadId me = platform::CurrentThreadId();
    std::thread poster([me] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        platform::PostThreadMessage(me, {platform::WM_USER, 0, 0});
    });
    // The limit is far longer than the poster's 10 ms sleep, so true comes from the post and the
    // test does not hang if the wake-up is lost.
    EXPECT_TRUE(platform::WaitMessage(60000));
    poster.join();
    Message msg;
    // Waiting does not take the message, so it is still there to be removed.
    EXPECT_TRUE(platform::PeekMessage(msg, true));
    platform::DropMessageQueue();
}

TEST(MessagesTest, GetMessageBlocksUntilAnotherThreadPosts) {
    platform::Thread worker;
    // Sums the wParam values 5 and 6 to 11. The quit message ends the loop before it could be
    // added.
    std::atomic<int> got{0};
    ASSERT_TRUE(worker.Start([&] {
        Message msg;
        while (platform::GetMessage(msg)) got += static_cast<int>(msg.wParam);
    }));
    // The way a worker is stopped: retry the quit post until the worker has
    // a queue or has ended.
    std::vector<Message> posts = {{platform::WM_USER, 5, 0}, {platform::WM_USER, 6, 0}};
    for (const auto& msg : posts) {
        while (!platform::PostThreadMessage(worker.Id(), msg)) platform::Sleep(1);
    }
    while (!platform::PostThreadMessage(worker.Id(), {platform::WM_QUIT, 0, 0}) &&
           !worker.HasEnded()) {
        platform::Sleep(1);
    }
    worker.Join();
    EXPECT_EQ(got.load(), 11);
}

TEST(MessagesTest, QuitPostedRightAfterStartReachesTheThread) {
    // Repeated because the outcome depends on timing: the quit may be tried before or after the
    // new thread has its queue.
    for (int round = 0; round < 20; ++round) {
        platform::Thread worker;
        ASSERT_TRUE(worker.Start([] {
            Message msg;
            while (platform::GetMessage(msg)) {
            }
        }));
        while (!platform::PostThreadMessage(worker.Id(), {platform::WM_QUIT, 0, 0}) &&
               !worker.HasEnded()) {
            platform::Sleep(1);
        }
        while (!worker.HasEnded()) platform::Sleep(1);
        EXPECT_TRUE(worker.Release());
    }
}

}  // namespace
