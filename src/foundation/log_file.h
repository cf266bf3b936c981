#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Shared by the report and the error log: the lines these files get.

// Writes text and the line end to an open log file, every "\n" as CR LF (the
// files are text files of the Windows player). False when a write fails.
bool WriteLogLine(std::FILE* file, std::string_view text);
// Opens an existing log for appending at its end; nullptr when it cannot, or
// when the name is a link or no regular file (OpenRegularFile).
std::FILE* OpenLogForAppend(const std::string& path);
