/*
 * Makes, stores and checks password hashes in ADMPW. set() goes through hash(), check() through
 * verify(), and those two start the library first and then share four slots for the costly work. A
 * failed match is a plain false; a library, memory or unknown-user failure in hash() or set()
 * raises DatabaseError.
 */
#include "host/appserver/PasswordStore.h"

#include "host/data/DatabaseError.h"

#include <QDateTime>
#include <QSemaphore>

#include <sodium.h>

namespace host::PasswordStore {

namespace {

// 19 MiB and two passes per check: memory-hard, and a handful of sign-ins at once stay small.
constexpr unsigned long long OpsLimit = 2;
constexpr size_t MemLimit = 19u * 1024u * 1024u;
// At the limit above, four hashes at once use up to 4 x 19 = 76 MiB; a fifth caller blocks in
// acquire() until a slot is free.
QSemaphore checksAtOnce(4);

void initialise() {
    // The local static runs sodium_init() once, even when threads arrive together. It returns 1
    // when the library was already started, hence the test for >= 0.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw DatabaseError(QStringLiteral("The password library cannot start"));
}

} // namespace

QString hash(const QString& password) {
    initialise();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Starts out holding nothing and is armed only after acquire(), so the slot is given back on
    // return and on the throw below.
    QSemaphoreReleaser release;
    checksAtOnce.acquire();
    release = QSemaphoreReleaser(checksAtOnce);
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), OpsLimit, MemLimit) != 0)
        throw DatabaseError(QStringLiteral("Out of memory while hashing a password"));
    return QString::fromLatin1(out);
}

bool verify(const QString& stored, const QString& password) {
    initialise();
    const QByteArray s = stored.toLatin1();
    // The stored text must fit the library's buffer with its terminating zero. This exit does no
    // hashing, which is why check() passes a dummy instead of an empty text.
    if (s.isEmpty() || s.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    const QByteArray utf8 = password.toUtf8();
    QSemaphoreReleaser release;
    checksAtOnce.acquire();
    release = QSemaphoreReleaser(checksAtOnce);
    return crypto_pwhash_str_verify(s.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

void ensureTable(SqlConnection& db) {
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ADMPW (PW001 TEXT NOT NULL PRIMARY KEY, "
                           "PW002 TEXT NOT NULL, PW003 TEXT)"));
}

void set(SqlConnection& db, const QString& user, const QString& password) {
    if (queryText(db, QStringLiteral("SELECT MF001 FROM ADMMF WHERE MF001 = ?1"), {user}).isEmpty())
        throw DatabaseError(QStringLiteral("There is no user \"%1\"").arg(user));
    const QString stored = hash(password);
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    // Updates first and inserts only when no row was changed, so a replaced password keeps its
    // single row under the primary key PW001.
    if (db.execute(QStringLiteral("UPDATE ADMPW SET PW002 = ?2, PW003 = ?3 WHERE PW001 = ?1"),
                   {user, stored, now}) == 0)
        db.execute(QStringLiteral("INSERT INTO ADMPW (PW001, PW002, PW003) VALUES (?1, ?2, ?3)"),
                   {user, stored, now});
}

bool hasPassword(SqlConnection& db, const QString& user) {
    return !queryText(db, QStringLiteral("SELECT PW002 FROM ADMPW WHERE PW001 = ?1"), {user}).isEmpty();
}

bool check(SqlConnection& db, const QString& user, const QString& password) {
    // The join makes a password row without its ADMMF user count as no password.
    const QString stored = queryText(
        db, QStringLiteral("SELECT PW002 FROM ADMPW JOIN ADMMF ON MF001 = PW001 WHERE PW001 = ?1"), {user});
    // An unknown user costs as much time as a wrong password.
    static const QString dummy = hash(QStringLiteral("no user has this password"));
    const bool ok = verify(stored.isEmpty() ? dummy : stored, password);
    // The dummy's own password would pass verify(), so a user without a stored hash is refused
    // here whatever verify() returned.
    return ok && !stored.isEmpty();
}

QString generate(int length) {
    initialise();
    // Leaves out l, o, I, O, 0 and 1, which are easily misread. The 56 characters left are drawn
    // evenly; the - 1 below keeps the terminating zero out of the draw.
    static const char letters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(letters[randombytes_uniform(sizeof(letters) - 1)]);
    return out;
}

} // namespace host::PasswordStore
