/*
 * Brings wide or fractional results into int32 by saturating them, and draws random numbers within
 * a range.
 */
#include "data/truncate_to_int.h"

#include "foundation/random.h"

#include <cmath>
#include <limits>

int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    // The limits are tested first because casting an out-of-range double is undefined.
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t ClampToInt(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t RandomInRange(int32_t min, int32_t max) {
    // Widened before subtracting: the full int32 range has a span of 4294967296.
    int64_t span = static_cast<int64_t>(max) - min + 1;
    int64_t draw = Rand();
    if (span <= 0) return min;
    return ClampToInt(min + draw % span);
}
