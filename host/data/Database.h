#pragma once

#include "host/data/DatabaseError.h"
#include "host/data/Statement.h"

#include <QString>

#include <memory>

struct sqlite3;

namespace host {

// One SQLite connection. Opening checks that the file really is a database, so a corrupt or
// foreign file fails here with a DatabaseError instead of on the first query.
class Database {
public:
    enum class Mode { ReadWrite, ReadWriteCreate, ReadOnly };

    Database() = default;
    explicit Database(const QString& path, Mode mode = Mode::ReadWrite);
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void open(const QString& path, Mode mode = Mode::ReadWrite);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }

    // Runs one or more statements without parameters (schema text, pragmas, transactions).
    void exec(const QString& sql);
    Statement prepare(const QString& sql);
    bool tableExists(const QString& table);
    qint64 lastInsertRowId() const;
    int changes() const;

    sqlite3* handle() const { return m_db; }
    QString lastErrorText() const;

    // A statement that runs longer than this is interrupted with an error; 0 for no limit.
    void setStatementTimeout(int milliseconds);
    int statementTimeout() const;
    // How long a statement waits for another connection's write to finish before it fails.
    void setBusyTimeout(int milliseconds);
    // Bounds the size of any text or blob value a statement makes; 0 restores SQLite's default.
    void setValueLimit(qint64 bytes);

private:
    friend class Statement;
    struct Watch; // the deadline of the running statement, where the progress handler finds it
    void startStatement();
    bool interrupted() const;
    static int onProgress(void* watch);

    sqlite3* m_db = nullptr;
    QString m_path;
    std::unique_ptr<Watch> m_watch;
};

// Commits on commit(); rolls back when left without it (an exception on the way out).
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace host
