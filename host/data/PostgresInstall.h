#pragma once

#include "host/data/DemoData.h"

#include <QString>

namespace host {

class Database;
class SqlConnection;

// Laying an ERP database into PostgreSQL: the schema (translated from the embedded one), the
// message catalogue and the rows of an SQLite database, and the role the application server
// connects as.
namespace PostgresInstall {

inline constexpr const char* DefaultServerRole = "corvane_server";

// The schema as PostgreSQL statements: the same tables, columns, keys, defaults and indexes.
QString schemaSql();

// Creates the schema in `target` and copies every row of the schema's tables from `source`, in one
// transaction. Refuses a target that already holds any of the tables, so nothing is overwritten.
void copyDatabase(Database& source, SqlConnection& target);

// Creates `role` (a login role) when missing and lets it read and update the ERP tables, insert
// send-log rows and store and delete saved condition sets, nothing else.
void grantServerRole(SqlConnection& target, const QString& role);

// The demo data written into an empty PostgreSQL database, with the server's role granted.
DemoSummary installDemo(const QString& url, const DemoOptions& options, const QString& serverRole);

// `url` with its user name replaced by `role` and no password: what the server connects with.
QString serverUrl(const QString& url, const QString& role);

} // namespace PostgresInstall
} // namespace host
