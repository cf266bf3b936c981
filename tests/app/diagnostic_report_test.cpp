/*
 * Checks the text of the diagnostic report against exact strings built from made-up machine and
 * display data, then runs the real queries on the host. The format tests depend on no hardware
 * because their values are passed in; the tests that query the host check only prefixes, ranges
 * and comparisons. Direct3DDisplay builds the device description that two of the display tests
 * share.
 */
#include "app/diagnostic_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <sstream>

#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"
#include "platform/clock.h"
#include "support/temp_folder.h"

namespace {

constexpr uint64_t kMB = 1 << 20;

TEST(DiagnosticReport, MachineLines) {
    CpuInfo cpu;
    cpu.szVendor = "GenuineIntel";
    cpu.szBrand = "Test CPU @ 3.00GHz";
    cpu.dClock = 2993456789.0;
    // The half megabytes tell the two formats apart: totals keep three decimals, as in 8192.500,
    // while free memory is rounded to whole megabytes, so 1.5 becomes 2, padded to three places.
    MemoryStatus memory{8192 * kMB + kMB / 2, 3 * kMB / 2, 2048 * kMB, 100 * kMB};
    // INT_MAX is one byte short of 2048 MB and rounds up to it, and a clock of 2993456789 prints
    // as 2993.
    EXPECT_EQ(FormatSystemInfo("Linux 6.1 PID 0 Build 0", cpu, memory, INT_MAX),
              "OS : Linux 6.1 PID 0 Build 0\n"
              "CPU : GenuineIntel Test CPU @ 3.00GHz 2993\n"
              "Mem Total : 8192.500MB\n"
              "Mem Free :   2MB\n"
              "Vir Total : 2048.000MB\n"
              "Vir Free : 100MB\n"
              "HD Free : 2048MB\n");
    // Empty texts leave their separating spaces behind, so the CPU line has three spaces before
    // its 0.
    EXPECT_EQ(FormatSystemInfo("", CpuInfo{}, MemoryStatus{}, 0),
              "OS : \nCPU :   0\nMem Total : 0.000MB\nMem Free :   0MB\n"
              "Vir Total : 0.000MB\nVir Free :   0MB\nHD Free :   0MB\n");
}

TEST(DiagnosticReport, CpuClockOnTheVirtualClockDoesNotWaitForItsTimer) {
    // The virtual timer stands still unless something sleeps; the measurement
    // must not spin on it for its two-second limit.
    platform::UseVirtualClock(true);
    // Timed with the real steady clock, since the virtual one would show no time passing.
    const auto start = std::chrono::steady_clock::now();
    MeasureCpuClock();
    const auto spent = std::chrono::steady_clock::now() - start;
    platform::UseVirtualClock(false);
    EXPECT_LT(spent, std::chrono::milliseconds(1000));
}

TEST(DiagnosticReport, DirectDrawDisplayHasNoDirectXBlock) {
    DisplayInfo info;
    info.bWindowed = true;
    info.nBpp = 16;
    info.nVramTotal = 64 * kMB;
    info.nVramFree = 32 * kMB + kMB / 2;
    info.nRefreshRate = 60;
    info.DirectX.bAvailable = true;  // not asked under DirectDraw
    EXPECT_EQ(FormatDisplayInfo(1, info),
              "Mode : Window\nBpp : 16\nVRAM Total : 64.000MB\nVRAM Free : 32.500MB\nRR : 60\n");
}

DisplayInfo Direct3DDisplay() {
    DisplayInfo info;
    info.bDirect3D = true;
    info.nBpp = 32;
    info.nVramTotal = 64 * kMB;
    info.DirectX.bAvailable = true;
    info.DirectX.szDirectXVersionLongEnglish = "Software 9";
    // The 5 extra bytes must vanish in the whole-megabyte TextureMem line.
    info.DirectX.nTextureMemBytes = 256 * kMB + 5;
    DisplayDeviceInfo device;
    device.szChipType = "Quillfen software device";
    device.szDDIVersionEnglish = "9";
    device.szDriver = "quillfen";
    // Each word holds two 16-bit numbers: 6, 14, 10 and 32 print as 6.14.0010.0032, the last two
    // padded to four digits.
    device.nDriverVersionHigh = (6u << 16) | 14u;
    device.nDriverVersionLow = (10u << 16) | 32u;
    device.nMaxTextureWidth = 4096;
    device.nMaxTextureHeight = 2048;
    device.nMaxTextureBlendStages = 8;
    device.nMaxSimultaneousTextures = 1;
    device.bPow2 = true;
    device.bDynamicTextures = true;
    device.b3DAccelerationEnabled = false;
    device.bAGPEnabled = true;
    // Nine whole numbers and one float make ten fields, more than the eight that go on a line; the
    // ninth, 8 × 0x11, prints as 00000088 after a tab on the second line.
    for (uint32_t i = 0; i < 9; ++i) device.CapsFields.push_back({false, i * 0x11u, 0});
    device.CapsFields.push_back({true, 0, 1.5});
    // The four results print as ○, ×, ？ and － in this order, so the first two usages cover each
    // symbol.
    device.Formats[0][0] = FormatCheck::kSupported;
    device.Formats[0][1] = FormatCheck::kNotAvailable;
    device.Formats[1][0] = FormatCheck::kInvalidCall;
    device.Formats[1][1] = FormatCheck::kOther;
    for (int usage = 2; usage < kFormatUsageCount; ++usage) {
        device.Formats[usage][0] = device.Formats[usage][1] = FormatCheck::kSupported;
    }
    info.DirectX.Devices.push_back(device);
    return info;
}

TEST(DiagnosticReport, Direct3DDisplayLines) {
    const DisplayInfo info = Direct3DDisplay();
    const std::string head = "Mode : Fullscreen\nBpp : 32\nSoftware 9\nTextureMem : 256MB\n" +
                             SjisLiteral("---デバイス0\n") +
                             "Destination : Quillfen software device\n"
                             "Driver : quillfen 6.14.0010.0032\n"
                             "DDI : 9\n"
                             "TextureMaxSize : (4096,2048)\n"
                             "TextureMaxBlend : (8,1)\n";
    const std::string flags = "D3DPTEXTURECAPS_POW2\nD3DCAPS2_DYNAMICTEXTURES\n";
    const std::string accel =
        "Direct3D : " + SjisLiteral("×") + "\nAGP : " + SjisLiteral("○") + "\n";
    // A first argument of 0 leaves out the capability values and the format table; 1 puts the
    // values before the flags and the table after them.
    EXPECT_EQ(FormatDisplayInfo(0, info), head + flags + accel);

    std::string formats = "AU-SU" + SjisLiteral("○ ") + "AU-TE" + SjisLiteral("× ") + "\n" +
                          "DE-SU" + SjisLiteral("？ ") + "DE-TE" + SjisLiteral("－ ") + "\n";
    for (const char* usage : {"DM", "DO", "DY", "NP", "PO", "RT", "RE", "SO", "WR"}) {
        formats += std::string(usage) + "-SU" + SjisLiteral("○ ") + usage + "-TE" +
                   SjisLiteral("○ ") + "\n";
    }
    const std::string caps =
        "00000000 00000011 00000022 00000033 00000044 00000055 00000066 00000077\n"
        "\t00000088 1.500000\n";
    EXPECT_EQ(FormatDisplayInfo(1, info), head + caps + flags + formats + accel);
}

TEST(DiagnosticReport, DirectXBlockNeedsTheDiagnosticObjects) {
    DisplayInfo info = Direct3DDisplay();
    info.DirectX.bAvailable = false;
    // The video memory set in the helper isn't printed here either: a Direct3D display gets no
    // VRAM lines.
    EXPECT_EQ(FormatDisplayInfo(1, info), "Mode : Fullscreen\nBpp : 32\n");
    std::string report = "x\n";
    EXPECT_FALSE(ReportDirectXInfo(report, 1, info.DirectX));
    EXPECT_EQ(report, "x\n");
}

TEST(DiagnosticReport, LongPropertyTextsAreCut) {
    DirectXInfo info;
    info.bAvailable = true;
    // 98 letters and one two-byte Shift-JIS character make 100 bytes; the cut must drop the whole
    // character, not leave its first byte.
    info.szDirectXVersionLongEnglish = std::string(98, 'a') + SjisLiteral("あ");
    std::string report;
    ASSERT_TRUE(ReportDirectXInfo(report, 0, info));
    EXPECT_EQ(report, std::string(98, 'a') + "\nTextureMem : 0MB\n");
}

TEST(DiagnosticReport, WritesTheMachineBlockToTheReport) {
    TempFolder folder;
    const std::filesystem::path report = folder.path() / "Report_Game.txt";
    ASSERT_TRUE(ReportOpen(report.string()));
    ASSERT_TRUE(ReportPrintf("App : ver %s", "442"));
    ASSERT_TRUE(ReportSystemInfo());

    std::istringstream lines(folder.Read("Report_Game.txt"));
    std::string line;
    for (const char* prefix : {"App : ver 442", "OS : ", "CPU : ", "Mem Total : ", "Mem Free : ",
                               "Vir Total : ", "Vir Free : ", "HD Free : "}) {
        ASSERT_TRUE(std::getline(lines, line)) << prefix;
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        // getline removes the line feed, so a carriage return at the end shows that the file uses
        // CRLF line ends.
        EXPECT_EQ(line.back(), '\r');
    }
    EXPECT_FALSE(std::getline(lines, line));

    // With the report file gone, the display report must return false.
    std::filesystem::remove(report);
    EXPECT_FALSE(ReportDisplayInfo(1, DisplayInfo{}));
}

TEST(DiagnosticReport, MachineQueries) {
    int major = -1;
    int minor = -1;
    std::string text;
    GetOsName(&text, &major, &minor);
    EXPECT_NE(text.find(" PID "), std::string::npos);
    EXPECT_TRUE(IsOsAtLeast(major, minor));
    // The major number decides first: one lower passes even with a minor 100 higher, and one
    // higher fails even with minor 0.
    EXPECT_TRUE(IsOsAtLeast(major - 1, minor + 100));
    EXPECT_FALSE(IsOsAtLeast(major, minor + 1));
    EXPECT_FALSE(IsOsAtLeast(major + 1, 0));

    MemoryStatus memory;
    GetMemoryStatus(memory);
    EXPECT_GT(memory.dwTotalPhys, 0u);
    EXPECT_LE(memory.dwAvailPhys, memory.dwTotalPhys);
    EXPECT_LE(memory.dwAvailVirtual, memory.dwTotalVirtual);

    TempFolder folder;
    EXPECT_GT(GetDiskFreeBytes(), 0);
}

}  // namespace
