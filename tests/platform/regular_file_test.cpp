#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/fifo_guard.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// What OpenRegularFile does, per mode, with each kind of entry that is no
// regular file of its own: writes refuse all of them, reads follow links and
// refuse the rest; nothing waits on a FIFO, and no file a link names changes.
TEST(RegularFileTest, OnlyARegularFileIsOpenedAndAWriteNeverFollowsALink) {
    TempFolder folder;
    folder.Write("target", "target bytes");
    enum Kind { kLink, kFifo, kFolder, kDanglingLink };
    struct Case {
        const char* mode;
        Kind kind;
        bool opens;
    };
    const Case cases[] = {
        {"rb", kLink, true},   {"rb", kFifo, false},   {"rb", kFolder, false},
        {"r+b", kLink, false}, {"r+b", kFifo, false},  {"r+b", kFolder, false},
        {"wb", kLink, false},  {"wb", kFifo, false},   {"wb", kFolder, false},
        {"ab", kLink, false},  {"wbx", kLink, false},  {"wb", kDanglingLink, false},
    };
    const fs::path at = folder.path() / "entry";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " on kind " + std::to_string(c.kind));
        fs::remove_all(at);
        if (c.kind == kLink) fs::create_symlink("target", at);
        if (c.kind == kDanglingLink) fs::create_symlink("made_through_the_link", at);
        if (c.kind == kFifo) ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        if (c.kind == kFolder) fs::create_directory(at);
        std::FILE* file = nullptr;
        EXPECT_TRUE(ReturnsWithoutWaitingOn(at, [&] { file = platform::OpenRegularFile(at, c.mode); }));
        EXPECT_EQ(file != nullptr, c.opens);
        if (file) std::fclose(file);
        EXPECT_EQ(folder.Read("target"), "target bytes");
        EXPECT_FALSE(fs::exists(folder.path() / "made_through_the_link"));
    }
}

TEST(RegularFileTest, ModesActOnARegularFileAsFopenDoes) {
    TempFolder folder;
    const fs::path at = folder.path() / "file";
    auto write = [&](const char* mode, const char* text) {
        std::FILE* file = platform::OpenRegularFile(at, mode);
        if (!file) return false;
        std::fputs(text, file);
        return std::fclose(file) == 0;
    };
    EXPECT_TRUE(write("wbx", "new"));
    EXPECT_FALSE(write("wbx", "again")) << "x creates only";
    EXPECT_TRUE(write("ab", "+end"));
    EXPECT_EQ(folder.Read("file"), "new+end");
    EXPECT_TRUE(write("wb", "cut"));
    EXPECT_EQ(folder.Read("file"), "cut");
    EXPECT_FALSE(platform::OpenRegularFile(folder.path() / "absent", "r+b"));
    // The descriptor blocks as usual, whatever the open did to avoid waiting.
    const int fd = platform::OpenRegularFd(at, O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    close(fd);
}

}  // namespace
