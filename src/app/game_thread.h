#pragma once

// The game thread: one step of the scene manager per turn while the
// application is active.
void GameThreadProc();

// Hold both workers at a frame boundary (game thread, then event thread) and
// release them again, around the test-play keys.
void SuspendWorkers();
void ResumeWorkers();
