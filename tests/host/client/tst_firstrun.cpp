// The host program as a new user meets it: help, mistakes on the command line, no installation.
#include "CorvaneProcess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {
// An unreadable or missing file gives an empty array, while a real SHA-256 is 32 bytes long even
// for an empty file. So two digests of an absent file are equal, and a file that appears in
// between makes them differ.
QByteArray digest(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The result is in Qt's flag layout, not the octal of chmod: mode 0600 comes back as ReadOwner |
// WriteOwner, so compare it with QFileDevice flags only.
int modeOf(const QString& path) {
    // QFile::permissions also reports what the current user may do, in separate User bits. Without
    // this mask those bits would break the exact comparisons in installKeepsSecretsPrivate.
    return int(QFile::permissions(path) &
               (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
}

// The path depends on CORVANE_BIN_DIR in the environment of the test; the same variable locates
// the program itself in the signal test.
QString recordingModule() {
    return qEnvironmentVariable("CORVANE_BIN_DIR") + QStringLiteral("/RecordingModule.so");
}
} // namespace

// Qt Test runs the private slots as tests and pairs a slot X with X_data by name, calling X once
// for each row of the table. A test that needs an installation makes its own in a fresh temporary
// folder, so the rows and tests depend on no order among themselves.
class tst_FirstRun : public QObject {
    Q_OBJECT
private slots:
    void everyCommandAnswersHelp();
    void missingOptionValueNamesTheOption_data();
    void missingOptionValueNamesTheOption();
    void noInstallationSaysHowToMakeOne_data();
    void noInstallationSaysHowToMakeOne();
    void installKeepsAnInstallationUnlessForced_data();
    void installKeepsAnInstallationUnlessForced();
    void withoutDisplay_data();
    void withoutDisplay();
    void installKeepsSecretsPrivate_data();
    void installKeepsSecretsPrivate();
    void installSaysWhoAndWhatItMade();
    void aFailedInstallLeavesNoFolder();
    void aQueryTooLargeSaysSoOnTheScreen();
    void anInterruptedRunLeavesNoRuntimeFolder_data();
    void anInterruptedRunLeavesNoRuntimeFolder();
};

// corvane --help lists the commands; each of them answers --help and -h with its own usage, exit 0,
// and nothing on the error stream (no toolkit warning either).
void tst_FirstRun::everyCommandAnswersHelp() {
    // The command names are taken from the program's own list, so a command added there is tested
    // without a change here.
    const CorvaneRun list = corvane({QStringLiteral("--help")});
    QCOMPARE(list.exitCode, 0);
    QCOMPARE(list.err, QString());
    QStringList names;
    // Exactly two spaces, then a lowercase word that ends at a space or at the end of the line. "
    // install DIR" gives "install"; "  --help" and lines indented further do not match.
    const QRegularExpression line(QStringLiteral("^  ([a-z]+)( |$)"));
    for (const QString& l : list.out.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch())
            names.append(m.captured(1));
    }
    // Guards the loop below: if the layout of the list changed and the pattern matched nothing,
    // the loop would run over no names and the test would pass without checking a command.
    for (const char* expected : {"config", "gallery", "install", "open"})
        QVERIFY2(names.contains(QLatin1String(expected)), qPrintable(list.out));

    for (const QString& name : names) {
        // Three spellings for each command, for example "open --help", "open -h" and "help open".
        for (const QStringList& args :
             {QStringList{name, QStringLiteral("--help")}, QStringList{name, QStringLiteral("-h")},
              QStringList{QStringLiteral("help"), name}}) {
            const CorvaneRun r = corvane(args);
            const QString what = args.join(QLatin1Char(' '));
            QVERIFY2(r.exitCode == 0, qPrintable(what + QStringLiteral(": ") + r.err));
            // Only the start is compared, so the usage text may change freely as long as it names
            // the right command.
            QVERIFY2(r.out.startsWith(QStringLiteral("usage: corvane ") + name), qPrintable(what + r.out));
            QVERIFY2(r.err.isEmpty(), qPrintable(what + QStringLiteral(": ") + r.err));
        }
    }
    // Help wins over the other arguments, so it never starts the work.
    QTemporaryDir dir;
    // Without -h this would be a complete install command, so the missing folder afterwards shows
    // that the option was seen before any work began, although it comes last.
    const CorvaneRun r =
        corvane({QStringLiteral("install"), dir.filePath(QStringLiteral("x")), QStringLiteral("-h")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x"))));
    QCOMPARE(corvane({QStringLiteral("-h")}).exitCode, 0);
}

void tst_FirstRun::missingOptionValueNamesTheOption_data() {
    QTest::addColumn<QStringList>("args");
    // The message is the whole text expected on the error stream, apart from blanks and line ends
    // around it.
    QTest::addColumn<QString>("message");
    QTest::newRow("gallery --screenshot")
        << QStringList{"gallery", "--screenshot"} << "corvane gallery: --screenshot needs a file name";
    QTest::newRow("open --module") << QStringList{"open", "--module"}
                                   << "corvane open: --module needs a file name";
    // The value is missing although another word follows: --show must be recognised as an option
    // and not taken as the user code.
    QTest::newRow("open --user before another option")
        << QStringList{"open", "--user", "--show"} << "corvane open: --user needs a user code";
    QTest::newRow("open --db") << QStringList{"open", "--db"} << "corvane open: --db needs a database name";
    // The folder is given, so the only thing wrong with the command line is the missing number;
    // the message also states the accepted range.
    QTest::newRow("install --orders") << QStringList{"install", "/nonexistent/x", "--orders"}
                                      << "corvane install: --orders needs a whole number from 0 to 1000000";
}

void tst_FirstRun::missingOptionValueNamesTheOption() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const CorvaneRun r = corvane(args);
    // A mistake on the command line exits with 2; the tests below expect 1 where the command line
    // is sound but the work cannot be done.
    QCOMPARE(r.exitCode, 2);
    // Equality instead of contains: a toolkit warning or a usage text printed beside the message
    // would fail the row.
    QCOMPARE(r.err.trimmed(), message);
    QCOMPARE(r.out, QString());
}

// Without an installation the messages say how to make one and how to name it.
void tst_FirstRun::noInstallationSaysHowToMakeOne_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("config") << QStringList{"config"} << 1;
    QTest::newRow("config --server") << QStringList{"config", "--server"} << 1;
    // The test module's form closes itself when it finds no installation.
    QTest::newRow("open") << QStringList{"open", "--module", recordingModule()} << 1;
}

void tst_FirstRun::noInstallationSaysHowToMakeOne() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    // No registry path is passed here, unlike in the tests that first make an installation and
    // then name its registry.ini.
    const CorvaneRun r = corvane(args);
    QCOMPARE(r.exitCode, exitCode);
    // The streams are joined because the test does not fix which of them carries the message, only
    // that the user gets to see it.
    const QString said = r.out + r.err;
    QVERIFY2(said.contains(QStringLiteral("E;000015")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("corvane install DIR")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("CORVANE_REGISTRY")), qPrintable(said));
    // Qt's own warning about its runtime folder names this variable; it must not be mixed into
    // what a new user reads.
    QVERIFY2(!said.contains(QStringLiteral("XDG_RUNTIME_DIR")), qPrintable(said));
}

