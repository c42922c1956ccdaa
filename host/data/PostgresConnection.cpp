#include "host/data/PostgresConnection.h"

#include <libpq-fe.h>

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

namespace host {

using platform::Variant;

namespace {

// Lets unique_ptr release a libpq result with PQclear, so a thrown error does not leak it.
struct ClearResult {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

// Type OIDs of the system catalogue that the ERP schema and its expressions produce.
SqlFieldType fieldOfType(Oid oid) {
    switch (oid) {
    case 16: // bool
    case 20: // int8
    case 21: // int2
    case 23: // int4
    case 26: // oid
        return SqlFieldType::Integer;
    case 700:  // float4
    case 701:  // float8
    case 1700: // numeric
        return SqlFieldType::Float;
    case 17: // bytea
        return SqlFieldType::Blob;
    default:
        return SqlFieldType::Text;
    }
}

// Counterpart of fieldOfType for tables(), which has the type's name and not its OID: "double
// precision" gives Float, "character varying" gives Text.
SqlFieldType fieldOfTypeName(const QString& name) {
    if (name.contains(QLatin1String("int")))
        return SqlFieldType::Integer;
    if (name == QLatin1String("double precision") || name == QLatin1String("real") ||
        name == QLatin1String("numeric"))
        return SqlFieldType::Float;
    if (name == QLatin1String("bytea"))
        return SqlFieldType::Blob;
    return SqlFieldType::Text;
}

// Unquoted names fold to lower case in PostgreSQL; the ERP names are written in upper case.
QString columnName(const char* name) {
    // A name such as "kdnr" is taken as folded and returned as "KDNR"; one holding an upper-case
    // letter, such as "KdNr", must have been quoted and stays as it is.
    static const QRegularExpression folded(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    const QString n = QString::fromUtf8(name);
    return folded.match(n).hasMatch() ? n.toUpper() : n;
}

Variant cellOf(const PGresult* r, int row, int column, SqlFieldType type, Oid oid) {
    if (PQgetisnull(r, row, column))
        return Variant::null();
    const char* text = PQgetvalue(r, row, column);
    const int length = PQgetlength(r, row, column);
    switch (type) {
    case SqlFieldType::Integer:
        // In text format the server sends a bool as "t" or "f", which toLongLong would read as 0
        // both times.
        if (oid == 16)
            return Variant(qint64(text[0] == 't' ? 1 : 0));
        // fromRawData does not copy, so the number must be parsed while the result still owns the
        // text, as happens here.
        return Variant(QByteArray::fromRawData(text, length).toLongLong());
    case SqlFieldType::Float:
        return Variant(QByteArray::fromRawData(text, length).toDouble());
    case SqlFieldType::Blob: {
        size_t size = 0;
        // Bytea arrives escaped as text. libpq allocates the decoded buffer, so it is copied into
        // the QByteArray and then freed with PQfreemem.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        const QByteArray value(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return Variant(value);
    }
    default:
        return Variant(QString::fromUtf8(text, length));
    }
}

// "?1" placeholders become "$1"; text inside literals and quoted names is left alone.
QString numberedPlaceholders(const QString& sql) {
    QString out;
    out.reserve(sql.size());
    // Null outside quotes, otherwise the quote character that has to close the current literal or
    // name. A doubled quote closes and reopens at once, so the state after it is right.
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Only the same character ends the quoted part, so the apostrophe in "it's" as a
            // quoted name does not start a literal.
            quote = c;
        } else if (c == QLatin1Char('?') && i + 1 < sql.size() && sql[i + 1].isDigit()) {
            // Only the mark is replaced; the digits follow through the normal path. "A = ?1 AND B
            // = '?2'" becomes "A = $1 AND B = '?2'". A question mark without a digit stays, as it
            // may be an operator.
            out += QLatin1Char('$');
            continue;
        }
        out += c;
    }
    return out;
}

// Holds the parallel arrays that libpq expects for bound values. The pointers refer to buffers
// owned by values, so the object must live until the send call has returned.
struct Parameters {
    QList<QByteArray> values;
    QList<const char*> pointers;
    QList<int> lengths;
    QList<int> formats;

