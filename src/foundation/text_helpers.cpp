/*
 * Builds printf-style strings and measures, cuts and re-suffixes byte strings. The length-limited
 * formats run VFormat at full length first and shorten the finished text with SjisCutLength
 * afterwards, so the limit never falls inside the printf call. Cutting and counting share the same
 * two byte tests, so they agree on what forms a double-byte character.
 */
#include "foundation/text_helpers.h"

#include <cstdarg>
#include <cstdio>

namespace {

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
bool IsTrailByte(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Formats into a working buffer of `size` bytes: at most size - 1 bytes, cut
// so that no double-byte character is split.
std::string FormatLimited(size_t size, const char* fmt, va_list args) {
    std::string text = VFormat(fmt, args);
    text.resize(SjisCutLength(text, size - 1));
    return text;
}

}  // namespace

std::string VFormat(const char* fmt, va_list args) {
    va_list copy;
    // The first pass uses up its va_list, so it works on a copy and leaves args fresh for a second
    // pass. A text of 511 bytes fits the small buffer with its NUL; one of 512 needs the second
    // pass.
    va_copy(copy, args);
    char small[512];
    const int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

size_t SjisCutLength(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    size_t i = 0;
    while (i < maxBytes) {
        // A lead byte at the end, or one without a valid trail byte, counts as a single byte. For
        // the bytes 41 82 A0 and maxBytes 2, i reaches 1, the pair would end at 3, and 1 is
        // returned.
        const bool pair = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
                          IsTrailByte(static_cast<unsigned char>(text[i + 1]));
        const size_t step = pair ? 2 : 1;
        if (i + step > maxBytes) break;
        i += step;
    }
    return i;
}

void FormatString(std::string& out, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    out = FormatLimited(5120, fmt, args);
    va_end(args);
}

void AppendFormatLine(std::vector<std::string>& lines, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    lines.push_back(FormatLimited(256, fmt, args));
    va_end(args);
}

int CountDisplayChars(std::string_view text) {
    int count = 0;
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') continue;
        if (IsLeadByte(c) && i + 1 < text.size() &&
            IsTrailByte(static_cast<unsigned char>(text[i + 1])))
            ++i;
        ++count;
    }
    return count;
}

bool ReplaceExtension(std::string& dst, std::string_view src, const char* ext) {
    // The copy is taken before dst is written, which is what lets src view dst itself.
    std::string path(src);
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos) {
        if (ext)
            path.replace(dot + 1, std::string::npos, ext);
        else
            path.resize(dot);
    }
    dst = std::move(path);
    return dot != std::string::npos;
}

bool GetExtension(std::string& dst, std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return false;
    dst = std::string(path.substr(dot + 1));
    return true;
}
