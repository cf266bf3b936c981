/*
 * Turns the process environment into one RunOptions value, which main stores in g_RunOptions
 * before it calls WinMain. Two helpers read a variable as text or as a flag, and numbers are
 * parsed from the text. A number that fails its check leaves the option's default in place.
 */
#include "app/run_options.h"

#include <cstdlib>
#include <string_view>

RunOptions g_RunOptions;

namespace {

// A null from getenv must not reach std::string, so an unset variable reads the same as an empty
// one.
std::string EnvText(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Other text than "0" switches the flag on, even "false" or "00".
bool EnvFlag(const char* name) {
    const std::string value = EnvText(name);
    return !value.empty() && value != "0";
}

}  // namespace

RunOptions ReadRunOptions() {
    RunOptions options;
    options.bHeadless = EnvFlag("QUILLFEN_HEADLESS");
    options.bTestPlay = EnvFlag("QUILLFEN_TEST_PLAY");
    options.strKeyScript = EnvText("QUILLFEN_KEY_SCRIPT");
    const std::string frames = EnvText("QUILLFEN_EXIT_AFTER_FRAMES");
    if (!frames.empty()) {
        char* end = nullptr;
        const long n = std::strtol(frames.c_str(), &end, 10);
        // The whole text must be the number: "60" passes, "60x" keeps 0. The upper bound keeps the
        // cast within int.
        if (end && *end == '\0' && n > 0 && n < 1000000000L) options.nExitAfterFrames = int(n);
    }
    options.strCapture = EnvText("QUILLFEN_CAPTURE");
    options.strTrace = EnvText("QUILLFEN_TRACE");
    options.strCostLog = EnvText("QUILLFEN_COST_LOG");
    options.bVirtualClock = EnvFlag("QUILLFEN_VIRTUAL_CLOCK");
    const std::string seed = EnvText("QUILLFEN_RANDOM_SEED");
    if (!seed.empty()) {
        char* end = nullptr;
        const unsigned long n = std::strtoul(seed.c_str(), &end, 10);
        if (end && *end == '\0') {
            // A flag of its own lets 0 count as a given seed.
            options.bRandomSeed = true;
            options.nRandomSeed = static_cast<uint32_t>(n);
        }
    }
    options.bEndRunningCopy = EnvFlag("QUILLFEN_END_RUNNING_COPY");
    return options;
}
