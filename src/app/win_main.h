#pragma once

// The program's spine: the report, one running copy, the window, InitGame,
// the game thread, the window thread's message loop and the shut-down.
// Returns the WM_QUIT wParam; a start that fails returns 1 with its reason on
// standard error (a start the player stopped returns 0). The game folder is
// the current folder.
int WinMain(int nShowCmd);

// The name of the lock file in the game folder that keeps one copy running.
extern const char* const kInstanceLockFile;
