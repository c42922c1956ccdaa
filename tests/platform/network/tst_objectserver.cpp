/*
 * Tests an object server and its client over loopback sockets. Requests are built as
 * length-prefixed frames and sent with talk(), which gathers the answers until the server hangs
 * up; a success comes back as status 0 with a value and a refusal as status 1 with a text. One
 * server from initTestCase() serves the message tests, while tests that need other options, a log
 * or a sign-in start their own. For the client side the roles turn: ScriptedServer plays prepared
 * answers to a real RemoteObject. Throttling is tested directly, with no socket.
 */
#include "platform/automation/AutomationObject.h"
#include "platform/network/NetworkError.h"
#include "platform/network/ObjectServer.h"
#include "platform/network/RemoteObject.h"
#include "platform/network/VariantCodec.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutex>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using platform::Variant;
namespace Codec = platform::VariantCodec;

namespace {

// The server options, the greetings and endpoint() all take this pair, so a refusal in a test
// comes from what the row changed and not from a mismatch here.
const QString Key = QStringLiteral("test-key");
const QString ProgId = QStringLiteral("Test.Echo");

class Echo : public platform::DispatchObject {
public:
    Echo() : DispatchObject(QStringLiteral("Echo")) {
        // Hands the arguments back as one array, so an answer shows whether they came through the
        // wire unchanged.
        addMethod(QStringLiteral("Echo"), [](platform::VariantArgs& args) { return Variant(args); });
    }
};

// Wire form of a message: the payload's length as four big-endian bytes, then the payload. A
// payload of 5 bytes goes out as 00 00 00 05 and those 5 bytes; the length does not count the
// header.
QByteArray frame(const Variant& v) {
    const QByteArray payload = Codec::encode(v);
    char header[4];
    qToBigEndian<quint32>(quint32(payload.size()), header);
    return QByteArray(header, 4) + payload;
}

// A one-dimensional array of the values, starting at `low`.
Variant at(int low, const QList<Variant>& values) {
    // The upper bound is inclusive: two values from 5 take the bounds 5..6, and two from -2 take
    // -2..-1.
    Variant a = Variant::array(low, low + int(values.size()) - 1);
    for (int i = 0; i < values.size(); ++i)
        a[low + i] = values[i];
    return a;
}

// Sends the bytes as a client, then reads the answers until the server hangs up. The events run
// meanwhile: the server takes its connections in this thread.
QList<Variant> talk(quint16 port, const QByteArray& bytes) {
    // The socket lives in the thread that also accepts for the server, so every wait here goes
    // through qWait(), which lets both sides make progress.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    QElapsedTimer t;
    // One clock covers the whole exchange: connecting and writing must be over 5 s after this
    // point and reading 10 s after it. A timeout is not reported here; the caller sees it as
    // missing answers.
    t.start();
    while (s.state() != QAbstractSocket::ConnectedState && t.elapsed() < 5000)
        QTest::qWait(5);
    s.write(bytes);
    while (s.bytesToWrite() > 0 && t.elapsed() < 5000)
        QTest::qWait(5);
    ::shutdown(int(s.socketDescriptor()), SHUT_WR); // the server sees the end of what the client says
    QByteArray said;
    // The end of the answers is the server's hang-up, not a count, so a caller can also check that
    // nothing was answered.
    while (s.state() != QAbstractSocket::UnconnectedState && t.elapsed() < 10000) {
        QTest::qWait(5);
        said += s.readAll();
    }
    // Takes what arrived together with the disconnect, after the loop's last read.
    said += s.readAll();
    QList<Variant> answers;
    // Cuts the stream back into frames, the reverse of frame(): read the length, decode that many
    // bytes, drop both. Fewer than four bytes left over are ignored.
    while (said.size() >= 4) {
        const quint32 length = qFromBigEndian<quint32>(said.constData());
        answers << Codec::decode(said.mid(4, length));
        said.remove(0, 4 + length);
    }
    return answers;
}

platform::RemoteEndpoint endpoint(quint16 port) {
    platform::RemoteEndpoint e;
    e.host = QStringLiteral("127.0.0.1");
    e.port = port;
    e.progId = ProgId;
    e.sharedKey = Key;
    // Bounds the wait for an answer, so a client whose script holds too little fails instead of
    // hanging the test.
    e.readTimeoutMs = 3000;
    return e;
}

// A server that sends what it is given to the one client that connects, and reads what the client
// says until it hangs up.
class ScriptedServer {
public:
    // Binding with port 0 lets the system choose a free port, which getsockname() then reads back.
    // The socket listens before the thread starts, so a client may connect as soon as the
    // constructor returns, even if accept() has not been reached yet.
    explicit ScriptedServer(const QByteArray& bytes) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_fd, 1);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &length);
        port = ntohs(a.sin_port);
        // The bytes are captured by copy because the thread outlives the constructor's argument.
        m_thread = std::thread([this, bytes] {
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0)
                return;
            ::send(client, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
            char buffer[4096];
            // Reads on until the client closes. Closing with unread input could reset the
            // connection and lose answers the client has not read yet.
            while (::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
            ::close(client);
        });
    }
    ~ScriptedServer() {
        // Ends only when a client has connected and hung up again, so a test must connect once and
        // let its client go before the server leaves scope. The listening socket is closed after
        // that, as the thread still uses it in accept().
        m_thread.join();
        ::close(m_fd);
    }
    quint16 port = 0;

