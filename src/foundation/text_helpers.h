#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

// printf into a string, no length limit.
std::string VFormat(const char* fmt, va_list args);

// Formats like printf into out; the result holds at most 5119 bytes (cut on a
// Shift-JIS character boundary).
void FormatString(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Formats at most 255 bytes and appends them as the new last line.
void AppendFormatLine(std::vector<std::string>& lines, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));

// The byte length of the longest start of `text` of at most maxBytes that does
// not split a Shift-JIS double-byte character.
size_t SjisCutLength(std::string_view text, size_t maxBytes);

// Characters shown for a Shift-JIS text (up to its first NUL): a lead byte with
// its trail byte counts 1, a line feed 0, every other byte 1.
int CountDisplayChars(std::string_view text);

// dst = src with everything after its last '.' replaced by ext (the '.' stays),
// or cut at that '.' when ext is nullptr. False, dst an unchanged copy, when
// there is no '.'. dst may be the same string as src.
bool ReplaceExtension(std::string& dst, std::string_view src, const char* ext);
// dst = the text after the last '.'; false (dst untouched) when there is none.
bool GetExtension(std::string& dst, std::string_view path);

// Empty default operations for tables of operations and hooks.
inline void NoOp(void*) {}
inline void NoOp2(void*, void*) {}
inline int ReturnZero4(void*, void*, void*, void*) {
    return 0;
}
