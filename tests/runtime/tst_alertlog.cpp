/*
 * Checks the alert log from the choice of its folder to the text of a line. A test builds an
 * InstallationFixture first, because that sets the environment the path lookup reads, then writes
 * the registry paths and calls the runtime functions. Written files are read back with readLines
 * and their lines taken apart with LinePattern. Two tests run alertlog_writer as a separate
 * process: one to see the folder used without an installation, one to let two writers share a
 * file.
 */
#include "InstallationFixture.h"

#include "runtime/AlertLog.h"
#include "runtime/Installation.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A file that cannot be opened gives an empty list, so a missing log shows up as a wrong line
// count. The closing line feed leaves one empty piece behind, which is dropped: "a\nb\n" counts as
// two lines, while blank lines further up still count.
QStringList readLines(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The test run has to set CORVANE_BIN_DIR to the folder of the built programs; without it the path
// starts at the root and the writer is not found.
QString writerProgram() {
    return qEnvironmentVariable("CORVANE_BIN_DIR") + QStringLiteral("/alertlog_writer");
}

// "[YYYY/MM/DD hh:nn:ss:zzz] message", the separators being the user's.
const QRegularExpression LinePattern(
    QStringLiteral("^\\[(\\d{4})\\D(\\d{2})\\D(\\d{2}) (\\d{2})\\D(\\d{2})\\D(\\d{2})\\D(\\d{3})\\] (.*)$"));

} // namespace

class TestAlertLog : public QObject {
    Q_OBJECT

private slots:
    void installPath_data() {
        QTest::addColumn<QString>("clientPath"); // "-": no installation key
        QTest::addColumn<QString>("serverPath");
        QTest::addColumn<QString>("expected");
        QTest::newRow("client first") << "C:\\ERP\\"
                                      << "S:\\SRV\\"
                                      << "C:\\ERP\\";
        QTest::newRow("server when the client path is empty") << ""
                                                              << "S:\\SRV\\"
                                                              << "S:\\SRV\\";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "";
        QTest::newRow("no key") << "-"
                                << ""
                                << "";
    }

    void installPath() {
        QFETCH(QString, clientPath);
        QFETCH(QString, serverPath);
        QFETCH(QString, expected);
        InstallationFixture fx;
        // The same value name under a different key: the registry file exists and holds a
        // ClientPath, yet the result must be empty, so the lookup has to go by the key.
        if (clientPath == QLatin1String("-"))
            fx.setValue(QStringLiteral("Software\\Other"), QStringLiteral("ClientPath"),
                        QStringLiteral("C:\\X"));
        else
            fx.setInstallationKey({{"ClientPath", clientPath}, {"ServerPath", serverPath}});
        QCOMPARE(runtime::GetInstallPath(), expected);
    }

