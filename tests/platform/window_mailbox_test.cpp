/*
 * Exercises a process-wide mailbox that belongs to the thread which opens it: other threads post
 * to its queue, or send and block until the installed procedure has answered. The test body plays
 * the window thread and its workers play the senders. A worker's send is answered only while the
 * window thread is inside a serving call, so the tests keep serving until the worker has ended and
 * join it afterwards. A send that cannot be answered yields an empty optional. The last test adds
 * the hook that runs when the window thread is to be woken.
 */
#include "platform/window_mailbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/thread.h"

namespace {

using platform::Message;

constexpr uint32_t WM_PLAYBGM = platform::WM_USER + 2;

// The mailbox outlives the fixture object, so it is reset on both sides of a test. The procedure
// installed by OpenDoubling captures `this` and must not stay behind once the fixture is
// destroyed.
class WindowMailboxTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ResetWindowMailbox(); }
    void TearDown() override { platform::ResetWindowMailbox(); }

    // Opens the mailbox on this thread; the procedure answers wParam * 2 and
    // notes the thread it ran on.
    void OpenDoubling() {
        platform::OpenWindowMailbox([this](const Message& msg) -> intptr_t {
            servedOn = std::this_thread::get_id();
            ++served;
            return static_cast<intptr_t>(msg.wParam) * 2;
        });
    }

    // Needs no lock: the procedure writes it on the test's own thread, which is also the one that
    // reads it.
    std::thread::id servedOn;
    std::atomic<int> served{0};
};

TEST_F(WindowMailboxTest, PostsBeforeTheWindowExistsWaitForIt) {
    EXPECT_FALSE(platform::IsWindowMailboxOpen());
    // Joining at once puts WM_CLOSE in the queue before the mailbox opens, so it must come out
    // ahead of the WM_USER posted later.
    std::thread([] {
        EXPECT_TRUE(platform::PostWindowMessage({platform::WM_CLOSE, 0, 0}));
    }).join();
    OpenDoubling();
    EXPECT_TRUE(platform::IsWindowMailboxOpen());
    EXPECT_TRUE(platform::IsWindowThread());
    ASSERT_TRUE(platform::PostWindowMessage({platform::WM_USER, 1, 0}));
    Message msg;
    // With false the message stays queued, which is why the next peek returns WM_CLOSE a second
    // time; true takes it out.
    ASSERT_TRUE(platform::PeekWindowMessage(msg, false));
    EXPECT_EQ(msg.message, platform::WM_CLOSE);
    ASSERT_TRUE(platform::PeekWindowMessage(msg, true));
    EXPECT_EQ(msg.message, platform::WM_CLOSE);
    ASSERT_TRUE(platform::PeekWindowMessage(msg, true));
    EXPECT_EQ(msg.message, platform::WM_USER);
    EXPECT_FALSE(platform::PeekWindowMessage(msg, true));
}

TEST_F(WindowMailboxTest, SendFailsAtOnceWithoutAWindowThread) {
    EXPECT_FALSE(platform::SendWindowMessage({WM_PLAYBGM, 1, 0}).has_value());
    OpenDoubling();
    platform::CloseWindowMailbox();
    EXPECT_FALSE(platform::IsWindowMailboxOpen());
    EXPECT_FALSE(platform::IsWindowThread());
    // Starts out holding a value, so an empty result at the end can only come from the send
    // itself.
    std::optional<intptr_t> result = 0;
    std::thread([&] { result = platform::SendWindowMessage({WM_PLAYBGM, 1, 0}); }).join();
    EXPECT_FALSE(result.has_value());
    // Closing differs from not yet being open: a post made before the first opening is kept, one
    // made after the close is refused.
    EXPECT_FALSE(platform::PostWindowMessage({platform::WM_USER, 0, 0}));
    EXPECT_EQ(served, 0);
}

TEST_F(WindowMailboxTest, SendOnTheWindowThreadRunsDirectly) {
    OpenDoubling();
    // The window thread cannot wait for itself, so its send calls the procedure straight away: 21
    // gives 42.
    EXPECT_EQ(platform::SendWindowMessage({WM_PLAYBGM, 21, 0}), 42);
    EXPECT_EQ(servedOn, std::this_thread::get_id());
}

