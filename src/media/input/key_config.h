#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// One configured control: a keyboard key (device 8) or a joystick axis code
// or button mask (any other device: the joystick number).
struct KeyConfigEntry {
    int32_t nDevice = 0;
    uint16_t wCode = 0;
    uint16_t wReserved = 0;  // in the file, never read
};

constexpr int32_t kKeyboardDevice = 8;
constexpr int kKeyConfigEntries = 12;    // left, right, up, down, buttons 1..8
constexpr size_t kKeyConfigBytes = 108;  // "user_data\CustomKey.dat"

// The key configuration: the bytes of "user_data\CustomKey.dat".
struct KeyConfigData {
    KeyConfigEntry Entry[kKeyConfigEntries];
    int32_t nEntryCt = 0;
    int32_t nJoyCt = 0;
    int32_t bUseConfig = 0;
};

// The one key configuration, read at start-up.
extern KeyConfigData KeyConfig;

// Reads up to 108 bytes of the file over the destination (a shorter file
// fills only its own length). 0, destination unchanged, when it cannot be opened.
int LoadKeyConfig(std::string_view path, KeyConfigData& destination);
// The same from bytes in memory.
void ParseKeyConfig(std::string_view bytes, KeyConfigData& destination);
// Keyboard arrows, Z X C V A S D F; 12 entries, one joystick, fixed layout in use.
void SetDefaultKeyConfig(KeyConfigData& destination);
// Whether buttons 1 (decide) and 2 (cancel) can both be pressed through the
// configuration: both entries are polled and each names a key or a button
// of a polled joystick.
bool KeyConfigCanDecideAndCancel(const KeyConfigData& config);
// A configuration in use through which decide or cancel can never be pressed
// is not used: the fixed layout applies, and one report line says so. True
// when the configuration was set aside.
bool SetAsideUnusableKeyConfig(KeyConfigData& config);
