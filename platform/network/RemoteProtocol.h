#pragma once

#include "platform/variant/Variant.h"

#include <QString>

namespace platform {

// The conversation between a remote object and its server. Every message is one frame holding one
// encoded variant.
//   client first:  ["Authenticate", shared key, ProgID asked for, user, password]
//                  (a server that signs no users in also takes the first three alone)
//   server:        [0, ProgID served] or [1, why not] (and it closes)
//   client:        [operation name, [arguments...]]
//   server:        [0, result] or [1, error text]
namespace RemoteProtocol {

inline const QString Authenticate = QStringLiteral("Authenticate");
inline constexpr int Ok = 0;
inline constexpr int Failed = 1;

inline Variant answer(int status, const Variant& value) {
    return Variant(QList<Variant>{Variant(status), value});
}

// Compares two keys in time that depends on their lengths only, so the time taken does not tell
// an attacker how much of a guess was right.
bool sameKey(const QString& given, const QString& expected);

// Who a client program signs in as on every server it reaches, unless an endpoint names its own
// user: set by the program that asked the person at the screen. The password given for a user
// is also the one an endpoint naming that user without a password signs in with.
struct SignIn {
    QString user;
    QString password;
};
void setClientSignIn(const SignIn& signIn);
SignIn clientSignIn();
QString clientPassword(const QString& user);

} // namespace RemoteProtocol
} // namespace platform
