#include "platform/instance_lock.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_folder.h"

namespace {

TEST(InstanceLockTest, OneHolderAtATimeAndItsIdIsReadable) {
    TempFolder folder;
    const auto file = folder.path() / "game.lock";
    platform::InstanceLock first, second;
    ASSERT_TRUE(first.TryAcquire(file));
    EXPECT_FALSE(second.TryAcquire(file));
    EXPECT_EQ(platform::InstanceLock::ReadHolder(file), getpid());
    first.Release();
    EXPECT_TRUE(second.TryAcquire(file));
}

TEST(InstanceLockTest, UnreadableHolderIdsGiveNothing) {
    TempFolder folder;
    for (const char* text : {"", "abc\n", "-5\n", "12x\n", "99999999999\n"}) {
        SCOPED_TRACE(text);
        std::ofstream(folder.path() / "id") << text;
        EXPECT_FALSE(platform::InstanceLock::ReadHolder(folder.path() / "id"));
    }
    EXPECT_FALSE(platform::InstanceLock::ReadHolder(folder.path() / "missing"));
}

TEST(InstanceLockTest, OnlyOurOwnProgramCountsAsTheSame) {
    EXPECT_TRUE(platform::IsSameProgram(getpid()));
    EXPECT_FALSE(platform::IsSameProgram(0));
    EXPECT_FALSE(platform::IsSameProgram(getppid()));  // the test runner is another program
    // Our own process is never ended.
    TempFolder folder;
    EXPECT_FALSE(platform::EndProcessHoldingLock(getpid(), folder.path() / "x", 10));
}

}  // namespace