// A folder that holds any file of an installation is not installed into again without --force, and
// the files stay as they were; --force lays out a fresh installation.
void tst_FirstRun::installKeepsAnInstallationUnlessForced_data() {
    QTest::addColumn<QString>("leftOver"); // the one file of an installation the folder holds; empty: all
    QTest::newRow("whole installation") << "";
    QTest::newRow("only a client configuration") << "CorvaneC.ini";
    QTest::newRow("only a registry store") << "registry.ini";
    QTest::newRow("only the database") << "S_DATA/SDTest.db";
}

// The order counts differ on purpose: 3 for the first install, 2 for the repeated ones. A second
// install that wrote over the database would then change its digest, and the forced one can be
// told from the first.
void tst_FirstRun::installKeepsAnInstallationUnlessForced() {
    QFETCH(QString, leftOver);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("inst"));
    const CorvaneRun first =
        corvane({QStringLiteral("install"), folder, QStringLiteral("--orders"), QStringLiteral("3")});
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    const QStringList files{"registry.ini", "CorvaneC.ini", "CorvaneS.ini", "S_DATA/SDTest.db"};
    // For the row "registry.ini" the other three files are deleted, which leaves that one alone to
    // mark the folder as an installation. An empty name deletes nothing.
    if (!leftOver.isEmpty()) {
        for (const QString& f : files) {
            if (f != leftOver)
                QVERIFY(QFile::remove(QDir(folder).filePath(f)));
        }
    }
    // Taken after the deletions, so a deleted file is recorded with an empty digest.
    QHash<QString, QByteArray> before;
    for (const QString& f : files)
        before.insert(f, digest(QDir(folder).filePath(f)));

    const CorvaneRun again =
        corvane({QStringLiteral("install"), folder, QStringLiteral("--orders"), QStringLiteral("2")});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains(QStringLiteral("an installation already exists in ") + folder),
             qPrintable(again.err));
    // The refusal has to name the file it found. With all four present the database is the one
    // expected in the message.
    QVERIFY2(again.err.contains(leftOver.isEmpty() ? QStringLiteral("SDTest.db") : leftOver),
             qPrintable(again.err));
    QVERIFY2(again.err.contains(QStringLiteral("--force")), qPrintable(again.err));
    // This covers the deleted files too: their digest must still be empty, so the refused install
    // may not have put back a missing file.
    for (const QString& f : files)
        QCOMPARE(digest(QDir(folder).filePath(f)), before.value(f));

    const CorvaneRun forced = corvane({QStringLiteral("install"), folder, QStringLiteral("--orders"),
                                       QStringLiteral("2"), QStringLiteral("--force")});
    QVERIFY2(forced.exitCode == 0, qPrintable(forced.err));
    QVERIFY2(forced.out.contains(QStringLiteral(": 2 orders")), qPrintable(forced.out));
    // The forced install must lay out all four files, also those that were deleted above.
    for (const QString& f : files)
        QVERIFY2(QFileInfo::exists(QDir(folder).filePath(f)), qPrintable(f));
    // Where the database was kept, this proves that its content was replaced; where it was
    // deleted, the old digest is empty and a readable new file is enough to differ.
    QVERIFY(digest(QDir(folder).filePath(QStringLiteral("S_DATA/SDTest.db"))) !=
            before.value(QStringLiteral("S_DATA/SDTest.db")));
    // Reading the result back through config shows that the new files work together, not merely
    // that they exist.
    const CorvaneRun config =
        corvane({QStringLiteral("config")}, QDir(folder).filePath(QStringLiteral("registry.ini")));
    QVERIFY2(config.exitCode == 0, qPrintable(config.err));
}

