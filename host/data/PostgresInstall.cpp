#include "host/data/PostgresInstall.h"

#include "host/data/Database.h"
#include "host/data/PostgresConnection.h"
#include "host/data/Schema.h"
#include "host/data/SqlConnection.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace host::PostgresInstall {

namespace {

// INTEGER becomes BIGINT because SQLite integers reach 64 bits. VARCHAR(20) becomes TEXT without
// its length: SQLite doesn't enforce lengths, so a stored value may be longer than declared.
QString postgresType(const QString& declared) {
    switch (fieldTypeOfDeclaration(declared)) {
    case SqlFieldType::Integer:
        return QStringLiteral("BIGINT");
    case SqlFieldType::Blob:
        return QStringLiteral("BYTEA");
    // Float is also the class of declarations that match nothing else, so NUMERIC(12,2) arrives
    // here and keeps its precision, while REAL becomes DOUBLE PRECISION.
    case SqlFieldType::Float: {
        const QString t = declared.trimmed().toUpper();
        return t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL"))
                   ? t
                   : QStringLiteral("DOUBLE PRECISION");
    }
    case SqlFieldType::Text:
    case SqlFieldType::Unknown:
        break;
    }
    return QStringLiteral("TEXT");
}

// The role name is spliced into CREATE ROLE and GRANT, which take no bound parameters, so its form
// is checked first. One leading character and up to 62 more make 63, PostgreSQL's usual identifier
// length.
void checkRoleName(const QString& role) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!plain.match(role).hasMatch())
        throw DatabaseError(
            QStringLiteral("\"%1\" is no role name: letters, digits and \"_\", starting with a letter")
                .arg(role));
}

// Rows per INSERT: enough to keep round trips few, well below the protocol's parameter limit.
constexpr int BatchRows = 200;

void copyTable(Database& source, SqlConnection& target, const QString& table) {
    Statement read = source.prepare(QStringLiteral("SELECT * FROM %1").arg(table));
    const int columns = read.columnCount();
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << read.columnName(c);
    QList<QVariant> params;
    int rows = 0;
    // Writes the collected rows as one INSERT. Without the check for zero rows, an empty table
    // would produce a VALUES list with no tuples.
    auto flush = [&] {
        if (rows == 0)
            return;
        QStringList tuples;
        for (int r = 0; r < rows; ++r) {
            QStringList marks;
            // Placeholders run row by row, in the order the values were appended: with 3 columns,
            // the second row (r = 1) gets ?4, ?5, ?6.
            for (int c = 0; c < columns; ++c)
                marks << QStringLiteral("?%1").arg(r * columns + c + 1);
            tuples << QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        target.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                           .arg(table, names.join(QLatin1Char(',')), tuples.join(QLatin1Char(','))),
                       params);
        // Values and row count are cleared together, because the next batch numbers its
        // placeholders from ?1 again.
        params.clear();
        rows = 0;
    };
    while (read.step()) {
        for (int c = 0; c < columns; ++c)
            params.append(read.value(c));
        if (++rows == BatchRows)
            flush();
    }
    // Writes the last partial batch: 450 rows go out as 200, 200 and 50.
    flush();
}

} // namespace

