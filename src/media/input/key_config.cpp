/*
 * Moves the key configuration between its 108 file bytes and its fields, supplies the default one,
 * and judges whether a loaded one can be used. Loading hands the bytes to the parser, which
 * changes only what the file covers, so the destination needs sensible values beforehand. Values
 * are stored unchecked; their users clamp the counts. Setting a configuration aside clears
 * bUseConfig alone, the flag by which the input polls choose their layout.
 */
#include "media/input/key_config.h"

#include <cstdio>
#include <cstring>

#include "foundation/report_log.h"
#include "foundation/sjis_literal.h"
#include "platform/game_path.h"
#include "platform/input/joystick.h"

KeyConfigData KeyConfig;

namespace {

// The file's little-endian layout, field by field.
uint32_t Get32(const unsigned char* p) {
    // The top byte is made unsigned before its shift, since 0x80 or more would otherwise reach the
    // sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Get16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void Put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

}  // namespace

void ParseKeyConfig(std::string_view bytes, KeyConfigData& destination) {
    // The file overlays the configuration's bytes: start from what it holds now,
    // lay the file's bytes over the front, then read every field back.
    unsigned char image[kKeyConfigBytes];
    // Entry k takes 8 bytes from 8 * k: four for the device, two for the code, two reserved.
    // Twelve entries end at 96, and the three counts and flags after them end at 108.
    for (int k = 0; k < kKeyConfigEntries; ++k) {
        Put32(image + 8 * k, static_cast<uint32_t>(destination.Entry[k].nDevice));
        Put16(image + 8 * k + 4, destination.Entry[k].wCode);
        Put16(image + 8 * k + 6, destination.Entry[k].wReserved);
    }
    Put32(image + 96, static_cast<uint32_t>(destination.nEntryCt));
    Put32(image + 100, static_cast<uint32_t>(destination.nJoyCt));
    Put32(image + 104, static_cast<uint32_t>(destination.bUseConfig));
    // A 100-byte file replaces the entries and nEntryCt but keeps nJoyCt and bUseConfig. One that
    // ends inside a field replaces just that field's low bytes, and bytes past 108 are ignored.
    std::memcpy(image, bytes.data(),
                bytes.size() < kKeyConfigBytes ? bytes.size() : kKeyConfigBytes);
    for (int k = 0; k < kKeyConfigEntries; ++k) {
        destination.Entry[k].nDevice = static_cast<int32_t>(Get32(image + 8 * k));
        destination.Entry[k].wCode = Get16(image + 8 * k + 4);
        destination.Entry[k].wReserved = Get16(image + 8 * k + 6);
    }
    destination.nEntryCt = static_cast<int32_t>(Get32(image + 96));
    destination.nJoyCt = static_cast<int32_t>(Get32(image + 100));
    destination.bUseConfig = static_cast<int32_t>(Get32(image + 104));
}

int LoadKeyConfig(std::string_view path, KeyConfigData& destination) {
    std::FILE* file = platform::OpenGameFile(path, "rb");
    if (!file) return 0;
    char bytes[kKeyConfigBytes];
    // A short read is not a failure: whatever arrived is parsed, and even an empty file returns 1
    // with the destination's values kept.
    size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    ParseKeyConfig(std::string_view(bytes, got), destination);
    return 1;
}

void SetDefaultKeyConfig(KeyConfigData& destination) {
    // The codes follow the entry order left, right, up, down, which is why the arrow codes are not
    // in numeric order.
    static const uint16_t kCodes[kKeyConfigEntries] = {37,  39,  38,  40,  'Z', 'X',
                                                       'C', 'V', 'A', 'S', 'D', 'F'};
    for (int k = 0; k < kKeyConfigEntries; ++k) {
        destination.Entry[k].nDevice = kKeyboardDevice;
        destination.Entry[k].wCode = kCodes[k];
        destination.Entry[k].wReserved = 0;
    }
    destination.nEntryCt = 12;
    destination.nJoyCt = 1;
    destination.bUseConfig = 0;
}

bool KeyConfigCanDecideAndCancel(const KeyConfigData& config) {
    // Buttons 1 and 2 are entries 4 and 5, polled only while the count reaches them.
    constexpr int kDecideEntry = 4, kCancelEntry = 5;
    // Six is the smallest count that reaches both entries; with 5, entry 5 is not polled.
    if (config.nEntryCt <= kCancelEntry) return false;
    // The same clamp as in InputState::PollConfig. The two must agree, or an entry could pass here
    // on a joystick that is not polled.
    const int32_t joysticks = config.nJoyCt < 0                      ? 0
                              : config.nJoyCt > platform::kMaxJoysticks ? platform::kMaxJoysticks
                                                                        : config.nJoyCt;
    auto pressable = [joysticks](const KeyConfigEntry& entry) {
        // Virtual-key codes run from 1 to 254; a joystick button needs a bit of the mask.
        if (entry.nDevice == kKeyboardDevice) return entry.wCode >= 1 && entry.wCode <= 254;
        return entry.nDevice >= 0 && entry.nDevice < joysticks && entry.wCode != 0;
    };
    return pressable(config.Entry[kDecideEntry]) && pressable(config.Entry[kCancelEntry]);
}

bool SetAsideUnusableKeyConfig(KeyConfigData& config) {
    // Clearing the flag makes a second call return here, so the report is not repeated.
    if (config.bUseConfig == 0 || KeyConfigCanDecideAndCancel(config)) return false;
    config.bUseConfig = 0;
    ReportPrintf("%s", SjisLiteral("user_data\\CustomKey.dat では決定かキャンセルが押せないため、"
                                   "標準のキー配置を使います")
                           .c_str());
    return true;
}
