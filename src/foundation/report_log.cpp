#include "foundation/report_log.h"

#include <cstdarg>
#include <mutex>
#include <string>

#include "foundation/error_log.h"
#include "foundation/fatal_error.h"
#include "foundation/log_file.h"
#include "foundation/text_helpers.h"
#include "platform/regular_file.h"

namespace {

std::mutex& ReportLock() {
    static std::mutex lock;
    return lock;
}

std::string& ReportPath() {
    static std::string path;
    return path;
}

// The longest text of ReportPrintfAndLog and ReportPrintfBox.
constexpr size_t kMaxLoggedText = 1023;

// Writes one report line, then (when wanted) the same text to the error log,
// all under the report's lock; false when the report cannot be opened.
bool WriteReportLine(const std::string& text, bool alsoErrorLog) {
    // The error log's lock is taken inside this one. Code holding that lock must not write to the
    // report, or the two could deadlock.
    std::lock_guard<std::mutex> guard(ReportLock());
    std::FILE* file = OpenLogForAppend(ReportPath());
    if (!file) return false;
    bool ok = WriteLogLine(file, text);
    if (alsoErrorLog) ErrorLog(text);
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

std::string FormatLogged(const char* fmt, va_list args) {
    std::string text = VFormat(fmt, args);
    text.resize(SjisCutLength(text, kMaxLoggedText));
    return text;
}

}  // namespace

bool ReportOpen(std::string_view path) {
    std::lock_guard<std::mutex> guard(ReportLock());
    ReportPath() = std::string(path);
    // Never through a link nor into a FIFO or device: OpenRegularFile.
    std::FILE* file = platform::OpenRegularFile(ReportPath(), "wb");
    if (!file) return false;
    return std::fclose(file) == 0;
}

bool ReportPrintf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = VFormat(fmt, args);
    va_end(args);
    return WriteReportLine(text, false);
}

bool ReportPrintfAndLog(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = FormatLogged(fmt, args);
    va_end(args);
    return WriteReportLine(text, true);
}

bool ReportPrintfBox(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = FormatLogged(fmt, args);
    va_end(args);
    // When the report line cannot be written no box is shown, though the error log may already
    // have the text.
    if (!WriteReportLine(text, true)) return false;
    // The report lock is released by now, so a box that stays open does not hold up other threads'
    // lines.
    ShowErrorBox(text);
    return true;
}
