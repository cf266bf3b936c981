/*
 * Follows a platform::Thread from start to end, release and restart. A thread whose body has ended
 * is still held until it is released, and Start refuses while one is held. Promises and polling
 * bring the thread to a known state before each check that depends on it.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>

#include "platform/clock.h"

namespace {

// Polls rather than joins, so the caller goes on with a thread that has ended but is still held.
// It loops forever if the body never returns.
void WaitForEnd(const platform::Thread& thread) {
    while (!thread.HasEnded()) platform::Sleep(1);
}

TEST(ThreadTest, NewThreadKnowsTheIdItsOwnerSees) {
    platform::Thread thread;
    EXPECT_EQ(thread.Id(), 0u);
    EXPECT_TRUE(thread.HasEnded());
    std::promise<platform::ThreadId> inside;
    ASSERT_TRUE(thread.Start([&] { inside.set_value(platform::CurrentThreadId()); }));
    platform::ThreadId id = thread.Id();
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, platform::CurrentThreadId());
    // get() blocks until the body has set its id, so the comparison needs no join first.
    EXPECT_EQ(inside.get_future().get(), id);
    thread.Join();
    EXPECT_EQ(thread.Id(), id);  // kept after the thread is gone
}

TEST(ThreadTest, StartRefusesWhileAThreadIsHeld) {
    platform::Thread thread;
    // The body waits for this signal, so the thread cannot end by itself during the checks made
    // while it runs.
    std::promise<void> go;
    std::shared_future<void> goSignal = go.get_future().share();
    ASSERT_TRUE(thread.Start([goSignal] { goSignal.wait(); }));
    platform::ThreadId first = thread.Id();
    EXPECT_FALSE(thread.HasEnded());
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.Start([] {}));  // still running
    EXPECT_FALSE(thread.Release());
    EXPECT_EQ(thread.Id(), first);
    go.set_value();
    WaitForEnd(thread);
    EXPECT_FALSE(thread.Start([] {}));  // ended, but not released
    EXPECT_TRUE(thread.Release());
    EXPECT_TRUE(thread.Release());  // nothing held: harmless
    ASSERT_TRUE(thread.Start([] {}));
    EXPECT_NE(thread.Id(), first);
    thread.Join();
    thread.Join();
}

TEST(ThreadTest, FailNextStartRefusesOnceAndLeavesNothingHeld) {
    platform::Thread thread;
    std::atomic<bool> ran{false};
    // The refusal is used up by the next Start, which drops its body without running it. The Start
    // after that works normally.
    platform::Thread::FailNextStart();
    EXPECT_FALSE(thread.Start([&] { ran = true; }));
    EXPECT_TRUE(thread.HasEnded());
    EXPECT_TRUE(thread.Release());
    ASSERT_TRUE(thread.Start([&] { ran = true; }));
    thread.Join();
    EXPECT_TRUE(ran);
}

TEST(ThreadTest, EndedThreadHasNoQueueAnyMore) {
    platform::Thread thread;
    ASSERT_TRUE(thread.Start([] { platform::EnsureMessageQueue(); }));
    WaitForEnd(thread);
    EXPECT_FALSE(platform::PostThreadMessage(thread.Id(), {platform::WM_QUIT, 0, 0}));
}

TEST(ThreadTest, DestructorWaitsForTheBody) {
    std::atomic<bool> finished{false};
    {
        // The inner scope ends while the body is most likely still asleep, so the flag is reliably
        // true afterwards only if the destructor waits.
        platform::Thread thread;
        ASSERT_TRUE(thread.Start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
        }));
    }
    EXPECT_TRUE(finished);
}

TEST(ThreadTest, ExceptionInBodyEndsOnlyThatThread) {
    platform::Thread thread;
    // An exception that leaves a thread's function uncaught terminates the whole process, so
    // reaching the next line already shows that it was caught.
    ASSERT_TRUE(thread.Start([] { throw std::runtime_error("bad data"); }));
    WaitForEnd(thread);
    EXPECT_TRUE(thread.Release());
}

}  // namespace
