#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace host {

class Database;

struct CatalogueMessage {
    QString type; // letter
    QString id;   // six digits
    QString text; // template, %s for each argument
};

// The ERP schema and the message catalogue, both kept as resources of this library.
namespace Schema {

// Database version tag the installation writes (NRVME "QM").
inline constexpr const char* VersionTag = "QMDB7.2.0000";

QString sqlText();
QStringList tableNames();  // in the order the schema creates them
void create(Database& db); // idempotent
QList<CatalogueMessage> messages();
void installMessages(Database& db); // replaces the catalogue rows

} // namespace Schema
} // namespace host
