#pragma once

#include <cstdint>

#include "scenes/title/scene_music.h"

struct CursorLevel;
struct InputState;

// Buttons of the stage's input (decide and cancel are one-shot).
constexpr uint16_t kButtonDecide = 1;
constexpr uint16_t kButtonCancel = 2;
constexpr uint16_t kButtonJump = 4;
constexpr uint16_t kButtonTerrainInfo = 8;
// Direction bits.
constexpr uint16_t kDirLeft = 1;
constexpr uint16_t kDirRight = 2;
constexpr uint16_t kDirUp = 4;
constexpr uint16_t kDirDown = 8;

// Sound effects of the stage.
constexpr int kSoundCursor = 0;
constexpr int kSoundDecide = 1;
constexpr int kSoundCancel = 2;
constexpr int kSoundError = 3;
constexpr int kSoundClear = 7;
constexpr int kSoundHeal = 10;

// Asks the window thread to play a music slot again, with the file it has.
void SendPlayBgm(int channel, int slot);
// Input device 0 after the scene's filters.
InputState& StageInput();
bool DecidePressed();
bool CancelPressed();
// The current level of the menu cursor (the map cursor on the map).
CursorLevel* CurrentCursor();
// A single-column menu: grid movement and the cursor sound (mask 2).
void RunMenu(int x, int y, int rows);
