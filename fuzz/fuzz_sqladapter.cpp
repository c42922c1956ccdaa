// The SQL dialect adapter: every text either tokenizes losslessly or raises SqlError; every text it
// adapts comes out as SQL that tokenizes again, keeps its literals and quoted names, carries no
// dialect marks and adapts to itself; and a statement SQLite already takes still compiles adapted.
#include "FuzzSupport.h"

#include "host/appserver/SqlDialectAdapter.h"
#include "host/appserver/SqlTokenizer.h"
#include "host/data/Database.h"
#include "host/data/Schema.h"
#include "host/data/SqliteConnection.h"

#include <QTemporaryDir>

#include <memory>
#include <sqlite3.h>

using host::SqlError;
using host::SqlToken;

namespace {

// The database file stands in the temporary directory, so dir is declared first: it exists before
// the connection opens the file and would go away only after the connection.
struct Server {
    QTemporaryDir dir;
    std::unique_ptr<host::SqliteConnection> db;
    host::SqlSchema schema;
};

// Built once, on the first call, and shared by every later run; the object is never deleted, so
// the reference stays valid until the process ends.
Server& server() {
    static Server* s = [] {
        auto* s = new Server;
        host::Database db(s->dir.filePath(QStringLiteral("erp.db")), host::Database::Mode::ReadWriteCreate);
        // The tables have to exist before the schema is read from the database below, or the
        // adapter would be given a schema without them.
        host::Schema::create(db);
        s->db = std::make_unique<host::SqliteConnection>(std::move(db));
        s->schema = host::SqlSchema::fromDatabase(*s->db);
        return s;
    }();
    return *s;
}

// Tells whether SQLite accepts the text; the statement is prepared but never stepped.
bool compiles(const QString& sql) {
    sqlite3_stmt* statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // The length is in UTF-8 bytes, not characters. No tail pointer is asked for, so only the
    // first statement of the text is compiled and whatever follows it has no say.
    const int rc = sqlite3_prepare_v2(server().db->database().handle(), utf8.constData(), int(utf8.size()),
                                      &statement, nullptr);
    // Finalizing null does nothing, so a failed prepare needs no branch of its own.
    sqlite3_finalize(statement);
    // An empty text or a lone comment prepares with SQLITE_OK but leaves the statement null; that
    // counts as not compiling.
    return rc == SQLITE_OK && statement;
}

// The string literals and quoted names of a statement, in order.
QStringList quotedParts(const host::SqlTokens& tokens) {
    QStringList out;
    for (const SqlToken& t : tokens) {
        if (t.kind == SqlToken::Kind::String || t.kind == SqlToken::Kind::QuotedIdentifier)
            out << t.text;
    }
    // Sorting makes the comparison blind to position but not to number: 'a' twice against 'a' once
    // still differs.
    out.sort();
    return out;
}

bool hasDialectMarks(const host::SqlTokens& tokens) {
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].companyTable)
            return true;
        // The outer join mark is three neighbouring tokens. The bound keeps the look-ahead inside
        // the list: with three tokens only i = 0 is tried.
        if (i + 2 < tokens.size() && tokens[i].isOperator(u"(") && tokens[i + 1].isOperator(u"+") &&
            tokens[i + 2].isOperator(u")"))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Building the database here keeps its cost out of the first input's run.
    server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString sql = fuzz::text(data, size);
    host::SqlTokens tokens;
    try {
        tokens = host::tokenizeSql(sql);
    } catch (const SqlError& e) {
        // Both ends are allowed: for a text of five characters, positions -1 to 5 pass.
        fuzz::check(e.position() >= -1 && e.position() <= sql.size(), "a fault outside the text");
        return 0;
    }
    fuzz::checkEqual(host::joinTokens(tokens), sql, "the tokens do not give the text back");

    const host::SqlDialectAdapter adapter(server().schema);
    host::SqlDialectAdapter::Result adapted;
    try {
        adapted = adapter.adapt(sql);
    } catch (const SqlError&) {
        // A refusal is a valid outcome, so the checks below see only texts that adapt() took.
        return 0;
    }
    host::SqlTokens out;
    try {
        out = host::tokenizeSql(adapted.sql);
    } catch (const SqlError& e) {
        fuzz::fail(QStringLiteral("the adapted text does not tokenize: %1\n  in:  %2\n  out: %3")
                       .arg(e.text(), sql, adapted.sql));
    }
    if (quotedParts(out) != quotedParts(tokens))
        fuzz::fail(
            QStringLiteral("literals or quoted names changed\n  in:  %1\n  out: %2").arg(sql, adapted.sql));
    if (hasDialectMarks(out))
        fuzz::fail(QStringLiteral("dialect marks are left\n  in:  %1\n  out: %2").arg(sql, adapted.sql));

    QString twice;
    try {
        twice = adapter.adaptText(adapted.sql);
    } catch (const SqlError& e) {
        fuzz::fail(QStringLiteral("the adapted text is refused: %1\n  in:  %2\n  out: %3")
                       .arg(e.text(), sql, adapted.sql));
    }
    fuzz::checkEqual(twice, adapted.sql, "adapting the adapted text changes it");

    // Checked in one direction only: a text that SQLite refuses may well compile once adapted.
    // Texts with dialect marks are left out, as their meaning is the adapter's to give.
    if (!hasDialectMarks(tokens) && compiles(sql) && !compiles(adapted.sql))
        fuzz::fail(
            QStringLiteral("a statement SQLite compiles does not compile adapted\n  in:  %1\n  out: %2")
                .arg(sql, adapted.sql));

    // In a company's database, tables are named with their schema; the statement is the same.
    const QString company = host::SqlDialectAdapter(server().schema, QStringLiteral("main")).adaptText(sql);
    // SQLite calls a connection's primary database "main", so the prefixed names reach the same
    // tables. Both statements may fail to compile, but not just one of them.
    if (compiles(adapted.sql) != compiles(company))
        fuzz::fail(
            QStringLiteral("the company's statement compiles otherwise\n  in:  %1\n  out: %2\n  company: %3")
                .arg(sql, adapted.sql, company));
    return 0;
}
