// The object server against a hostile client: the input is all a client sends after connecting.
// The server keeps its usual frame limit of 64 MB; scripts/fuzz runs this target with a malloc
// limit far below it, so a frame announced but not sent must not be allocated ahead.
// Whatever it is, the session ends without taking the server down, the server answers only in
// whole frames of [status, value] with status 0 or 1 (a refusal saying why), and a client refused
// at the door gets nothing more.
#include "FuzzSupport.h"
#include "NetworkPeer.h"

#include "platform/automation/AutomationObject.h"
#include "platform/network/NetworkError.h"
#include "platform/network/ObjectServer.h"
#include "platform/network/VariantCodec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QThread>

#include <cerrno>
#include <cstring>

using platform::Variant;

namespace {

// What the server serves: an object with an operation and a property.
class Echo : public platform::DispatchObject {
public:
    Echo() : DispatchObject(QStringLiteral("Echo")) {
        addMethod(QStringLiteral("Echo"), [](platform::VariantArgs& args) {
            QList<Variant> out;
            for (const Variant& a : args)
                out << a.deref();
            return Variant(out);
        });
        addMethod(QStringLiteral("Fail"), [](platform::VariantArgs&) -> Variant {
            throw platform::AutomationError(QStringLiteral("Fail fails"));
        });
        addProperty(
            QStringLiteral("Name"), [this] { return Variant(m_name); },
            [this](const Variant& v) { m_name = v.toText(); });
    }

private:
    QString m_name = QStringLiteral("echo");
};

platform::ObjectServer* server = nullptr;
quint16 port = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv);
    platform::ObjectServerOptions options;
    options.progId = QStringLiteral("Fuzz.Echo");
    options.sharedKey = QStringLiteral("fuzz-key");
    options.readTimeoutMs = 3000;
    options.idleTimeoutMs = 3000;
    server = new platform::ObjectServer(options, [] { return std::make_shared<Echo>(); }, {});
    QString error;
    if (!server->start(QHostAddress::LocalHost, 0, &error))
        fuzz::fail(QStringLiteral("the server does not start: %1").arg(error));
    port = server->serverPort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int client = fuzz::connectLoopback(port);
    if (client < 0)
        fuzz::fail(
            QStringLiteral("cannot connect to the server: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    fuzz::check(server->waitForNewConnection(5000), "the server does not take the connection");
    fuzz::sendAndShutdown(client, fuzz::bytes(data, size));
    QByteArray answers;
    const bool closed = fuzz::readUntilClosed(client, &answers, 10000);
    fuzz::closeSocket(client);
    fuzz::check(closed, "the session neither ended nor closed the connection");

    QList<QByteArray> frames;
    fuzz::splitFrames(answers, &frames); // a reset may cut the last one off
    for (qsizetype i = 0; i < frames.size(); ++i) {
        Variant answer;
        try {
            answer = platform::VariantCodec::decode(frames[i]);
        } catch (const platform::NetworkError& e) {
            fuzz::fail(QStringLiteral("the server sent a frame that does not decode: %1").arg(e.text()));
        }
        fuzz::check(answer.isArray() && answer.dimensions() == 1 && answer.lowBound() == 0 &&
                        answer.count() == 2 && answer.at(0).type() == Variant::Type::Integer,
                    "an answer is not [status, value]");
        const qint64 status = answer.at(0).toInteger();
        fuzz::check(status == 0 || status == 1, "an answer's status is neither 0 nor 1");
        fuzz::check(status == 0 || answer.at(1).isText(), "a refusal does not say why");
        // A client that is refused at the door gets nothing more.
        fuzz::check(i > 0 || status == 0 || frames.size() == 1, "the server answered a client it refused");
    }

    QElapsedTimer wait;
    wait.start();
    while (server->sessionCount() > 0) {
        fuzz::check(wait.elapsed() < 10000, "a session does not end");
        QThread::yieldCurrentThread();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