    explicit Parameters(const QList<QVariant>& params) {
        for (const QVariant& v : params) {
            if (!v.isValid() || v.isNull()) {
                // The empty entry keeps the indexes of all the lists in step; the null itself is
                // expressed by the pointer set below.
                values.append(QByteArray());
                formats.append(0);
            } else if (v.typeId() == QMetaType::QByteArray) {
                values.append(v.toByteArray());
                formats.append(1); // binary: bytea as it is
            } else if (v.typeId() == QMetaType::Bool) {
                // "1" and "0" are valid input for integer columns as well as for boolean ones.
                values.append(v.toBool() ? "1" : "0");
                formats.append(0);
            } else {
                values.append(v.toString().toUtf8());
                formats.append(0);
            }
        }
        for (qsizetype i = 0; i < params.size(); ++i) {
            const bool null = !params[i].isValid() || params[i].isNull();
            // A null pointer means SQL NULL, while an empty string has a valid pointer and length
            // 0, so the two stay distinct.
            pointers.append(null ? nullptr : values[i].constData());
            lengths.append(int(values[i].size()));
        }
    }
};

} // namespace

QStringList PostgresConnection::urlSecrets(const QString& url) {
    // As written, before any decoding: "scheme://user:password@host" and "password=..." items.
    QStringList secrets;
    const qsizetype scheme = url.indexOf(QLatin1String("://"));
    if (scheme >= 0) {
        const qsizetype at = url.indexOf(QLatin1Char('@'), scheme + 3);
        const qsizetype slash = url.indexOf(QLatin1Char('/'), scheme + 3);
        if (at > 0 && (slash < 0 || at < slash)) {
            const QString userInfo = url.mid(scheme + 3, at - scheme - 3);
            const qsizetype colon = userInfo.indexOf(QLatin1Char(':'));
            if (colon >= 0)
                secrets << userInfo.mid(colon + 1);
        }
    }
    static const QRegularExpression item(QStringLiteral("[?&]password=([^&]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (auto it = item.globalMatch(url); it.hasNext();)
        secrets << it.next().captured(1);
    // Decoded forms too, for a message that quotes them so.
    const QStringList written = secrets;
    for (const QString& s : written)
        secrets << QUrl::fromPercentEncoding(s.toUtf8());
    secrets.removeAll(QString());
    // Longest first, so a part of a secret never stays behind.
    std::sort(secrets.begin(), secrets.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return secrets;
}

// Removes the password both from the user part and from the query part, since libpq accepts it in
// either. An unreadable URL is not echoed at all.
QString PostgresConnection::redactedUrl(const QString& url) {
    QUrl u(url);
    if (!u.isValid())
        return QStringLiteral("(an unreadable PostgreSQL URL)");
    u.setPassword(QString());
    QUrlQuery query(u);
    if (query.hasQueryItem(QStringLiteral("password"))) {
        query.removeAllQueryItems(QStringLiteral("password"));
        u.setQuery(query);
    }
    return u.toString();
}

PostgresConnection::PostgresConnection(const QString& url) : m_description(redactedUrl(url)) {
    m_conn = PQconnectdb(url.toUtf8().constData());
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        QString why =
            m_conn ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed() : QStringLiteral("out of memory");
        // libpq quotes the part of a URL it cannot read, which may be the password.
        for (const QString& secret : urlSecrets(url))
            if (!secret.isEmpty())
                why.replace(secret, QStringLiteral("***"));
        PQfinish(m_conn);
        m_conn = nullptr;
        throw DatabaseError(QStringLiteral("Cannot connect to %1: %2").arg(m_description, why));
    }
    PQsetClientEncoding(m_conn, "UTF8");
    // Notices ("... does not exist, skipping") are no errors and are not the caller's output.
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
    exec(QStringLiteral("SET standard_conforming_strings = on"));
    // A statement whose client went away (a server killed mid-request) is stopped, not finished
    // and committed for no one.
    if (PQserverVersion(m_conn) >= 140000)
        exec(QStringLiteral("SET client_connection_check_interval = 500"));
}

PostgresConnection::~PostgresConnection() {
    PQfinish(m_conn);
}

void PostgresConnection::fail(const QString& what) {
    throw DatabaseError(
        QStringLiteral("%1: %2").arg(what, QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()));
}

// Reads the pending results to the end; libpq accepts no new command before PQgetResult has
// returned null.
void PostgresConnection::drain() {
    while (PGresult* r = PQgetResult(m_conn))
        PQclear(r);
}

// Calls row once for each result row as it arrives and returns the columns, also when there are no
// rows. The callback must not use this connection, because the query is still running on it.
QList<SqlColumn> PostgresConnection::query(const QString& sql, const QList<QVariant>& params,
                                           const Row& row) {
    // A transaction the caller already opened is left alone: it is neither made read-only nor
    // ended here.
    const bool ownTransaction = PQtransactionStatus(m_conn) == PQTRANS_IDLE;
    if (ownTransaction)
        exec(QStringLiteral("BEGIN READ ONLY"));
    const auto rollback = [&] {
        if (ownTransaction)
            Result(PQexec(m_conn, "ROLLBACK"));
    };
    const Parameters p(params);
    const QByteArray text = (params.isEmpty() ? sql : numberedPlaceholders(sql)).toUtf8();
    if (!PQsendQueryParams(m_conn, text.constData(), int(params.size()), nullptr, p.pointers.constData(),
                           p.lengths.constData(), p.formats.constData(), 0)) {
        drain();
        rollback();
        fail(QStringLiteral("SQL error"));
    }
    // Must follow the send directly, before the first PQgetResult. Rows then come one by one and a
    // large result is not held in memory.
    PQsetSingleRowMode(m_conn);
    QList<SqlColumn> columns;
    QList<Oid> oids;
    QString error;
    bool sawRows = false;
    QList<Variant> cells;
    // Runs on the first result only, and fixes the column types and the size of the cell buffer
    // that each row then overwrites.
    auto describe = [&](const PGresult* r) {
        if (!columns.isEmpty() || sawRows)
            return;
        sawRows = true;
        for (int c = 0; c < PQnfields(r); ++c) {
            oids.append(PQftype(r, c));
            columns.append({columnName(PQfname(r, c)), fieldOfType(oids.last()), QString()});
        }
        cells.resize(columns.size());
    };
    while (PGresult* raw = PQgetResult(m_conn)) {
        Result r(raw);
        const ExecStatusType status = PQresultStatus(r.get());
        if (status == PGRES_SINGLE_TUPLE) {
            describe(r.get());
            for (int c = 0; c < columns.size(); ++c)
                cells[c] = cellOf(r.get(), 0, c, columns[c].type, oids[c]);
            if (!row)
                continue;
            try {
                row(cells);
            } catch (...) {
                // Without the cancel, drain would have to read all the remaining rows. The order
                // matters: the ROLLBACK can be sent only once the results are drained.
                if (PGcancel* cancel = PQgetCancel(m_conn)) {
                    char buffer[256];
                    PQcancel(cancel, buffer, sizeof buffer);
                    PQfreeCancel(cancel);
                }
                drain();
                rollback();
                throw;
            }
        } else if (status == PGRES_TUPLES_OK) {
            // Closes a successful query and carries no rows in this mode; for an empty result it
            // is the only source of the column list.
            describe(r.get());
        } else if (status == PGRES_COMMAND_OK) {
            // A command such as SET ends here. The error is only noted, so that the loop still
            // reads the results to the end before the throw.
            if (error.isEmpty())
                error = QStringLiteral("Only a query is accepted here");
        } else if (error.isEmpty()) {
            error = QString::fromUtf8(PQresultErrorMessage(r.get())).trimmed();
        }
    }
    // An error can come after some rows, so the callback may already have received part of the
    // result.
    if (!error.isEmpty()) {
        rollback();
        throw DatabaseError(
            QStringLiteral("SQL error: %1 (in \"%2\")").arg(error, sql.simplified().left(200)));
    }
    if (ownTransaction)
        exec(QStringLiteral("COMMIT"));
    return columns;
}

// Reads the rows of a held cursor in batches; the last batch closes it.
class PostgresCursor : public SqlCursor {
public:
    static constexpr int Batch = 500;

    PostgresCursor(PostgresConnection& db, QString name) : m_db(db), m_name(std::move(name)) { fetch(); }
    ~PostgresCursor() override { close(); }
    const QList<SqlColumn>& columns() const override { return m_columns; }
    bool next(QList<Variant>& cells) override {
        if (!m_open)
            return false;
        if (m_index >= PQntuples(m_batch.get())) {
            if (m_last) {
                close();
                return false;
            }
            fetch();
            if (PQntuples(m_batch.get()) == 0) {
                close();
                return false;
            }
        }
        cells.resize(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c)
            cells[c] = cellOf(m_batch.get(), m_index, c, m_columns[c].type, m_oids[c]);
        ++m_index;
        return true;
    }

private:
    void fetch() {
        const QByteArray text = QStringLiteral("FETCH FORWARD %1 FROM %2").arg(Batch).arg(m_name).toUtf8();
        m_batch.reset(PQexec(m_db.m_conn, text.constData()));
        m_index = 0;
        if (PQresultStatus(m_batch.get()) != PGRES_TUPLES_OK) {
            const QString why = QString::fromUtf8(PQresultErrorMessage(m_batch.get())).trimmed();
            m_batch.reset();
            close();
            throw DatabaseError(QStringLiteral("SQL error: %1 (reading the rows of a query)").arg(why));
        }
        m_last = PQntuples(m_batch.get()) < Batch;
        if (m_columns.isEmpty()) {
            for (int c = 0; c < PQnfields(m_batch.get()); ++c) {
                m_oids.append(PQftype(m_batch.get(), c));
                m_columns.append(
                    {columnName(PQfname(m_batch.get(), c)), fieldOfType(m_oids.last()), QString()});
            }
        }
    }
    void close() {
        if (!m_open)
            return;
        m_open = false;
        m_batch.reset();
        Result(PQexec(m_db.m_conn, QStringLiteral("CLOSE %1").arg(m_name).toUtf8().constData()));
    }

    PostgresConnection& m_db;
    QString m_name;
    QList<SqlColumn> m_columns;
    QList<Oid> m_oids;
    Result m_batch;
    int m_index = 0;
    bool m_last = false;
    bool m_open = true;
};

SqlCursorPtr PostgresConnection::openCursor(const QString& sql, const QList<QVariant>& params) {
    const QString name = QStringLiteral("corvane_cursor_%1").arg(++m_cursors);
    const bool ownTransaction = PQtransactionStatus(m_conn) == PQTRANS_IDLE;
    // Read only while it is declared and, held, materialised at the commit.
    if (ownTransaction)
        exec(QStringLiteral("BEGIN READ ONLY"));
    const Parameters p(params);
    const QByteArray text = (QStringLiteral("DECLARE %1 NO SCROLL CURSOR WITH HOLD FOR ").arg(name) +
                             (params.isEmpty() ? sql : numberedPlaceholders(sql)))
                                .toUtf8();
    Result r(PQexecParams(m_conn, text.constData(), int(params.size()), nullptr, p.pointers.constData(),
                          p.lengths.constData(), p.formats.constData(), 0));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        const QString why = QString::fromUtf8(PQresultErrorMessage(r.get())).trimmed();
        if (ownTransaction)
            Result(PQexec(m_conn, "ROLLBACK"));
        throw DatabaseError(QStringLiteral("SQL error: %1 (in \"%2\")").arg(why, sql.simplified().left(200)));
    }
    if (ownTransaction) {
        Result commit(PQexec(m_conn, "COMMIT"));
        if (PQresultStatus(commit.get()) != PGRES_COMMAND_OK)
            throw DatabaseError(QStringLiteral("SQL error: %1 (in \"%2\")")
                                    .arg(QString::fromUtf8(PQresultErrorMessage(commit.get())).trimmed(),
                                         sql.simplified().left(200)));
    }
    return std::make_unique<PostgresCursor>(*this, name);
}

qint64 PostgresConnection::execute(const QString& sql, const QList<QVariant>& params) {
    const Parameters p(params);
    const QByteArray text = (params.isEmpty() ? sql : numberedPlaceholders(sql)).toUtf8();
    Result r(PQexecParams(m_conn, text.constData(), int(params.size()), nullptr, p.pointers.constData(),
                          p.lengths.constData(), p.formats.constData(), 0));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status == PGRES_TUPLES_OK)
        throw DatabaseError(QStringLiteral("Not a statement that changes data"));
    if (status != PGRES_COMMAND_OK)
        throw DatabaseError(
            QStringLiteral("SQL error: %1 (in \"%2\")")
                .arg(QString::fromUtf8(PQresultErrorMessage(r.get())).trimmed(), sql.simplified().left(200)));
    // The count arrives as text: an UPDATE of three rows gives "3", and a CREATE TABLE gives an
    // empty text, which becomes 0.
    return QByteArray(PQcmdTuples(r.get())).toLongLong();
}

// Takes no parameters, and so may hold several statements separated by semicolons, unlike execute.
// An empty script is accepted.
void PostgresConnection::exec(const QString& script) {
    Result r(PQexec(m_conn, script.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
        throw DatabaseError(QStringLiteral("SQL error: %1 (in \"%2\")")
                                .arg(QString::fromUtf8(PQresultErrorMessage(r.get())).trimmed(),
                                     script.simplified().left(200)));
}

QList<SqlTableInfo> PostgresConnection::tables() {
    QList<SqlTableInfo> out;
    query(QStringLiteral("SELECT table_name, column_name, data_type FROM information_schema.columns "
                         "WHERE table_schema = current_schema() ORDER BY table_name, ordinal_position"),
          {}, [&](const QList<Variant>& cells) {
              const QString table = cells[0].toText().toUpper();
              // The ORDER BY keeps the columns of a table together, so comparing with the last
              // entry is enough to detect a new table.
              if (out.isEmpty() || out.last().name != table)
                  out.append({table, {}});
              const QString type = cells[2].toText();
              out.last().columns.append({cells[1].toText().toUpper(), fieldOfTypeName(type), type});
          });
    return out;
}

void PostgresConnection::setStatementTimeout(int milliseconds) {
    // PostgreSQL reads 0 as no limit, so a negative value also switches the timeout off.
    exec(QStringLiteral("SET statement_timeout = %1").arg(std::max(0, milliseconds)));
}

} // namespace host
