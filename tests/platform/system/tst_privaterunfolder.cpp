/*
 * Checks the life of a private run folder: its name and permissions, its removal with the object,
 * and the clearing of folders that ended runs left in the same base. The second test plants a
 * folder under a chosen name, constructs a PrivateRunFolder beside it and looks at what remains.
 */
#include "platform/system/PrivateRunFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The id of a process that has ended.
qint64 endedProcess() {
    QProcess p;
    p.start(QStringLiteral("sleep"), {QStringLiteral("0.05")});
    if (!p.waitForStarted())
        return -1;
    const qint64 pid = p.processId();
    // Waiting also reaps the child; until then its id would still belong to a process entry.
    p.waitForFinished();
    return pid;
}

void plant(const QDir& base, const QString& name) {
    QVERIFY(base.mkpath(name));
    QFile f(base.filePath(name + QStringLiteral("/page.jpg")));
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

class TestPrivateRunFolder : public QObject {
    Q_OBJECT

private slots:
    void isTheOwnersAloneAndGoesWithTheObject() {
        QTemporaryDir base;
        QString path;
        {
            const platform::PrivateRunFolder folder(base.path(), QStringLiteral("corvane-send"));
            QVERIFY(folder.isValid());
            path = folder.path();
            QVERIFY(QFileInfo(path).fileName().startsWith(
                QStringLiteral("corvane-send-%1-").arg(QCoreApplication::applicationPid())));
            // Qt keeps permissions in hex digits, not octal: the mask drops the owner digit and
            // leaves user, group and other, of which only user may be set.
            QCOMPARE(QFile::permissions(path) & 0x0777, QFileDevice::Permissions(0x0700));
            // A file inside means that the folder can only go if its contents are removed as well.
            QFile page(QDir(path).filePath(QStringLiteral("ZEZE02_A1_0001_1.jpg")));
            QVERIFY(page.open(QIODevice::WriteOnly));
        }
        QVERIFY(!QFileInfo::exists(path));
    }

    void whatAnEndedRunLeftIsRemoved_data() {
        QTest::addColumn<QString>("name"); // ENDED: the id of an ended process, SELF: this process's
        QTest::addColumn<bool>("removed");
        QTest::newRow("a run that ended") << "corvane-send-ENDED-AbC123" << true;
        QTest::newRow("a run still going") << "corvane-send-SELF-AbC123" << false;
        // The process has ended here as well, so only the different stem protects the folder.
        QTest::newRow("another stem") << "corvane-runtime-ENDED-AbC123" << false;
        QTest::newRow("no process id") << "corvane-send-AbC123" << false;
        QTest::newRow("a longer name") << "corvane-send-ENDED-AbC-123" << false;
    }
    void whatAnEndedRunLeftIsRemoved() {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        const qint64 ended = endedProcess();
        QVERIFY(ended > 0);
        // With an ended id of 4711, the first row's name becomes corvane-send-4711-AbC123.
        name.replace(QStringLiteral("ENDED"), QString::number(ended))
            .replace(QStringLiteral("SELF"), QString::number(QCoreApplication::applicationPid()));
        QTemporaryDir base;
        plant(QDir(base.path()), name);
        {
            const platform::PrivateRunFolder folder(base.path(), QStringLiteral("corvane-send"));
            QVERIFY(folder.isValid());
            // Checked while the object is alive, so the clearing must have happened during
            // construction.
            QCOMPARE(QFileInfo::exists(QDir(base.path()).filePath(name)), !removed);
        }
        // The object's own folder is gone by now, so only a planted folder that was spared may be
        // listed.
        QCOMPARE(QDir(base.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 removed ? QStringList() : QStringList{name});
    }
};

QTEST_GUILESS_MAIN(TestPrivateRunFolder)
#include "tst_privaterunfolder.moc"
