#pragma once

#include "host/data/SqlConnection.h"

#include <QString>

namespace host {

// Users' sign-in passwords, kept by the server as salted memory-hard hashes (Argon2id, salt and
// parameters inside the stored text) in table ADMPW, which no client operation reads.
namespace PasswordStore {

inline constexpr const char* Table = "ADMPW";

// The stored form of a password; raises DatabaseError when the hash cannot be made.
QString hash(const QString& password);
// True when `password` is the one `stored` was made from (in time that does not depend on where
// a guess goes wrong). A few checks run at once; more wait, so sign-ins cannot exhaust memory.
bool verify(const QString& stored, const QString& password);

// Creates the table in a database made before it existed.
void ensureTable(SqlConnection& db);
// Sets (or replaces) the password of `user`.
void set(SqlConnection& db, const QString& user, const QString& password);
// True when `user` exists and `password` is theirs. A user with no password set cannot sign in.
bool check(SqlConnection& db, const QString& user, const QString& password);
bool hasPassword(SqlConnection& db, const QString& user);

// A new random password of `length` letters and digits, for a demo installation.
QString generate(int length = 16);

} // namespace PasswordStore
} // namespace host
