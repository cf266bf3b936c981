/*
 * Does integer arithmetic in wider types and clamps the result, so that large inputs do not wrap
 * around.
 */
#include "foundation/number_helpers.h"

#include <climits>
#include <cstdint>

#include "foundation/random.h"

int PercentOf(int value, int percent) {
    const int64_t product = static_cast<int64_t>(value) * percent;
    double result = static_cast<double>(product) * 0.01;
    // The final cast drops the fraction, so a half is added first: 25 at 50 percent is 12.5, then
    // 13.0, giving 13; -25 gives -13.
    result = result >= 0 ? result + 0.5 : result - 0.5;
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined.
    if (result >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (result <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(result);
}

bool PercentChance(int percent) {
    return percent >= Rand() % 100 + 1;
}

int AddClamped(int* value, int delta, int min, int max) {
    const int64_t sum = static_cast<int64_t>(*value) + delta;
    if (sum < min)
        *value = min;
    else if (sum > max)
        *value = max;
    else
        *value = static_cast<int>(sum);
    return *value;
}
