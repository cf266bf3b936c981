#pragma once

#include <string>
#include <string_view>

// How a start-up that did not reach the game ended, for the exit status and
// standard error. A failure shown in a box has its text on standard error
// already; failures without a box note their reason here.
void NoteStartFailure(std::string_view sjisReason);
// The player stopped the start himself (the start-up dialog's stop button).
void NoteStartStopped();
void ClearStartOutcome();

// Writes the noted reason (if any) to standard error and the report, and
// gives the exit status: 0 for a start the player stopped, 1 otherwise.
int EndFailedStart();

// The exit status of a run that reached the game: 1 when it ended for a
// failure (PostFailureClose: a file that cannot be loaded, lack of memory, a
// fault caught at a thread's entry), else the final WM_QUIT's code.
int EndOfGameStatus(int quitCode);
