/*
 * Runs the program's install command as a separate process and judges it by exit code, output and
 * the files it leaves. A successful install is read back through the client and server settings
 * classes and by opening the database they point to. The tests expect exit code 0 for success, 1
 * when the database already exists and 2 for bad arguments. CORVANE_BIN_DIR must name the folder
 * of the built program.
 */
#include "host/data/Database.h"
#include "runtime/CorvaneIniC.h"
#include "runtime/CorvaneIniS.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the host program's install command and reads the result the way the module does.
class tst_Install : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    struct Run {
        // Stays -1 when the program doesn't start or finish, which differs from every code the
        // tests expect.
        int code = -1;
        QString out, err;
    };
    static Run install(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the program run on machines without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("CORVANE_BIN_DIR") + "/corvane", QStringList{"install"} + args);
        Run r;
        // Waits up to two minutes, since an install also generates the demo orders. On a timeout,
        // leaving the function destroys the QProcess, which kills the child.
        if (!p.waitForFinished(120000))
            return r;
        r.code = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private slots:
    void installationReadsBack() {
        const QString dir = m_dir.filePath("erp");
        const Run r = install({dir, "--orders", "50", "--seed", "4"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QString registry;
        // The command prints the registry path as a line of its own. The key with its equals sign
        // is 17 characters long, and trimming removes a carriage return at the line's end.
        for (const QString& line : r.out.split('\n'))
            if (line.startsWith("CORVANE_REGISTRY="))
                registry = line.mid(17).trimmed();
        QVERIFY(QFileInfo::exists(registry));
        // Must be set before the two settings objects below are constructed, as they are expected
        // to load this installation.
        qputenv("CORVANE_REGISTRY", registry.toUtf8());

        runtime::TCorvaneIniC client;
        QCOMPARE(client.ErrorCode, QString());
        // The stored path may use backslashes or end in a separator, so both sides are normalised
        // before comparing.
        QCOMPARE(QDir::cleanPath(QString(client.ClientPath).replace('\\', '/')), QDir::cleanPath(dir));
        QCOMPARE(client.ServerList.at(0, 0).toText(), QString("127.0.0.1"));
        QVERIFY(QFileInfo(QString(client.IniFileName).replace('\\', '/')).isFile());

        runtime::TCorvaneIniS server;
        QCOMPARE(server.ErrorCode, QString());
        QCOMPARE(server.DBSettings.at(0, 3).toText(), QString("SQLITE"));
        const QString dbPath = server.DBSettings.at(0, 4).toText();
        host::Database db(dbPath);
        host::Statement s = db.prepare("SELECT count(*) FROM MTMTA");
        QVERIFY(s.step());
        QCOMPARE(s.integer(0), qint64(50));
        for (const char* sub : {"C_DATA", "Log"})
            QVERIFY(QFileInfo(dir + "/" + sub).isDir());

        // A second install into the same folder leaves the database alone.
        const QDateTime stamp = QFileInfo(dbPath).lastModified();
        const Run again = install({dir});
        QCOMPARE(again.code, 1);
        QVERIFY(again.err.contains("already exists"));
        QCOMPARE(QFileInfo(dbPath).lastModified(), stamp);
    }

    // DIR stands for a folder that the test fills in for each row.
    void badArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no folder") << QStringList{};
        QTest::newRow("orders not a number") << QStringList{"DIR", "--orders", "many"};
        QTest::newRow("negative orders") << QStringList{"DIR", "--orders", "-3"};
        QTest::newRow("seed missing") << QStringList{"DIR", "--seed"};
        QTest::newRow("two folders") << QStringList{"DIR", "OTHER"};
        QTest::newRow("dialect out of range") << QStringList{"DIR", "--dialect", "2"};
        QTest::newRow("database that is no URL") << QStringList{"DIR", "--database", "/tmp/erp.db"};
        QTest::newRow("database URL missing") << QStringList{"DIR", "--database"};
    }
    void badArguments() {
        QFETCH(QStringList, args);
        // The folder name comes from the row's tag, "no folder" giving "bad-no_folder", so no row
        // sees the leftovers of another.
        const QString dir =
            m_dir.filePath(QStringLiteral("bad-%1").arg(QTest::currentDataTag()).replace(' ', '_'));
        args.replaceInStrings("DIR", dir);
        const Run r = install(args);
        QCOMPARE(r.code, 2);
        QVERIFY(!r.err.isEmpty());
        // Arguments have to be refused before a database is created, even when the folder itself
        // was valid.
        QVERIFY(!QFileInfo::exists(dir + "/S_DATA/SDTest.db"));
    }
};

QTEST_GUILESS_MAIN(tst_Install)
#include "tst_install.moc"
