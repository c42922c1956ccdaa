// The report option form over a demo installation: what it reads when it opens (rights, company
// lines, date types, the default style and the style list), how it composes the report query, the
// style-name key and its window when shown.
#include "ReportOptionFixture.h"

#include "report/PrinterChoice.h"
#include "report/StyleFiles.h"

#include "platform/components/Button.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Label.h"
#include "platform/components/MaskEdit.h"
#include "platform/system/IniFile.h"
#include "platform/system/NativePath.h"
#include "platform/system/RegistryStoreWriter.h"
#include "runtime/CorvaneIniC.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>

using platform::Variant;

// QtTest calls init before and cleanup after every test function and every data row, so a test may
// change the database, the INI file or the registry file of its installation without touching the
// next one. A test prepares these first and opens the form afterwards, because the form reads them
// while it opens.
class tst_ReportOptionForm : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoInstallation> m_inst;
    // Becomes null by itself when the form is deleted, so a test may free the form and cleanup
    // will not free it a second time.
    QPointer<TfrmOrderOpt> m_form;
    // Filled by the responder set in initTestCase. A test that counts dialogs relies on init
    // having emptied it, or empties it again after opening the form.
    QList<platform::MessageDialogRequest> m_dialogs;

    // The services must be set before the form is opened with its parameters. The form stays in
    // m_form for cleanup to free, so call this once per test: a second call would drop the pointer
    // to the first form. The result of OpenWithParams is not checked here.
    TfrmOrderOpt* openForm(const QString& user = QStringLiteral("KT"),
                           const QString& company = QStringLiteral("SDTest")) {
        m_form = new TfrmOrderOpt;
        m_form->SetHostServices(DemoInstallation::services());
        m_form->OpenWithParams(m_form->openParams(user, company));
        return m_form;
    }
    // Works on the installation's database file through a connection of its own that ends with the
    // call. Run it before openForm, or the form will already have read the old rows.
    void runSql(const QString& sql) {
        host::Database db(m_inst->dbPath);
        db.prepare(sql).run();
    }
    // Gives a folder below the installation's own directory. mkpath also creates missing parents,
    // as "Profile/..." needs, and accepts a folder that is already there, so repeated calls are
    // fine.
    QString clientFolder(const QString& name) const {
        const QString path = m_inst->dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

private slots:
    // Runs once, before the first init. The responder stays in place for the whole run and answers
    // every request with mrOk, so a message is recorded and no test waits for a click.
    void initTestCase() {
        TfrmBaseGene::SetModuleFileNameOverride(QStringLiteral("/opt/erp/Zeze02Z.so"));
        platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
            m_dialogs << r;
            return int(platform::mrOk);
        });
    }
    void init() {
        m_inst = std::make_unique<DemoInstallation>();
        m_dialogs.clear();
    }
    // Runs after a failed check too, so a test that returns early leaves nothing behind. The order
    // matters: the form goes first, then the host services, and last the installation whose
    // directory and database they work with.
    void cleanup() {
        if (m_form)
            m_form->free();
        formtest::drain();
        host::unregisterHostServices();
        m_inst.reset();
    }

    // The rows fix the spacing as well as the keyword. Blanks around the given text go and one
    // blank is put at the end, so the parts can be strung together. An added From or Where also
    // starts with a blank; an added Select, which begins the query, does not.
    void queryPartsTakeTheirKeywords_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        QTest::newRow("select added") << "select"
                                      << " TA001, TA002 "
                                      << "Select TA001, TA002 ";
        QTest::newRow("select kept, any case") << "select"
                                               << "select TA001"
                                               << "select TA001 ";
        QTest::newRow("from added") << "from"
                                    << "$$MTMTA MTMTA"
                                    << " From $$MTMTA MTMTA ";
        // A keyword already there keeps its own case and gets no blank in front, unlike an added
        // one.
        QTest::newRow("from kept") << "from"
                                   << "  FROM $$MTMTA "
                                   << "FROM $$MTMTA ";
        QTest::newRow("where added") << "where"
                                     << "TA001='A1'"
                                     << " Where TA001='A1' ";
        QTest::newRow("where kept") << "where"
                                    << "WHERE 1=1"
                                    << "WHERE 1=1 ";
        // A word that only begins like the keyword is no keyword.
        QTest::newRow("wherever is no keyword") << "where"
                                                << "WHEREVER=1"
                                                << " Where WHEREVER=1 ";
        // No condition makes no WHERE: a bare keyword would break the query.
        QTest::newRow("empty where") << "where"
                                     << ""
                                     << "";
        QTest::newRow("blank where") << "where"
                                     << "   "
                                     << "";
    }
    void queryPartsTakeTheirKeywords() {
        QFETCH(QString, part);
        QFETCH(QString, given);
        QFETCH(QString, expected);
        // This form is never opened: the query parts must work without host services, user or
        // company. It lives on the stack, so m_form stays null and cleanup has nothing to free.
        TfrmOrderOpt form;
        if (part == QLatin1String("select")) {
            form.SetSelectText(given);
            QCOMPARE(form.SelectText(), expected);
        } else if (part == QLatin1String("from")) {
            form.SetFromText(given);
            QCOMPARE(form.FromText(), expected);
        } else {
            form.SetWhereText(given);
            QCOMPARE(form.WhereText(), expected);
        }
    }

    void appendCondition_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("expected");
        // An empty text gets the bracketed condition alone, with neither "and" nor WHERE. The
        // keyword is left to the step that takes the finished text.
        QTest::newRow("first part") << ""
                                    << "TA001"
                                    << "='A1'"
                                    << "(TA001='A1')";
        QTest::newRow("joined with and") << "WHERE 1=1"
                                         << "TA025"
                                         << "=0"
                                         << "WHERE 1=1 and (TA025=0)";
        // With the field or the condition missing nothing is appended; half a pair would give
        // "(TA027)" or "(=0)".
        QTest::newRow("no condition") << "WHERE 1=1"
                                      << "TA027"
                                      << ""
                                      << "WHERE 1=1";
        QTest::newRow("no field") << "WHERE 1=1"
                                  << ""
                                  << "=0"
                                  << "WHERE 1=1";
    }
    void appendCondition() {
        QFETCH(QString, where);
        QFETCH(QString, field);
        QFETCH(QString, condition);
        QFETCH(QString, expected);
        // Changes its first argument in place, so the fetched copy of the row's text is both input
        // and result.
        TfrmOrderOpt::AppendCondition(where, field, condition);
        QCOMPARE(where, expected);
    }

    // The given condition is put in brackets before the rights are joined to it. In SQL "and"
    // binds tighter than "or", so without them "a or b" joined with the rights would read as "a or
    // (b and rights)" and let rows past the rights.
    void composeWhereAddsTheUsersDataRights_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("mainTable");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("expected");
        // KT has no data-rights condition; AMY sees the orders of type A1 only.
        QTest::newRow("no rights, keyword") << "KT"
                                            << "MTMTA"
                                            << "WHERE 1=1 and (TA001='A1')"
                                            << "WHERE (1=1 and (TA001='A1')) ";
        QTest::newRow("no rights, lower-case keyword") << "KT"
                                                       << "MTMTA"
                                                       << "where TA025=0"
                                                       << "where (TA025=0) ";
        QTest::newRow("no rights, no keyword") << "KT"
                                               << "MTMTA"
                                               << "TA001='A1'"
                                               << " Where (TA001='A1') ";
        QTest::newRow("no rights, empty where") << "KT"
                                                << "MTMTA"
                                                << ""
                                                << "";
        QTest::newRow("rights joined") << "AMY"
                                       << "MTMTA"
                                       << "WHERE 1=1"
                                       << "WHERE (1=1) and (MTMTA.TA001='A1') ";
        // A blank condition leaves nothing to put in brackets, so the rights stand alone and bring
        // the keyword themselves.
        QTest::newRow("rights alone") << "AMY"
                                      << "MTMTA"
                                      << "  "
                                      << "Where MTMTA.TA001='A1' ";
        // Rights are looked up for a main table. Without one even AMY's condition stays as given,
        // with no brackets, only trimmed and ended with one blank.
        QTest::newRow("no main table, no rights") << "AMY"
                                                  << ""
                                                  << " WHERE 1=1 "
                                                  << "WHERE 1=1 ";
    }
    void composeWhereAddsTheUsersDataRights() {
        QFETCH(QString, user);
        QFETCH(QString, mainTable);
        QFETCH(QString, where);
        QFETCH(QString, expected);
        // openForm has put the form in m_form, which the checks below read. No dialog may appear,
        // not even for the user without a rights condition.
        openForm(user)->ComposeWhere(where, mainTable);
        QCOMPARE(m_form->WhereText(), expected);
        QVERIFY(m_dialogs.isEmpty());
    }

    void thePrinterIsChosenByName_data() {
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("index");
        // "Office" at 0 and "OFFICE" at 2 both match when case is ignored, and the later one wins.
        QTest::newRow("two matches: the last") << QStringList{"Office", "Label", "OFFICE"} << "office" << 2;
        QTest::newRow("case ignored") << QStringList{"Label", "Laser-2F"} << "LASER-2f" << 1;
        // The whole name has to match: "Laser" is not taken for "Laser-2F".
        QTest::newRow("none matches") << QStringList{"Label", "Laser-2F"} << "Laser" << -1;
        // An empty name means no choice, even though a printer with an empty name is in the list
        // and would compare equal.
        QTest::newRow("no name given") << QStringList{"", "Label"} << "" << -1;
        QTest::newRow("no printers") << QStringList{} << "Label" << -1;
    }
    void thePrinterIsChosenByName() {
        QFETCH(QStringList, printers);
        QFETCH(QString, wanted);
        QFETCH(int, index);
        QCOMPARE(report::PrinterIndexByName(printers, wanted), index);
    }

    void companyLinesComeFromTheCompanyRecord_data() {
        QTest::addColumn<bool>("recordThere");
        QTest::addColumn<QStringList>("first");
        QTest::newRow("demo company")
            << true << QStringList{"示範精密模具股份有限公司", "02-2755-1234", "02-2755-5678"};
        QTest::newRow("company record missing: empty lines") << false << QStringList{"", "", ""};
    }
    void companyLinesComeFromTheCompanyRecord() {
        QFETCH(bool, recordThere);
        QFETCH(QStringList, first);
        // The server knows the company; the host's check of its record finds nothing.
        const Variant realValidator =
            platform::invoke(DemoInstallation::services(), QStringLiteral("Com_Validator"));
        auto validator = formtest::RecordingObject::over(realValidator);
        // Only a check whose first argument is CMSML is answered with false, and only in the row
        // without a record. Other checks get the real answer, so the form still opens normally and
        // just the company lines differ.
        validator->answer(QStringLiteral("CheckValue"), [&](platform::VariantArgs& a) {
            if (!recordThere && a.value(0).toText() == QLatin1String("CMSML"))
                return Variant(false);
            return platform::invoke(realValidator, QStringLiteral("CheckValue"), a);
        });
        auto services = formtest::RecordingObject::over(DemoInstallation::services());
        services->answer(QStringLiteral("Com_Validator"),
                         [&](platform::VariantArgs&) { return validator->asVariant(); });
        // Built by hand because openForm would give the form the plain services instead of the
        // wrapped ones. It is still kept in m_form so that cleanup frees it.
        m_form = new TfrmOrderOpt;
        m_form->SetHostServices(services->asVariant());
        TfrmOrderOpt* form = m_form;
        QVERIFY(form->OpenWithParams(form->openParams()));
        // The number of lines is the same in both rows: a missing record empties the lines but
        // does not shorten the list, so code reading a line by its position still finds it.
        QCOMPARE(form->CompanyLines().size(), 27);
        QCOMPARE(form->CompanyLines().mid(0, 3), first);
        // A second start is refused and reads nothing again.
        QVERIFY(!form->OpenWithParams(form->openParams()));
        QCOMPARE(form->CompanyLines().size(), 27);
    }

    void dateTypesFollowTheSystemInformation_data() {
        QTest::addColumn<QString>("calendar"); // Sys026
        QTest::addColumn<QString>("kind");     // Sys001
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("chosen");
        // QDate format of today, "ROC" plus the year digits for a Republic-of-China year, empty: not
        // checked
        QTest::addColumn<QString>("printDate");
        const QStringList all{"西元年 YYYYMMDD", "西元年 MMDDYYYY", "西元年 DDMMYYYY", "民國年 YYMMDD",
                              "民國年 YYYMMDD"};
        const QStringList western = all.mid(0, 3);
        // The kind counts from 1 and the list from 0, so kind 4 selects index 3. Calendar 2 keeps
        // only the first three items, which leaves kinds 4 and 5 without one.
        QTest::newRow("both calendars, kind 1") << "1"
                                                << "1" << all << 0 << "yyyy/MM/dd";
        QTest::newRow("both calendars, kind 4") << "1"
                                                << "4" << all << 3 << "ROC2";
        QTest::newRow("both calendars, kind 5") << "1"
                                                << "5" << all << 4 << "ROC3";
        QTest::newRow("western only, kind 2") << "2"
                                              << "2" << western << 1 << "MM/dd/yyyy";
        QTest::newRow("western only, kind 3") << "2"
                                              << "3" << western << 2 << "dd/MM/yyyy";
        // A Republic-of-China kind whose item is gone: the first item stands in.
        QTest::newRow("western only, kind 5") << "2"
                                              << "5" << western << 0 << "";
    }
    void dateTypesFollowTheSystemInformation() {
        QFETCH(QString, calendar);
        QFETCH(QString, kind);
        QFETCH(QStringList, items);
        QFETCH(int, chosen);
        QFETCH(QString, printDate);
        // Both values have to be stored before the form opens, since the list and the chosen item
        // are set up while it opens.
        m_inst->setSystemInfo(QStringLiteral("Sys026"), calendar);
        m_inst->setSystemInfo(QStringLiteral("Sys001"), kind);
        TfrmOrderOpt* form = openForm();
        QCOMPARE(form->cboDateType()->items(), items);
        QCOMPARE(form->cboDateType()->itemIndex(), chosen);
        auto* printDateEdit =
            qobject_cast<platform::MaskEdit*>(form->findComponent(QStringLiteral("edPrintDate")));
        QVERIFY(printDateEdit);
        // Checked in every row, also in the one whose date text is not compared: the fallback item
        // must bring a mask too.
        QVERIFY(!printDateEdit->editMask().isEmpty());
        const QDate today = QDate::currentDate();
        if (printDate.startsWith(QLatin1String("ROC"))) {
            // The year's last digits, as many as the mask has.
            const int digits = printDate.mid(3).toInt();
            // Republic-of-China years are Western years minus 1911. For 2025 that is 114: the
            // three-digit mask shows 114, the two-digit mask shows 14, the rest after division by
            // 100. The padding below keeps a small rest such as 5 at full width, as 05.
            const int year = (today.year() - 1911) % (digits == 2 ? 100 : 1000);
            QCOMPARE(printDateEdit->text(), QStringLiteral("%1/%2")
                                                .arg(year, digits, 10, QLatin1Char('0'))
                                                .arg(today.toString(QStringLiteral("MM/dd"))));
        } else if (!printDate.isEmpty()) {
            QCOMPARE(printDateEdit->text(), today.toString(printDate));
        }
    }

    void rightsEnableDesignAndOutput_data() {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<bool>("design");
        QTest::addColumn<bool>("output");
        QTest::newRow("all rights") << "YYYYYYYY" << true << true;
        // Each position in the letters stands for one right. The second one rules the design
        // button and the sixth one the OK and preview buttons, as the next row shows.
        QTest::newRow("no design") << "YNYYYYYY" << false << true;
        QTest::newRow("no print or preview") << "YYYYYNYY" << true << false;
        // A position beyond the end of the answer counts as refused: the second letter is there,
        // so design is allowed, while the sixth is missing, so output is not.
        QTest::newRow("short answer") << "YY" << true << false;
    }
    void rightsEnableDesignAndOutput() {
        QFETCH(QString, letters);
        QFETCH(bool, design);
        QFETCH(bool, output);
        // Changes the rights row of user DS, the same user the form is then opened for.
        runSql(QStringLiteral("UPDATE ADMMR SET MR003 = '%1' WHERE MR001 = 'DS'").arg(letters));
        TfrmOrderOpt* form = openForm(QStringLiteral("DS"));
        QCOMPARE(form->btnDesign()->enabled(), design);
        QCOMPARE(form->btnOk()->enabled(), output);
        QCOMPARE(form->btnPreview()->enabled(), output);
    }

    void theDefaultStyleComesFromTheProgramsSettings_data() {
        QTest::addColumn<QString>("settings"); // SQL that sets the program's print settings
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("changeable");
        // Empty SQL leaves the demo installation's settings as they are.
        QTest::newRow("no style, changeable") << ""
                                              << "" << true;
        QTest::newRow("style fixed") << "UPDATE CMSMT SET MT014 = 'Big', MT015 = 'n'"
                                     << "Big" << false;
        QTest::newRow("style changeable") << "UPDATE CMSMT SET MT014 = 'Big', MT015 = 'y'"
                                          << "Big" << true;
        // With no settings row at all the user must still be able to type a style, so the field is
        // empty but enabled.
        QTest::newRow("no settings: empty, changeable") << "DELETE FROM CMSMT"
                                                        << "" << true;
    }
    void theDefaultStyleComesFromTheProgramsSettings() {
        QFETCH(QString, settings);
        QFETCH(QString, style);
        QFETCH(bool, changeable);
        if (!settings.isEmpty())
            runSql(settings);
        TfrmOrderOpt* form = openForm();
        QCOMPARE(form->cboFormStyleName()->text(), style);
        QCOMPARE(form->cboFormStyleName()->enabled(), changeable);
    }

    void theStyleListShowsTheStoredStyles_data() {
        QTest::addColumn<QString>("uiCodePage");
        QTest::addColumn<bool>("configured"); // RTBuilderDataPath set
        QTest::addColumn<QStringList>("names");
        // The empty name is the file without a suffix, TfrmOrderLinesFmt.dat. The files are
        // created with Big first, yet A4 is expected before it, so the order of creation does not
        // decide.
        QTest::newRow("default folder") << "950" << false << QStringList{"", "A4", "Big"};
        QTest::newRow("configured folder") << "950" << true << QStringList{"", "A4", "Big"};
        // With code page 936 only files starting with CHS_ count, and the prefix is not part of
        // the shown name. In the other rows the CHS_ file is the one left out.
        QTest::newRow("Simplified Chinese") << "936" << false << QStringList{"Small"};
    }
    void theStyleListShowsTheStoredStyles() {
        QFETCH(QString, uiCodePage);
        QFETCH(bool, configured);
        QFETCH(QStringList, names);
        platform::IniFile ini(m_inst->dir.filePath(QStringLiteral("CorvaneC.ini")));
        ini.WriteString(QStringLiteral("CodePage"), QStringLiteral("UICodePage"), uiCodePage);
        const QString folder = clientFolder(configured ? QStringLiteral("Styles") : QStringLiteral("C_DATA"));
        if (configured)
            ini.WriteString(QStringLiteral("Client Components"), QStringLiteral("RTBuilderDataPath"), folder);
        QVERIFY(ini.UpdateFile());
        // Two of these must never be listed: TfrmOrderLinesFmtOld_X.dat merely begins with the
        // same letters, and the .bak file has the wrong ending. Opening a file for writing creates
        // it, and empty files are enough because only the names are read.
        for (const char* file :
             {"TfrmOrderLinesFmt_Big.dat", "TfrmOrderLinesFmt.dat", "TfrmOrderLinesFmt_A4.dat",
              "CHS_TfrmOrderLinesFmt_Small.dat", "TfrmOrderLinesFmtOld_X.dat", "TfrmOrderLinesFmt_Big.bak"}) {
            QFile f(folder + QLatin1Char('/') + QString::fromLatin1(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A folder whose name fits the pattern is no style.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/TfrmOrderLinesFmt_Folder.dat")));
        // Elsewhere: not listed.
        QFile other(clientFolder(QStringLiteral("Other")) + QStringLiteral("/TfrmOrderLinesFmt_Else.dat"));
        QVERIFY(other.open(QIODevice::WriteOnly));

        QCOMPARE(openForm()->cboFormStyleName()->items(), names);
    }

    void withProfilesTheListAndTheLayoutShareOneFolder() {
        // Profiles on, with a profile of the user's own: the work folder is the profile's.
        platform::RegistryStoreWriter w(m_inst->dir.filePath(QStringLiteral("registry.ini")));
        w.writeString(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ProfileType"),
                      QStringLiteral("1"));
        QVERIFY(w.save());
        const QString profile =
            clientFolder(QStringLiteral("Profile/") + runtime::TCorvaneIniC().ProfileName);
        // The profile gets its own copy of the INI file, which makes it a profile of the user's
        // own.
        QVERIFY(QFile::copy(m_inst->dir.filePath(QStringLiteral("CorvaneC.ini")),
                            profile + QStringLiteral("/CorvaneC.ini")));
        // Makes sure the profile is really in use. Without this check the test could pass on the
        // ordinary work folder and prove nothing.
        QVERIFY(runtime::TCorvaneIniC().WorkPath.contains(QStringLiteral("Profile")));
        // A style file in the profile's own data folder is not the layout's.
        QVERIFY(QDir().mkpath(profile + QStringLiteral("/C_DATA")));
        QFile inProfile(profile + QStringLiteral("/C_DATA/TfrmOrderLinesFmt_Profile.dat"));
        QVERIFY(inProfile.open(QIODevice::WriteOnly));
        inProfile.close();

        // A style the layout stores is the one the list shows.
        TfrmOrderOpt* form = openForm();
        TfrmOrderLinesFmt layout(form);
        // The data folder next to the profile, not the one inside it. It has to exist before the
        // file is opened, since QFile creates files but no folders.
        clientFolder(QStringLiteral("C_DATA"));
        QFile saved(platform::nativePath(layout.GetStyleFileName(QStringLiteral("Wide"))));
        QVERIFY(saved.open(QIODevice::WriteOnly));
        saved.close();
        // The form was opened before the style was stored, so the list has to be read again.
        // Exactly one name is expected: "Profile" showing up as well would mean the profile's own
        // folder had been read.
        form->RefreshStyleList();
        QCOMPARE(form->cboFormStyleName()->items(), QStringList{"Wide"});
    }

    void theUnderscoreKeyIsRefused() {
        TfrmOrderOpt* form = openForm();
        // Typed keys go through the focused edit, so the window has to be shown and active before
        // setFocus.
        QVERIFY(formtest::showActive(form));
        form->cboFormStyleName()->setText(QString());
        QLineEdit* edit = form->cboFormStyleName()->comboBox()->lineEdit();
        QVERIFY(edit);
        edit->setFocus();
        // Messages from opening the form must not count as the one the underscore causes.
        m_dialogs.clear();
        // Only the underscore is dropped: a and b on either side of it arrive, and a single
        // message is shown.
        QTest::keyClicks(edit, QStringLiteral("a_b"));
        QCOMPARE(form->cboFormStyleName()->text(), QStringLiteral("ab"));
        QCOMPARE(m_dialogs.size(), 1);
        QCOMPARE(m_dialogs[0].text, QStringLiteral("格式名稱不可輸入底線 \"_\" 字元!"));
        QCOMPARE(m_dialogs[0].type, platform::mtError);
        // The length a style name may have.
        QTest::keyClicks(edit, QStringLiteral("cdefgh"));
        // "ab" and the six new letters would make eight; g and h are not taken, leaving six.
        QCOMPARE(form->cboFormStyleName()->text(), QStringLiteral("abcdef"));
    }

    void theShippingMarkSwitchOpensOneEditorThatGoesWithTheForm() {
        TfrmOrderOpt* form = openForm();
        // Looks through the components the form owns, by class name, and reads them afresh at each
        // call, so it also shows an editor added later.
        auto editors = [form] {
            QList<platform::Component*> found;
            for (platform::Component* c : form->components())
                if (c->className() == QStringLiteral("TfrmKTEpsF_01"))
                    found << c;
            return found;
        };
        QVERIFY(editors().isEmpty());
        form->SetShippingMarks(true);
        QVERIFY(form->ShippingMarks());
        QCOMPARE(editors().size(), 1);
        // Watches the editor without owning it, so that its deletion can be seen after the form is
        // gone.
        QPointer<platform::Form> editor = static_cast<platform::Form*>(editors().first());
        QVERIFY(editor->isVisible());
        // Switching it on again keeps the editor that is open.
        form->SetShippingMarks(true);
        QCOMPARE(editors().size(), 1);
        // Freed here rather than in cleanup, because the editor's end is what is being checked.
        // m_form turns null with it.
        form->free();
        formtest::drain();
        QVERIFY(!editor);
    }

    void theShownFormConvertsAllButTheStyleNames() {
        platform::IniFile ini(m_inst->dir.filePath(QStringLiteral("CorvaneC.ini")));
        ini.WriteString(QStringLiteral("CodePage"), QStringLiteral("UICodePage"), QStringLiteral("936"));
        QVERIFY(ini.UpdateFile());
        // Code page 936 makes the list look for CHS_ files, hence the prefix. The name is in
        // Traditional characters on purpose: a conversion would change 張 and be noticed below.
        QFile style(clientFolder(QStringLiteral("C_DATA")) +
                    QStringLiteral("/CHS_TfrmOrderLinesFmt_大張.dat"));
        QVERIFY(style.open(QIODevice::WriteOnly));
        style.close();

        TfrmOrderOpt* form = openForm();
        // The form is only opened by openForm; the texts are compared after it has been shown.
        form->show();
        // The caption is expected in Traditional characters even with this code page, with the
        // company's name in brackets after the report's.
        QCOMPARE(form->caption(), QStringLiteral("模具訂單憑證列印[示範精密模具]"));
        // The host's conversion turned the authored texts to Simplified Chinese ...
        QCOMPARE(form->cboDateType()->items().at(3), QStringLiteral("民国年 YYMMDD"));
        auto* label = qobject_cast<platform::Label*>(form->findComponent(QStringLiteral("lblDateType")));
        QCOMPARE(label->caption(), QStringLiteral("日期型态"));
        // ... but a style name is a file name and stays as stored.
        QCOMPARE(form->cboFormStyleName()->items(), QStringList{"大張"});
        QVERIFY(form->Converted);

        // Left, top, width and height of each button. They stand in one row from left to right:
        // btnOk starts at 12, is 69 wide and so ends before btnPreview at 82. Widening one means
        // moving those after it.
        const QList<std::pair<QString, QRect>> places = {
            {"btnOk", {12, 5, 69, 26}},         {"btnPreview", {82, 5, 99, 26}},
            {"btnDesign", {181, 5, 98, 26}},    {"btnPrintSetup", {280, 5, 111, 26}},
            {"btnPaperSize", {391, 5, 95, 26}}, {"btnCancel", {486, 5, 85, 26}},
            {"USERBTN01", {571, 5, 72, 26}},    {"btnPreviewHAND", {644, 5, 114, 26}}};
        for (const auto& [name, place] : places) {
            auto* b = qobject_cast<platform::Control*>(form->findComponent(name));
            // Names the missing button in the failure message and stops before the null pointer is
            // used.
            QVERIFY2(b, qPrintable(name));
            QCOMPARE(b->boundsRect(), place);
        }
        // No layouts after the main one: no button for them.
        QVERIFY(!form->btnPreviewHAND()->visible());
    }
};

// Needs a full QApplication, because the tests create and show real widgets and send them keys.
QTEST_MAIN(tst_ReportOptionForm)
#include "tst_reportoptionform.moc"
