#pragma once

#include <cstdint>

// The one random source of the process, the classic Windows C runtime
// generator: seed = seed * 214013 + 2531011, result (seed >> 16) & 0x7FFF.
constexpr int kRandMax = 32767;
// 0..32767. Thread-safe; one state for the whole process (seed 1 until SRand).
int Rand();
void SRand(uint32_t seed);