private:
    int m_fd = -1;
    std::thread m_thread;
};

// The user a session was made for.
class Who : public platform::DispatchObject {
public:
    explicit Who(QString user) : DispatchObject(QStringLiteral("Who")), m_user(std::move(user)) {
        // The lambda reads the member through `this`, so the method is good for as long as the
        // object lives.
        addMethod(QStringLiteral("Who"), [this](platform::VariantArgs&) { return Variant(m_user); });
    }

private:
    QString m_user;
};

// A login that takes any user, as a server without sign-in does.
class Login : public platform::DispatchObject {
public:
    Login() : DispatchObject(QStringLiteral("Login")) {
        // Each Connect replaces the stored user, and UserID gives the current one;
        // logNamesTheLatestUser() relies on this.
        addMethod(QStringLiteral("Connect"), [this](platform::VariantArgs& args) {
            m_user = args.value(0).toText();
            return Variant();
        });
        addProperty(QStringLiteral("UserID"), [this] { return Variant(m_user); });
    }

private:
    QString m_user;
};

// The greeting with five parts, for a server that signs users in; the one with three parts carries
// the shared key alone.
QByteArray signIn(const QString& user, const QString& password) {
    return frame(Variant(QList<Variant>{"Authenticate", Key, ProgId, user, password}));
}

// A request of `n` empty elements: one byte each on the wire.
QByteArray emptyElements(int n) {
    // Written by hand rather than through encode(), to get a request whose decoded form is far
    // larger than its bytes. The stream version must be the codec's for the text to be laid out as
    // the decoder expects.
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(Codec::StreamVersion);
    out << quint8(8) << quint8(1) << qint32(0) << qint32(1) << quint8(6) << QStringLiteral("Who") << quint8(8)
        << quint8(1) << qint32(0) << qint32(n - 1);
    // Appended past the stream, which would put a length before the array. The count must agree
    // with the upper bound n - 1 written above: for n = 1 << 20 that is 1048575 and 1048576 zero
    // bytes.
    payload.append(QByteArray(n, '\0'));
    char header[4];
    qToBigEndian<quint32>(quint32(payload.size()), header);
    return QByteArray(header, 4) + payload;
}

} // namespace

// Qt Test runs initTestCase() first and then the other slots, each `_data` slot supplying the rows
// of the test it is named after. Tests on the shared server end with waitForNoSessions(), so that
// one leaves no session to the next.
class tst_ObjectServer : public QObject {
    Q_OBJECT

    std::unique_ptr<platform::ObjectServer> m_server;
    quint16 m_port = 0;

