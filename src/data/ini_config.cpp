/*
 * Turns key=value text into eight integers. One parser serves both a stream and a byte buffer,
 * through a callable that hands it one byte at a time. Each finished pair is looked up in the
 * settings list, and its position there picks the config element. Keys that do not occur leave
 * their element alone, so defaults have to be applied before the reading, not after it.
 */
#include "data/ini_config.h"

#include <climits>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/game_path.h"

int32_t IniConfig[kIniConfigCount] = {};

namespace {

// A key or a value keeps at most this many bytes; the rest of it is dropped.
constexpr size_t kMaxIniText = 2047;
constexpr int kMaxIniLines = 10000;
constexpr int kEnd = -1;

// Decimal like the C run-time's atoi: leading white space, a sign, digits up
// to the first other byte; 0 without digits, and the int limits on overflow.
int32_t ParseIniInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping above 2147483648 keeps a long run of digits from overflowing 64 bits, while
        // "-2147483648" still parses exactly.
        if (value > int64_t(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int32_t>(value);
}

void StoreIniValue(const std::string& key, const std::string& value,
                   int32_t (&config)[kIniConfigCount], const CheckedVector<IniSetting>& settings) {
    for (size_t k = 0; k < settings.size(); ++k) {
        // The first entry with the key ends the search, even when its index is 8 or more and
        // nothing is stored.
        if (settings[k].m_strKey != key) continue;
        if (k < static_cast<size_t>(kIniConfigCount)) config[k] = ParseIniInt(value);
        return;
    }
}

// The line reader over a byte source: next() gives a byte 0..255 or kEnd.
template <class Next>
bool ParseIni(Next next, int32_t (&config)[kIniConfigCount],
              const CheckedVector<IniSetting>& settings) {
    std::string key;
    std::string value;
    for (int lines = 0; lines < kMaxIniLines; ++lines) {
        key.clear();
        value.clear();
        bool hasValue = false;
        while (!hasValue) {
            const int c = next();
            // "Exit" counts only once its newline is read; data that ends before that gives false.
            if (c == kEnd) return false;
            if (c == '\0') return true;
            if (c == '\n') {
                // A line without '=': "Exit" ends the file, anything else is skipped.
                if (key == "Exit") return true;
                break;
            }
            if (c == '=') {
                hasValue = true;
            } else if (c != '\r' && c != '\t' && c != ' ' && key.size() < kMaxIniText) {
                // Blanks are dropped anywhere in a key, so "Frame Rate" and "FrameRate" are the
                // same key.
                key.push_back(static_cast<char>(c));
            }
        }
        if (!hasValue) continue;
        for (;;) {
            const int c = next();
            // Data that ends inside a value returns before StoreIniValue, so that last pair is not
            // stored.
            if (c == kEnd) return false;
            // With "a=5 // x" the value is "5", and the rest of the line is then read as the start
            // of a new key. A carriage return is kept in the value, where it ends the digits in
            // ParseIniInt.
            if (c == ' ' || c == '\t' || c == '/' || c == '\n' || c == '\0') break;
            if (value.size() < kMaxIniText) value.push_back(static_cast<char>(c));
        }
        StoreIniValue(key, value, config, settings);
    }
    return true;
}

}  // namespace

void ApplyIniDefaults(int32_t (&config)[kIniConfigCount],
                      const CheckedVector<IniSetting>& settings) {
    for (int k = 0; k < kIniConfigCount; ++k) config[k] = settings.CheckedVectorAt(k).m_nValue;
}

bool ReadSystemIni(std::string_view path, int32_t (&config)[kIniConfigCount],
                   const CheckedVector<IniSetting>& settings) {
    // The deleter closes the stream on each way out and is not run for a null pointer.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::OpenGameFile(path, "rb"),
                                                         &std::fclose);
    if (!file) return false;
    std::FILE* stream = file.get();
    return ParseIni(
        [stream] {
            const int c = std::getc(stream);
            return c == EOF ? kEnd : c;
        },
        config, settings);
}

bool ReadSystemIniBytes(std::string_view bytes, int32_t (&config)[kIniConfigCount],
                        const CheckedVector<IniSetting>& settings) {
    // The lambda advances this position by reference. Its cast to unsigned char keeps byte 0xFF
    // from becoming -1, which is kEnd.
    size_t pos = 0;
    return ParseIni(
        [&] { return pos < bytes.size() ? static_cast<unsigned char>(bytes[pos++]) : kEnd; },
        config, settings);
}
