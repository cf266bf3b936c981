/*
 * Gathers facts about the machine and the display and writes them as text blocks to the report
 * log. The Format functions only build strings from the structures they are given, while the
 * Report functions pass the result to the log, apart from ReportDirectXInfo, which appends to its
 * caller's text. The system values come from platform queries, and the processor clock is measured
 * by a timed spin when the platform cannot tell it.
 */
#include "app/diagnostic_report.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <optional>

#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"
#include "foundation/text_helpers.h"
#include "platform/clock.h"
#include "platform/game_path.h"
#include "platform/system_info.h"

namespace {

// A factor to multiply bytes by: 536870912 bytes give 512.
constexpr double kMegabyte = 1.0 / (1 << 20);
// Texts of the diagnostic properties keep at most this many bytes.
constexpr size_t kMaxPropertyText = 99;
// The clock spin, used only when the platform tells no clock: a tenth of a
// second gives the megahertz the report prints.
constexpr uint32_t kClockSpinMs = 100;

void AppendF(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void AppendF(std::string& out, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    out += VFormat(fmt, args);
    va_end(args);
}

// SjisCutLength chooses the cut because a plain cut at the limit could split a two-byte Shift-JIS
// character.
std::string PropertyText(const std::string& text) {
    return text.substr(0, SjisCutLength(text, kMaxPropertyText));
}

// Writes a block of "\n"-ended lines to the report in one opening.
bool WriteReportBlock(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // The text goes in as an argument, so a percent sign in a device or driver name is not taken
    // as a conversion.
    return ReportPrintf("%s", text.c_str());
}

// The marks are literals of this source file; callers pass them through SjisLiteral before adding
// them to the report. Unlisted values get the dash.
const char* FormatMark(FormatCheck check) {
    switch (check) {
        case FormatCheck::kSupported:
            return "○ ";
        case FormatCheck::kNotAvailable:
            return "× ";
        case FormatCheck::kInvalidCall:
            return "？ ";
        default:
            return "－ ";
    }
}

// Prints eight fields to a row, later rows indented by a tab: 17 fields give rows of 8, 8 and 1.
// An empty list adds nothing, not even a newline.
void AppendCapsFields(std::string& out, const std::vector<CapsField>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i % 8 == 0 && i != 0) out += "\n\t";
        if (i % 8 != 0) out += ' ';
        if (fields[i].bFloat) {
            AppendF(out, "%f", fields[i].dValue);
        } else {
            AppendF(out, "%08X", fields[i].nValue);
        }
    }
    if (!fields.empty()) out += '\n';
}

// An unset flag leaves the line out, which keeps "not known" apart from "no".
void AppendFlagLine(std::string& out, const char* name, const std::optional<bool>& flag) {
    if (!flag) return;
    AppendF(out, "%s : %s\n", name, SjisLiteral(*flag ? "○" : "×").c_str());
}

