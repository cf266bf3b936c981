#pragma once

#include <sys/resource.h>

// Times the calling thread gave up the processor (slept or blocked): a count
// of its wake-ups, for tests of waits that must not poll.
inline long VoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}