    void fileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("file"); // below the C drive's ERP folder
        QTest::newRow("monthly") << "SendToFax"
                                 << "M"
                                 << "ERP/Log/Alert_SendToFax_200403.log";
        QTest::newRow("daily") << "SendToFax"
                               << "D"
                               << "ERP/Log/Alert_SendToFax_20040315.log";
        QTest::newRow("yearly") << "Tessel_ReturnValue"
                                << "Y"
                                << "ERP/Log/Alert_Tessel_ReturnValue_2004.log";
        // Period letters are matched exactly, and whatever is not known falls back to the daily
        // name with eight digits, so a log is written even then.
        QTest::newRow("unknown period is daily") << "T"
                                                 << "W"
                                                 << "ERP/Log/Alert_T_20040315.log";
        QTest::newRow("lower-case period is unknown") << "T"
                                                      << "m"
                                                      << "ERP/Log/Alert_T_20040315.log";
        // The dot in the name counts as an extension already given, although the date is put
        // behind it: x.txt ends up as Alert_x.txt_20040315, without .log.
        QTest::newRow("a name with a dot gets no extension") << "x.txt"
                                                             << "D"
                                                             << "ERP/Log/Alert_x.txt_20040315";
    }

    void fileNames() {
        QFETCH(QString, name);
        QFETCH(QString, period);
        QFETCH(QString, file);
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", "C:\\ERP\\"}});
        const QDateTime when(QDate(2004, 3, 15), QTime(9, 5, 7, 42));
        QCOMPARE(runtime::AlertLogFileName(name, period, when),
                 fx.dir.filePath(QStringLiteral("drive-C/") + file));
    }

    void writesAndAppends() {
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", "C:\\ERP"}}); // the Log folder does not exist yet
        QVERIFY(runtime::WriteAlertLog(QStringLiteral("SendToFax"), QStringLiteral("first"),
                                       QStringLiteral("D")));
        // Text outside ASCII shows that the file is written as UTF-8, which readLines expects,
        // although the fixture sets the code page to 950.
        QVERIFY(runtime::WriteAlertLog(QStringLiteral("SendToFax"),
                                       QString::fromUtf8("\xe5\x82\xb3\xe7\x9c\x9f second"),
                                       QStringLiteral("D")));
        const QString file = runtime::AlertLogFileName(QStringLiteral("SendToFax"), QStringLiteral("D"),
                                                       QDateTime::currentDateTime());
        const QStringList lines = readLines(file);
        QCOMPARE(lines.size(), 2);
        const QRegularExpressionMatch m = LinePattern.match(lines[0]);
        QVERIFY2(m.hasMatch(), qPrintable(lines[0]));
        const QDate stamped(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // One day of difference is allowed, since midnight may pass between the write and this
        // check.
        QVERIFY(qAbs(stamped.daysTo(QDate::currentDate())) <= 1);
        QCOMPARE(m.captured(8), QStringLiteral("first"));
        QCOMPARE(LinePattern.match(lines[1]).captured(8),
                 QString::fromUtf8("\xe5\x82\xb3\xe7\x9c\x9f second"));
    }

    void messageLineBreaks_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("written");
        QTest::newRow("LF") << "fax failed\nline busy"
                            << "fax failed line busy";
        // CR LF must be taken as a pair before single characters are replaced; otherwise it would
        // leave two blanks, as the two line feeds in a later row do.
        QTest::newRow("CR LF is one break") << "fax failed\r\nline busy"
                                            << "fax failed line busy";
        QTest::newRow("lone CR") << "a\rb"
                                 << "a b";
        QTest::newRow("two breaks keep two blanks") << "a\n\nb"
                                                    << "a  b";
        QTest::newRow("trailing break") << "a\n"
                                        << "a ";
        QTest::newRow("Unicode line and paragraph separators")
            << QString::fromUtf8("a\u2028b\u2029c") << "a b c";
        QTest::newRow("tab stays") << "a\tb"
                                   << "a\tb";
    }

    // One event is one line of the file, whatever the message holds.
    void messageLineBreaks() {
        QFETCH(QString, message);
        QFETCH(QString, written);
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", "C:\\ERP"}});
        QVERIFY(runtime::WriteAlertLog(QStringLiteral("Tessel_ReturnValue"), message, QStringLiteral("D")));
        // The second write shows that the first one ended its line. A break left inside the
        // message would make three lines of the two, and "next" would not be found in the second.
        QVERIFY(runtime::WriteAlertLog(QStringLiteral("Tessel_ReturnValue"), QStringLiteral("next"),
                                       QStringLiteral("D")));
        const QStringList lines = readLines(runtime::AlertLogFileName(
            QStringLiteral("Tessel_ReturnValue"), QStringLiteral("D"), QDateTime::currentDateTime()));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(LinePattern.match(lines[0]).captured(8), written);
        QCOMPARE(LinePattern.match(lines[1]).captured(8), QStringLiteral("next"));
    }

    void lineFormat() {
        const QString line =
            runtime::AlertLogLine(QStringLiteral("msg"), QDateTime(QDate(2004, 3, 5), QTime(9, 5, 7, 42)));
        const QRegularExpressionMatch m = LinePattern.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        // mid(1) drops the match of the whole line and leaves the eight groups. Each number keeps
        // its leading zeros, so 42 milliseconds are written as 042.
        QCOMPARE(m.capturedTexts().mid(1), (QStringList{"2004", "03", "05", "09", "05", "07", "042", "msg"}));
    }

    void serverPathIsTheFallback() {
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", ""}, {"ServerPath", "S:\\SRV\\"}});
        QVERIFY(runtime::WriteAlertLog(QStringLiteral("Srv"), QStringLiteral("m"), QStringLiteral("Y")));
        // The path is put together by hand instead of asking AlertLogFileName, so the test also
        // proves that the file lies on drive S: and has the year alone in its name.
        const QString file = fx.dir.filePath(QStringLiteral("drive-S/SRV/Log/Alert_Srv_%1.log")
                                                 .arg(QDate::currentDate().toString(QStringLiteral("yyyy"))));
        QCOMPARE(readLines(file).size(), 1);
    }

    void programFolderWithoutInstallation() {
        // With no installation the log goes below the running program's folder.
        InstallationFixture fx;
        const QString folder = fx.dir.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(folder));
        // The log goes where the running program lies, so a copy in the temporary folder is
        // started, and the folder of the built programs gets no Log folder from this test.
        const QString copy = folder + QStringLiteral("/alertlog_writer");
        QVERIFY(QFile::copy(writerProgram(), copy));
        QProcess p;
        // The child inherits the fixture's environment and with it a registry file in which no
        // installation key was written.
        p.start(copy, {QStringLiteral("NoInstall"), QStringLiteral("t"), QStringLiteral("1")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString file = folder + QStringLiteral("/Log/Alert_NoInstall_%1.log")
                                          .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        QCOMPARE(readLines(file).size(), 1);
    }

    void failures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("blocker"); // a path below the ERP folder made unusable first
        QTest::newRow("Log is a file") << "T"
                                       << "file:Log";
        QTest::newRow("the log file is a folder") << "T"
                                                  << "dir:Log/Alert_T_%1.log";
        // A name that holds either kind of slash must make the write fail, as it would otherwise
        // name a path and not a file in the Log folder.
        QTest::newRow("name with a separator") << "../escape"
                                               << "";
        QTest::newRow("name with a backslash") << "..\\escape"
                                               << "";
    }

    void failures() {
        QFETCH(QString, name);
        QFETCH(QString, blocker);
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", "C:\\ERP\\"}});
        const QString erp = fx.dir.filePath(QStringLiteral("drive-C/ERP/"));
        // The ERP folder is made beforehand, so that a failure comes from the blocker or the name
        // and not from a missing parent.
        QVERIFY(QDir().mkpath(erp));
        // What follows the first colon is the path, and %1 in it becomes today's date:
        // "dir:Log/Alert_T_%1.log" on 15 March 2004 would give ERP/Log/Alert_T_20040315.log. That
        // folder then stands exactly where the log file should go.
        const QString target = erp + blocker.section(QLatin1Char(':'), 1)
                                         .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        if (blocker.startsWith(QLatin1String("file:")))
            fx.writeFile(target, "in the way");
        else if (blocker.startsWith(QLatin1String("dir:")))
            QVERIFY(QDir().mkpath(target));
        QCOMPARE(runtime::WriteAlertLog(name, QStringLiteral("m"), QStringLiteral("D")), false);
        QVERIFY(!QFile::exists(fx.dir.filePath(QStringLiteral("drive-C/escape"))));
    }

    // Two processes append to the same daily file at once: every line arrives whole, none is lost.
    void concurrentWriters() {
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", "C:\\ERP\\"}});
        const int count = 1500;
        QProcess a;
        QProcess b;
        // Both writers get the environment as the fixture has set it, so they find the same
        // installation. Their error output is passed on, which makes a failed write visible in the
        // test's own output.
        for (QProcess* p : {&a, &b}) {
            p->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        // Both are started before either is waited for; otherwise they would run one after the
        // other and never meet in the file.
        a.start(writerProgram(), {QStringLiteral("Shared"), QStringLiteral("A"), QString::number(count)});
        b.start(writerProgram(), {QStringLiteral("Shared"), QStringLiteral("B"), QString::number(count)});
        QVERIFY(a.waitForFinished(120000));
        QVERIFY(b.waitForFinished(120000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);

        const QString file = runtime::AlertLogFileName(QStringLiteral("Shared"), QStringLiteral("D"),
                                                       QDateTime::currentDateTime());
        const QStringList lines = readLines(file);
        QCOMPARE(lines.size(), 2 * count);
        const QString payload(200, QLatin1Char('x'));
        // The next number expected from each writer. The two may interleave freely, as in A 0, B
        // 0, A 1, but A 0 followed by A 2 means that a line was lost or out of order.
        QHash<QString, int> next{{"A", 0}, {"B", 0}};
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = LinePattern.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line.left(80)));
            // Tag and payload hold no blanks, so a whole message splits into exactly three parts;
            // a line torn or mixed with another fails here or at the payload.
            const QStringList parts = m.captured(8).split(QLatin1Char(' '));
            QCOMPARE(parts.size(), 3);
            QVERIFY2(next.contains(parts[0]), qPrintable(parts[0]));
            QCOMPARE(parts[1].toInt(), next[parts[0]]); // each writer's lines in its own order
            QCOMPARE(parts[2], payload);
            ++next[parts[0]];
        }
        QCOMPARE(next.value("A"), count);
        QCOMPARE(next.value("B"), count);
    }
};

QTEST_GUILESS_MAIN(TestAlertLog)
#include "tst_alertlog.moc"
