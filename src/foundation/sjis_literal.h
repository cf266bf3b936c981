#pragma once

#include <string>

// The system's own texts are UTF-8 literals in the source; this gives their
// Shift-JIS bytes, converted once and cached for the life of the program
// (the reference stays valid). Thread-safe.
const std::string& SjisLiteral(const char* utf8);
