#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// What the machine tells about itself, for the start-up report and the
// window placement. Queries that fail give empty texts and zeroes.

struct OsVersion {
    std::string name;     // distribution name ("Debian GNU/Linux 12 (bookworm)"), else the kernel's
    std::string release;  // kernel release ("6.1.0-18-amd64")
    int platformId = 0;   // no Windows platform family applies: always 0
    int major = 0;        // kernel version numbers; 0 when unreadable
    int minor = 0;
    int build = 0;
};
OsVersion QueryOsVersion();

struct MemoryInfo {
    uint64_t totalPhysical = 0;
    uint64_t availablePhysical = 0;
    uint64_t totalVirtual = 0;  // the process's address space (its limit when one is set)
    uint64_t availableVirtual = 0;
};
MemoryInfo QueryMemory();

// Vendor (12 characters) and brand string of the processor; empty when it
// does not tell them.
struct CpuIdentity {
    std::string vendor;
    std::string brand;
};
CpuIdentity QueryCpuIdentity();

// The processor's clock in hertz as the kernel gives it: the base frequency
// or the highest frequency of cpufreq, else the "cpu MHz" of /proc/cpuinfo;
// nullopt when none is there. `root` stands for "/" (tests pass a folder).
std::optional<double> QueryCpuClockHz(const std::filesystem::path& root = "/");

// The processor's time-stamp counter; 0 where there is none.
uint64_t ReadTimeStampCounter();
// A monotonic high-resolution counter and its ticks per second.
int64_t ReadPerformanceCounter();
int64_t PerformanceFrequency();

// Bytes free for this user on the file system holding `folder`.
std::optional<uint64_t> QueryDiskFreeBytes(const std::filesystem::path& folder);

struct ScreenSize {
    int width = 0;
    int height = 0;
};
// The desktop of the first display, and the client area a maximised window
// gets on it (the usable area below a caption). Without a display: 640 × 480.
ScreenSize DesktopSize();
ScreenSize FullScreenClientSize();
// Test double: fixed sizes in place of the display's (nullopt: the display again).
void SetScreenSizesForTest(std::optional<ScreenSize> desktop,
                           std::optional<ScreenSize> fullScreenClient);

}  // namespace platform
