/*
 * Answers questions about the machine: system version, memory, processor, clocks, disk space and
 * screen sizes. Most answers combine a system call with a text file under /proc, /sys or /etc,
 * which FindFileValue searches by key. The queries are independent and can be called in any order,
 * though the screen sizes need SDL's video running to give real figures. A source that fails
 * leaves a default, an empty value or nullopt. The only state kept is the pair of test screen
 * sizes, guarded by g_screenLock.
 */
#include "platform/system_info.h"

#include <SDL.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define QUILLFEN_X86 1
#endif

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>

namespace platform {

namespace {

// The value of `key` in a "key: value" or KEY=value text file; nullopt when absent.
std::optional<std::string> FindFileValue(const char* path, std::string_view key, char separator) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // Splits at the first separator, so a value may contain the separator itself.
        const size_t sep = line.find(separator);
        if (sep == std::string::npos) continue;
        std::string_view name(line.data(), sep);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
        if (name != key) continue;
        std::string value = line.substr(sep + 1);
        const size_t first = value.find_first_not_of(" \t\"");
        const size_t last = value.find_last_not_of(" \t\"\r");
        // A key that is present but blank gives an empty string, distinct from the nullopt of an
        // absent key.
        if (first == std::string::npos) return std::string();
        return value.substr(first, last - first + 1);
    }
    return std::nullopt;
}

// "6.1.0-18-amd64" → 6, 1, 0: the leading numbers of the kernel release.
void ParseRelease(const std::string& release, OsVersion& os) {
    int* parts[3] = {&os.major, &os.minor, &os.build};
    const char* p = release.c_str();
    for (int* part : parts) {
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        // Parts not reached keep their earlier values: "6.1" sets major and minor and leaves build
        // alone.
        if (end == p) return;
        *part = static_cast<int>(value);
        if (*end != '.') return;
        p = end + 1;
    }
}

// The user part of the address space of a 64-bit (47-bit) or 32-bit process.
constexpr uint64_t kUserAddressSpace =
    sizeof(void*) == 8 ? (uint64_t(1) << 47) : (uint64_t(3) << 30);

// "VmSize:   12345 kB" of the process, in bytes.
uint64_t ProcessVirtualSize() {
    // strtoull stops at the space before "kB", so "12345 kB" gives 12345 * 1024 = 12641280 bytes.
    // A missing entry counts as 0.
    const std::optional<std::string> value = FindFileValue("/proc/self/status", "VmSize", ':');
    return value ? std::strtoull(value->c_str(), nullptr, 10) * 1024 : 0;
}

std::mutex g_screenLock;
std::optional<ScreenSize> g_desktopForTest;
std::optional<ScreenSize> g_fullScreenForTest;

bool VideoReady() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

OsVersion QueryOsVersion() {
    OsVersion os;
    utsname names{};
    if (uname(&names) == 0) {
        os.release = names.release;
        // The plain kernel name stands only until a non-empty PRETTY_NAME replaces it below.
        os.name = names.sysname;
        ParseRelease(os.release, os);
    }
    if (std::optional<std::string> pretty = FindFileValue("/etc/os-release", "PRETTY_NAME", '=');
        pretty && !pretty->empty()) {
        os.name = *pretty;
    }
    return os;
}

MemoryInfo QueryMemory() {
    MemoryInfo memory;
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        // sysinfo counts in units of mem_unit bytes. Widening first keeps the product from
        // overflowing where the counters are 32 bits.
        memory.totalPhysical = uint64_t(info.totalram) * info.mem_unit;
        memory.availablePhysical = uint64_t(info.freeram) * info.mem_unit;
    }
    // Free memory alone leaves out the page cache the system gives back on demand.
    if (std::optional<std::string> available =
            FindFileValue("/proc/meminfo", "MemAvailable", ':')) {
        memory.availablePhysical = std::strtoull(available->c_str(), nullptr, 10) * 1024;
    }
    memory.totalVirtual = kUserAddressSpace;
    rlimit limit{};
    // An address-space limit lowers the total only when one is set and is smaller than what the
    // architecture offers.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < memory.totalVirtual) {
        memory.totalVirtual = limit.rlim_cur;
    }
    const uint64_t used = ProcessVirtualSize();
    // Clamped at zero, because the unsigned subtraction would otherwise wrap to a huge value when
    // usage exceeds the total.
    memory.availableVirtual = used < memory.totalVirtual ? memory.totalVirtual - used : 0;
    return memory;
}

