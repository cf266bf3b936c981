/*
 * Checks the host queries in two ways. Where the answer depends on the real machine, only its
 * plausibility is tested. Where exact figures are needed, the input is replaced: screen sizes
 * through an override that later calls see, and the CPU clock through a root directory filled with
 * made-up kernel files.
 */
#include "platform/system_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

TEST(SystemInfo, ScreenSizesUnderTest) {
    // Read before the override goes in, so that the last check can tell that the host's own size
    // is back.
    const platform::ScreenSize before = platform::DesktopSize();
    EXPECT_GT(before.width, 0);
    EXPECT_GT(platform::FullScreenClientSize().height, 0);
    platform::SetScreenSizesForTest(platform::ScreenSize{1920, 1080},
                                    platform::ScreenSize{1920, 1040});
    EXPECT_EQ(platform::DesktopSize().height, 1080);
    EXPECT_EQ(platform::FullScreenClientSize().height, 1040);
    // Two empty values drop the override. Left in place, it would leak into later tests of the
    // same process.
    platform::SetScreenSizesForTest(std::nullopt, std::nullopt);
    EXPECT_EQ(platform::DesktopSize().height, before.height);
}

TEST(SystemInfo, MachineQueries) {
    const platform::OsVersion os = platform::QueryOsVersion();
    EXPECT_FALSE(os.name.empty());
    EXPECT_FALSE(os.release.empty());
    EXPECT_GT(os.major, 0);

    EXPECT_TRUE(platform::QueryDiskFreeBytes(std::filesystem::temp_directory_path()).has_value());
    // A missing path gives no value rather than 0, so a failed query cannot pass for a full disk.
    EXPECT_FALSE(platform::QueryDiskFreeBytes("/nonexistent/quillfen").has_value());

    const platform::MemoryInfo memory = platform::QueryMemory();
    EXPECT_GT(memory.totalPhysical, memory.availablePhysical / 2);
    EXPECT_GT(memory.totalVirtual, 0u);

#if defined(__x86_64__) || defined(__i386__)
    const platform::CpuIdentity cpu = platform::QueryCpuIdentity();
    // CPUID returns the vendor name in three 4-byte registers, hence exactly 12 characters.
    EXPECT_EQ(cpu.vendor.size(), 12u);
    const uint64_t t0 = platform::ReadTimeStampCounter();
    EXPECT_GT(platform::ReadTimeStampCounter(), t0);
#endif
}

}  // namespace

namespace {

// The kernel's clock figures, first found wins: cpufreq's base, its highest, /proc/cpuinfo.
TEST(SystemInfo, CpuClockFromTheKernelsFigures) {
    struct Case {
        const char* base;     // cpufreq/base_frequency, kHz (null: no file)
        const char* maximum;  // cpufreq/cpuinfo_max_freq, kHz
        const char* cpuinfo;  // proc/cpuinfo
        std::optional<double> hz;
    };
    // Units differ by source: 2100000 kHz times 1000 is 2.1e9 Hz, while 2596.138 MHz is scaled by
    // a million. In the fourth row zero, empty and unreadable figures all count as not found.
    const Case cases[] = {
        {"2100000\n", "4600000\n", "cpu MHz\t\t: 800.000\n", 2.1e9},
        {nullptr, "4600000\n", "cpu MHz\t\t: 800.000\n", 4.6e9},
        {nullptr, nullptr, "processor\t: 0\ncpu MHz\t\t: 2596.138\n", 2596.138e6},
        {"0\n", "", "cpu MHz\t\t: junk\n", std::nullopt},
        {nullptr, nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto root = std::filesystem::temp_directory_path() / "quillfen_cpu_clock_test";
        // Files left by an interrupted run would supply figures that a null entry means to be
        // absent.
        std::filesystem::remove_all(root);
        const auto cpufreq = root / "sys/devices/system/cpu/cpu0/cpufreq";
        std::filesystem::create_directories(cpufreq);
        std::filesystem::create_directories(root / "proc");
        // Null leaves the file out, while "" creates an empty one. The temporary stream closes at
        // the end of the statement, so the text is on disk before the query.
        if (c.base) std::ofstream(cpufreq / "base_frequency") << c.base;
        if (c.maximum) std::ofstream(cpufreq / "cpuinfo_max_freq") << c.maximum;
        if (c.cpuinfo) std::ofstream(root / "proc/cpuinfo") << c.cpuinfo;
        const std::optional<double> hz = platform::QueryCpuClockHz(root);
        ASSERT_EQ(hz.has_value(), c.hz.has_value()) << (c.cpuinfo ? c.cpuinfo : "");
        if (hz) {
            EXPECT_NEAR(*hz, *c.hz, 1.0);
        }
        std::filesystem::remove_all(root);
    }
}

}  // namespace
