/*
 * Builds each log line whole in memory, then writes it to a file that the caller must close.
 */
#include "foundation/log_file.h"

#include "platform/regular_file.h"

bool WriteLogLine(std::FILE* file, std::string_view text) {
    std::string line;
    line.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n') line += '\r';
        line += c;
    }
    line += "\r\n";
    // The stream may buffer, so a full disk can show only at fclose.
    return std::fwrite(line.data(), 1, line.size(), file) == line.size();
}

std::FILE* OpenLogForAppend(const std::string& path) {
    // Mode r+ creates nothing: a removed log stays removed.
    std::FILE* file = platform::OpenRegularFile(path, "r+b");
    if (!file) return nullptr;
    if (std::fseek(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}