// A terminal without a display: the commands that draw no window run as usual, a screenshot is
// drawn offscreen, and a window that would wait to be closed is refused with the reason.
void tst_FirstRun::withoutDisplay_data() {
    QTest::addColumn<QString>("command"); // install, config, gallery, screenshot, show
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // on the error stream; empty: nothing there
    QTest::newRow("install") << "install" << 0 << "";
    QTest::newRow("config") << "config" << 0 << "";
    QTest::newRow("gallery screenshot") << "screenshot" << 0 << "";
    QTest::newRow("gallery window")
        << "gallery" << 1
        << "corvane gallery: no display to show the window on; write it to a file "
           "with --screenshot FILE";
    QTest::newRow("open --show") << "show" << 1
                                 << "corvane open: no display to show the option form on (--show needs one)";
}

void tst_FirstRun::withoutDisplay() {
    QFETCH(QString, command);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // Qt takes its platform plugin from the first variable and finds an X11 or Wayland display
    // through the other two, so a terminal without a display has to do without all three.
    const QStringList noDisplay{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("inst"));
    const QString registry = QDir(folder).filePath(QStringLiteral("registry.ini"));
    const QString picture = dir.filePath(QStringLiteral("gallery.png"));
    // The install row must find the folder untouched, because a second install there would be
    // refused. The other rows need an installation to work on, and this preparing run keeps the
    // normal environment.
    if (command != QLatin1String("install")) {
        const CorvaneRun installed =
            corvane({QStringLiteral("install"), folder, QStringLiteral("--orders"), QStringLiteral("1")});
        QVERIFY2(installed.exitCode == 0, qPrintable(installed.err));
    }
    QStringList args;
    if (command == QLatin1String("install"))
        args = {QStringLiteral("install"), folder, QStringLiteral("--orders"), QStringLiteral("1")};
    else if (command == QLatin1String("config"))
        args = {QStringLiteral("config")};
    else if (command == QLatin1String("screenshot"))
        args = {QStringLiteral("gallery"), QStringLiteral("--screenshot"), picture};
    else if (command == QLatin1String("gallery"))
        args = {QStringLiteral("gallery")};
    else
        args = {QStringLiteral("open"), QStringLiteral("--module"), recordingModule(),
                QStringLiteral("--show")};
    // The registry path is passed in the install row as well, where the file does not exist until
    // the command has made it.
    const CorvaneRun r = corvane(args, registry, noDisplay);
    QCOMPARE(r.exitCode, exitCode);
    // An empty message means an empty error stream, so the rows that succeed must also stay free
    // of warnings about the absent display.
    QCOMPARE(r.err.trimmed(), message);
    if (command == QLatin1String("screenshot")) {
        // QImage is null if the file is missing or is no readable picture. The size check then
        // rules out a tiny or empty drawing without fixing the exact dimensions.
        const QImage shot(picture);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.width() > 400 && shot.height() > 300);
    }
}

