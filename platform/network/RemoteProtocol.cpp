#include "platform/network/RemoteProtocol.h"

#include <QCryptographicHash>
#include <QMutex>

namespace platform::RemoteProtocol {

bool sameKey(const QString& given, const QString& expected) {
    // Digests of equal length, compared without an early exit.
    const QByteArray a = QCryptographicHash::hash(given.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(expected.toUtf8(), QCryptographicHash::Sha256);
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0 && !expected.isEmpty();
}

namespace {
QMutex signInMutex;
SignIn& signInSlot() {
    static SignIn s;
    return s;
}
} // namespace

void setClientSignIn(const SignIn& signIn) {
    QMutexLocker lock(&signInMutex);
    signInSlot() = signIn;
}

SignIn clientSignIn() {
    QMutexLocker lock(&signInMutex);
    return signInSlot();
}

} // namespace platform::RemoteProtocol
