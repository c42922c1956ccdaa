// A print run that cannot finish its output: the PDF past the file-size limit or on a full disk,
// a CUPS queue whose spool is full. The run says what the system said, an earlier file of the name
// stays as it was, nothing half-written or temporary is left and nothing is counted.
#include "FaultFixture.h"
#include "tests/support/CupsTestServer.h"

#include <QStorageInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QMap<QString, QByteArray> contents(const QString& folder) {
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile f(dir.filePath(name));
        out.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return out;
}

// A file system of a few hundred kilobytes at a folder, for as long as this lives; needs the right
// to mount (the tests run as root).
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes) {
        privateMounts();
        const QByteArray size = "size=" + QByteArray::number(bytes);
        m_mounted =
            ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, size.constData()) == 0;
        if (!m_mounted)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_error;
};

// Fills the file system of a folder up to `left` bytes free.
bool fill(const QString& folder, qint64 left) {
    QFile filler(QDir(folder).filePath(QStringLiteral(".filler")));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
        if (QStorageInfo(folder).bytesAvailable() <= left)
            break;
    }
    filler.close();
    return true;
}

// The file-size limit of this process, lowered for a while.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes) {
        // SIGXFSZ is left as it is: the print must keep it from ending this program.
        getrlimit(RLIMIT_FSIZE, &m_before);
        struct rlimit r = m_before;
        r.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }

private:
    struct rlimit m_before {};
};

} // namespace

class tst_PrintFaults : public QObject {
    Q_OBJECT
    std::unique_ptr<CupsTestServer> m_cups;
    bool m_smallSpool = false; // its spool is a small tmpfs (mounting needs root)

private slots:
    // The print system is named before anything asks it for its printers.
    void initTestCase() {
        m_cups = std::make_unique<CupsTestServer>(CupsTestServer::Options{512 * 1024});
        m_smallSpool = m_cups->isRunning();
        if (!m_smallSpool && ::geteuid() != 0)
            m_cups = std::make_unique<CupsTestServer>();
        QVERIFY2(m_cups->isRunning(), qPrintable(m_cups->error()));
        qputenv("CUPS_SERVER", m_cups->server().toUtf8());
    }
    void cleanupTestCase() { m_cups.reset(); }

    void aFullDiskPrintsAndCountsNothing_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("said");
        QTest::newRow("the PDF past the file-size limit")
            << "limit" << QString::fromLocal8Bit(std::strerror(EFBIG));
        QTest::newRow("the PDF on a full disk") << "disk" << QString::fromLocal8Bit(std::strerror(ENOSPC));
        QTest::newRow("a CUPS queue whose spool is full")
            << "spool" << QStringLiteral("\"pdf\" refused the job");
    }
    void aFullDiskPrintsAndCountsNothing() {
        QFETCH(QString, where);
        QFETCH(QString, said);
        FaultInstallation inst;
        inst.threeVouchersOfTwoCustomers();
        auto layout = inst.layout(SendWay::MailToCustomer);

        // The size of the whole PDF, for a limit that stops it half-way.
        QTemporaryDir measure;
        QVERIFY(FaultInstallation::printTo(*layout, measure.filePath(QStringLiteral("whole.pdf"))));
        const qint64 whole = QFileInfo(measure.filePath(QStringLiteral("whole.pdf"))).size();
        QVERIFY2(whole > 2048, qPrintable(QString::number(whole)));
        inst.data.text(QStringLiteral("UPDATE MTMTA SET TA025 = 0"));

        ShownDialogs dialogs;
        std::unique_ptr<SmallDisk> disk;
        QString folder = measure.path();
        bool printed = false;
        if (where == QLatin1String("spool")) {
            if (!m_smallSpool)
                QSKIP("a small spool is a tmpfs mount, which needs root");
            QVERIFY(fill(m_cups->spool(), whole / 2));
            platform::PrintOptions options;
            options.printerName = QStringLiteral("pdf");
            layout->QuickRep1->printer()->setPrintOptions(options);
            layout->OutputMode = 1;
            printed = layout->PrintReport();
            QFile::remove(QDir(m_cups->spool()).filePath(QStringLiteral(".filler")));
            QTest::qWait(500);
            QCOMPARE(m_cups->jobs(QStringLiteral("pdf")).size(), 0);
        } else {
            if (where == QLatin1String("disk")) {
                disk = std::make_unique<SmallDisk>(whole * 4);
                if (!disk->mounted() && ::geteuid() != 0)
                    QSKIP("a small disk is a tmpfs mount, which needs root");
                QVERIFY2(disk->mounted(), qPrintable(disk->error()));
                folder = disk->path();
            }
            QFile old(QDir(folder).filePath(QStringLiteral("out.pdf")));
            QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("the earlier out.pdf");
            old.close();
            const QMap<QString, QByteArray> before = contents(folder);
            if (disk)
                QVERIFY(fill(folder, whole / 2));
            {
                std::unique_ptr<FileSizeLimit> limit;
                if (where == QLatin1String("limit"))
                    limit = std::make_unique<FileSizeLimit>(whole / 2);
                printed = FaultInstallation::printTo(*layout, old.fileName());
            }
            QFile::remove(QDir(folder).filePath(QStringLiteral(".filler")));
            QMap<QString, QByteArray> after = contents(folder);
            if (where == QLatin1String("limit"))
                after.remove(QStringLiteral("whole.pdf"));
            QMap<QString, QByteArray> expected = before;
            expected.remove(QStringLiteral("whole.pdf"));
            QCOMPARE(after, expected); // the old file, and nothing half-written beside it
        }
        QVERIFY(!printed);
        QCOMPARE(dialogs.texts.size(), 1);
        QVERIFY2(dialogs.texts[0].contains(said), qPrintable(dialogs.texts[0]));
        QCOMPARE(inst.printCounts(), (QList<qint64>{0, 0, 0}));
    }
};

QTEST_MAIN(tst_PrintFaults)
#include "tst_printfaults.moc"
