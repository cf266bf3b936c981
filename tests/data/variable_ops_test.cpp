/*
 * Checks the integer operations on variables and the comparisons, both chosen by an operator
 * number. ApplyVariableOp changes the value in place and then clamps it to the given range, while
 * the comparisons return a bool and change nothing. Unknown numbers are legal input to both.
 */
#include "data/variable_ops.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ApplyVariableOp, OperatorsAndClamp) {
    struct Case {
        int32_t value, operand, op, min, max, expected;
    };
    constexpr int32_t lo = -999999, hi = 999999;
    // Operators 0 to 5 set, add, subtract, multiply, divide and take a percentage. Division by
    // zero leaves the value as it was. The percentage rounds halves away from zero, so 50 percent
    // of -7 is -3.5 and becomes -4.
    const Case cases[] = {
        {5, 9, 0, lo, hi, 9},
        {5, 9, 1, lo, hi, 14},
        {5, 9, 2, lo, hi, -4},
        {5, 9, 3, lo, hi, 45},
        {-7, 2, 4, lo, hi, -3},  // truncated toward zero
        {7, 50, 5, lo, hi, 4},   // 3.5 away from zero
        {-7, 50, 5, lo, hi, -4},
        {7, -50, 5, lo, hi, -4},
        {7, 10, 5, lo, hi, 1},
        {5000000, 0, 4, lo, hi, hi},  // no division, still clamped
        {999999, 1, 1, lo, hi, hi},
        {-999999, 1, 2, lo, hi, lo},
        {100000, 100000, 3, lo, hi, hi},  // no 32-bit wrap before the clamp
        {INT_MAX, INT_MAX, 1, INT_MIN, INT_MAX, INT_MAX},
        {INT_MIN, 1, 2, INT_MIN, INT_MAX, INT_MIN},
        {INT_MIN, -1, 4, INT_MIN, INT_MAX, INT_MAX},
        {INT_MIN, 0, 4, INT_MIN, INT_MAX, INT_MIN},
        {100000, 100000, 5, INT_MIN, INT_MAX, 14100654},  // the product wraps to 1410065408
        {INT_MIN, -1, 5, INT_MIN, INT_MAX, -21474836},    // wrapped product INT_MIN
        {12, 3, 6, lo, hi, 12},
        {1234567, 3, 9, lo, hi, hi},  // unknown op: unchanged, but clamped
    };
    for (const Case& c : cases) {
        int32_t value = c.value;
        ApplyVariableOp(&value, c.operand, c.op, c.min, c.max);
        EXPECT_EQ(value, c.expected) << c.value << " op " << c.op << " " << c.operand;
    }
}

TEST(CompareInts, AllComparisons) {
    struct Case {
        int32_t a, b, op;
        bool expected;
    };
    // Operators 2 and 3 accept equal numbers, while 1, 4 and 5 refuse them. Numbers outside 0 to 5
    // give false.
    const Case cases[] = {
        {3, 3, 0, true},  {3, 5, 0, false}, {3, 5, 1, true},  {5, 5, 1, false},  {5, 5, 2, true},
        {4, 5, 2, false}, {5, 5, 3, true},  {6, 5, 3, false}, {6, 5, 4, true},   {5, 5, 4, false},
        {3, 5, 5, true},  {5, 5, 5, false}, {3, 5, 6, false}, {3, 5, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareInts(c.a, c.b, c.op), c.expected) << c.a << " " << c.b << " " << c.op;
    }
    // The real number keeps its fraction: 2.5 cut to 2 would not be greater than 2, and 2.99
    // rounded to 3 would not be less than 3.
    EXPECT_TRUE(CompareWithReal(2.5, 2, 4));
    EXPECT_FALSE(CompareWithReal(2.5, 3, 2));
    EXPECT_TRUE(CompareWithReal(3.0, 3, 0));
    EXPECT_TRUE(CompareWithReal(2.99, 3, 5));
    EXPECT_FALSE(CompareWithReal(2.99, 3, 7));
}

}  // namespace