TEST_F(WindowMailboxTest, SendsAreServedByEachWaitingCall) {
    OpenDoubling();
    using Serve = void (*)();
    // Three calls that must all answer a waiting send, even though two of them are meant for
    // something else.
    const std::vector<Serve> serves = {
        [] { platform::ServeSentMessages(); },
        [] {
            Message msg;
            platform::PeekWindowMessage(msg, true);
        },
        [] { platform::WaitWindowMessage(1); },
    };
    for (size_t i = 0; i < serves.size(); ++i) {
        SCOPED_TRACE(i);
        std::optional<intptr_t> result;
        platform::Thread sender;
        ASSERT_TRUE(sender.Start([&] {
            result = platform::SendWindowMessage({WM_PLAYBGM, i, 0});
        }));
        while (!sender.HasEnded()) serves[i]();
        // The join comes only after HasEnded. Joining earlier would block the one thread able to
        // answer, and neither side could go on.
        sender.Join();
        EXPECT_EQ(result, static_cast<intptr_t>(i * 2));
        EXPECT_EQ(servedOn, std::this_thread::get_id());
    }
}

TEST_F(WindowMailboxTest, ServeSentMessagesDoesNothingOffTheWindowThread) {
    OpenDoubling();
    std::thread([] { platform::ServeSentMessages(); }).join();
    EXPECT_EQ(served, 0);
}

TEST_F(WindowMailboxTest, WaitWindowMessageWakesForAPostAndTimesOut) {
    OpenDoubling();
    // Nothing is queued, so the 5 ms run out and the wait reports false.
    EXPECT_FALSE(platform::WaitWindowMessage(5));
    std::thread poster([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        platform::PostWindowMessage({platform::WM_USER, 0, 0});
    });
    // The limit is far above the 10 ms delay, so even a slow machine gets true from the post and
    // not from luck with timing.
    EXPECT_TRUE(platform::WaitWindowMessage(60000));
    poster.join();
}

TEST_F(WindowMailboxTest, WorkerBlockedInSendIsStoppedWithoutDeadlock) {
    // The shut-down: the window thread posts WM_QUIT to a worker that is
    // blocked sending to it, and serves sends while it waits for the end.
    OpenDoubling();
    platform::Thread worker;
    std::atomic<int> sendsDone{0};
    ASSERT_TRUE(worker.Start([&] {
        // The worker looks for WM_QUIT only between sends, so it can end only if each send
        // returns.
        for (;;) {
            if (platform::SendWindowMessage({WM_PLAYBGM, 1, 0}) == 2) ++sendsDone;
            Message msg;
            if (platform::PeekMessage(msg, true) && msg.message == platform::WM_QUIT) return;
        }
    }));
    while (sendsDone < 3) platform::ServeSentMessages();
    // The post may be refused, so it is retried. Sends are served between tries because the worker
    // may be blocked in one, and HasEnded stops the retries if it is already gone.
    while (!platform::PostThreadMessage(worker.Id(), {platform::WM_QUIT, 0, 0}) &&
           !worker.HasEnded()) {
        platform::ServeSentMessages();
        platform::Sleep(1);
    }
    // Having WM_QUIT queued is not enough: the worker must first get the answer to its current
    // send, so serving goes on until it has ended.
    while (!worker.HasEnded()) {
        platform::ServeSentMessages();
        platform::Sleep(1);
    }
    worker.Join();
    EXPECT_GE(sendsDone, 3);
}

TEST_F(WindowMailboxTest, WaitingSendsFailWhenTheMailboxCloses) {
    OpenDoubling();
    std::vector<std::optional<intptr_t>> results(3, 0);
    std::vector<std::thread> senders;
    for (size_t i = 0; i < results.size(); ++i) {
        // `i` is copied because the loop moves on while the threads run. Each thread writes its
        // own element, so the results need no lock.
        senders.emplace_back([&, i] {
            results[i] = platform::SendWindowMessage({WM_PLAYBGM, 1, 0});
        });
    }
    // Sends that are already waiting and sends that come later fail alike.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Nothing has served the senders up to here, so the close is what releases them; otherwise the
    // joins below would hang.
    platform::CloseWindowMailbox();
    for (auto& sender : senders) sender.join();
    for (const auto& result : results) EXPECT_FALSE(result.has_value());
    EXPECT_EQ(served, 0);
}

