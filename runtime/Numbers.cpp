#include "runtime/Numbers.h"

#include <QLocale>
#include <QString>

#include <cmath>

namespace runtime {

int CompareFloat(double a, double b) {
    if (std::fabs(b - a) < 1e-8)
        return 0;
    return b > a ? 1 : -1;
}

double RoundDecimal(int digits, double x) {
    if (CompareFloat(0, x) == 0 || !std::isfinite(x))
        return std::isfinite(x) ? 0.0 : x;
    digits = qBound(0, digits, 30);
    // The bias sits a few places below both the wanted and the present precision, so it only moves
    // values that lie on a half.
    const QString shortest = QString::number(x, 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = shortest.indexOf(QLatin1Char('.'));
    const int fraction = dot < 0 ? 0 : int(shortest.size() - dot - 1);
    const int n = qMax(digits, fraction + 1) + 3;
    const double bias = std::pow(0.1, n);
    const double biased = x > 0 ? x + bias : x - bias;
    const double result = QString::asprintf("%.*f", digits, biased).toDouble();
    return result == 0 ? 0.0 : result;
}

} // namespace runtime
