// Layout-style file names: the naming rule, the names refused, the style folder, and the
// Simplified-Chinese background picture.
#include "LayoutFixture.h"

#include "report/LayoutError.h"
#include "report/StyleFiles.h"

#include "platform/system/IniFile.h"

#include <QFile>

// Checks the paths that StyleFileName, GetStyleFileName and ChsBackgroundFileName return, and the
// cases StyleFileName refuses by throwing LayoutError. QtTest runs a slot ending in _data first
// and then calls its partner once for each row, where QFETCH reads the columns by name. Most tests
// pass folder and class name in directly; one goes through a real layout, which finds the folder
// in the ini file and supplies its own class name. Paths are written in Windows form, and
// LayoutInstallation::native gives the place on disk where a test has to create folders or links.
class tst_StyleFiles : public QObject {
    Q_OBJECT

private slots:
    void namesFollowClassChsAndStyle_data() {
        QTest::addColumn<bool>("chs");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default style") << false << ""
                                       << "C:\\ERP\\C_DATA\\TfrmZeze02Fmt.dat";
        QTest::newRow("style Big") << false << "Big"
                                   << "C:\\ERP\\C_DATA\\TfrmZeze02Fmt_Big.dat";
        // CHS_ goes in front of the class name and the style behind it, so both can appear in one
        // name.
        QTest::newRow("Simplified Chinese") << true << "Big"
                                            << "C:\\ERP\\C_DATA\\CHS_TfrmZeze02Fmt_Big.dat";
        QTest::newRow("blanks trimmed") << false << "  Big "
                                        << "C:\\ERP\\C_DATA\\TfrmZeze02Fmt_Big.dat";
        // A style of blanks is trimmed before the underscore is added, so the name ends at the
        // class and not in "_.dat".
        QTest::newRow("blank is the default") << true << "   "
                                              << "C:\\ERP\\C_DATA\\CHS_TfrmZeze02Fmt.dat";
        QTest::newRow("Chinese name") << false << "大張"
                                      << "C:\\ERP\\C_DATA\\TfrmZeze02Fmt_大張.dat";
        // Dots alone never leave the folder: no separator can follow them.
        QTest::newRow("dots inside") << false << "x..y"
                                     << "C:\\ERP\\C_DATA\\TfrmZeze02Fmt_x..y.dat";
        // The style ".." followed by ".dat" makes the three dots of the expected name.
        QTest::newRow("two dots") << false << ".."
                                  << "C:\\ERP\\C_DATA\\TfrmZeze02Fmt_...dat";
        // 100 is the longest length accepted; the table of refused names starts at 101.
        QTest::newRow("100 characters")
            << false << QString(100, QLatin1Char('a'))
            << "C:\\ERP\\C_DATA\\TfrmZeze02Fmt_" + QString(100, QLatin1Char('a')) + ".dat";
    }
    void namesFollowClassChsAndStyle() {
        QFETCH(bool, chs);
        QFETCH(QString, style);
        QFETCH(QString, expected);
        // Nothing reads this object by name. It is kept until the function ends, so what its
        // constructor sets up holds during the call.
        LayoutInstallation install;
        QCOMPARE(report::StyleFileName(QStringLiteral("C:\\ERP\\C_DATA\\"), QStringLiteral("TfrmZeze02Fmt"),
                                       chs, style),
                 expected);
    }