CpuIdentity QueryCpuIdentity() {
    CpuIdentity cpu;
#ifdef QUILLFEN_X86
    unsigned regs[4] = {};
    if (__get_cpuid(0, &regs[0], &regs[1], &regs[2], &regs[3]) && regs[0] != 0) {
        char vendor[13] = {};
        // CPUID leaf 0 spreads the twelve vendor characters over EBX, EDX and ECX in that order,
        // hence the indices 1, 3, 2. The thirteenth byte stays zero and ends the string.
        std::memcpy(vendor, &regs[1], 4);
        std::memcpy(vendor + 4, &regs[3], 4);
        std::memcpy(vendor + 8, &regs[2], 4);
        cpu.vendor = vendor;
    }
    // The brand text takes the three leaves 0x80000002 to 0x80000004, so the processor must report
    // at least the last. Each gives 16 bytes: 3 * 16 = 48, plus the terminator.
    if (__get_cpuid_max(0x80000000u, nullptr) >= 0x80000004u) {
        char brand[49] = {};
        for (unsigned leaf = 0; leaf < 3; ++leaf) {
            __get_cpuid(0x80000002u + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
            std::memcpy(brand + leaf * 16, regs, 16);
        }
        cpu.brand = brand;
    }
#else
    cpu.vendor = FindFileValue("/proc/cpuinfo", "vendor_id", ':').value_or("");
    cpu.brand = FindFileValue("/proc/cpuinfo", "model name", ':').value_or("");
#endif
    return cpu;
}

std::optional<double> QueryCpuClockHz(const std::filesystem::path& root) {
    // cpufreq figures are in kilohertz, one number per file.
    for (const char* name : {"base_frequency", "cpuinfo_max_freq"}) {
        // The path after `root` has no leading slash; an absolute one would replace `root` instead
        // of extending it. A missing or unreadable file just moves on to the next name, so the
        // base frequency wins over the maximum.
        std::ifstream file(root / "sys/devices/system/cpu/cpu0/cpufreq" / name);
        double khz = 0;
        // 2400000 in the file becomes 2.4e9 Hz.
        if (file >> khz && khz > 0) return khz * 1e3;
    }
    const std::string cpuinfo = (root / "proc/cpuinfo").string();
    if (const auto mhz = FindFileValue(cpuinfo.c_str(), "cpu MHz", ':')) {
        char* end = nullptr;
        const double value = std::strtod(mhz->c_str(), &end);
        // This figure is in megahertz, hence 1e6 here. Text without a number leaves `end` at the
        // start and is rejected.
        if (end != mhz->c_str() && value > 0) return value * 1e6;
    }
    return std::nullopt;
}

uint64_t ReadTimeStampCounter() {
#ifdef QUILLFEN_X86
    return __rdtsc();
#else
    // Without an x86 counter the result is constantly 0, so a caller must not divide by a
    // difference of two readings.
    return 0;
#endif
}

// Counts nanoseconds from the steady clock's own starting point, so only differences between
// readings carry meaning.
int64_t ReadPerformanceCounter() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t PerformanceFrequency() {
    // Must match the nanosecond unit of ReadPerformanceCounter: a difference of 500000000 divided
    // by this is half a second.
    return 1000000000;
}

std::optional<uint64_t> QueryDiskFreeBytes(const std::filesystem::path& folder) {
    struct statvfs fs {};
    if (statvfs(folder.c_str(), &fs) != 0) return std::nullopt;
    // f_bavail counts the blocks open to unprivileged users, leaving out the reserve for root, and
    // is measured in f_frsize units.
    return uint64_t(fs.f_bavail) * fs.f_frsize;
}

ScreenSize DesktopSize() {
    {
        std::lock_guard lock(g_screenLock);
        // A test size wins even when video is running. The lock is released before SDL is asked.
        if (g_desktopForTest) return *g_desktopForTest;
    }
    SDL_DisplayMode mode{};
    if (VideoReady() && SDL_GetDesktopDisplayMode(0, &mode) == 0) return {mode.w, mode.h};
    return {640, 480};
}

ScreenSize FullScreenClientSize() {
    {
        std::lock_guard lock(g_screenLock);
        if (g_fullScreenForTest) return *g_fullScreenForTest;
    }
    SDL_Rect usable{};
    // The usable bounds leave out areas the desktop reserves, such as panels, so this can be
    // smaller than DesktopSize. Both look at display 0 only.
    if (VideoReady() && SDL_GetDisplayUsableBounds(0, &usable) == 0) return {usable.w, usable.h};
    return {640, 480};
}

// Passing nullopt for a size brings back the SDL answer for it. Both are replaced on each call, so
// setting just one clears the other.
void SetScreenSizesForTest(std::optional<ScreenSize> desktop,
                           std::optional<ScreenSize> fullScreenClient) {
    std::lock_guard lock(g_screenLock);
    g_desktopForTest = desktop;
    g_fullScreenForTest = fullScreenClient;
}

}  // namespace platform