QString schemaSql() {
    Database scratch(QStringLiteral(":memory:"), Database::Mode::ReadWriteCreate);
    Schema::create(scratch);
    QStringList out;
    Statement info = scratch.prepare(QStringLiteral(
        "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1) ORDER BY cid"));
    for (const QString& table : Schema::tableNames()) {
        // SQLite refuses to bind to a statement that has been stepped and not reset.
        info.reset();
        info.bind(1, table);
        QStringList lines;
        // The pk column is 0 outside the primary key and otherwise the 1-based place within it.
        // The map sorts by that place, so a composite key keeps its own order even where the
        // columns are declared in another.
        QMap<int, QString> key;
        while (info.step()) {
            QString line = QStringLiteral("  %1 %2").arg(info.text(0), postgresType(info.text(1)));
            if (info.integer(2))
                line += QStringLiteral(" NOT NULL");
            // The catalogue holds the default as SQL text, quotes included, so it is inserted as
            // it stands.
            if (!info.isNull(3))
                line += QStringLiteral(" DEFAULT ") + info.text(3);
            lines << line;
            if (info.integer(4) > 0)
                key.insert(int(info.integer(4)), info.text(0));
        }
        if (!key.isEmpty())
            lines << QStringLiteral("  PRIMARY KEY (%1)").arg(key.values().join(QStringLiteral(", ")));
        out << QStringLiteral("CREATE TABLE %1 (\n%2\n);").arg(table, lines.join(QStringLiteral(",\n")));
    }
    // Indexes SQLite makes by itself for a key have no SQL text and are left out; the PRIMARY KEY
    // clause above makes PostgreSQL build its own.
    Statement indexes = scratch.prepare(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid"));
    while (indexes.step())
        out << indexes.text(0) + QLatin1Char(';');
    return out.join(QLatin1Char('\n'));
}

// Names are compared in upper case because PostgreSQL folds the unquoted names of the schema to
// lower case.
void copyDatabase(Database& source, SqlConnection& target) {
    QStringList present;
    for (const SqlTableInfo& t : target.tables())
        present << t.name.toUpper();
    for (const QString& table : Schema::tableNames())
        if (present.contains(table.toUpper()))
            throw DatabaseError(
                QStringLiteral("%1 already holds the ERP table %2; install into an empty database")
                    .arg(target.description(), table));
    // PostgreSQL rolls back CREATE TABLE too, so a failed copy leaves no tables behind.
    target.exec(QStringLiteral("BEGIN"));
    try {
        target.exec(schemaSql());
        for (const QString& table : Schema::tableNames())
            copyTable(source, target, table);
        target.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // A failing rollback is swallowed so that the caller gets the error that stopped the copy.
        try {
            target.exec(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseError&) {
        }
        throw;
    }
}

void grantServerRole(SqlConnection& target, const QString& role) {
    checkRoleName(role);
    const QString quoted = QLatin1Char('"') + role + QLatin1Char('"');
    const qint64 exists =
        queryScalar(target, QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?1"), {role});
    if (exists == 0)
        target.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(quoted));
    QStringList tables = Schema::tableNames();
    target.exec(
        QStringLiteral("REVOKE ALL ON %1 FROM PUBLIC, %2").arg(tables.join(QStringLiteral(", ")), quoted));
    target.exec(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(quoted));
    target.exec(
        QStringLiteral("GRANT SELECT, UPDATE ON %1 TO %2").arg(tables.join(QStringLiteral(", ")), quoted));
    target.exec(QStringLiteral("GRANT INSERT ON ADMTA TO %1").arg(quoted));
    // The saved condition sets live in the server's database: it stores, replaces and deletes them.
    target.exec(QStringLiteral("GRANT INSERT, DELETE ON ADMMU, ADMMV TO %1").arg(quoted));
    // Passwords are set through the server's own connection (corvane passwd).
    target.exec(QStringLiteral("GRANT INSERT ON ADMPW TO %1").arg(quoted));
    // The role's own limit holds whatever a session of it asks for.
    target.exec(QStringLiteral("ALTER ROLE %1 SET statement_timeout = 60000").arg(quoted));
}

DemoSummary installDemo(const QString& url, const DemoOptions& options, const QString& serverRole) {
    // A bad role name is refused before any data is generated or written.
    checkRoleName(serverRole);
    Database scratch(QStringLiteral(":memory:"), Database::Mode::ReadWriteCreate);
    const DemoSummary summary = DemoData::generate(scratch, options);
    PostgresConnection target(url);
    copyDatabase(scratch, target);
    grantServerRole(target, serverRole);
    return summary;
}

QString serverUrl(const QString& url, const QString& role) {
    QUrl u(url);
    u.setUserName(role);
    u.setPassword(QString());
    // libpq also accepts user and password as query parameters, so they are removed there too:
    // user=a&sslmode=require leaves sslmode=require.
    QUrlQuery query(u);
    query.removeAllQueryItems(QStringLiteral("user"));
    query.removeAllQueryItems(QStringLiteral("password"));
    u.setQuery(query);
    return u.toString();
}

} // namespace host::PostgresInstall
