#pragma once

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

// The voucher of a print count's condition: the values quoted in it, joined by "-" ("A1-0001");
// empty when it quotes none.
QString PrintedVoucher(const QString& condition);

// The vouchers a print job holds, as far as its title names them: the first three, the last and
// how many. Empty names are not counted.
class PrintedVouchers {
public:
    void add(const QString& voucher);
    int count() const { return m_count; }
    const QStringList& first() const { return m_first; }
    const QString& last() const { return m_last; }

private:
    QStringList m_first;
    QString m_last;
    int m_count = 0;
};

// The title of a print job: the report's title and the vouchers it holds, the first and the
// last when there are more than three ("Corvane - 模具訂單憑證列印: A1-0001 … A1-0013, 13 vouchers").
QString PrintJobTitle(const QString& reportTitle, const PrintedVouchers& vouchers);

} // namespace report