// The settings files hold the shared key and passwords, the database the customers' data: the
// owner's alone from the install on; config warns once one of them is opened up to others.
void tst_FirstRun::installKeepsSecretsPrivate_data() {
    QTest::addColumn<QString>("file");
    // The option that makes config look at the file: plain config checks the client settings,
    // --server the server settings and the database.
    QTest::addColumn<QString>("configOption");
    QTest::newRow("client settings") << "CorvaneC.ini"
                                     << "";
    QTest::newRow("server settings") << "CorvaneS.ini"
                                     << "--server";
    QTest::newRow("database") << "S_DATA/SDTest.db"
                              << "--server";
}

void tst_FirstRun::installKeepsSecretsPrivate() {
    QFETCH(QString, file);
    QFETCH(QString, configOption);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("inst"));
    const CorvaneRun install =
        corvane({QStringLiteral("install"), folder, QStringLiteral("--orders"), QStringLiteral("2")});
    QVERIFY2(install.exitCode == 0, qPrintable(install.err));
    const QString path = QDir(folder).filePath(file);
    const int owner = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Exactly 0600: a bit too many fails the row as much as one too few.
    QCOMPARE(modeOf(path), owner);
    // Folders need the owner's execute bit to be entered, hence 0700 here against 0600 for the
    // files.
    for (const QString& sub : {QStringLiteral("S_DATA"), QStringLiteral("C_DATA")})
        QCOMPARE(modeOf(QDir(folder).filePath(sub)), owner | int(QFileDevice::ExeOwner));

    const QString registry = QDir(folder).filePath(QStringLiteral("registry.ini"));
    const QStringList args = configOption.isEmpty() ? QStringList{QStringLiteral("config")}
                                                    : QStringList{QStringLiteral("config"), configOption};
    // Run before the permissions change, so the warning expected later can only come from that
    // change.
    const CorvaneRun quiet = corvane(args, registry);
    QVERIFY2(quiet.exitCode == 0, qPrintable(quiet.err));
    QVERIFY2(!quiet.err.contains(QStringLiteral("warning")), qPrintable(quiet.err));
    // Adding read for group and others to 0600 gives 0644, the mode quoted in the expected
    // warning.
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(owner) | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther));
    const CorvaneRun warned = corvane(args, registry);
    // The warning is advice: config still does its work and exits with 0.
    QVERIFY2(warned.exitCode == 0, qPrintable(warned.err));
    QVERIFY2(warned.err.contains(QStringLiteral("corvane config: warning: %1 holds ").arg(path)),
             qPrintable(warned.err));
    QVERIFY2(warned.err.contains(QStringLiteral("can be read by other users (mode 0644); chmod 600 ") + path),
             qPrintable(warned.err));
}