// A zero `detail` leaves out the raw capability fields and the format grid; the other lines do not
// depend on it.
void AppendDevice(std::string& out, int index, int detail, const DisplayDeviceInfo& device) {
    // The order must match the first index of device.Formats.
    static const char* const kUsages[kFormatUsageCount] = {"AU", "DE", "DM", "DO", "DY", "NP",
                                                           "PO", "RT", "RE", "SO", "WR"};
    AppendF(out, SjisLiteral("---デバイス%d\n").c_str(), index);
    if (!device.szChipType.empty()) {
        AppendF(out, "Destination : %s\n", PropertyText(device.szChipType).c_str());
    }
    if (!device.szDisplayMemoryEnglish.empty()) {
        AppendF(out, "VRAM : %s\n", PropertyText(device.szDisplayMemoryEnglish).c_str());
    }
    // Each version half packs two 16-bit numbers: high 0x0006000E with low 0x000A0001 prints
    // 6.14.0010.0001.
    AppendF(out, "Driver : %s %1d.%02d.%04d.%04d\n", device.szDriver.c_str(),
            static_cast<int>(device.nDriverVersionHigh >> 16),
            static_cast<int>(device.nDriverVersionHigh & 0xFFFF),
            static_cast<int>(device.nDriverVersionLow >> 16),
            static_cast<int>(device.nDriverVersionLow & 0xFFFF));
    AppendF(out, "DDI : %s\n", PropertyText(device.szDDIVersionEnglish).c_str());
    AppendF(out, "TextureMaxSize : (%d,%d)\n", device.nMaxTextureWidth, device.nMaxTextureHeight);
    AppendF(out, "TextureMaxBlend : (%d,%d)\n", device.nMaxTextureBlendStages,
            device.nMaxSimultaneousTextures);
    if (detail) AppendCapsFields(out, device.CapsFields);
    if (device.bAlphaFullscreenFlipOrDiscard) out += "D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD\n";
    if (device.bPow2) out += "D3DPTEXTURECAPS_POW2\n";
    if (device.bSquareOnly) out += "D3DPTEXTURECAPS_SQUAREONLY\n";
    if (device.bDynamicTextures) out += "D3DCAPS2_DYNAMICTEXTURES\n";
    if (detail) {
        for (int usage = 0; usage < kFormatUsageCount; ++usage) {
            AppendF(out, "%s-SU%s%s-TE%s\n", kUsages[usage],
                    SjisLiteral(FormatMark(device.Formats[usage][0])).c_str(), kUsages[usage],
                    SjisLiteral(FormatMark(device.Formats[usage][1])).c_str());
        }
    }
    AppendFlagLine(out, "DirectDraw", device.bDDAccelerationEnabled);
    AppendFlagLine(out, "Direct3D", device.b3DAccelerationEnabled);
    AppendFlagLine(out, "AGP", device.bAGPEnabled);
}

}  // namespace

std::string FormatSystemInfo(const std::string& osText, const CpuInfo& cpu,
                             const MemoryStatus& memory, int diskFree) {
    std::string out;
    AppendF(out, "OS : %s\n", osText.c_str());
    // Hertz become megahertz, so 2400000000 prints as 2400. The clamp comes before the cast
    // because converting a double outside the range of int is undefined.
    AppendF(out, "CPU : %s %s %d\n", cpu.szVendor.c_str(), cpu.szBrand.c_str(),
            static_cast<int>(std::clamp(cpu.dClock * 0.000001, double(INT_MIN), double(INT_MAX))));
    AppendF(out, "Mem Total : %.3fMB\n", memory.dwTotalPhys * kMegabyte);
    AppendF(out, "Mem Free : %3.fMB\n", memory.dwAvailPhys * kMegabyte);
    AppendF(out, "Vir Total : %.3fMB\n", memory.dwTotalVirtual * kMegabyte);
    AppendF(out, "Vir Free : %3.fMB\n", memory.dwAvailVirtual * kMegabyte);
    AppendF(out, "HD Free : %3.fMB\n", diskFree * kMegabyte);
    return out;
}

// Can take about a tenth of a second or more when the clock has to be measured by spinning.
bool ReportSystemInfo() {
    std::string osText;
    GetOsName(&osText, nullptr, nullptr);
    CpuInfo cpu;
    GetCpuInfo(cpu);
    MemoryStatus memory;
    GetMemoryStatus(memory);
    return WriteReportBlock(FormatSystemInfo(osText, cpu, memory, GetDiskFreeBytes()));
}

// Appends to `report` and leaves it untouched when it returns false.
bool ReportDirectXInfo(std::string& report, int detail, const DirectXInfo& info) {
    if (!info.bAvailable) return false;
    if (!info.szDirectXVersionLongEnglish.empty()) {
        AppendF(report, "%s\n", PropertyText(info.szDirectXVersionLongEnglish).c_str());
    }
    AppendF(report, "TextureMem : %dMB\n", static_cast<int>(info.nTextureMemBytes >> 20));
    for (size_t i = 0; i < info.Devices.size(); ++i) {
        AppendDevice(report, static_cast<int>(i), detail, info.Devices[i]);
    }
    return true;
}

