/*
 * Changes and tests integer variables by operator number. ApplyVariableOp computes in a local copy
 * and writes the variable once, after the clamp, so an unknown operator still brings it into
 * range. Both comparison functions share one template, which keeps their operator numbers in step.
 */
#include "data/variable_ops.h"

namespace {

template <class T>
bool Compare(T a, T b, int32_t op) {
    switch (op) {
        case 0:
            return a == b;
        case 1:
            return a != b;
        case 2:
            return a >= b;
        case 3:
            return a <= b;
        case 4:
            return a > b;
        case 5:
            return a < b;
        default:
            return false;
    }
}

}  // namespace

void ApplyVariableOp(int32_t* value, int32_t operand, int32_t op, int32_t min, int32_t max) {
    // Worked in 64 bits so that no sum, product or quotient overflows before
    // the clamp.
    int64_t result = *value;
    switch (op) {
        case 0:
            result = operand;
            break;
        case 1:
            result += operand;
            break;
        case 2:
            result -= operand;
            break;
        case 3:
            result *= operand;
            break;
        case 4:
            // A zero divisor leaves the value as it was, apart from the clamp.
            if (operand != 0) result /= operand;
            break;
        case 5: {
            // The percent is taken of the 32-bit (wrapped) product.
            const auto product =
                static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(*value) * operand));
            double percent =
                operand >= 0 ? product * 0.01 : -((-static_cast<double>(product)) * 0.01);
            // Halves round away from zero, since the cast below truncates: 10 percent of 27 is
            // 2.7, becomes 3.2 and yields 3, while -27 yields -3.
            percent += percent >= 0 ? 0.5 : -0.5;
            result = static_cast<int64_t>(percent);
            break;
        }
        default:
            break;
    }
    if (result < min) {
        result = min;
    } else if (result > max) {
        result = max;
    }
    *value = static_cast<int32_t>(result);
}

bool CompareInts(int32_t a, int32_t b, int32_t op) {
    return Compare<int32_t>(a, b, op);
}

bool CompareWithReal(double a, int32_t b, int32_t op) {
    return Compare<double>(a, static_cast<double>(b), op);
}
