/*
 * Wraps one SQLite connection and turns SQLite's failures into DatabaseError. open() sets up the
 * handle together with a Watch, and the other settings act on that pair, so they are lost when the
 * connection is closed or reopened. For a time limit, exec() arms the deadline in the Watch,
 * SQLite calls onProgress() while the statement runs, and lastErrorText() reports the stop.
 * Transaction builds on exec() and relies on its destructor to undo work that was not committed.
 */
#include "host/data/Database.h"

#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QFileInfo>

#include <limits>

namespace host {

// Lives on the heap because SQLite keeps a raw pointer to it: moving a Database moves only the
// owning pointer, so the address the handler was given stays valid.
struct Database::Watch {
    int timeoutMs = 0;
    QDeadlineTimer deadline = QDeadlineTimer::Forever;
    bool fired = false;
    qint64 defaultLength = 0;
};

// A non-zero answer makes SQLite abandon the running statement. The fired flag is what later tells
// a timeout from an ordinary SQL error.
int Database::onProgress(void* watch) {
    auto* w = static_cast<Watch*>(watch);
    if (w->timeoutMs > 0 && w->deadline.hasExpired()) {
        w->fired = true;
        return 1;
    }
    return 0;
}

Database::Database(const QString& path, Mode mode) {
    open(path, mode);
}

Database::~Database() {
    close();
}

Database::Database(Database&& other) noexcept
    : m_db(other.m_db), m_path(std::move(other.m_path)), m_watch(std::move(other.m_watch)) {
    other.m_db = nullptr;
}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        close();
        m_db = other.m_db;
        m_path = std::move(other.m_path);
        m_watch = std::move(other.m_watch);
        other.m_db = nullptr;
    }
    return *this;
}

void Database::open(const QString& path, Mode mode) {
    // The old connection goes first, so a path that fails the checks below leaves this object
    // closed.
    close();
    if (path.isEmpty())
        throw DatabaseError(QStringLiteral("No database file named"));
    if (mode != Mode::ReadWriteCreate && !QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("Database file \"%1\" does not exist").arg(path));
    int flags = SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString why =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        // SQLite usually hands out a handle even when opening fails, and it must be released;
        // closing a null handle does nothing.
        sqlite3_close(db);
        throw DatabaseError(QStringLiteral("Cannot open database \"%1\": %2").arg(path, why));
    }
    m_db = db;
    m_path = path;
    m_watch = std::make_unique<Watch>();
    // A limit of -1 changes nothing and only reads the current value, which setValueLimit() later
    // uses as its ceiling and its default.
    m_watch->defaultLength = sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, -1);
    sqlite3_busy_timeout(m_db, 5000);
    // SQLite opens any file lazily; reading the schema proves it is a database.
    char* message = nullptr;
    if (sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message) != SQLITE_OK) {
        const QString why = QString::fromUtf8(message ? message : "unknown error");
        sqlite3_free(message);
        close();
        throw DatabaseError(QStringLiteral("Cannot open database \"%1\": %2").arg(path, why));
    }
    // SQLite enforces foreign keys per connection and normally leaves them off, so each open has
    // to ask for them.
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
}

void Database::close() {
    if (m_db) {
        // This form of close accepts statements that are not yet finalized: SQLite frees the
        // connection once the last of them is gone.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_watch.reset();
}

void Database::setStatementTimeout(int milliseconds) {
    if (!m_db)
        throw DatabaseError(QStringLiteral("Database is not open"));
    m_watch->timeoutMs = std::max(0, milliseconds);
    // The handler runs every few thousand virtual-machine steps: cheap, and prompt enough.
    sqlite3_progress_handler(m_db, m_watch->timeoutMs > 0 ? 4000 : 0,
                             m_watch->timeoutMs > 0 ? &onProgress : nullptr, m_watch.get());
}

void Database::setBusyTimeout(int milliseconds) {
    if (!m_db)
        throw DatabaseError(QStringLiteral("Database is not open"));
    sqlite3_busy_timeout(m_db, std::max(0, milliseconds));
}

int Database::statementTimeout() const {
    return m_watch ? m_watch->timeoutMs : 0;
}

void Database::setValueLimit(qint64 bytes) {
    if (!m_db)
        throw DatabaseError(QStringLiteral("Database is not open"));
    // Zero or a negative number selects the default, and a larger request is cut down to it, so
    // this can tighten the limit but not raise it.
    const qint64 limit = bytes > 0 ? std::min(bytes, m_watch->defaultLength) : m_watch->defaultLength;
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, int(std::min<qint64>(limit, std::numeric_limits<int>::max())));
}

void Database::startStatement() {
    if (m_watch && m_watch->timeoutMs > 0) {
        m_watch->fired = false;
        m_watch->deadline = QDeadlineTimer(m_watch->timeoutMs);
    }
}

bool Database::interrupted() const {
    return m_watch && m_watch->fired;
}

void Database::exec(const QString& sql) {
    if (!m_db)
        throw DatabaseError(QStringLiteral("Database is not open"));
    char* message = nullptr;
    startStatement();
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // After a timeout SQLite's own message says only that the statement was interrupted, so
        // the text with the limit in milliseconds replaces it.
        const QString why =
            interrupted() ? lastErrorText() : QString::fromUtf8(message ? message : "unknown error");
        sqlite3_free(message);
        throw DatabaseError(QStringLiteral("SQL error: %1").arg(why));
    }
}

Statement Database::prepare(const QString& sql) {
    return Statement(*this, sql);
}

bool Database::tableExists(const QString& table) {
    Statement s = prepare(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE"));
    s.bind(1, table);
    return s.step();
}

qint64 Database::lastInsertRowId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Database::changes() const {
    return m_db ? sqlite3_changes(m_db) : 0;
}

QString Database::lastErrorText() const {
    if (!m_db)
        return QStringLiteral("Database is not open");
    if (interrupted())
        return QStringLiteral("the statement ran longer than %1 ms and was stopped").arg(m_watch->timeoutMs);
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

Transaction::Transaction(Database& db) : m_db(db) {
    // IMMEDIATE takes the write lock at once, so a competing writer is met here, under the busy
    // timeout, and not halfway through the work.
    m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction() {
    if (!m_done) {
        // The destructor may run while another exception is unwinding, and a second one leaving it
        // would end the program.
        try {
            m_db.exec(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseError&) {
        }
    }
}

void Transaction::commit() {
    m_db.exec(QStringLiteral("COMMIT"));
    // Set only after COMMIT succeeds, so a commit that throws is still followed by a rollback.
    m_done = true;
}

} // namespace host
