#pragma once

#include "platform/variant/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace report {

// What one print run did: how many vouchers, logical pages and printed sheets it printed, where
// they went (a PDF file, or a queue and the job ID the print system gave), and how many of the
// vouchers' print counts the server did not raise.
struct TPrintOutcome {
    bool printed = false;
    int vouchers = 0;
    int pages = 0;
    int sheets = 0;
    QString file;
    QString queue;
    int jobId = 0;
    int countsFailed = 0;
};

// The vouchers of a run from the print counts it asked for ([table, field, condition] each):
// the values quoted in each condition, joined by "-" ("A1-0001").
QStringList PrintedVouchers(const QList<platform::Variant>& counts);

// The title of a print job: the report's title and the vouchers it holds, the first and the
// last when there are more than three ("Corvane - 模具訂單憑證列印: A1-0001 … A1-0013, 13 vouchers").
QString PrintJobTitle(const QString& reportTitle, const QStringList& vouchers);

} // namespace report
