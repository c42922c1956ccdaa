#include "report/PrintOutcome.h"

#include <QRegularExpression>

namespace report {

QStringList PrintedVouchers(const QList<platform::Variant>& counts) {
    static const QRegularExpression quoted(QStringLiteral("'((?:[^']|'')*)'"));
    QStringList vouchers;
    for (const platform::Variant& params : counts) {
        if (!params.isArray() || params.dimensions() != 1 || params.count() < 3)
            continue;
        const QString condition = platform::ScalarText(params.at(params.lowBound() + 2));
        QStringList values;
        for (auto it = quoted.globalMatch(condition); it.hasNext();)
            values << it.next().captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
        if (!values.isEmpty())
            vouchers << values.join(QLatin1Char('-'));
    }
    return vouchers;
}

QString PrintJobTitle(const QString& reportTitle, const QStringList& vouchers) {
    const QString title = reportTitle.trimmed();
    if (vouchers.isEmpty())
        return title;
    const QString list = vouchers.size() <= 3 ? vouchers.join(QStringLiteral(", "))
                                              : QStringLiteral("%1 … %2, %3 vouchers")
                                                    .arg(vouchers.first(), vouchers.last())
                                                    .arg(vouchers.size());
    return title.isEmpty() ? list : title + QStringLiteral(": ") + list;
}

} // namespace report
