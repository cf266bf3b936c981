#pragma once

// The game thread: one step of the scene manager per turn while the
// application is active.
void GameThreadProc();

// Starts thGame on `procedure` (GameThreadProc). When the thread cannot be
// made, says so in an error box, notes the failed start and returns false.
bool StartGameThread(void (*procedure)());

// Hold both workers at a frame boundary (game thread, then event thread) and
// release them again, around the test-play keys.
void SuspendWorkers();
void ResumeWorkers();
