/*
 * Checks how Windows-style paths map to POSIX ones and how drive paths and network shares are told
 * apart. Qt Test runs each slot once per row of the slot that has the same name plus "_data", so a
 * new case is a new row and not new code. The mapping depends on environment variables of the
 * process, so the mapping test first brings them into the state its row asks for and then calls
 * nativePath. The classification rows carry a path and the expected answer of both predicates.
 */
#include "platform/system/NativePath.h"

#include <QtTest>

using platform::nativePath;

class TestNativePath : public QObject {
    Q_OBJECT

private slots:
    // Cells are matched to columns by position, so the order of the addColumn calls fixes the
    // order in each row. The literals are stored as QString, which must agree with the column
    // type.
    void mapping_data() {
        QTest::addColumn<QString>("driveC");  // CORVANE_DRIVE_C, empty: unset
        QTest::addColumn<QString>("uncRoot"); // CORVANE_UNC_ROOT, empty: unset
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // With no root the drive letter turns into a lower-case top folder, while the rest of the
        // path keeps its case.
        QTest::newRow("drive without a root set") << ""
                                                  << ""
                                                  << "C:\\Corvane\\C_DATA"
                                                  << "/c/Corvane/C_DATA";
        QTest::newRow("lower-case drive letter") << ""
                                                 << ""
                                                 << "d:\\ERP\\x.ini"
                                                 << "/d/ERP/x.ini";
        // A root takes the place of the whole "/c" part, and the separator at the end of the path
        // survives.
        QTest::newRow("drive with a root set") << "/srv/drive-c"
                                               << ""
                                               << "C:\\Corvane\\C_DATA\\"
                                               << "/srv/drive-c/Corvane/C_DATA/";
        // The slash that ends the root and the one after the drive must merge: "/srv/drive-c/" and
        // "\a" give one slash, not two.
        QTest::newRow("root with trailing slash") << "/srv/drive-c/"
                                                  << ""
                                                  << "C:\\a"
                                                  << "/srv/drive-c/a";
        // The C root holds for drive C alone, so E falls back to the form without a root.
        QTest::newRow("other drive ignores the C root") << "/srv/drive-c"
                                                        << ""
                                                        << "E:\\X"
                                                        << "/e/X";
        QTest::newRow("drive alone") << "/srv/drive-c"
                                     << ""
                                     << "C:"
                                     << "/srv/drive-c";
        // The separator right after the drive is dropped when nothing follows it, unlike one that
        // follows a folder name.
        QTest::newRow("drive root") << "/srv/drive-c"
                                    << ""
                                    << "C:\\"
                                    << "/srv/drive-c";
        // Windows would resolve this against the current folder of drive C; here it is taken from
        // the drive's root.
        QTest::newRow("drive-relative") << "/srv/drive-c"
                                        << ""
                                        << "C:tmp"
                                        << "/srv/drive-c/tmp";
        QTest::newRow("forward slashes after a drive") << ""
                                                       << ""
                                                       << "C:/Corvane/Log"
                                                       << "/c/Corvane/Log";
        // Each run is two backslashes once the C++ escapes are resolved, and it becomes one slash.
        QTest::newRow("runs of separators collapse") << ""
                                                     << ""
                                                     << "C:\\\\ERP\\\\Log\\"
                                                     << "/c/ERP/Log/";
        // Server and share become the first two folders below "/net", which a root replaces in the
        // next row.
        QTest::newRow("share without a root set") << ""
                                                  << ""
                                                  << "\\\\srv\\share\\Y\\"
                                                  << "/net/srv/share/Y/";
        QTest::newRow("share with a root set") << ""
                                               << "/mnt/unc"
                                               << "\\\\srv\\share\\p"
                                               << "/mnt/unc/srv/share/p";
        // Two leading forward slashes also mean a share; read as a plain POSIX path this would
        // lose the root "/mnt/unc".
        QTest::newRow("share with forward slashes") << ""
                                                    << "/mnt/unc"
                                                    << "//srv/share"
                                                    << "/mnt/unc/srv/share";
        QTest::newRow("leading backslash is absolute") << ""
                                                       << ""
                                                       << "\\opt\\pkg"
                                                       << "/opt/pkg";
        QTest::newRow("posix absolute stays") << ""
                                              << ""
                                              << "/tmp/erp/CorvaneC.ini"
                                              << "/tmp/erp/CorvaneC.ini";
        // Backslashes count as separators even when the path already starts as a POSIX one.
        QTest::newRow("mixed separators in a posix path") << ""
                                                          << ""
                                                          << "/tmp/erp\\Log\\a.log"
                                                          << "/tmp/erp/Log/a.log";
        QTest::newRow("relative stays relative") << ""
                                                 << ""
                                                 << "C_PKG\\sub"
                                                 << "C_PKG/sub";
        QTest::newRow("relative with a trailing separator") << ""
                                                            << ""
                                                            << "C_PKG\\"
                                                            << "C_PKG/";
        // Nothing in gives nothing out; a "/" or "." here would turn an unset path into a real
        // folder.
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
        // A digit is no drive letter, so the colon stays and just the backslash changes.
        QTest::newRow("colon not after a letter") << ""
                                                  << ""
                                                  << "1:\\x"
                                                  << "1:/x";
    }

    void mapping() {
        QFETCH(QString, driveC);
        QFETCH(QString, uncRoot);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // An empty cell removes the variable, because the previous row or the shell that started
        // the test may have left a value in it.
        if (driveC.isEmpty())
            qunsetenv("CORVANE_DRIVE_C");
        else
            qputenv("CORVANE_DRIVE_C", driveC.toLocal8Bit());
        if (uncRoot.isEmpty())
            qunsetenv("CORVANE_UNC_ROOT");
        else
            qputenv("CORVANE_UNC_ROOT", uncRoot.toLocal8Bit());
        // No row has a column for this one, but an inherited value would break the row that
        // expects "/e/X".
        qunsetenv("CORVANE_DRIVE_E");
        QCOMPARE(nativePath(path), expected);
    }

    void classification_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("drive");
        QTest::addColumn<bool>("unc");
        QTest::newRow("drive") << "E:\\X" << true << false;
        QTest::newRow("share") << "\\\\srv\\share" << false << true;
        QTest::newRow("leading backslash") << "\\PKG2" << false << false;
        // Three backslashes before the name: the place of the server name is empty, so this is not
        // a share.
        QTest::newRow("three backslashes") << "\\\\\\x" << false << false;
        QTest::newRow("relative") << "PKG" << false << false;
        // The bytes decode to one letter outside ASCII followed by a colon, so a check that
        // accepts every Unicode letter would fail here.
        QTest::newRow("non-ASCII letter") << QString::fromUtf8("\xc3\xa9:\\x") << false << false;
    }

    // Both predicates run on every row, so a path that satisfies the wrong one is noticed too.
    void classification() {
        QFETCH(QString, path);
        QFETCH(bool, drive);
        QFETCH(bool, unc);
        QCOMPARE(platform::hasDriveLetter(path), drive);
        QCOMPARE(platform::isUncPath(path), unc);
    }
};

// The guiless main needs no display. The moc output is included below it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestNativePath)
#include "tst_nativepath.moc"
