#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The machine and display description that every start writes into
// "Report_Game.txt". Each block appends its lines to the report in one go.

struct CpuInfo {
    std::string szBrand;   // empty when the processor does not tell it
    std::string szVendor;  // empty when the processor does not tell it
    double dClock = 0;     // hertz
};

struct MemoryStatus {
    uint64_t dwTotalPhys = 0;
    uint64_t dwAvailPhys = 0;
    uint64_t dwTotalVirtual = 0;
    uint64_t dwAvailVirtual = 0;
};

// Result of checking the display format in one usage and resource type.
enum class FormatCheck { kSupported, kNotAvailable, kInvalidCall, kOther };
constexpr int kFormatUsageCount = 11;  // AU DE DM DO DY NP PO RT RE SO WR

// One value of the device's capability record, in declared order.
struct CapsField {
    bool bFloat = false;
    uint32_t nValue = 0;
    double dValue = 0;
};

// What the diagnostic provider and the device tell of one display device.
struct DisplayDeviceInfo {
    std::string szChipType;
    std::string szDisplayMemoryEnglish;
    std::string szDDIVersionEnglish;
    std::string szDriver;
    uint32_t nDriverVersionHigh = 0;  // four 16-bit parts: high word, low word of each
    uint32_t nDriverVersionLow = 0;
    int nMaxTextureWidth = 0;
    int nMaxTextureHeight = 0;
    int nMaxTextureBlendStages = 0;
    int nMaxSimultaneousTextures = 0;
    std::vector<CapsField> CapsFields;
    bool bAlphaFullscreenFlipOrDiscard = false;
    bool bPow2 = false;
    bool bSquareOnly = false;
    bool bDynamicTextures = false;
    FormatCheck Formats[kFormatUsageCount][2] = {};  // [usage][0 surface, 1 texture]
    std::optional<bool> bDDAccelerationEnabled;      // nullopt: property missing
    std::optional<bool> b3DAccelerationEnabled;
    std::optional<bool> bAGPEnabled;
};

// The Direct3D block's sources; bAvailable false when the diagnostic objects cannot be used.
struct DirectXInfo {
    bool bAvailable = false;
    std::string szDirectXVersionLongEnglish;
    uint32_t nTextureMemBytes = 0;  // the device's available texture memory
    std::vector<DisplayDeviceInfo> Devices;
};

// What the drawing layer reports once it runs.
struct DisplayInfo {
    bool bWindowed = false;
    int nBpp = 0;
    bool bDirect3D = false;
    uint64_t nVramTotal = 0;  // DirectDraw: video memory for video-memory surfaces
    uint64_t nVramFree = 0;
    uint32_t nRefreshRate = 0;  // DirectDraw: the monitor's refresh rate
    DirectXInfo DirectX;        // Direct3D
};

// The machine block: OS, CPU, memory and free disk; false when the report cannot be opened.
bool ReportSystemInfo();
// The display block; false when the report cannot be opened.
bool ReportDisplayInfo(int detail, const DisplayInfo& info);
// Appends the Direct3D block to the report text; false (nothing added) when
// the diagnostic objects cannot be used.
bool ReportDirectXInfo(std::string& report, int detail, const DirectXInfo& info);

// Lines of the blocks ("\n" ends each), for the values given.
std::string FormatSystemInfo(const std::string& osText, const CpuInfo& cpu,
                             const MemoryStatus& memory, int diskFree);
std::string FormatDisplayInfo(int detail, const DisplayInfo& info);

// The system's name and version numbers (major and minor default to 5 and 1);
// any pointer may be null. The text: "<name> <release> PID <id> Build <n>".
void GetOsName(std::string* text, int* major, int* minor);
bool IsOsAtLeast(int major, int minor);
void GetMemoryStatus(MemoryStatus& status);
void GetCpuInfo(CpuInfo& info);
// The processor clock in hertz: the platform's figure, else a short spin.
double MeasureCpuClock();
// Counts processor cycles over `spinMs` of the millisecond timer.
double SpinCpuClock(uint32_t spinMs);
// Free bytes for the user on the game folder's drive, at most 2^31 − 1; 0 when unknown.
int GetDiskFreeBytes();
