#pragma once

#include <string_view>

// "Report_Game.txt": created once at start, then one line appended per call
// (open, write, close under one process-wide lock, so lines of different
// threads never overlap). Lines end with CR LF, and every "\n" in a text is
// written as CR LF. Paths are host paths (relative to the current folder).

// Creates or truncates the report and keeps its path; false when it cannot be created.
bool ReportOpen(std::string_view path);
// Appends the formatted text as a line; false, and nothing written, when the
// report cannot be opened (for example when it was removed).
bool ReportPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// As ReportPrintf with the text cut to 1023 bytes, also passed to ErrorLog.
bool ReportPrintfAndLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// As ReportPrintfAndLog, then shows the text in the error box (SetErrorBoxHandler).
bool ReportPrintfBox(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
