#pragma once

#include <QString>

namespace bench {

struct BareRun {
    bool ok = false;
    double ms = 0; // query to the closed PDF
    int sheets = 0;
    qint64 pdfBytes = 0;
};

// Reads the mold orders of one type and number range from the database file with one query and
// paints their vouchers into pdf by hand.
BareRun paintVouchersBare(const QString& database, const QString& type, const QString& first,
                          const QString& last, const QString& pdf);

} // namespace bench
