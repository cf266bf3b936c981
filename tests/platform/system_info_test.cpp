#include "platform/system_info.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(SystemInfo, ScreenSizesUnderTest) {
    const platform::ScreenSize before = platform::DesktopSize();
    EXPECT_GT(before.width, 0);
    EXPECT_GT(platform::FullScreenClientSize().height, 0);
    platform::SetScreenSizesForTest(platform::ScreenSize{1920, 1080},
                                    platform::ScreenSize{1920, 1040});
    EXPECT_EQ(platform::DesktopSize().height, 1080);
    EXPECT_EQ(platform::FullScreenClientSize().height, 1040);
    platform::SetScreenSizesForTest(std::nullopt, std::nullopt);
    EXPECT_EQ(platform::DesktopSize().height, before.height);
}

TEST(SystemInfo, MachineQueries) {
    const platform::OsVersion os = platform::QueryOsVersion();
    EXPECT_FALSE(os.name.empty());
    EXPECT_FALSE(os.release.empty());
    EXPECT_GT(os.major, 0);

    EXPECT_TRUE(platform::QueryDiskFreeBytes(std::filesystem::temp_directory_path()).has_value());
    EXPECT_FALSE(platform::QueryDiskFreeBytes("/nonexistent/quillfen").has_value());

    const platform::MemoryInfo memory = platform::QueryMemory();
    EXPECT_GT(memory.totalPhysical, memory.availablePhysical / 2);
    EXPECT_GT(memory.totalVirtual, 0u);

#if defined(__x86_64__) || defined(__i386__)
    const platform::CpuIdentity cpu = platform::QueryCpuIdentity();
    EXPECT_EQ(cpu.vendor.size(), 12u);
    const uint64_t t0 = platform::ReadTimeStampCounter();
    EXPECT_GT(platform::ReadTimeStampCounter(), t0);
#endif
}

}  // namespace