TEST_F(WindowMailboxTest, ManySendersEachGetTheirOwnAnswer) {
    OpenDoubling();
    constexpr int kSenders = 4, kSends = 50;
    std::vector<int> wrong(kSenders, 0);
    std::vector<platform::Thread> senders(kSenders);
    for (int s = 0; s < kSenders; ++s) {
        ASSERT_TRUE(senders[s].Start([&, s] {
            for (int i = 0; i < kSends; ++i) {
                // The value is unique to sender and round, since 50 rounds stay below the step of
                // 1000. Sender 2 in round 7 sends 2007 and must get 4014, so an answer meant for
                // another thread shows up as wrong.
                uintptr_t value = static_cast<uintptr_t>(s * 1000 + i);
                if (platform::SendWindowMessage({WM_PLAYBGM, value, 0}) !=
                    static_cast<intptr_t>(value * 2)) {
                    ++wrong[s];
                }
            }
        }));
    }
    auto allEnded = [&] {
        for (auto& sender : senders) {
            if (!sender.HasEnded()) return false;
        }
        return true;
    };
    while (!allEnded()) platform::WaitWindowMessage(1);
    for (auto& sender : senders) sender.Join();
    EXPECT_EQ(served, kSenders * kSends);
    for (int s = 0; s < kSenders; ++s) EXPECT_EQ(wrong[s], 0) << s;
}

TEST_F(WindowMailboxTest, ProcedureThatThrowsDoesNotStrandTheSender) {
    platform::OpenWindowMailbox([](const Message&) -> intptr_t { throw std::runtime_error("x"); });
    std::optional<intptr_t> result = 0;
    platform::Thread sender;
    ASSERT_TRUE(sender.Start([&] { result = platform::SendWindowMessage({WM_PLAYBGM, 0, 0}); }));
    while (!sender.HasEnded()) {
        // The exception leaves through the serving call on this thread, while the sender is
        // released with an empty result. Uncaught, it would leave the test before the sender is
        // joined.
        try {
            platform::ServeSentMessages();
        } catch (const std::runtime_error&) {
        }
    }
    sender.Join();
    EXPECT_FALSE(result.has_value());
}

}  // namespace

namespace {

// Atomic because the hook for a worker's send is counted while the test thread is polling the
// value.
std::atomic<int> g_wakeHookCalls{0};

void CountWakeHookCall() {
    ++g_wakeHookCalls;
}

TEST_F(WindowMailboxTest, TheWakeHookRunsForEveryPostSendAndWakeUntilRemoved) {
    OpenDoubling();
    platform::SetWindowWakeHook(&CountWakeHookCall);
    g_wakeHookCalls = 0;
    EXPECT_TRUE(platform::PostWindowMessage({platform::WM_USER, 0, 0}));
    EXPECT_EQ(g_wakeHookCalls, 1);
    platform::WakeWindowThread();
    EXPECT_EQ(g_wakeHookCalls, 2);
    // A send from a worker wakes the window thread before it blocks for its answer.
    std::thread sender([] { platform::SendWindowMessage({platform::WM_USER, 4, 0}); });
    // Gives up after roughly five seconds, so a hook that never runs ends in a failed expectation
    // and not in an endless loop.
    for (int i = 0; i < 5000 && g_wakeHookCalls < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    platform::ServeSentMessages();
    sender.join();
    EXPECT_EQ(g_wakeHookCalls, 3);
    EXPECT_EQ(served, 1);
    // The window thread's own send runs directly and wakes nobody.
    EXPECT_EQ(platform::SendWindowMessage({platform::WM_USER, 1, 0}), 2);
    EXPECT_EQ(g_wakeHookCalls, 3);

    platform::SetWindowWakeHook(nullptr);
    // Removing the hook stops the counting only; the post itself is still accepted.
    EXPECT_TRUE(platform::PostWindowMessage({platform::WM_USER, 0, 0}));
    platform::WakeWindowThread();
    EXPECT_EQ(g_wakeHookCalls, 3);
}

}  // namespace
