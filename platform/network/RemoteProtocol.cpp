/*
 * Compares shared keys by digest and keeps, in process-wide state under one mutex, the client
 * program's sign-in and the last password given for each user.
 */
#include "platform/network/RemoteProtocol.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>

namespace platform::RemoteProtocol {

bool sameKey(const QString& given, const QString& expected) {
    // Digests of equal length, compared without an early exit.
    const QByteArray a = QCryptographicHash::hash(given.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(expected.toUtf8(), QCryptographicHash::Sha256);
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    // An empty expected key matches nothing, not even an empty given one.
    return diff == 0 && !expected.isEmpty();
}

namespace {
QMutex signInMutex;
SignIn& signInSlot() {
    static SignIn s;
    return s;
}
QHash<QString, QString>& passwords() {
    static QHash<QString, QString> p;
    return p;
}
} // namespace

void setClientSignIn(const SignIn& signIn) {
    QMutexLocker lock(&signInMutex);
    signInSlot() = signIn;
    // Passwords of earlier users stay in the table, so clientPassword() still answers for them
    // after the sign-in changes.
    passwords().insert(signIn.user, signIn.password);
}

QString clientPassword(const QString& user) {
    QMutexLocker lock(&signInMutex);
    return passwords().value(user);
}

SignIn clientSignIn() {
    QMutexLocker lock(&signInMutex);
    return signInSlot();
}

} // namespace platform::RemoteProtocol
