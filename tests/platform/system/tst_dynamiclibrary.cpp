/*
 * Checks how Windows library names are turned into native ones and how libraries are found, loaded
 * and queried. The loading tests use a small probe library in PROBE_DIR, a path that the build
 * must define as a string literal. Failures are reported through a false or null result together
 * with errorText(), which the tests read right after the failing call.
 */
#include "platform/system/DynamicLibrary.h"
#include "platform/system/SystemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using platform::DynamicLibrary;

class TestDynamicLibrary : public QObject {
    Q_OBJECT

private slots:
    // The expected lists are in order of trial: the plain name first, then the one with "lib" in
    // front. The .dll ending is dropped in any case, an existing "lib" is not doubled, and a name
    // that is already native, even with a version after .so, is left untouched.
    void nativeNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("dll") << "KTBmpToFile.dll" << QStringList{"KTBmpToFile.so", "libKTBmpToFile.so"};
        QTest::newRow("DLL in capitals") << "VORIZU5.DLL" << QStringList{"VORIZU5.so", "libVORIZU5.so"};
        QTest::newRow("already lib") << "libfoo.dll" << QStringList{"libfoo.so"};
        QTest::newRow("native name") << "libfoo.so" << QStringList{"libfoo.so"};
        QTest::newRow("versioned native name") << "libm.so.6" << QStringList{"libm.so.6"};
        QTest::newRow("no extension") << "foo" << QStringList{"foo.so", "libfoo.so"};
    }

    void nativeNames() {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        QCOMPARE(DynamicLibrary::nativeNames(name), expected);
    }

    void loadsFromSearchFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop name") << "KTProbe.dll";
        // The file is libKTProbe.so, so on a case-sensitive file system this loads only if the
        // folder is searched without regard to case.
        QTest::newRow("other case") << "ktprobe.DLL";
        QTest::newRow("native file name") << "libKTProbe.so";
    }

    void loadsFromSearchFolder() {
        QFETCH(QString, name);
        DynamicLibrary lib;
        QVERIFY2(lib.load(name, {QStringLiteral(PROBE_DIR)}), qPrintable(lib.errorText()));
        // Canonical paths are compared, so links or relative parts in PROBE_DIR do not matter.
        QCOMPARE(QFileInfo(lib.fileName()).canonicalFilePath(),
                 QFileInfo(QStringLiteral(PROBE_DIR "/libKTProbe.so")).canonicalFilePath());
        // The pointer is valid only while lib stays loaded, so it is called within this scope.
        auto answer = lib.function<int (*)()>("ProbeAnswer");
        QVERIFY2(answer, qPrintable(lib.errorText()));
        QCOMPARE(answer(), 42);
        // The module file name of an address inside the library is the library's file.
        auto address = lib.function<const void* (*)()>("ProbeAddress");
        QVERIFY(address);
        QCOMPARE(platform::moduleFileName(address()), QFileInfo(lib.fileName()).canonicalFilePath());
    }

    void windowsStylePathWithFolder() {
        qputenv("CORVANE_DRIVE_Q", QByteArray(PROBE_DIR));
        DynamicLibrary lib;
        const bool ok = lib.load(QStringLiteral("Q:\\KTProbe.dll"));
        // Removed before the check, because a failing QVERIFY2 returns at once and would leave the
        // drive mapping set for the tests that follow.
        qunsetenv("CORVANE_DRIVE_Q");
        QVERIFY2(ok, qPrintable(lib.errorText()));
        QVERIFY(lib.symbol("ProbeAnswer"));
    }

    void missingLibrary() {
        DynamicLibrary lib;
        QVERIFY(!lib.load(QStringLiteral("KTNoSuchThing.dll"), {QStringLiteral(PROBE_DIR)}));
        QVERIFY(!lib.isLoaded());
        // The message has to give both the name asked for and a native name that was tried.
        QVERIFY2(lib.errorText().contains(QLatin1String("KTNoSuchThing.dll")), qPrintable(lib.errorText()));
        QVERIFY2(lib.errorText().contains(QLatin1String("libKTNoSuchThing.so")), qPrintable(lib.errorText()));
        // Asking an unloaded library for a symbol gives null and replaces the earlier load error
        // with its own message.
        QCOMPARE(lib.symbol("ProbeAnswer"), nullptr);
        QVERIFY(lib.errorText().contains(QLatin1String("not loaded")));
    }

    void missingSymbol() {
        DynamicLibrary lib;
        QVERIFY(lib.load(QStringLiteral("KTProbe.dll"), {QStringLiteral(PROBE_DIR)}));
        // A missing symbol does not unload the library; that takes the unload() below.
        QCOMPARE(lib.symbol("NoSuchFunction"), nullptr);
        QVERIFY2(lib.errorText().contains(QLatin1String("NoSuchFunction")), qPrintable(lib.errorText()));
        lib.unload();
        QVERIFY(!lib.isLoaded());
    }

    void systemLibraryPath() {
        // Not in any search folder: found through the system library path by its native name.
        DynamicLibrary lib;
        QVERIFY2(lib.load(QStringLiteral("libm.so.6")), qPrintable(lib.errorText()));
        QVERIFY(lib.symbol("cos"));
        QVERIFY(!lib.fileName().isEmpty());
    }
};

// Needs just a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestDynamicLibrary)
#include "tst_dynamiclibrary.moc"
