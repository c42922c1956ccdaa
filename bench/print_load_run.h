#pragma once

#include "print_load_deploy.h"

#include <QHash>
#include <QList>
#include <QStringList>

class CupsTestServer;

namespace printload {

const QString VoucherType = QStringLiteral("A1");

// The order numbers one print run asks for (--numbers first:last) and the pages it must make.
struct Window {
    QStringList numbers;
    int pages = -1;
};

// One set of print runs at once: each client prints window (client % windows) into its own PDF.
struct Case {
    QString name;
    const Installation* client = nullptr; // the installation the print runs use
    QString database;                     // where the server keeps the print counts
    ServeProcess* server = nullptr;       // the networked server, or none for in-process
    CupsTestServer* cups = nullptr;       // set: the runs print on its queue "pdf", not into PDF files
};

struct CaseResult {
    QString name;
    int runs = 0;
    qint64 vouchers = 0; // vouchers printed, over all runs
    double seconds = 0;
    QList<double> latenciesMs;
    qint64 serverRequests = -1;
    QStringList faults;
};

// The print counts of every order of VoucherType.
QHash<QString, qint64> printCounts(const QString& database);
// Pages of a PDF file by pdfinfo; -1 when it cannot be read.
int pdfPages(const QString& file);

// Runs `clients` print runs at once and checks their exit codes, PDF files and the print counts.
CaseResult runCase(const Case& c, const QList<Window>& windows, int clients, const QString& folder);

} // namespace printload
