// Signing in from the host program: the passwords install gives, `corvane passwd`, the voucher
// commands' --user/--company/--db and password options against a networked server, and the
// warning `config` gives about a plain listener.
#include "CorvaneProcess.h"
#include "tests/host/appserver/RemoteServerFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace RemoteServerFixture;

namespace {

// Starts from the test process's own environment, so PATH and the like still reach the program,
// and takes out XDG_RUNTIME_DIR and CORVANE_PASSWORD so that the session running the tests cannot
// lend a password. The caller's variables are put in last: they win over the removals and over the
// registry, which is how a test gives CORVANE_PASSWORD back on purpose.
CorvaneRun corvaneWith(const QStringList& args, const QString& registry, const QHash<QString, QString>& env) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    e.remove(QStringLiteral("CORVANE_PASSWORD"));
    e.insert(QStringLiteral("CORVANE_REGISTRY"), registry);
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        e.insert(it.key(), it.value());
    return runCorvane(args, e);
}

// Opening with WriteOnly empties an existing file, so writing the same name twice leaves just the
// later bytes. A failed write returns -1 and a short one fewer bytes; both give false.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// The installations of this class live in subdirectories of one temporary directory, with a
// different name per test function, so a password or setting changed by one test is not seen by
// another.
class tst_CorvaneSignIn : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Qt Test runs none of the test functions when this check fails, so they can use m_dir without
    // checking it again.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void installGivesPrivatePasswords() {
        Installation inst;
        QVERIFY(inst.create(m_dir.filePath(QStringLiteral("passwords")), 5));
        const QString file = inst.dir + QStringLiteral("/passwords.txt");
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
        // The mask drops the file type bits that st_mode also carries. The mode must be exactly
        // 0600 here, whereas the two files below need only be closed to group and others.
        QCOMPARE(int(st.st_mode & 0777), 0600);
        for (const char* secret : {"/CorvaneS.ini", "/S_DATA/server.key"}) {
            QCOMPARE(::stat(QFile::encodeName(inst.dir + QLatin1String(secret)).constData(), &st), 0);
            // With 0077 the owner's bits do not matter: 0600 and 0400 both give 0, while 0640
            // leaves 0040 and fails.
            QCOMPARE(int(st.st_mode & 0077), 0);
        }
        // Without a minimum count, an empty map would let the loop and the comparison of sizes
        // below pass with nothing checked.
        QVERIFY(inst.passwords.size() >= 3);
        QSet<QString> distinct;
        for (const QString& p : inst.passwords) {
            QVERIFY(p.size() >= 12);
            distinct.insert(p);
        }
        // The set drops repeats, so the two sizes are equal only if no two users were given the
        // same password.
        QCOMPARE(distinct.size(), inst.passwords.size());
        // The server is set to TLS on loopback.
        QVERIFY(inst.tls);
        QVERIFY(QFile::exists(inst.certificate));
        // The default passed to ReadString is empty, so a missing Listen key fails the comparison
        // instead of passing unseen.
        const platform::IniFile server(inst.dir + QStringLiteral("/CorvaneS.ini"));
        QCOMPARE(server.ReadString(QStringLiteral("Application Server"), QStringLiteral("Listen"), QString()),
                 QStringLiteral("127.0.0.1:211"));
    }

    // An administrator sets a password; with the old one asked for, only the right one changes it.
    void passwdSetsAndChecks() {
        Installation inst;
        QVERIFY(inst.create(m_dir.filePath(QStringLiteral("passwd")), 2, {QStringLiteral("--no-tls")}));
        const QString first = m_dir.filePath(QStringLiteral("first")),
                      second = m_dir.filePath(QStringLiteral("second")),
                      wrong = m_dir.filePath(QStringLiteral("wrong")),
                      shortOne = m_dir.filePath(QStringLiteral("short"));
        // The first file ends in a line break and the second does not, so both forms of a password
        // file are used by the runs below.
        QVERIFY(writeFile(first, "first-password\n") && writeFile(second, "second-password") &&
                writeFile(wrong, "not-the-password") && writeFile(shortOne, "abc"));
        const auto passwd = [&](const QStringList& args) {
            return corvaneWith(QStringList{QStringLiteral("passwd")} + args, inst.registry, {});
        };
        CorvaneRun r = passwd({QStringLiteral("DS"), QStringLiteral("--password-file"), first});
        QVERIFY2(r.exitCode == 0 && r.out.contains(QLatin1String("The password of DS is set")),
                 qPrintable(r.err));
        // DS has the first password at this point. The order matters: the next run gives that same
        // password as the old one and must succeed, which shows that this refused run really
        // changed nothing.
        r = passwd({QStringLiteral("DS"), QStringLiteral("--old-password-file"), wrong,
                    QStringLiteral("--password-file"), second});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QLatin1String("not right; nothing was changed")), qPrintable(r.err));
        r = passwd({QStringLiteral("DS"), QStringLiteral("--old-password-file"), first,
                    QStringLiteral("--password-file"), second});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // Three characters are refused. The second password stays in force, as the sign-in with it
        // further down confirms.
        r = passwd({QStringLiteral("DS"), QStringLiteral("--password-file"), shortOne});
        QCOMPARE(r.exitCode, 1);
        r = passwd({QStringLiteral("NOBODY"), QStringLiteral("--password-file"), second});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QLatin1String("no user \"NOBODY\"")), qPrintable(r.err));

        // The networked server takes the new password, not the one install gave nor the first.
        Server server;
        // The port is known once the server has started, so the client settings that lead the
        // commands to it are written afterwards.
        QVERIFY(server.start(inst, QStringLiteral("127.0.0.2")));
        inst.setClient(QStringLiteral("ComputerName"), QStringLiteral("127.0.0.2"));
        inst.setClient(QStringLiteral("ServerPort"), QString::number(server.port));
        const QStringList query{QStringLiteral("query"), QStringLiteral("--type"), QStringLiteral("A1")};
        QCOMPARE(
            corvaneWith(query + QStringList{QStringLiteral("--password-file"), second}, inst.registry, {})
                .exitCode,
            0);
        // The same query as before with the replaced password: the file is the one difference, so
        // the failure comes from the sign-in.
        r = corvaneWith(query + QStringList{QStringLiteral("--password-file"), first}, inst.registry, {});
        QCOMPARE(r.exitCode, 1);
    }

    // The voucher commands sign in as the user named, with the password from a file, the environment
    // or nowhere (no terminal: refused before anything runs).
    void voucherCommandsSignIn_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("password"); // CORVANE_PASSWORD; "(file)": --password-file with the user's
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        const QStringList query{QStringLiteral("query"), QStringLiteral("--type"), QStringLiteral("A1")};
        QTest::newRow("the installation's user, from the environment") << query << "DS" << 0 << "SELECT";
        QTest::newRow("--user KT from a file")
            << query + QStringList{QStringLiteral("--user"), QStringLiteral("KT")} << "(file)" << 0
            << "SELECT";
        // A password that is right for DS but offered for AMY, so the check must go by the user
        // named and not by whether the password belongs to somebody.
        QTest::newRow("--user AMY with DS's password")
            << query + QStringList{QStringLiteral("--user"), QStringLiteral("AMY")} << "DS" << 1
            << "not signed in";
        QTest::newRow("no password and no terminal") << query << "" << 1 << "no password";
        QTest::newRow("a company the user is not in")
            << query + QStringList{QStringLiteral("--company"), QStringLiteral("OTHERCO")} << "DS" << 1
            << "OTHERCO";
        QTest::newRow("print as KT") << QStringList{QStringLiteral("print"),
                                                    QStringLiteral("--type"),
                                                    QStringLiteral("A1"),
                                                    QStringLiteral("--user"),
                                                    QStringLiteral("KT"),
                                                    QStringLiteral("--out"),
                                                    m_dir.filePath(QStringLiteral("kt.pdf"))}
                                     << "(file)" << 0 << "";
    }
    // The installation and the server are static, so the rows share one of each and the slow setup
    // is done once. The server is declared after the installation and so is destroyed before it.
    void voucherCommandsSignIn() {
        QFETCH(QStringList, args);
        QFETCH(QString, password);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        static Installation inst;
        static Server server;
        // The port is 0 until the server has started, which makes it the mark for a setup still to
        // be done.
        if (server.port == 0) {
            QVERIFY(
                inst.create(m_dir.filePath(QStringLiteral("vouchers")), 10, {QStringLiteral("--no-tls")}));
            QVERIFY(server.start(inst, QStringLiteral("127.0.0.2")));
            inst.setClient(QStringLiteral("ComputerName"), QStringLiteral("127.0.0.2"));
            inst.setClient(QStringLiteral("ServerPort"), QString::number(server.port));
        }
        // The word after --user is the user; a row that has --user must give it a value, or
        // args[userAt + 1] runs past the end. Rows without it sign in as DS.
        const qsizetype userAt = args.indexOf(QStringLiteral("--user"));
        const QString user = userAt >= 0 ? args[userAt + 1] : QStringLiteral("DS");
        QHash<QString, QString> env;
        if (password == QLatin1String("(file)")) {
            const QString file = m_dir.filePath(QStringLiteral("password-") + user);
            // The line break is added on purpose: the row can pass only if it is not taken as part
            // of the password.
            QVERIFY(writeFile(file, inst.passwords.value(user).toUtf8() + "\n"));
            args << QStringLiteral("--password-file") << file;
        } else if (!password.isEmpty()) {
            // Here the column is a user's name, not a secret: "DS" looks up the password install
            // gave DS, even when the command signs in as AMY.
            env.insert(QStringLiteral("CORVANE_PASSWORD"), inst.passwords.value(password));
        }
        const CorvaneRun r = corvaneWith(args, inst.registry, env);
        // Output and errors are joined, since a query's text and a refusal need not come on the
        // same stream.
        QVERIFY2(r.exitCode == exitCode, qPrintable(r.out + r.err));
        QVERIFY2((r.out + r.err).contains(said), qPrintable(r.out + r.err));
        // The password is never written out, by the command or the server.
        for (const QString& p : inst.passwords)
            QVERIFY(!(r.out + r.err + server.log()).contains(p));
    }

    // The rows cross the two settings, and just one pairing warns: a listener without TLS on an
    // address beyond loopback.
    void configWarnsAboutAPlainListener_data() {
        QTest::addColumn<QString>("listen");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("warned");
        QTest::newRow("TLS on loopback, as installed") << "127.0.0.1:211" << true << false;
        QTest::newRow("plain on loopback") << "127.0.0.1:211" << false << false;
        QTest::newRow("plain on every address") << "0.0.0.0:211" << false << true;
        QTest::newRow("TLS on every address") << "0.0.0.0:211" << true << false;
    }
    void configWarnsAboutAPlainListener() {
        QFETCH(QString, listen);
        QFETCH(bool, tls);
        QFETCH(bool, warned);
        static Installation inst;
        if (inst.dir.isEmpty())
            QVERIFY(inst.create(m_dir.filePath(QStringLiteral("config")), 2));
        // Being static, this is read once, before the first row changes the file. The plain rows
        // empty the Certificate setting, so reading it again for the last row would give nothing
        // to put back, and that row would run without TLS.
        static const QString certificate =
            platform::IniFile(inst.dir + QStringLiteral("/CorvaneS.ini"))
                .ReadString(QStringLiteral("Application Server"), QStringLiteral("Certificate"), QString());
        inst.setServer(QStringLiteral("Listen"), listen);
        inst.setServer(QStringLiteral("Certificate"), tls ? certificate : QString());
        const CorvaneRun r =
            corvaneWith({QStringLiteral("config"), QStringLiteral("--server")}, inst.registry, {});
        // The warning is advice: the command succeeds with it as well as without it.
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err.contains(QLatin1String("without TLS")), warned);
    }
};

QTEST_MAIN(tst_CorvaneSignIn)
#include "tst_corvane_signin.moc"
