#pragma once

#include "media/sound/ds_sound.h"

// Plays system sound effect n (0 cursor, 1 decide, 2 cancel, 3 buzzer, 8
// attack, 9 critical) once; nothing when the table has no such entry.
void PlaySystemSound(int n);

// The sound of the action being shown: the weapon's, skill's or item's own file.
extern BufferGrope ActionSound;
