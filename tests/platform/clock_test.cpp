/*
 * Checks the platform clock first against real time and then as a virtual clock that stands still
 * until it is set, advanced or slept on. The mode is shared state, so the fixture turns it on
 * before its tests and off after them, leaving the others on real time. The virtual tests begin by
 * setting a known time, which lets them compare exact readings.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class VirtualClockTest : public ::testing::Test {
protected:
    void SetUp() override { platform::UseVirtualClock(true); }
    void TearDown() override { platform::UseVirtualClock(false); }
};

TEST(ClockTest, RealClockMovesForwardBySleep) {
    ASSERT_FALSE(platform::IsVirtualClock());
    uint32_t start = platform::TimeMs();
    platform::Sleep(20);
    EXPECT_GE(static_cast<uint32_t>(platform::TimeMs() - start), 20u);
}

TEST(ClockTest, SleepUntilWakesOnceTheTimerReadsTheTime) {
    for (uint32_t ahead : {0u, 1u, 7u, 23u}) {
        const uint32_t target = platform::TimeMs() + ahead;
        platform::SleepUntil(target);
        // The signed difference still orders two times when the counter wraps between them: 3 ms
        // past the target gives 3, and 1 ms early gives -1.
        EXPECT_GE(int32_t(platform::TimeMs() - target), 0) << ahead;
    }
    // A time already past returns at once.
    const uint32_t before = platform::TimeMs();
    platform::SleepUntil(before - 500);
    EXPECT_LT(platform::TimeMs() - before, 400u);
}

TEST_F(VirtualClockTest, SleepUntilMovesTheTimeOnlyForward) {
    struct Case {
        uint32_t now, target, after;
    };
    // The last two rows cross the wrap: 8 lies 16 ms after 0xFFFFFFF8, so time moves there, but
    // 0xFFFFFFF8 lies 16 ms before 8, so it stays.
    for (const Case c : {Case{1000, 1017, 1017}, Case{1000, 1000, 1000}, Case{1000, 990, 1000},
                         Case{0xFFFFFFF8u, 8, 8}, Case{8, 0xFFFFFFF8u, 8}}) {
        platform::SetVirtualTime(c.now);
        platform::SleepUntil(c.target);
        EXPECT_EQ(platform::TimeMs(), c.after) << c.now << " -> " << c.target;
    }
}

TEST_F(VirtualClockTest, OnlySetAdvanceAndSleepMoveIt) {
    platform::SetVirtualTime(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(platform::TimeMs(), 1000u);
    platform::AdvanceVirtualTime(16);
    EXPECT_EQ(platform::TimeMs(), 1016u);
    platform::Sleep(34);
    EXPECT_EQ(platform::TimeMs(), 1050u);
}

TEST_F(VirtualClockTest, WrapsAtThirtyTwoBitsAndDifferencesStayRight) {
    platform::SetVirtualTime(0xFFFFFFF0u);
    uint32_t start = platform::TimeMs();
    platform::AdvanceVirtualTime(0x20);
    EXPECT_EQ(platform::TimeMs(), 0x10u);
    EXPECT_EQ(static_cast<uint32_t>(platform::TimeMs() - start), 0x20u);
}

TEST_F(VirtualClockTest, SleepsFromManyThreadsAllCount) {
    platform::SetVirtualTime(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) platform::Sleep(2);
        });
    }
    for (auto& thread : threads) thread.join();
    // A step lost between two threads adding at once would leave less than 4000.
    EXPECT_EQ(platform::TimeMs(), 4u * 500u * 2u);
}

TEST_F(VirtualClockTest, PacedLoopAgainstAnotherThreadFinishes) {
    // A thread waiting for time to pass while another one sleeps must see it move.
    platform::SetVirtualTime(0);
    // These sleeps add 100 × 10 = 1000 ms. The loop below adds nothing with Sleep(0), so it ends
    // only by seeing this thread's steps.
    std::thread sleeper([] {
        for (int i = 0; i < 100; ++i) platform::Sleep(10);
    });
    while (platform::TimeMs() < 1000) platform::Sleep(0);
    sleeper.join();
    EXPECT_EQ(platform::TimeMs(), 1000u);
}

}  // namespace