    // A client may see the hang-up before the server has dropped the session from its count, hence
    // the wait. A failed QCOMPARE marks the test as failed but returns from this helper only, not
    // from its caller.
    void waitForNoSessions() {
        QElapsedTimer t;
        t.start();
        while (m_server->sessionCount() > 0 && t.elapsed() < 5000)
            QTest::qWait(10);
        QCOMPARE(m_server->sessionCount(), 0);
    }

private slots:
    // A failure here makes Qt Test skip the test functions, so they can take the server as
    // running. Port 0 asks for a free one, and the timeouts of 2 s lie well under the 10 s that
    // talk() reads for.
    void initTestCase() {
        platform::ObjectServerOptions o;
        o.progId = ProgId;
        o.sharedKey = Key;
        o.readTimeoutMs = 2000;
        o.idleTimeoutMs = 2000;
        m_server = std::make_unique<platform::ObjectServer>(
            o, [] { return std::make_shared<Echo>(); }, platform::ObjectServer::Log());
        QString error;
        QVERIFY2(m_server->start(QHostAddress::LocalHost, 0, &error), qPrintable(error));
        m_port = m_server->serverPort();
    }

    // Arrays travel with their bounds; the server reads its messages by position whatever they are.
    void messagesOfOtherBoundsAreServed() {
        // Three different lower bounds in one exchange: the greeting has 1..3, the request 5..6
        // and its argument array -2..-1.
        const QList<Variant> answers =
            talk(m_port, frame(at(1, {"Authenticate", Key, ProgId})) +
                             frame(at(5, {"Echo", at(-2, {Variant(7), Variant(QStringLiteral("seven"))})})));
        // One answer to the greeting and one to the request, in the order sent.
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers[0], Variant(QList<Variant>{0, ProgId}));
        QCOMPARE(answers[1], Variant(QList<Variant>{0, Variant(QList<Variant>{7, "seven"})}));
        waitForNoSessions();
    }

    void malformedMessagesAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        // A valid greeting for the rows whose fault is in the request. There the welcome is
        // answered first and the refusal after it, which is why the test looks at the last answer.
        const QByteArray hello = frame(Variant(QList<Variant>{"Authenticate", Key, ProgId}));
        QTest::newRow("a greeting of two parts")
            << frame(at(1, {"Authenticate", Key})) << "the first message must authenticate";
        // Three by one elements: as many as a valid greeting has, so a check of the count alone
        // would let it pass.
        QTest::newRow("a greeting in two dimensions")
            << frame(Variant::array2D({0, 2}, {0, 0})) << "the first message must authenticate";
        QTest::newRow("a request of three parts")
            << hello + frame(at(1, {"Echo", Variant(QList<Variant>{}), 3})) << "a request must be";
        QTest::newRow("a request without arguments")
            << hello + frame(at(1, {"Echo", "no array"})) << "a request must be";
    }
    void malformedMessagesAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        const QList<Variant> answers = talk(m_port, bytes);
        QVERIFY(!answers.isEmpty());
        const Variant last = answers.last();
        // Status 1 marks a refusal, and the element after it holds the reason.
        QCOMPARE(last.at(0).toInt(), 1);
        QVERIFY2(last.at(1).toText().contains(refusal), qPrintable(last.at(1).toText()));
        waitForNoSessions();
        // The server goes on serving.
        const QList<Variant> next =
            talk(m_port, frame(Variant(QList<Variant>{"Authenticate", Key, ProgId})) +
                             frame(Variant(QList<Variant>{"Echo", Variant(QList<Variant>{1})})));
        QCOMPARE(next.size(), 2);
        QCOMPARE(next[1], Variant(QList<Variant>{0, Variant(QList<Variant>{1})}));
        waitForNoSessions();
    }

    // A server that signs users in: what a peer may send before and after, and what ends a session.
    void signingIn_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The last answer's text; empty: none at all; "(any)": not looked at (the peer's early
        // close may come before a delayed answer).
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("logged");
        // A call without arguments still carries an empty array in the second place. Sent after a
        // greeting, it shows whether the session was really opened, as its answer names the user.
        const QByteArray who = frame(Variant(QList<Variant>{"Who", Variant(QList<Variant>{})}));
        QTest::newRow("signed in") << signIn("ann", "secret") + who << "ann"
                                   << "session";
        QTest::newRow("the shared key alone")
            << frame(Variant(QList<Variant>{"Authenticate", Key, ProgId})) + who
            << "sign in with a user and a password"
            << "sign in with a user";
        QTest::newRow("a wrong password") << signIn("ann", "guess") + who << "(any)"
                                          << "failed sign-in";
        // Has the five parts of a full greeting, but the last is an array, so the type must be
        // checked as well as the count.
        QTest::newRow("a password that is no text")
            << frame(Variant(QList<Variant>{"Authenticate", Key, ProgId, "ann", Variant(QList<Variant>{})})) +
                   who
            << "sign in with a user and a password"
            << "sign in with a user";
        // 3000 characters exceed the limit of 1024 bytes that the test sets. The refusal is
        // expected in the log alone, with no answer to the peer.
        QTest::newRow("a hello over its limit") << signIn("ann", QString(3000, QLatin1Char('x'))) << ""
                                                << "announced a frame";
        // The sign-in succeeds and the large request gets no answer, so the last answer is still
        // the welcome with the ProgId.
        QTest::newRow("a request that would take 30 times its size")
            << signIn("ann", "secret") + emptyElements(1 << 20) << ProgId << "would take more than";
        // The password is right, but making the session's object throws. No answer at all is
        // expected, so not even a welcome may go out before the object exists.
        QTest::newRow("a session that runs out of memory") << signIn("greedy", "secret") + who << ""
                                                           << "ran out of memory";
    }
    void signingIn() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, answer);
        QFETCH(QString, logged);
        // The log callback holds references to both, so they are declared before the server and
        // destroyed after it. The mutex keeps the list whole if a line is logged while the test
        // reads it.
        QStringList log;
        QMutex logMutex;
        platform::ObjectServerOptions o;
        o.progId = ProgId;
        o.sharedKey = Key;
        o.readTimeoutMs = 2000;
        o.idleTimeoutMs = 2000;
        o.maxHelloSize = 1024;
        // Takes any user name and looks at the password only; the text goes with a failed result.
        o.signIn = [](const platform::SignInRequest& r) {
            return platform::SignInResult{r.password == QLatin1String("secret"),
                                          QStringLiteral("wrong password")};
        };
        platform::ObjectServer server(
            o, platform::ObjectServer::SignedInFactory([](const QString& user) -> platform::AutomationPtr {
                // Stands in for a session that runs out of memory, without using any up.
                if (user == QLatin1String("greedy"))
                    throw std::bad_alloc();
                return std::make_shared<Who>(user);
            }),
            [&](const QString& line) {
                QMutexLocker lock(&logMutex);
                log << line;
            });
        QString error;
        QVERIFY2(server.start(QHostAddress::LocalHost, 0, &error), qPrintable(error));
        const QList<Variant> answers = talk(server.serverPort(), bytes);
        // An empty expectation is a check of its own: the server must have hung up without a word.
        if (answer.isEmpty()) {
            QVERIFY(answers.isEmpty());
        } else if (answer != QLatin1String("(any)")) {
            QVERIFY(!answers.isEmpty());
            QVERIFY2(platform::ScalarText(answers.last().at(1)).contains(answer),
                     qPrintable(platform::ScalarText(answers.last().at(1))));
        }
        // The session ended alone: the server signs the next peer in.
        const QList<Variant> next =
            talk(server.serverPort(),
                 signIn("bob", "secret") + frame(Variant(QList<Variant>{"Who", Variant(QList<Variant>{})})));
        QCOMPARE(next.size(), 2);
        // The name must be bob's, which shows that nothing of the earlier peer's session carried
        // over.
        QCOMPARE(next[1], Variant(QList<Variant>{0, "bob"}));
        // Declared after the server and so released before its destructor runs; a line logged
        // while the server stops can still take the mutex.
        QMutexLocker lock(&logMutex);
        QVERIFY2(log.join(QLatin1Char('\n')).contains(logged), qPrintable(log.join(QLatin1Char('\n'))));
        // Checked on every row: the accepted password must not reach the log, whether the peer got
        // in or not.
        QVERIFY(!log.join(QLatin1Char('\n')).contains(QLatin1String("secret")));
    }

    // Peers that say nothing hold no more than the signing-in budget of their address; those over it
    // wait their turn, and a flood past the waiting room is refused at once.
    void peersOverTheBudgetWait() {
        platform::ObjectServerOptions o;
        o.progId = ProgId;
        o.sharedKey = Key;
        o.readTimeoutMs = 600;
        o.helloTimeoutMs = 600;
        // Two peers may be signing in at once. All clients of this test come from the loopback
        // address and so share that budget.
        o.maxSigningInPerAddress = 2;
        platform::ObjectServer server(
            o, [] { return std::make_shared<Echo>(); }, platform::ObjectServer::Log());
        QString error;
        QVERIFY2(server.start(QHostAddress::LocalHost, 0, &error), qPrintable(error));
        QList<QTcpSocket*> silent;
        // Two fill the budget and sixteen the waiting room, so these 18 are the most that are held
        // without a refusal.
        for (int i = 0; i < 2 + 16; ++i) {
            // The parent deletes the sockets if a failed check leaves the test before
            // qDeleteAll().
            auto* s = new QTcpSocket(this);
            s->connectToHost(QHostAddress::LocalHost, server.serverPort());
            silent << s;
        }
        QElapsedTimer t;
        t.start();
        // Long enough for the connections to be taken, yet half the 600 ms greeting timeout, so
        // the first two still hold their places when they are counted.
        while (t.elapsed() < 300)
            QTest::qWait(10);
        QCOMPARE(server.signingInCount(), 2);
        // One more is past the waiting room: told at once.
        const QList<Variant> refused = talk(server.serverPort(), QByteArray());
        // Sends nothing and still gets one answer: the refusal does not wait for a greeting.
        QCOMPARE(refused.size(), 1);
        QVERIFY2(refused[0].at(1).toText().contains(QLatin1String("the most from one address")),
                 qPrintable(refused[0].at(1).toText()));
        // The silent ones time out in turn and the waiting ones get their sessions; none is lost.
        t.restart();
        // Eighteen silent peers, two at a time for 600 ms each, need about nine rounds or 5.4 s,
        // which the limit of 10 s leaves room for.
        while (server.signingInCount() > 0 && t.elapsed() < 10000)
            QTest::qWait(20);
        QCOMPARE(server.signingInCount(), 0);
        qDeleteAll(silent);
        // With the silent peers gone, a proper client must get both its answers, so their places
        // were given back.
        const QList<Variant> served =
            talk(server.serverPort(), frame(Variant(QList<Variant>{"Authenticate", Key, ProgId})) +
                                          frame(Variant(QList<Variant>{"Echo", Variant(QList<Variant>{1})})));
        QCOMPARE(served.size(), 2);
    }

    // The log names the user of the latest Connect of a session, not its first.
    void logNamesTheLatestUser() {
        QStringList log;
        QMutex logMutex;
        platform::ObjectServerOptions o;
        o.progId = ProgId;
        o.sharedKey = Key;
        o.readTimeoutMs = 2000;
        platform::ObjectServer server(
            o, [] { return std::make_shared<Login>(); },
            [&](const QString& line) {
                QMutexLocker lock(&logMutex);
                log << line;
            });
        QString error;
        QVERIFY2(server.start(QHostAddress::LocalHost, 0, &error), qPrintable(error));
        const QList<Variant> answers =
            talk(server.serverPort(),
                 frame(Variant(QList<Variant>{"Authenticate", Key, ProgId})) +
                     frame(Variant(QList<Variant>{"Connect", Variant(QList<Variant>{"KT"})})) +
                     frame(Variant(QList<Variant>{"Connect", Variant(QList<Variant>{"DS"})})));
        // The welcome and the two Connects. The log is to count 2 requests, so the greeting is not
        // one of them.
        QCOMPARE(answers.size(), 3);
        QElapsedTimer t;
        t.start();
        // The line looked for sums up a whole session, so the log is read once the session has
        // ended.
        while (server.sessionCount() > 0 && t.elapsed() < 5000)
            QTest::qWait(10);
        QMutexLocker lock(&logMutex);
        const QString all = log.join(QLatin1Char('\n'));
        QVERIFY2(all.contains(QLatin1String(" user DS: 2 requests")), qPrintable(all));
    }

    // Failures in a row wait longer each time, up to a bound; a success clears its key only.
    void throttleDelays_data() {
        // The delay doubles from 250 ms: 250, 500, 1000, 2000, 4000. From the fifth failure on the
        // bound of 4000 holds; without it the tenth would wait 250 * 512 = 128000 ms.
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("delayMs"); // of the last failure
        QTest::newRow("the first") << 1 << 250;
        QTest::newRow("the second") << 2 << 500;
        QTest::newRow("the fourth") << 4 << 2000;
        QTest::newRow("the tenth, at the bound") << 10 << 4000;
    }
    void throttleDelays() {
        QFETCH(int, failures);
        QFETCH(int, delayMs);
        platform::SignInThrottle throttle;
        int delay = 0;
        // Each call returns the failures in a row for its key, counting itself, and writes the
        // delay through the pointer; after the loop `delay` is that of the last one.
        for (int i = 0; i < failures; ++i)
            QCOMPARE(throttle.failed(QStringLiteral("kt@10.0.0.1"), &delay), i + 1);
        QCOMPARE(delay, delayMs);
        // A second user at the same address fails once and then succeeds. That clears the second
        // key and must leave the first one's count alone, so the address by itself is not the key.
        throttle.failed(QStringLiteral("ds@10.0.0.1"), &delay);
        throttle.succeeded(QStringLiteral("ds@10.0.0.1"));
        QCOMPARE(throttle.failures(QStringLiteral("ds@10.0.0.1")), 0);
        QCOMPARE(throttle.failures(QStringLiteral("kt@10.0.0.1")), failures);
    }

    void answersAreReadWhateverTheirBounds_data() {
        QTest::addColumn<QByteArray>("answers"); // the server's, after it took the client
        QTest::addColumn<QString>("result");     // of a call; "network error" or "refused: ..."
        // A good welcome at bounds 3..4, put before the rows whose fault lies in the answer to the
        // call.
        const QByteArray welcome = frame(at(3, {0, ProgId}));
        QTest::newRow("answers at bounds 3..4") << welcome + frame(at(3, {0, "done"})) << "done";
        QTest::newRow("a refusal at bounds -1..0")
            << welcome + frame(at(-1, {1, "not now"})) << "refused: not now";
        // A date holds a number inside, but NaN has no integer value, so it must not be turned
        // into a status.
        QTest::newRow("a status that is a date of no number")
            << welcome + frame(Variant(QList<Variant>{Variant::fromDayNumber(std::nan("")), "x"}))
            << "network error";
        // The text looks like the success status, yet a status must be a number and is not
        // converted from text.
        QTest::newRow("a status that is a text")
            << welcome + frame(Variant(QList<Variant>{"0", "x"})) << "network error";
        QTest::newRow("an answer of three parts")
            << welcome + frame(Variant(QList<Variant>{0, "x", "y"})) << "network error";
        // No good welcome goes before it: here the greeting's own answer is at fault, so the error
        // is expected from connect() already.
        QTest::newRow("a welcome at bounds 1..2 whose status is a text")
            << frame(at(1, {"0", ProgId})) << "network error";
    }
    void answersAreReadWhateverTheirBounds() {
        QFETCH(QByteArray, answers);
        QFETCH(QString, result);
        // Declared outside the try block, so the client inside it is destroyed first and the
        // server's destructor can join its thread.
        ScriptedServer server(answers);
        QString got;
        try {
            auto client = platform::RemoteObject::connect(endpoint(server.port));
            got = client->call(QStringLiteral("Echo")).toText();
        } catch (const platform::NetworkError&) {
            // An answer that breaks the protocol ends here, while a well-formed refusal with
            // status 1 arrives as an AutomationError with the server's text, as in "refused: not
            // now".
            got = QStringLiteral("network error");
        } catch (const platform::AutomationError& e) {
            got = QStringLiteral("refused: ") + e.text();
        }
        QCOMPARE(got, result);
    }
};

// Runs the tests under a QCoreApplication, which gives qWait() its event loop and needs no
// display.
QTEST_GUILESS_MAIN(tst_ObjectServer)
#include "tst_objectserver.moc"
