// Random names from "data\RandomName.txt".
#include "data/unit_record.h"

#include "foundation/random.h"
#include "platform/game_path.h"

#include <cstdio>
#include <memory>

namespace {

constexpr size_t kMaxNameBytes = 16;

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
bool IsTrailByte(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// The file as a text-mode read sees it: CR LF becomes LF, and Ctrl-Z ends the text.
bool ReadTextFile(const char* path, std::string& text) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::OpenGameFile(path, "rb"),
                                                         &std::fclose);
    if (!file) return false;
    std::string raw;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) raw.append(buffer, got);
    text.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\x1A') break;
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        text.push_back(raw[i]);
    }
    return true;
}

// Position just after the n-th counted line end: a newline counts when the
// character before it is not a newline.
size_t SkipCountedLines(const std::string& text, int lines, int* counted) {
    int count = 0;
    char previous = '\n';
    size_t i = 0;
    for (; i < text.size() && (lines < 0 || count < lines); ++i) {
        if (text[i] == '\n' && previous != '\n') ++count;
        previous = text[i];
    }
    if (counted != nullptr) *counted = count;
    return i;
}

}  // namespace

int UnitRecord::PickRandomName() {
    std::string text;
    if (!ReadTextFile("data\\RandomName.txt", text)) return 0;
    int lines = 0;
    SkipCountedLines(text, -1, &lines);
    // A file without a counted line has no name to give.
    if (lines == 0) return 0;
    size_t pos = SkipCountedLines(text, Rand() % lines, nullptr);

    std::string name;
    // A newline or NUL ends the name; as the very first character it is skipped.
    const size_t start = pos;
    for (; pos < text.size(); ++pos) {
        unsigned char c = static_cast<unsigned char>(text[pos]);
        if (c == '\n' || c == '\0') {
            if (pos == start) continue;
            break;
        }
        // The cut after 16 bytes never splits a two-byte character.
        size_t width = IsLeadByte(c) && pos + 1 < text.size() &&
                               IsTrailByte(static_cast<unsigned char>(text[pos + 1]))
                           ? 2
                           : 1;
        if (name.size() + width > kMaxNameBytes) break;
        name.append(text, pos, width);
        pos += width - 1;
    }
    m_strName = name;
    return 1;
}
