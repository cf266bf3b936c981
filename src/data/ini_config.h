#pragma once

#include <cstdint>
#include <string_view>

#include "data/ini_setting.h"
#include "foundation/checked_vector.h"

// The eight "System.ini" integers. Their keys and defaults are the entries of
// the system record's settings list, in list order: value k belongs to entry k.
constexpr int kIniConfigCount = 8;
enum IniConfigIndex {
    kIniDirect3D,
    kIniBgm,
    kIniSeVolume,
    kIniWindowMode,
    kIniBpp,
    kIniFrameRate,
    kIniVSync,
    kIniTestMode,
};

extern int32_t IniConfig[kIniConfigCount];

// config[k] := the default of settings entry k, for the eight values.
void ApplyIniDefaults(int32_t (&config)[kIniConfigCount],
                      const CheckedVector<IniSetting>& settings);

// Reads "key=value" lines of a game path into config. True when the file ends
// with an "Exit" line, a NUL byte in a key, or after 10000 lines; false when it
// cannot be opened or ends inside a line (values read before then stay set).
bool ReadSystemIni(std::string_view path, int32_t (&config)[kIniConfigCount],
                   const CheckedVector<IniSetting>& settings);
// The same reading over the bytes of a file.
bool ReadSystemIniBytes(std::string_view bytes, int32_t (&config)[kIniConfigCount],
                        const CheckedVector<IniSetting>& settings);
