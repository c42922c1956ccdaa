#pragma once

#include "platform/variant/Variant.h"

namespace runtime {

// 0 when |b - a| < 1e-8; 1 when b > a; -1 otherwise.
int CompareFloat(double a, double b);

// Rounds to `digits` decimals, halves away from zero (2.675 -> 2.68, -2.675 -> -2.68).
double RoundDecimal(int digits, double x);

template <typename T> T ChooseValue(bool flag, const T& whenTrue, const T& whenFalse) {
    return flag ? whenTrue : whenFalse;
}
inline platform::Variant ChooseValue(bool flag, const platform::Variant& whenTrue,
                                     const platform::Variant& whenFalse) {
    return flag ? whenTrue : whenFalse;
}

using platform::IsNullValue; // empty or null

} // namespace runtime
