#include "platform/process_signals.h"

#include <SDL.h>
#include <signal.h>

#include <atomic>

namespace platform {

namespace {

std::atomic<bool> g_closeRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "used from a signal handler");

void NoteCloseRequest(int) {
    g_closeRequested.store(true);
}

}  // namespace

void InstallProcessSignals() {
    // SDL would put its own handlers in when its event queue starts; ours
    // already turn these signals into a close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction close {};
    close.sa_handler = &NoteCloseRequest;
    sigemptyset(&close.sa_mask);
    close.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &close, nullptr);
    sigaction(SIGINT, &close, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool CloseRequestedBySignal() {
    return g_closeRequested.load();
}

void ClearCloseRequestBySignal() {
    g_closeRequested.store(false);
}

}  // namespace platform
