#pragma once

#include <cstdint>

// Variable operators: 0 set, 1 add, 2 subtract, 3 multiply, 4 divide,
// 5 percent. The result is clamped into min..max in every case.
void ApplyVariableOp(int32_t* value, int32_t operand, int32_t op, int32_t min, int32_t max);

// Comparisons: 0 equal, 1 not equal, 2 at least, 3 at most, 4 greater,
// 5 less; any other op is false.
bool CompareInts(int32_t a, int32_t b, int32_t op);
bool CompareWithReal(double a, int32_t b, int32_t op);
