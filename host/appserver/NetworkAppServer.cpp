/*
 * Turns the server's settings and options into a network object server with two callbacks: one
 * checks a sign-in against the password database, the other builds the object the signed-in user
 * talks to. Both callbacks capture by value, so neither refers to the caller's settings or options
 * once this function has returned.
 */
#include "host/appserver/NetworkAppServer.h"

#include "host/appserver/AppServer.h"
#include "host/appserver/PasswordStore.h"
#include "host/data/DatabaseError.h"

namespace host {

std::unique_ptr<platform::ObjectServer> makeNetworkAppServer(const AppServerSettings& settings,
                                                             const AppServerOptions& options,
                                                             platform::ObjectServer::Log log) {
    platform::ObjectServerOptions o;
    o.progId = QString::fromLatin1(AppServer::ProgId);
    o.sharedKey = options.sharedKey;
    o.certificateFile = options.certificateFile;
    o.privateKeyFile = options.privateKeyFile;
    o.maxFrame = options.maxFrameSize;
    o.readTimeoutMs = options.readTimeoutMs;
    o.idleTimeoutMs = options.idleTimeoutMs;
    o.maxConnections = options.maxConnections;
    o.maxHelloSize = options.maxHelloSize;
    o.helloTimeoutMs = options.helloTimeoutMs;
    o.maxSigningIn = options.maxSigningIn;
    o.maxSigningInPerAddress = options.maxSigningInPerAddress;
    // The passwords live in the main database.
    const QString target = options.database.isEmpty() ? settings.databaseFile : options.database;
    // Each sign-in opens its own connection to `target` and drops it on return, so concurrent
    // sign-ins share none. A DatabaseError is caught here and its text becomes `why`; other
    // exceptions pass through.
    o.signIn = [target, timeout = options.statementTimeoutMs](const platform::SignInRequest& r) {
        platform::SignInResult result;
        try {
            SqlConnectionPtr db = openSqlConnection(target);
            db->setStatementTimeout(timeout);
            result.accepted = PasswordStore::check(*db, r.user, r.password);
            // An unknown user, a user without a password and a wrong password all get this one
            // text, because check() returns the same false for the three.
            if (!result.accepted)
                result.why = QStringLiteral("wrong user or password");
        } catch (const DatabaseError& e) {
            result.why = e.text();
        }
        return result;
    };
    return std::make_unique<platform::ObjectServer>(
        o,
        platform::ObjectServer::SignedInFactory(
            [settings, options](const QString& user) -> platform::AutomationPtr {
                return std::make_shared<AppServer>(settings, options, user);
            }),
        std::move(log));
}

} // namespace host
