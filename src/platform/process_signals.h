#pragma once

namespace platform {

// Called first thing in main. SIGTERM and SIGINT from then on only note a
// close request (the program shuts down as its window's close would), and
// SIGXFSZ is ignored, so a write past a file-size limit fails with EFBIG
// instead of ending the process in the middle of a save; so is SIGPIPE, so a
// trace or cost log written to a pipe whose reader has gone fails with EPIPE
// instead of ending the game.
void InstallProcessSignals();

// True once SIGTERM or SIGINT has arrived.
bool CloseRequestedBySignal();

// Test support: forgets a noted request.
void ClearCloseRequestBySignal();

}  // namespace platform
