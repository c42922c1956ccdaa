// A remote object against a hostile server: the input is all the server sends after the client
// connects, with the client's usual frame limit of 64 MB and a malloc limit far below it (see
// scripts/fuzz). Whatever it is, connecting and calling either succeed or raise an AutomationError (a
// NetworkError when the conversation broke), as callers of automation objects expect; nothing
// else escapes, and a broken connection stays closed.
#include "FuzzSupport.h"
#include "NetworkPeer.h"

#include "platform/network/NetworkError.h"
#include "platform/network/RemoteObject.h"

#include <QCoreApplication>

#include <cerrno>
#include <sys/socket.h>
#include <thread>

using platform::Variant;

namespace {

int listener = -1;
quint16 port = 0;

// Asks the object what a form asks a server: an operation, a property, a property set.
void converse(platform::RemoteObject& object) {
    for (int round = 0; round < 4 && object.isConnected(); ++round) {
        try {
            switch (round) {
            case 0:
                object.call(QStringLiteral("Echo"), {Variant(1), Variant(QStringLiteral("two"))});
                break;
            case 1:
                object.property(QStringLiteral("Name"));
                break;
            case 2:
                object.setProperty(QStringLiteral("Name"), Variant(QStringLiteral("x")));
                break;
            default:
                object.call(QStringLiteral("Echo"), {});
            }
        } catch (const platform::NetworkError&) {
            fuzz::check(!object.isConnected(), "a broken conversation left the connection open");
            return;
        } catch (const platform::AutomationError&) {
            // the server's own refusal of the operation
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv);
    listener = fuzz::listenLoopback(&port);
    fuzz::check(listener >= 0, "cannot listen on loopback");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    // The server: takes the connection, sends the input, reads what the client says until it
    // hangs up.
    std::thread peer([&input] {
        int fd = -1;
        do // the fuzzer's timer interrupts system calls
            fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return;
        fuzz::sendAndShutdown(fd, input);
        QByteArray ignored;
        fuzz::readUntilClosed(fd, &ignored, 10000);
        fuzz::closeSocket(fd);
    });
    platform::RemoteEndpoint endpoint;
    endpoint.host = QStringLiteral("127.0.0.1");
    endpoint.port = port;
    endpoint.progId = QStringLiteral("Fuzz.Echo");
    endpoint.sharedKey = QStringLiteral("fuzz-key");
    endpoint.connectTimeoutMs = 3000;
    endpoint.readTimeoutMs = 3000;
    try {
        std::shared_ptr<platform::RemoteObject> object = platform::RemoteObject::connect(endpoint);
        converse(*object);
        object->close();
    } catch (const platform::AutomationError&) {
        // refused or broken: a NetworkError, which is an AutomationError
    }
    peer.join();
    return 0;
}
