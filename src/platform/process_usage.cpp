/*
 * Adds user and system time from one getrusage call and reads the peak memory beside it; if the
 * call fails, both figures stay zero.
 */
#include "platform/process_usage.h"

#include <sys/resource.h>

namespace platform {

ProcessUsage ReadProcessUsage() {
    ProcessUsage usage;
    rusage r{};
    if (getrusage(RUSAGE_SELF, &r) != 0) return usage;
    auto micros = [](const timeval& t) {
        return uint64_t(t.tv_sec) * 1000000u + uint64_t(t.tv_usec);
    };
    usage.cpuMicroseconds = micros(r.ru_utime) + micros(r.ru_stime);
    usage.peakResidentKb = uint64_t(r.ru_maxrss);  // kilobytes on Linux
    return usage;
}

}  // namespace platform
