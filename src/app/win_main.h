#pragma once

// The program's spine: the report, one running copy, the window, InitGame,
// the game thread, the window thread's message loop and the shut-down.
// Returns the WM_QUIT wParam, or 0 when start-up ends early. The game folder
// is the current folder.
int WinMain(int nShowCmd);

// The name of the lock file in the game folder that keeps one copy running.
extern const char* const kInstanceLockFile;
