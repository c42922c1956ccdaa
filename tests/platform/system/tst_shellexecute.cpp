/*
 * Launches a helper program, whose path the ARGDUMP macro holds, through the platform's launch
 * functions and compares the arguments it wrote down with the ones handed over. The helper learns
 * where to write from the ARGDUMP_OUT environment variable, which init() sets before each test and
 * the child process inherits; dumped() turns the file back into a list. Tests whose launch call
 * does not wait must poll for that file before they read it.
 */
#include "platform/system/ShellExecute.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Arguments reach the program one by one, exactly as given: nothing is split, unquoted, expanded
// or run by a shell.
class TestShellExecute : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole run and goes when the test object does, so files left by one
    // test are still there for the next.
    QTemporaryDir m_dir;

    QString outFile() const { return m_dir.filePath(QStringLiteral("args.txt")); }

    QStringList dumped() const {
        QFile f(outFile());
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no output>")};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // Each argument ends in a newline, so the split leaves one extra empty element: "a\n\n"
        // gives "a", "" and "", and dropping the last keeps the empty argument.
        lines.removeLast();
        return lines;
    }

    // The touch commands name a marker file that would appear only if something ran them. The
    // empty string comes last because a trailing empty argument is easily lost.
    QStringList trickyArguments() const {
        const QString marker = m_dir.filePath(QStringLiteral("pwned"));
        return {QStringLiteral("two words"),
                QStringLiteral("\"double quoted\""),
                QStringLiteral("it's"),
                QStringLiteral("$(touch %1)").arg(marker),
                QStringLiteral("`touch %1`").arg(marker),
                QStringLiteral("; touch %1").arg(marker),
                QStringLiteral("*"),
                QStringLiteral("$HOME"),
                QStringLiteral("a\\b"),
                QString()};
    }

private slots:
    void init() {
        // Tests that wait for the file to exist would otherwise take an earlier test's output for
        // their own.
        QFile::remove(outFile());
        // Set anew each time because exitCodeIsReported() removes it.
        qputenv("ARGDUMP_OUT", outFile().toLocal8Bit());
    }

    void runWaitsAndPassesArgumentsIntact() {
        int exitCode = -1;
        QString error;
        QVERIFY2(platform::runProgram(QStringLiteral(ARGDUMP), trickyArguments(), m_dir.path(), 30000,
                                      &exitCode, &error),
                 qPrintable(error));
        QCOMPARE(exitCode, 0);
        QCOMPARE(dumped(), trickyArguments());
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("pwned"))));
    }

    void exitCodeIsReported() {
        qunsetenv("ARGDUMP_OUT"); // the helper exits 3 without an output file
        int exitCode = -1;
        QVERIFY(platform::runProgram(QStringLiteral(ARGDUMP), {}, {}, 30000, &exitCode));
        QCOMPARE(exitCode, 3);
    }

    void startDoesNotWait() {
        qint64 pid = 0;
        QString error;
        QVERIFY2(platform::startProgram(QStringLiteral(ARGDUMP), trickyArguments(), {}, &error, &pid),
                 qPrintable(error));
        QVERIFY(pid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(outFile()), 30000);
        QCOMPARE(dumped(), trickyArguments());
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("pwned"))));
    }

    void shellExecuteStartsPrograms() {
        QString error;
        QVERIFY2(platform::shellExecute(QStringLiteral("open"), QStringLiteral(ARGDUMP),
                                        {QStringLiteral("x y")}, {}, &error),
                 qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(outFile()), 30000);
        QCOMPARE(dumped(), QStringList{QStringLiteral("x y")});
    }

    void shellExecuteOpensDocuments() {
        // The opener gets the document's full native name as its only argument.
        const QString doc = m_dir.filePath(QStringLiteral("a report; rm -rf x.pdf"));
        QFile f(doc);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Stands the helper in for the opener, so that its dump shows what an opener would be
        // given.
        qputenv("CORVANE_OPENER", QByteArray(ARGDUMP));
        QString error;
        const bool ok = platform::shellExecute(QString(), doc, {QStringLiteral("ignored")}, {}, &error);
        // Cleared before the checks: a failed QVERIFY2 returns at once and would leave the helper
        // as opener for later tests.
        qunsetenv("CORVANE_OPENER");
        QVERIFY2(ok, qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(outFile()), 30000);
        QCOMPARE(dumped(), QStringList{doc});
    }

    void failures_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("missing program") << "open"
                                         << "/nonexistent/tool.exe"
                                         << "cannot find";
        QTest::newRow("missing document") << "open"
                                          << "/nonexistent/report.pdf"
                                          << "cannot find";
        // The helper does exist, so this failure can come only from the operation.
        QTest::newRow("unsupported operation") << "print" << ARGDUMP << "not supported";
        QTest::newRow("empty name") << "open"
                                    << ""
                                    << "cannot find";
    }

    void failures() {
        QFETCH(QString, operation);
        QFETCH(QString, file);
        QFETCH(QString, errorPart);
        QString error;
        QVERIFY(!platform::shellExecute(operation, file, {}, {}, &error));
        QVERIFY2(error.contains(errorPart), qPrintable(error));
        QVERIFY(!QFile::exists(outFile()));
    }

    void exeSuffixIsOptional() {
        const QString copy = m_dir.filePath(QStringLiteral("doc2emf"));
        // QFile::copy() does not overwrite, so an old copy has to go first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(QStringLiteral(ARGDUMP), copy));
        // The name asked for ends in .exe while the file on disk does not; the answer is the path
        // that exists.
        QCOMPARE(platform::resolveProgram(copy + QStringLiteral(".exe")), copy);
        QVERIFY(!platform::resolveProgram(QStringLiteral("sh")).isEmpty()); // from PATH
        QCOMPARE(platform::resolveProgram(QStringLiteral("no-such-program-here.exe")), QString());
    }
};

QTEST_GUILESS_MAIN(TestShellExecute)
#include "tst_shellexecute.moc"
