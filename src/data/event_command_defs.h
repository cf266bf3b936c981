#pragma once

#include <cstdint>

// The shape of every event command: its integer and text parameter counts.
struct EventCommandDef {
    const char* name;  // UTF-8; SjisLiteral gives the system's text
    int32_t nValParams;
    int32_t nStrParams;
};

inline constexpr int kEventCommandCount = 18;

// Indexed by command code 0..17.
extern const EventCommandDef EventCommandDefs[kEventCommandCount];
