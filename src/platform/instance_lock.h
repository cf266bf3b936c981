#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

// One running copy per game folder: an exclusive lock (flock) on a file that
// names the holder's process id. The lock goes with the process, however it ends.
class InstanceLock {
public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock() { Release(); }

    // Takes the lock and writes our process id into the file; false when
    // another holder has it or the file cannot be opened (it is a link, or no
    // regular file: OpenRegularFd).
    bool TryAcquire(const std::filesystem::path& file);
    bool IsHeld() const { return fd_ >= 0; }
    // After a TryAcquire that failed: true when another holder has the lock,
    // false when the file could not be opened at all.
    bool HeldElsewhere() const { return heldElsewhere_; }
    void Release();

    // The process id the current holder wrote; nullopt when unreadable.
    static std::optional<int> ReadHolder(const std::filesystem::path& file);

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

// True when the process runs the same executable as this one (its
// /proc/<pid>/exe names our file), so ending it cannot hit a stranger.
bool IsSameProgram(int pid);
// True when the process plays the game in `folder`: its working folder is
// that folder. False when it cannot be told.
bool PlaysGameFolder(int pid, const std::filesystem::path& folder);
// Asks the process to close (SIGTERM, which the player handles as its
// window's close) and waits up to `waitMs` for it to let go of the lock, which
// `lock` then holds. False when it cannot be signalled or keeps the lock; the
// process is never forced to end.
bool AskToCloseAndTakeLock(int pid, InstanceLock& lock, const std::filesystem::path& file,
                           uint32_t waitMs);

}  // namespace platform