    void unsafeNamesAreRefused_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("reason");
        QTest::newRow("slash") << "a/b"
                               << "path separator";
        // The reason expected is the separator, not the dots: ".." without a backslash is accepted
        // in the other table.
        QTest::newRow("backslash") << "..\\..\\x"
                                   << "path separator";
        QTest::newRow("tab") << "a\tb"
                             << "control character";
        QTest::newRow("line feed") << "a\nb"
                                   << "control character";
        // Built from a QChar because a plain C string would end at the nul and the style would
        // arrive without it.
        QTest::newRow("nul") << QString(QChar(0)) + "x"
                             << "control character";
        QTest::newRow("101 characters") << QString(101, QLatin1Char('a')) << "longer than 100";
    }
    void unsafeNamesAreRefused() {
        QFETCH(QString, style);
        QFETCH(QString, reason);
        LayoutInstallation install;
        // Stays empty when nothing is thrown, so a name wrongly accepted fails at the prefix check
        // below without a separate QFAIL.
        QString message;
        try {
            report::StyleFileName(QStringLiteral("C:\\ERP\\C_DATA\\"), QStringLiteral("TfrmZeze02Fmt"), false,
                                  style);
        } catch (const report::LayoutError& e) {
            message = e.text();
        }
        QVERIFY2(message.startsWith(QStringLiteral("The layout style name \"")), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }

    // "Out" passes the rules on characters and length, so the refusal has to come from looking at
    // the file on disk. The link carries exactly the name that folder, class and style compose;
    // with another name the call would not meet it.
    void aStyleFileLinkedOutOfTheFolderIsRefused() {
        LayoutInstallation install;
        QTemporaryDir elsewhere;
        const QString folder = LayoutInstallation::native(QStringLiteral("C:\\ERP\\C_DATA\\"));
        QVERIFY(QDir().mkpath(folder));
        const QString outside = elsewhere.filePath(QStringLiteral("secret.txt"));
        // Opening for writing creates the empty target, so the link points to a file that exists.
        QFile f(outside);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(QFile::link(outside, folder + QStringLiteral("TfrmZeze02Fmt_Out.dat")));
        QVERIFY_THROWS_EXCEPTION(report::LayoutError,
                                 report::StyleFileName(QStringLiteral("C:\\ERP\\C_DATA\\"),
                                                       QStringLiteral("TfrmZeze02Fmt"), false,
                                                       QStringLiteral("Out")));
        // A linked style folder is the folder itself: its files stay inside it.
        const QString real = elsewhere.filePath(QStringLiteral("styles"));
        QVERIFY(QDir().mkpath(real));
        QVERIFY(QFile::link(real, LayoutInstallation::native(QStringLiteral("C:\\ERP\\Linked"))));
        // The result keeps the folder as it was passed in and does not show the place the link
        // leads to. No T_x.dat has been created here; the name is composed all the same.
        QCOMPARE(report::StyleFileName(QStringLiteral("C:\\ERP\\Linked\\"), QStringLiteral("T"), false,
                                       QStringLiteral("x")),
                 QStringLiteral("C:\\ERP\\Linked\\T_x.dat"));
    }

    void theLayoutUsesTheOptionFormsStyleFolder_data() {
        QTest::addColumn<QString>("configured"); // RTBuilderDataPath; empty: not set
        QTest::addColumn<QString>("uiCodePage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("installation folder") << ""
                                             << "950"
                                             << "C:\\ERP\\C_DATA\\TfrmTestFmt_Big.dat";
        // The blanks around the path are trimmed first, then the missing backslash is added: "
        // D:\Styles " becomes "D:\Styles\".
        QTest::newRow("configured, backslash added") << " D:\\Styles "
                                                     << "950"
                                                     << "D:\\Styles\\TfrmTestFmt_Big.dat";
        // Code page 936 brings the CHS_ prefix, 950 does not. A path that already ends in a
        // backslash gets no second one.
        QTest::newRow("configured, Simplified") << "D:\\Styles\\"
                                                << "936"
                                                << "D:\\Styles\\CHS_TfrmTestFmt_Big.dat";
    }
    void theLayoutUsesTheOptionFormsStyleFolder() {
        QFETCH(QString, configured);
        QFETCH(QString, uiCodePage);
        QFETCH(QString, expected);
        LayoutInstallation install(uiCodePage);
        // A row without a path leaves the key unwritten, which is what makes the layout fall back
        // to C_DATA. The ini file is written before the layout is built, so the layout can find
        // the setting whenever it reads it.
        if (!configured.isEmpty()) {
            platform::IniFile ini(QStringLiteral("C:\\ERP\\CorvaneC.ini"));
            ini.WriteString(QStringLiteral("Client Components"), QStringLiteral("RTBuilderDataPath"),
                            configured);
            QVERIFY(ini.UpdateFile());
        }
        TestOwnerForm owner;
        TfrmTestFmt layout(&owner, 1);
        QCOMPARE(layout.GetStyleFileName(QStringLiteral("Big")), expected);
    }

    void simplifiedBackgroundNames_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("expected");
        using S = report::BackgroundStyle;
        QTest::newRow("half page") << "TfrmZeze02Fmt" << int(S::HalfPage)
                                   << "C:\\ERP\\C_DATA\\CHS_ZEZE02H.emf";
        QTest::newRow("full page") << "TfrmZeze02Fmt" << int(S::FullPage)
                                   << "C:\\ERP\\C_DATA\\CHS_ZEZE02F.emf";
        QTest::newRow("no page style")
            << "TfrmZeze02Fmt" << int(S::Other) << "C:\\ERP\\C_DATA\\CHS_ZEZE02.emf";
        // The name is taken apart around "Fmt": "TfrmZeze02FmtB" gives ZEZE02 and B, and the page
        // letter H goes between them, hence ZEZE02HB.
        QTest::newRow("suffix after FMT")
            << "TfrmZeze02FmtB" << int(S::HalfPage) << "C:\\ERP\\C_DATA\\CHS_ZEZE02HB.emf";
    }
    void simplifiedBackgroundNames() {
        QFETCH(QString, className);
        QFETCH(int, style);
        QFETCH(QString, expected);
        // This function gets the installation folder and adds C_DATA itself, while StyleFileName
        // gets the finished style folder. The style travels through the table as an int and is
        // cast back here.
        QCOMPARE(report::ChsBackgroundFileName(QStringLiteral("C:\\ERP\\"), className,
                                               report::BackgroundStyle(style)),
                 expected);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below, after the
// class is complete.
QTEST_MAIN(tst_StyleFiles)
#include "tst_stylefiles.moc"
