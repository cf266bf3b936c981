#pragma once

// Releases sound, music, scenes, fonts and the drawing layer, in this order.
// Runs on the game thread when the game ends itself and again at the end of
// WinMain; a second run finds every subsystem released and skips it.
void UnInitGame();