std::string FormatDisplayInfo(int detail, const DisplayInfo& info) {
    std::string out = info.bWindowed ? "Mode : Window\n" : "Mode : Fullscreen\n";
    AppendF(out, "Bpp : %d\n", info.nBpp);
    if (info.bDirect3D) {
        // The result is ignored: without DirectX information the block just ends after the Bpp
        // line.
        ReportDirectXInfo(out, detail, info.DirectX);
    } else {
        AppendF(out, "VRAM Total : %.3fMB\n", info.nVramTotal * kMegabyte);
        AppendF(out, "VRAM Free : %.3fMB\n", info.nVramFree * kMegabyte);
        AppendF(out, "RR : %u\n", info.nRefreshRate);
    }
    return out;
}

bool ReportDisplayInfo(int detail, const DisplayInfo& info) {
    return WriteReportBlock(FormatDisplayInfo(detail, info));
}

// Each pointer may be null to skip that value. A version of 0.0 counts as unknown and is given as
// 5.1; the text does not show this substitute.
void GetOsName(std::string* text, int* major, int* minor) {
    const platform::OsVersion os = platform::QueryOsVersion();
    const bool known = os.major != 0 || os.minor != 0;
    if (major) *major = known ? os.major : 5;
    if (minor) *minor = known ? os.minor : 1;
    if (text) {
        text->clear();
        AppendF(*text, "%s %s PID %d Build %d", os.name.c_str(), os.release.c_str(), os.platformId,
                os.build);
    }
}

bool IsOsAtLeast(int major, int minor) {
    int haveMajor = 0;
    int haveMinor = 0;
    GetOsName(nullptr, &haveMajor, &haveMinor);
    return haveMajor > major || (haveMajor == major && haveMinor >= minor);
}

void GetMemoryStatus(MemoryStatus& status) {
    const platform::MemoryInfo memory = platform::QueryMemory();
    status.dwTotalPhys = memory.totalPhysical;
    status.dwAvailPhys = memory.availablePhysical;
    status.dwTotalVirtual = memory.totalVirtual;
    status.dwAvailVirtual = memory.availableVirtual;
}

void GetCpuInfo(CpuInfo& info) {
    const platform::CpuIdentity cpu = platform::QueryCpuIdentity();
    info.szVendor = cpu.vendor.substr(0, 255);
    info.szBrand = cpu.brand.substr(0, 255);
    info.dClock = MeasureCpuClock();
}

double MeasureCpuClock() {
    if (const std::optional<double> hz = platform::QueryCpuClockHz()) return *hz;
    return SpinCpuClock(kClockSpinMs);
}

// Divides the time-stamp ticks by the elapsed performance-counter seconds, giving hertz. The two
// back-to-back reads q0 and q1 show what one counter read costs, and that is taken off the elapsed
// time.
double SpinCpuClock(uint32_t spinMs) {
    const int64_t q0 = platform::ReadPerformanceCounter();
    const int64_t q1 = platform::ReadPerformanceCounter();
    const uint64_t t0 = platform::ReadTimeStampCounter();
    // `spinMs` of the millisecond timer; twice that in real time at most, so a
    // stopped timer cannot hold the start-up. The virtual clock only moves on
    // sleeps, so there a hundredth of a real second is measured instead.
    const uint32_t start = platform::TimeMs();
    // At 10000000 counts a second and a spin of 100 ms, the limit is 2000000 counts, or 0.2 s;
    // under the virtual clock it is 100000, or 0.01 s.
    const int64_t limit = platform::IsVirtualClock()
                              ? platform::PerformanceFrequency() / 100
                              : 2 * platform::PerformanceFrequency() * spinMs / 1000;
    while (platform::TimeMs() - start < spinMs && platform::ReadPerformanceCounter() - q1 < limit) {
    }
    const int64_t q2 = platform::ReadPerformanceCounter();
    const uint64_t t1 = platform::ReadTimeStampCounter();
    const double seconds = double((q2 - q1) - (q1 - q0)) / double(platform::PerformanceFrequency());
    // Guards the division when no time was seen to pass; the clock is then given as 0.
    if (seconds <= 0) return 0;
    return double(t1 - t0) / seconds;
}

// Free space above INT_MAX is cut to it, so the report shows at most 2048 MB. A failed query gives
// 0, the same as a full disk.
int GetDiskFreeBytes() {
    const std::optional<uint64_t> free = platform::QueryDiskFreeBytes(platform::GameFolder());
    if (!free) return 0;
    return static_cast<int>(std::min<uint64_t>(*free, INT_MAX));
}
