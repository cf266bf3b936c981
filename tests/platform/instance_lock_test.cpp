/*
 * Runs InstanceLock and the process checks that go with it against real files, pipes and forked
 * children. A lock is taken on a file, the holder's process id is read back from that file, and
 * AskToCloseAndTakeLock asks such a process to end and waits for its lock. Each child reports over
 * a pipe once it is set up and then sleeps in pause, so the parent never checks it too early and
 * has to reap it itself.
 */
#include "platform/instance_lock.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "support/fifo_guard.h"
#include "support/temp_folder.h"

namespace {

TEST(InstanceLockTest, OneHolderAtATimeAndItsIdIsReadable) {
    TempFolder folder;
    const auto file = folder.path() / "game.lock";
    platform::InstanceLock first, second;
    ASSERT_TRUE(first.TryAcquire(file));
    EXPECT_FALSE(second.TryAcquire(file));
    // HeldElsewhere separates a lock somebody has from a file that cannot be opened: in the
    // missing folder below TryAcquire fails as well, but this stays false.
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_EQ(platform::InstanceLock::ReadHolder(file), getpid());
    first.Release();
    EXPECT_TRUE(second.TryAcquire(file));
    platform::InstanceLock nowhere;
    EXPECT_FALSE(nowhere.TryAcquire(folder.path() / "missing" / "game.lock"));
    EXPECT_FALSE(nowhere.HeldElsewhere());
}

TEST(InstanceLockTest, TheLockFileIsNeverALinkOrAFifo) {
    namespace fs = std::filesystem;
    TempFolder outside, folder;
    std::ofstream(outside.path() / "target") << "outside bytes";
    std::ofstream(folder.path() / "inner") << "inside bytes";
    const auto file = folder.path() / "game.lock";
    enum Kind { kLinkOut, kLinkIn, kFifo };
    for (const Kind kind : {kLinkOut, kLinkIn, kFifo}) {
        SCOPED_TRACE(kind);
        // Clears what the round before left; for a symlink this removes the link and not its
        // target.
        fs::remove(file);
        if (kind == kLinkOut) fs::create_symlink(outside.path() / "target", file);
        if (kind == kLinkIn) fs::create_symlink("inner", file);
        if (kind == kFifo) ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        platform::InstanceLock lock;
        // Starts as true so that the check below fails if the call is never reached.
        bool acquired = true;
        std::optional<int> holder;
        // Opening a FIFO can block until its other end is opened, so both calls run under the
        // guard instead of hanging the test.
        EXPECT_TRUE(ReturnsWithoutWaitingOn(file, [&] {
            acquired = lock.TryAcquire(file);
            holder = platform::InstanceLock::ReadHolder(file);
        }));
        EXPECT_FALSE(acquired);
        EXPECT_FALSE(lock.HeldElsewhere()) << "it cannot be opened, nobody holds it";
        EXPECT_FALSE(holder);
        EXPECT_EQ(outside.Read("target"), "outside bytes");
        EXPECT_EQ(folder.Read("inner"), "inside bytes");
    }
}

TEST(InstanceLockTest, UnreadableHolderIdsGiveNothing) {
    TempFolder folder;
    for (const char* text : {"", "abc\n", "-5\n", "12x\n", "99999999999\n"}) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of the statement, so the text is written before
        // ReadHolder opens the file, and each round replaces the last text. 99999999999 is a clean
        // number but does not fit a 32-bit int.
        std::ofstream(folder.path() / "id") << text;
        EXPECT_FALSE(platform::InstanceLock::ReadHolder(folder.path() / "id"));
    }
    EXPECT_FALSE(platform::InstanceLock::ReadHolder(folder.path() / "missing"));
}

TEST(InstanceLockTest, OnlyOurOwnProgramCountsAsTheSame) {
    EXPECT_TRUE(platform::IsSameProgram(getpid()));
    EXPECT_FALSE(platform::IsSameProgram(0));
    EXPECT_FALSE(platform::IsSameProgram(getppid()));  // the test runner is another program
    // Our own process is never asked.
    TempFolder folder;
    platform::InstanceLock lock;
    EXPECT_FALSE(platform::AskToCloseAndTakeLock(getpid(), lock, folder.path() / "x", 10));
}

TEST(InstanceLockTest, AProcessPlaysTheFolderItRunsIn) {
    TempFolder here, there;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        const char ok = chdir(there.path().c_str()) == 0 ? 1 : 0;
        (void)!write(ready[1], &ok, 1);
        for (;;) pause();
    }
    // Stays 0 if the read fails, which then counts as a failed chdir. The read waits until the
    // child has changed its folder.
    char ok = 0;
    (void)!read(ready[0], &ok, 1);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(platform::PlaysGameFolder(child, there.path()));
    EXPECT_TRUE(platform::PlaysGameFolder(child, there.path() / "."));  // another name, same folder
    EXPECT_FALSE(platform::PlaysGameFolder(child, here.path()));
    EXPECT_FALSE(platform::PlaysGameFolder(child, there.path() / "missing"));
    kill(child, SIGKILL);
    int status = 0;
    // Until it is reaped, a killed child keeps its process id as a zombie; the checks after this
    // see an id that has really gone.
    waitpid(child, &status, 0);
    EXPECT_FALSE(platform::PlaysGameFolder(child, there.path())) << "it has ended";
    EXPECT_FALSE(platform::PlaysGameFolder(0, there.path()));
}

// A child that holds the lock and either lets it go on SIGTERM or ignores it.
pid_t StartHolder(const std::filesystem::path& file, bool closesOnTerm) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        // Set before the ready byte is sent, so a SIGTERM from the parent cannot arrive ahead of
        // it. With SIG_DFL the child dies without running destructors, and its lock goes with the
        // process.
        signal(SIGTERM, closesOnTerm ? SIG_DFL : SIG_IGN);
        platform::InstanceLock held;
        const char ok = held.TryAcquire(file) ? 1 : 0;
        (void)!write(ready[1], &ok, 1);
        for (;;) pause();
    }
    char ok = 0;
    (void)!read(ready[0], &ok, 1);
    close(ready[0]);
    close(ready[1]);
    return ok ? pid : -1;
}

TEST(InstanceLockTest, AskingTheHolderToCloseWaitsForTheLockAndNeverForcesIt) {
    TempFolder folder;
    const auto file = folder.path() / "game.lock";
    for (const bool closes : {true, false}) {
        SCOPED_TRACE(closes);
        const pid_t holder = StartHolder(file, closes);
        ASSERT_GT(holder, 0);
        platform::InstanceLock lock;
        // The result tells whether the lock was taken, so it must be false for the holder that
        // ignores the request.
        EXPECT_EQ(platform::AskToCloseAndTakeLock(holder, lock, file, 300), closes);
        EXPECT_EQ(lock.IsHeld(), closes);
        int status = 0;
        // The one that ignored the request is still running: nothing killed it.
        EXPECT_EQ(waitpid(holder, &status, closes ? 0 : WNOHANG), closes ? holder : 0);
        if (!closes) {
            kill(holder, SIGKILL);
            waitpid(holder, &status, 0);
        }
        // The child of the next round has to be able to lock the same file.
        lock.Release();
    }
}

}  // namespace
