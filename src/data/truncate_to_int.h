#pragma once

#include <cstdint>

// A double truncated toward zero to int32, saturated at the int32 limits (NaN
// gives 0), so that values derived from data never overflow the conversion.
int32_t TruncateToInt(double value);

// An int64 clamped into int32 (products of two values from data).
int32_t ClampToInt(int64_t value);

// min + rand() % (max - min + 1), drawn from the game's random source. An
// empty or negative range gives the minimum (the draw is still made, so the
// sequence of later draws stays the same as for any other range).
int32_t RandomInRange(int32_t min, int32_t max);
