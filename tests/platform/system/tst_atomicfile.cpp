/*
 * Checks, on real files in temporary folders, the permission bits that atomic writes, folder
 * creation and the ini and registry writers leave behind. The tests fix the umask through a scope
 * object, call the platform code and read the mode back with stat, so the expected modes do not
 * depend on the shell that starts the run. The umask belongs to the whole process, so these tests
 * must not run side by side in one process.
 */
#include "platform/system/AtomicFile.h"
#include "platform/system/IniFile.h"
#include "platform/system/RegistryStoreWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <vector>

using platform::FileAccess;

namespace {

// Returns mode_t(-1) when stat fails, which no real result can equal because a successful one is
// cut to 07777. A missing file therefore fails the comparisons.
mode_t modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

// Sets the process umask for one test and puts the old one back.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

class TestAtomicFile : public QObject {
    Q_OBJECT

private slots:
    void modes_data() {
        QTest::addColumn<int>("existing"); // -1: no file yet
        QTest::addColumn<bool>("isPrivate");
        QTest::addColumn<int>("expected");
        // Under the test's mask 027 a new shared file gets 0666 & ~027 = 0640. The 0604 of the
        // next row has a bit for others that 027 clears, so it can only have been kept.
        QTest::newRow("new shared file follows the umask") << -1 << false << 0640;
        QTest::newRow("existing shared file keeps its mode") << 0604 << false << 0604;
        QTest::newRow("new private file") << -1 << true << 0600;
        QTest::newRow("private file that was open to others") << 0644 << true << 0600;
    }
    void modes() {
        QFETCH(int, existing);
        QFETCH(bool, isPrivate);
        QFETCH(int, expected);
        const UmaskScope mask(027);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.ini"));
        if (existing >= 0) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
            f.close();
            // chmod ignores the umask, so the bits for others that 027 would strip at creation are
            // really there before the write.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(existing)) == 0);
        }
        QString error;
        QVERIFY2(platform::writeFileAtomically(path, "new", &error,
                                               isPrivate ? FileAccess::Private : FileAccess::Shared),
                 qPrintable(error));
        QCOMPARE(int(modeOf(path)), expected);
        QFile back(path);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray("new"));
    }

    void privateFolderIsTheOwnersAlone() {
        const UmaskScope mask(022);
        QTemporaryDir dir;
        // OUTBOX does not exist yet, so the write has to create it; plain creation under 022 would
        // give 0755.
        const QString path = dir.filePath(QStringLiteral("OUTBOX/1.eml"));
        QVERIFY(platform::writeFileAtomically(path, "x", nullptr, FileAccess::Private));
        QCOMPARE(int(modeOf(dir.filePath(QStringLiteral("OUTBOX")))), 0700);
        QVERIFY(platform::makeFolder(dir.filePath(QStringLiteral("S_DATA")), FileAccess::Private));
        QCOMPARE(int(modeOf(dir.filePath(QStringLiteral("S_DATA")))), 0700);
    }

    void umaskIsReadWithoutChangingIt_data() {
        QTest::addColumn<int>("mask");
        QTest::newRow("022") << 022;
        QTest::newRow("077") << 077;
        QTest::newRow("0") << 0;
    }
    void umaskIsReadWithoutChangingIt() {
        QFETCH(int, mask);
        const UmaskScope scope{mode_t(mask)};
        QCOMPARE(int(platform::currentUmask()), mask);
    }

    // Writers on several threads while another thread watches the mask: it never moves, and every
    // file gets the mode the mask gives.
    void parallelWritersLeaveTheUmaskAlone() {
        const UmaskScope mask(027);
        QTemporaryDir dir;
        std::atomic<bool> done{false};
        std::atomic<int> moved{0};
        std::thread watcher([&] {
            while (!done.load()) {
                if (platform::currentUmask() != 027)
                    ++moved;
            }
        });
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t) {
            writers.emplace_back([&dir, t] {
                for (int i = 0; i < 150; ++i)
                    platform::writeFileAtomically(dir.filePath(QStringLiteral("p%1_%2.png").arg(t).arg(i)),
                                                  "picture", nullptr);
            });
        }
        for (std::thread& w : writers)
            w.join();
        // Set only after the writers are joined, so the watcher keeps sampling throughout the
        // writes. It must end before the locals it captured go out of scope.
        done = true;
        watcher.join();
        QCOMPARE(moved.load(), 0);
        // Reading the mask with umask also sets it; passing 027 again leaves it as it should be.
        const mode_t after = ::umask(027);
        QCOMPARE(int(after), 027);
        // Counts the files whose mode is not 0640. The writers drop their return values, so a
        // write that produced no file shows up here, as mode_t(-1).
        int open = 0;
        for (int t = 0; t < 4; ++t)
            for (int i = 0; i < 150; ++i)
                open += modeOf(dir.filePath(QStringLiteral("p%1_%2.png").arg(t).arg(i))) != 0640;
        QCOMPARE(open, 0);
    }

    // The ini and registry writers go through the atomic writer: the modes above hold for them.
    void settingsWritersUseTheAtomicWriter() {
        const UmaskScope mask(022);
        QTemporaryDir dir;
        const QString client = dir.filePath(QStringLiteral("CorvaneC.ini"));
        platform::IniFile ini(client);
        ini.WriteString(QStringLiteral("Mail"), QStringLiteral("Password"), QStringLiteral("secret"));
        QString error;
        QVERIFY2(ini.UpdateFile(&error, FileAccess::Private), qPrintable(error));
        QCOMPARE(int(modeOf(client)), 0600);
        platform::IniFile again(client);
        again.WriteString(QStringLiteral("Mail"), QStringLiteral("Port"), QStringLiteral("25"));
        // No access is given this time: the file must keep 0600 and not fall to the 0644 a new one
        // would get under 022.
        QVERIFY(again.UpdateFile(&error));
        QCOMPARE(int(modeOf(client)), 0600);

        const QString registry = dir.filePath(QStringLiteral("registry.ini"));
        QFile old(registry);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        // 0640 differs from the 0644 that 022 gives a new file, so the check after the save can
        // tell a kept mode from a fresh one.
        QVERIFY(::chmod(QFile::encodeName(registry).constData(), 0640) == 0);
        platform::RegistryStoreWriter writer(registry);
        writer.writeString(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ClientPath"),
                           QStringLiteral("/x"));
        QVERIFY2(writer.save(&error), qPrintable(error));
        QCOMPARE(int(modeOf(registry)), 0640);
        // The list is compared whole, so a temporary file left under a visible name would fail it
        // too.
        QDir listing(dir.path());
        QCOMPARE(listing.entryList(QDir::Files), (QStringList{"CorvaneC.ini", "registry.ini"}));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
