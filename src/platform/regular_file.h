#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>

namespace platform {

// Opens the files the game reads and writes. Only a regular file is opened:
// a FIFO, a device or a folder in its place is refused at once, without
// waiting on it. A write never goes through a link at the file's own name
// (whether it leads into the game folder or out of it); reads follow links,
// whose real location the game-path resolution has checked.

// fopen's modes "r", "r+", "w", "w+" and "a" (with or without "b"); "x" with
// "w" creates a new file only, failing when the name exists in any form.
// nullptr when refused or when the file cannot be opened.
std::FILE* OpenRegularFile(const std::filesystem::path& path, const char* mode);
// The same with open(2) flags (O_RDONLY, O_RDWR, O_WRONLY, O_CREAT, O_EXCL,
// O_TRUNC, O_APPEND, O_NOFOLLOW); the descriptor is close-on-exec and
// blocking. -1 when refused or when it cannot be opened.
int OpenRegularFd(const std::filesystem::path& path, int flags, mode_t perms = 0644);

}  // namespace platform
