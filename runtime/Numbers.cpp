#include "runtime/Numbers.h"

#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace runtime {

int CompareFloat(double a, double b) {
    if (std::fabs(b - a) < 1e-8)
        return 0;
    return b > a ? 1 : -1;
}

namespace {

// Decimals of x written with 15 significant digits, trailing zeros dropped: the digits a double
// holds for certain. A product such as 0.09 * 2.5 (0.22499999999999998) counts as 0.225, so the
// bias below reaches its half.
int significantDecimals(double x) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(x));
    const char* e = std::strchr(buffer, 'e');
    if (!e)
        return 0;
    const int exponent = std::atoi(e + 1);
    int last = int(e - buffer) - 1; // the mantissa's last digit, "d.dddddddddddddd"
    while (last > 1 && buffer[last] == '0')
        --last;
    const int mantissaDecimals = last > 1 ? last - 1 : 0;
    return qMax(0, mantissaDecimals - exponent);
}

} // namespace

double RoundDecimal(int digits, double x) {
    if (CompareFloat(0, x) == 0 || !std::isfinite(x))
        return std::isfinite(x) ? 0.0 : x;
    digits = qBound(0, digits, 30);
    // The bias sits a few places below both the wanted and the present precision, so it only moves
    // values that lie on a half.
    const int n = qMax(digits, significantDecimals(x) + 1) + 3;
    const double bias = std::pow(0.1, n);
    const double biased = x > 0 ? x + bias : x - bias;
    const double result = QString::asprintf("%.*f", digits, biased).toDouble();
    return result == 0 ? 0.0 : result;
}

} // namespace runtime