// A new user learns from the install whom to sign in as and which types to print.
void tst_FirstRun::installSaysWhoAndWhatItMade() {
    QTemporaryDir dir;
    const CorvaneRun install = corvane({QStringLiteral("install"), dir.filePath(QStringLiteral("inst")),
                                        QStringLiteral("--orders"), QStringLiteral("2")});
    QVERIFY2(install.exitCode == 0, qPrintable(install.err));
    const QStringList lines = install.out.split(QLatin1Char('\n'));
    // value(0) gives an empty string when no line matches, so a missing line fails the checks
    // below instead of reading past the end of the list.
    const QString users = lines.filter(QRegularExpression(QStringLiteral("^Users: "))).value(0);
    // The blank after the code makes it match as a whole word followed by something, not as the
    // start of a longer code.
    for (const char* user : {"DS ", "KT "})
        QVERIFY2(users.contains(QLatin1String(user)), qPrintable(install.out));
    QVERIFY2(users.endsWith(QStringLiteral("(sign in with --user)")), qPrintable(users));
    const QString types = lines.filter(QRegularExpression(QStringLiteral("^Mold-order types: "))).value(0);
    for (const QString& type : {QStringLiteral("A1 "), QStringLiteral("A2 "), QStringLiteral("A3 ")})
        QVERIFY2(types.contains(type), qPrintable(install.out));
    // B1 is a purchase order type, not one of this program's.
    QVERIFY2(!types.contains(QStringLiteral("B1")), qPrintable(types));
}

// An install whose database server cannot be reached leaves no half-made installation behind.
void tst_FirstRun::aFailedInstallLeavesNoFolder() {
    QTemporaryDir dir;
    // Neither "new" nor "inst" exists yet, so the failed install has to take away the parent
    // folder it made as well as its own.
    const QString folder = dir.filePath(QStringLiteral("new/inst"));
    // Port 1 of the local machine normally has no listener, so the connection is refused at once
    // and the test needs no database server and no network.
    const CorvaneRun r = corvane({QStringLiteral("install"), folder, QStringLiteral("--database"),
                                  QStringLiteral("postgresql://nobody@127.0.0.1:1/erp")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("corvane install: ")), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("new"))));
    // Wider than the line before: nothing may be left beside the target either, such as a working
    // folder under another name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A query the server refuses for the size of its answer: the screen says why and what to change,
