/*
 * Checks the shared limits on settings files through the low-level reader and the classes built on
 * it: the INI file, the registry store and its writer. A path that is no regular file, or a file
 * that is too large, has to be refused with the same reason everywhere, and a later save must not
 * replace it. A file exactly at the limit and a missing file are the accepted edges. The last test
 * loads tens of thousands of sections and shows where the two parsers differ on a repeated one.
 */
#include "platform/system/IniFile.h"
#include "platform/system/RegistryStore.h"
#include "platform/system/RegistryStoreWriter.h"
#include "platform/system/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using platform::IniFile;
using platform::RegistryStore;
using platform::RegistryStoreWriter;

namespace {

// The kinds of path a settings file name may turn out to be.
enum class Kind { Fifo, Device, Folder, TooLarge, AtTheLimit, Missing };

// Lines of one section, padded with comment lines to the given size.
QByteArray fileOfSize(qint64 size) {
    // Holds a registry key and an INI section, so both parsers find a known value in the same
    // file. These lines take 74 bytes, which is the smallest size that can be asked for.
    QByteArray bytes = "[Software\\NRV\\Corvane]\nClientPath=C:\\ERP\n[Client Components]\nLangType=CHT\n";
    const QByteArray filler(79, ';');
    // Adds whole lines of 80 bytes while they fit. For a size of 200 the length goes from 74 to
    // 154 and stops, as 234 would be too long.
    while (bytes.size() + 80 <= size)
        bytes += filler + '\n';
    // The rest, 46 bytes in that example, becomes a last comment line without a line end, so the
    // size is met to the byte.
    bytes += QByteArray(size - bytes.size(), ';');
    return bytes;
}

// Creates what the kind needs and returns its path, or an empty string if that failed, which
// callers must check before they use it.
QString make(const QTemporaryDir& dir, Kind kind) {
    const QString name = dir.filePath(QStringLiteral("settings.ini"));
    switch (kind) {
    case Kind::Fifo:
        // Nothing ever opens the other end, so a plain blocking open for reading would hang the
        // test.
        if (::mkfifo(QFile::encodeName(name).constData(), 0600) != 0)
            return QString();
        return name;
    case Kind::Device:
        // Reading it never reaches an end, so a reader that waits for the end of the file would
        // not return.
        return QStringLiteral("/dev/zero");
    case Kind::Folder:
        QDir().mkpath(name);
        return name;
    case Kind::TooLarge:
    case Kind::AtTheLimit: {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        // The two kinds differ by a single byte, which pins the limit itself. The file is flushed
        // when f goes out of scope on return.
        f.write(fileOfSize(platform::MaxSettingsFileSize + (kind == Kind::TooLarge ? 1 : 0)));
        return name;
    }
    case Kind::Missing:
        // The folder is missing as well, so writing to this name has to create both.
        return dir.filePath(QStringLiteral("absent/settings.ini"));
    }
    return QString();
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT

private slots:
    // Not a regular file or too large: refused at once with the reason, read like a missing file,
    // and never overwritten by a writer that could not read it.
    void refusedFiles_data() {
        // The kind travels as an int, which Qt Test can store without registering the enum as a
        // metatype.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO without a writer") << int(Kind::Fifo) << "it is not a regular file";
        QTest::newRow("endless device") << int(Kind::Device) << "it is not a regular file";
        QTest::newRow("folder") << int(Kind::Folder) << "it is a folder, not a file";
        QTest::newRow("one byte beyond the limit") << int(Kind::TooLarge) << "it is larger than 4 MB";
    }

    void refusedFiles() {
        QFETCH(int, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString name = make(dir, Kind(kind));
        QVERIFY(!name.isEmpty());

        // Filled beforehand to show that a refusal empties the buffer and leaves no old content
        // for the caller.
        QByteArray bytes("left over");
        QString why;
        QCOMPARE(platform::readSettingsFile(name, &bytes, &why), platform::SettingsFileStatus::Refused);
        QCOMPARE(why, reason);
        QVERIFY(bytes.isEmpty());

        IniFile ini(name);
        QVERIFY(!ini.fileExists());
        QCOMPARE(ini.errorText(),
                 QStringLiteral("cannot read the settings file \"%1\": %2").arg(name, reason));
        // The default comes back even for the file that is too large, although its first lines
        // hold CHT: no part of a refused file is used.
        QCOMPARE(ini.ReadString(QStringLiteral("Client Components"), QStringLiteral("LangType"),
                                QStringLiteral("ENG")),
                 QStringLiteral("ENG"));
        ini.WriteString(QStringLiteral("Client Components"), QStringLiteral("LangType"),
                        QStringLiteral("CHS"));
        QString error;
        // The change above is accepted in memory, but saving it would replace content that was
        // never read, so the update fails with the error from loading.
        QVERIFY(!ini.UpdateFile(&error));
        QCOMPARE(error, ini.errorText());

        const RegistryStore store = RegistryStore::openFile(name);
        QVERIFY(!store.isReadable());
        QCOMPARE(store.errorText(),
                 QStringLiteral("cannot read the registry store \"%1\": %2").arg(name, reason));
        QVERIFY(!store.keyExists(QStringLiteral("Software\\NRV\\Corvane")));

        RegistryStoreWriter writer(name);
        writer.writeString(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ClientPath"),
                           QStringLiteral("D:\\ERP"));
        QVERIFY(!writer.save(&error));
        // The writer gives the same text as the store, so the user sees one reason whichever side
        // met the file.
        QCOMPARE(error, store.errorText());
        if (Kind(kind) == Kind::TooLarge)
            QCOMPARE(QFileInfo(name).size(), platform::MaxSettingsFileSize + 1); // left as it was
    }

    void fileAtTheLimitIsRead() {
        QTemporaryDir dir;
        const QString name = make(dir, Kind::AtTheLimit);
        // Confirms the size first, so that a mistake in the padding is not taken for one in the
        // reader. The limit itself is still allowed.
        QCOMPARE(QFileInfo(name).size(), platform::MaxSettingsFileSize);
        const IniFile ini(name);
        QVERIFY(ini.fileExists());
        QVERIFY(ini.errorText().isEmpty());
        QCOMPARE(ini.ReadString(QStringLiteral("Client Components"), QStringLiteral("LangType"), QString()),
                 QStringLiteral("CHT"));
        const RegistryStore store = RegistryStore::openFile(name);
        QVERIFY2(store.isReadable(), qPrintable(store.errorText()));
        QCOMPARE(store.readString(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ClientPath")),
                 QStringLiteral("C:\\ERP"));
    }

    // A missing file is not refused: it reads as empty, and writing it creates it.
    void missingFileIsNoError() {
        QTemporaryDir dir;
        const QString name = make(dir, Kind::Missing);
        QByteArray bytes;
        QCOMPARE(platform::readSettingsFile(name, &bytes), platform::SettingsFileStatus::Missing);
        IniFile ini(name);
        QVERIFY(ini.errorText().isEmpty());
        ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        QVERIFY(ini.UpdateFile());
        // A new object reads the value from disk, not from the memory of the one that wrote it.
        QCOMPARE(IniFile(name).ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()),
                 QStringLiteral("v"));
    }

    // Many sections, the first of two equal ones (in any case) counting, in both parsers.
    void manySections() {
        QTemporaryDir dir;
        // A parser that searched all earlier sections at each header would need about 800 million
        // comparisons here. At no more than 40 bytes a section the text stays near 1.6 MB; a much
        // higher count would run into the size limit.
        const int count = 40000;
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += "[Section\\" + QByteArray::number(i) + "]\nValue=" + QByteArray::number(i) +
                    "\nValue=again\n";
        // Repeats the first section in other case, with one known name and one new name to tell
        // ignoring from merging.
        text += "[SECTION\\0]\nValue=repeated\nOther=added\n";
        const QString name = dir.filePath(QStringLiteral("many.ini"));
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        // f stays in scope, so without this the end of the text could still sit in its buffer when
        // the file is read.
        f.close();

        const IniFile ini(name);
        // The repeated header adds no entry, or the size would be one more.
        QCOMPARE(ini.ReadSections().size(), count);
        // "0" rules out both the second line of the section, "again", and the later section,
        // "repeated".
        QCOMPARE(ini.ReadString(QStringLiteral("section\\0"), QStringLiteral("value"), QString()),
                 QStringLiteral("0"));
        QCOMPARE(ini.ReadString(QStringLiteral("Section\\39999"), QStringLiteral("Value"), QString()),
                 QStringLiteral("39999"));
        // The INI side ignores the repeated section altogether, while the registry store below
        // finds Other in it.
        QVERIFY(!ini.ValueExists(QStringLiteral("Section\\0"), QStringLiteral("Other")));

        const RegistryStore store = RegistryStore::openFile(name);
        QCOMPARE(store.subKeyNames(QStringLiteral("Section")).size(), count);
        QCOMPARE(store.readString(QStringLiteral("Section\\39999"), QStringLiteral("value")),
                 QStringLiteral("39999"));
        // A repeated section adds to the first.
        QCOMPARE(store.readString(QStringLiteral("section/0"), QStringLiteral("Value")), QStringLiteral("0"));
        QCOMPARE(store.readString(QStringLiteral("Section\\0"), QStringLiteral("Other")),
                 QStringLiteral("added"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
