#include "report/PrintOutcome.h"

#include <QRegularExpression>

namespace report {

QString PrintedVoucher(const QString& condition) {
    static const QRegularExpression quoted(QStringLiteral("'((?:[^']|'')*)'"));
    QStringList values;
    for (auto it = quoted.globalMatch(condition); it.hasNext();)
        values << it.next().captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
    return values.join(QLatin1Char('-'));
}

void PrintedVouchers::add(const QString& voucher) {
    if (voucher.isEmpty())
        return;
    if (m_first.size() < 3)
        m_first << voucher;
    m_last = voucher;
    ++m_count;
}

QString PrintJobTitle(const QString& reportTitle, const PrintedVouchers& vouchers) {
    const QString title = reportTitle.trimmed();
    if (vouchers.count() == 0)
        return title;
    const QString list = vouchers.count() <= 3 ? vouchers.first().join(QStringLiteral(", "))
                                               : QStringLiteral("%1 … %2, %3 vouchers")
                                                     .arg(vouchers.first().first(), vouchers.last())
                                                     .arg(vouchers.count());
    return title.isEmpty() ? list : title + QStringLiteral(": ") + list;
}

} // namespace report