// not only the alert log.
void tst_FirstRun::aQueryTooLargeSaysSoOnTheScreen() {
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("inst"));
    QCOMPARE(
        corvane({QStringLiteral("install"), root, QStringLiteral("--orders"), QStringLiteral("20")}).exitCode,
        0);
    QFile ini(root + QStringLiteral("/CorvaneS.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(ini.readAll());
    ini.close();
    // The key must stand inside its section, so it goes directly below the header. If the header
    // were not found the text would stay as it was, which the next check catches before the file
    // is written.
    text.replace(QStringLiteral("[Application Server]\n"),
                 QStringLiteral("[Application Server]\nMaxAnswerSize=2000\n"));
    QVERIFY(text.contains(QStringLiteral("MaxAnswerSize=2000")));
    // The file was closed after reading, so the same object can be opened again; Truncate drops
    // the old content before the longer text is written.
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text.toUtf8());
    ini.close();
    // The limit bounds one packet of rows: a query fails when one row alone is larger.
    const CorvaneRun r = corvane({QStringLiteral("export"), QStringLiteral("--type"), QStringLiteral("A1"),
                                  QStringLiteral("--printed"), QStringLiteral("all"),
                                  QStringLiteral("--prefix"), dir.filePath(QStringLiteral("out/p"))},
                                 root + QStringLiteral("/registry.ini"));
    QCOMPARE(r.exitCode, 1);
    // Three things must reach the user: the reason, with the limit of 2000 shown as 2.0 kB, the
    // setting to change and its file, and where the alert was kept under this installation.
    QVERIFY2(
        r.err.contains(QStringLiteral("the query failed: One row of the answer is larger than 2.0 kB")) &&
            r.err.contains(QStringLiteral("(MaxAnswerSize of [Application Server] in CorvaneS.ini)")) &&
            r.err.contains(QStringLiteral("(kept in %1/Log/Alert_Query_").arg(root)),
        qPrintable(r.err));
}

// The program's private runtime folder goes with a run stopped by a signal; one killed outright
// leaves it, and the next start removes it.
void tst_FirstRun::anInterruptedRunLeavesNoRuntimeFolder_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("interrupted") << int(SIGINT);
    QTest::newRow("hung up") << int(SIGHUP);
    QTest::newRow("killed") << int(SIGKILL);
}

void tst_FirstRun::anInterruptedRunLeavesNoRuntimeFolder() {
    QFETCH(int, signal);
    QTemporaryDir temp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without XDG_RUNTIME_DIR the program makes a runtime folder of its own, and TMPDIR puts it
    // into a folder that belongs to this test alone, where it can be counted.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    const QDir folder(temp.path());
    const QStringList pattern{QStringLiteral("corvane-runtime-*")};
    // A second temporary folder, so that the installation does not mix with the runtime folders
    // being looked for.
    QTemporaryDir installation;
    const QString root = installation.filePath(QStringLiteral("inst"));
    QCOMPARE(
        runCorvane({QStringLiteral("install"), root, QStringLiteral("--orders"), QStringLiteral("1")}, env)
            .exitCode,
        0);
    env.insert(QStringLiteral("CORVANE_REGISTRY"), root + QStringLiteral("/registry.ini"));
    // Listening without a port number lets the system choose a free one. The probe has to be
    // closed before the server starts, or the server could not bind the port.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    // The server runs until it is stopped.
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(
        qEnvironmentVariable("CORVANE_BIN_DIR") + QStringLiteral("/corvane"),
        {QStringLiteral("serve"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port)});
    QVERIFY(run.waitForStarted());
    // waitForStarted only tells that the process exists. The signal must wait until the runtime
    // folder is there, otherwise the later checks would find no folder simply because none had
    // been made.
    QTRY_COMPARE(folder.entryList(pattern, QDir::Dirs).size(), 1);
    ::kill(pid_t(run.processId()), signal);
    QVERIFY(run.waitForFinished());
    // SIGKILL cannot be caught, so the program gets no chance to tidy up; that row is left to the
    // run below.
    if (signal != SIGKILL)
        QCOMPARE(folder.entryList(pattern, QDir::Dirs), QStringList());
    // Even a plain --help must clear what a killed run left behind, and it must remove its own
    // runtime folder too, since nothing may match the pattern afterwards.
    const CorvaneRun next = runCorvane({QStringLiteral("--help")}, env);
    QCOMPARE(next.exitCode, 0);
    QCOMPARE(folder.entryList(pattern, QDir::Dirs), QStringList());
}

// The tests start the program as a separate process and draw nothing themselves, so a core
// application is enough and the test binary runs without a display. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_FirstRun)
#include "tst_firstrun.moc"
