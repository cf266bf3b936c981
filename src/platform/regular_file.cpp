#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

int OpenRegularFd(const std::filesystem::path& path, int flags, mode_t perms) {
    const bool writes = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0;
    if (writes) flags |= O_NOFOLLOW;
    const bool truncate = (flags & O_TRUNC) != 0;
    // An entry that is there but no regular file is not even opened: opening a
    // FIFO waits for its other end, and opening a device may act on it.
    struct stat st {};
    const int there = (flags & O_NOFOLLOW) ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    if (there == 0 && !S_ISREG(st.st_mode)) {
        errno = S_ISLNK(st.st_mode) ? ELOOP : (S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return -1;
    }
    // Non-blocking and checked again on the open file, for an entry that
    // changed in between; truncated only once it is known to be a regular file.
    const int fd = ::open(path.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_CLOEXEC, perms);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 ||
        (truncate && ::ftruncate(fd, 0) != 0)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::FILE* OpenRegularFile(const std::filesystem::path& path, const char* mode) {
    if (mode == nullptr) return nullptr;
    const std::string text(mode);
    const bool update = text.find('+') != std::string::npos;
    int flags = 0;
    switch (text.empty() ? '\0' : text[0]) {
        case 'r': flags = update ? O_RDWR : O_RDONLY; break;
        case 'w': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
        case 'a': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
        default: errno = EINVAL; return nullptr;
    }
    std::string streamMode;
    for (char c : text) {
        if (c == 'x')
            flags |= O_EXCL;
        else
            streamMode += c;
    }
    const int fd = OpenRegularFd(path, flags);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, streamMode.c_str());
    if (file == nullptr) ::close(fd);
    return file;
}

}  // namespace platform
