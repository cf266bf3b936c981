#include "platform/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "platform/regular_file.h"

namespace platform {

bool InstanceLock::TryAcquire(const std::filesystem::path& file) {
    if (fd_ >= 0) return true;
    heldElsewhere_ = false;
    // Never through a link, nor on a FIFO or device in the file's place.
    const int fd = OpenRegularFd(file, O_RDWR | O_CREAT);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        heldElsewhere_ = errno == EWOULDBLOCK;
        ::close(fd);
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)written;  // the lock holds without the id; only ending us needs it
    }
    fd_ = fd;
    return true;
}

void InstanceLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

std::optional<int> InstanceLock::ReadHolder(const std::filesystem::path& file) {
    const int fd = OpenRegularFd(file, O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    char text[32] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return std::nullopt;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    if (end == text || (*end != '\n' && *end != '\0') || pid <= 0 || pid > 0x3FFFFFFF)
        return std::nullopt;
    return int(pid);
}

bool IsSameProgram(int pid) {
    if (pid <= 0) return false;
    std::error_code ec;
    const auto theirs = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
    if (ec) return false;
    const auto ours = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return false;
    return theirs == ours;
}

bool PlaysGameFolder(int pid, const std::filesystem::path& folder) {
    if (pid <= 0) return false;
    // The player runs in its game folder (it enters the folder it is given):
    // the process's working folder is `folder` when both are the same
    // file-system object, whatever names lead to them.
    struct stat theirs {}, ours {};
    const std::string cwd = "/proc/" + std::to_string(pid) + "/cwd";
    if (::stat(cwd.c_str(), &theirs) != 0 || ::stat(folder.c_str(), &ours) != 0) return false;
    return S_ISDIR(theirs.st_mode) && theirs.st_dev == ours.st_dev && theirs.st_ino == ours.st_ino;
}

bool AskToCloseAndTakeLock(int pid, InstanceLock& lock, const std::filesystem::path& file,
                           uint32_t waitMs) {
    // kill treats zero and negative ids as process groups, and our own id would signal ourselves.
    if (pid <= 0 || pid == ::getpid()) return false;
    // SIGTERM is the running copy's window close: it saves and shuts down.
    if (::kill(pid, SIGTERM) != 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // Trying before looking at the clock gives one attempt even when waitMs is 0.
        if (lock.TryAcquire(file)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace platform
