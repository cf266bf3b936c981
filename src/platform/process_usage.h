#pragma once

#include <cstdint>

namespace platform {

// What the operating system has counted for this whole process so far.
struct ProcessUsage {
    uint64_t cpuMicroseconds = 0;  // user + system time of every thread
    uint64_t peakResidentKb = 0;   // the largest resident set size reached
};

ProcessUsage ReadProcessUsage();

}  // namespace platform
