#pragma once

// The message boxes the music manager shows, in one place: the memory error
// box (which also closes the main window).
void ShowMemoryErrorBox();
