/*
 * Keeps the first failure reason and a stop flag in file-level state, which ClearStartOutcome
 * empties before a start and EndFailedStart turns into an exit status.
 */
#include "app/start_failure.h"

#include <cstdio>

#include "foundation/fatal_error.h"
#include "foundation/report_log.h"
#include "platform/text_codec.h"

namespace {

std::string g_reason;
bool g_stopped = false;

}  // namespace

void NoteStartFailure(std::string_view sjisReason) {
    // The first non-empty reason wins; later ones are dropped.
    if (g_reason.empty()) g_reason = std::string(sjisReason);
}

void NoteStartStopped() {
    g_stopped = true;
}

void ClearStartOutcome() {
    g_reason.clear();
    g_stopped = false;
    ClearFailedEnd();
}

int EndFailedStart() {
    if (!g_reason.empty()) {
        ReportPrintf("%s", g_reason.c_str());
        std::fprintf(stderr, "quillfen: %s\n", platform::SjisToUtf8(g_reason).c_str());
    }
    // A noted reason outranks the stop: with both set, the status is 1.
    if (g_stopped && g_reason.empty()) return 0;
    std::fprintf(stderr, "quillfen: the game could not start\n");
    return 1;
}

int EndOfGameStatus(int quitCode) {
    if (!EndedByFailure()) return quitCode;
    // The reason was shown (and written to standard error) when it happened.
    std::fprintf(stderr, "quillfen: the game ended after an error\n");
    return 1;
}
