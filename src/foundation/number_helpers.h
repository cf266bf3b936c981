#pragma once

// value × percent × 0.01 in double precision (product taken in 64 bits),
// rounded half away from zero; clamped to the int range.
int PercentOf(int value, int percent);
// True when percent >= Rand() % 100 + 1: never for 0 or less, always for 100 or more.
bool PercentChance(int percent);
// *value += delta (in 64 bits), then raised to min when below it, else lowered
// to max when above it; returns the new value.
int AddClamped(int* value, int delta, int min, int max);
