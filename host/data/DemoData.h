#pragma once

#include <QString>

namespace host {

class Database;

// Fills an ERP database with a demo company: voucher types, customers, molds, mold orders with
// their payment stages, users, rights, notes, sign-in lines, print settings, system
// information, phrases and sign-off histories with signature pictures. The same options and seed
// always give the same data.
struct DemoOptions {
    int orders = 50;
    quint64 seed = 1;
    QString company = QStringLiteral("SDTest");
    int customers = 0; // 0: derived from orders
    int molds = 0;     // 0: derived from orders
};

struct DemoSummary {
    int orders = 0;
    int stages = 0;
    int ordersWithoutStages = 0;
    int customers = 0;
    int molds = 0;
    int users = 0;
    int signOffSteps = 0;
};

namespace DemoData {

// Fixed facts of the demo data that tests and the demo rely on.
inline constexpr const char* ProgramId = "ZEZE02";
inline constexpr const char* VoucherKind = "F1";
inline constexpr const char* SuperUser = "KT";
inline constexpr const char* SignOffType = "A1"; // the type registered for electronic sign-off

// Creates the schema when needed and writes the demo rows in one transaction. Raises
// DatabaseError; on failure nothing is written.
DemoSummary generate(Database& db, const DemoOptions& options);

} // namespace DemoData
} // namespace host
