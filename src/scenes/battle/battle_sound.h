#pragma once

// Plays system sound effect n (0 cursor, 1 decide, 2 cancel, 3 buzzer, 8
// attack, 9 critical) once; nothing when the table has no such entry.
void PlaySystemSound(int n);
