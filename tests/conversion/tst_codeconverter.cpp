/*
 * Checks how a converter picks its code pages and, from them, the direction of conversion, the
 * font and the message dialog, and how it passes values to the host service. A case that needs a
 * converter first creates a CodePageInstallation, because the settings are read when the converter
 * is constructed. Where host calls matter, attach puts a recorder in front of the real service, so
 * a test sees both the converted result and the member names called. The last case exercises the
 * free functions that read and write text properties by name.
 */
#include "ConversionFixture.h"

#include "conversion/CodeConverter.h"
#include "conversion/TextProperties.h"
#include "platform/components/Form.h"
#include "platform/components/Label.h"
#include "platform/components/MessageDialog.h"

#include <QtTest>

using conversion::TCodeConverter;
using platform::Variant;

namespace {

// Makes a one-dimensional array value. Elements may mix types and may themselves be lists, which
// is how the nested rows below are written.
Variant list(std::initializer_list<Variant> elements) {
    return Variant(QList<Variant>(elements));
}

} // namespace

// Qt Test runs a slot once for each row its _data partner adds; slots without a partner run once.
class TestCodeConverter : public QObject {
    Q_OBJECT
private slots:
    void loadCodePages_data();
    void loadCodePages();
    void serverSettings();
    void convertValue_data();
    void convertValue();
    void twoDimensionalArray();
    void databaseDirections_data();
    void databaseDirections();
    void textCalls();
    void noService();
    void hostErrorPropagates();
    void applyFont_data();
    void applyFont();
    void readExclusions_data();
    void readExclusions();
    void messageDialog_data();
    void messageDialog();
    void messageDialogRestoresMinimisedOwner();
    void textProperties_data();
    void textProperties();

private:
    // Replaces the converter's service and hands the recorder back for inspection. The converter's
    // Variant holds its own reference, so a caller may drop the result. The cast to the base class
    // gives Variant the pointer type it is built from here.
    std::shared_ptr<RecordingConversionService> attach(TCodeConverter& c) {
        auto service = std::make_shared<RecordingConversionService>();
        c.Service = Variant(std::static_pointer_cast<platform::AutomationObject>(service));
        return service;
    }
};

// uiConversion is expected to follow from interface and system page: 936 on 950 gives 1, 950 on
// 936 gives 3, equal pages give 0. dbConversion follows from interface and database page: 936 over
// 950 gives 1, 950 over 936 gives 2, equal pages give 0.
void TestCodeConverter::loadCodePages_data() {
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("db");
    QTest::addColumn<QString>("system");
    QTest::addColumn<int>("uiConversion");
    QTest::addColumn<int>("dbConversion");
    QTest::newRow("GB interface, Big5 database") << "936"
                                                 << "950"
                                                 << "950" << 1 << 1;
    QTest::newRow("Big5 interface on a GB system") << "950"
                                                   << "950"
                                                   << "936" << 3 << 0;
    QTest::newRow("Big5 interface, GB database") << "950"
                                                 << "936"
                                                 << "950" << 0 << 2;
    QTest::newRow("Big5 everywhere") << "950"
                                     << "950"
                                     << "950" << 0 << 0;
}

void TestCodeConverter::loadCodePages() {
    QFETCH(QString, ui);
    QFETCH(QString, db);
    QFETCH(QString, system);
    CodePageInstallation install(ui, db, system);
    TCodeConverter c;
    QCOMPARE(c.SystemCodePage, system);
    QCOMPARE(c.UICodePage, ui);
    QCOMPARE(c.DBCodePage, db);
    // QTEST compares with the named column of the current row, so expected values need no QFETCH.
    QTEST(int(c.UIConversion), "uiConversion");
    QTEST(int(c.DBConversion), "dbConversion");
    // Reading the code pages does not attach a host service; the tests that need one do so
    // themselves.
    QVERIFY(c.Service.isEmpty());
}

void TestCodeConverter::serverSettings() {
    CodePageInstallation install(QStringLiteral("950"), QStringLiteral("950"), QStringLiteral("950"));
    // The client file keeps 950, so a value of 936 can come from the server file alone.
    install.setServerCodePages(QStringLiteral("936"), QStringLiteral("950"));
    TCodeConverter c;
    QCOMPARE(c.UICodePage, QStringLiteral("950"));
    // Sets the property by name, with the enumerator's name as text. Nothing else is called before
    // the next checks, so this assignment alone has to make the converter read its settings again.
    c.setPropertyValue(QStringLiteral("DesignType"), QStringLiteral("dtServer"));
    QCOMPARE(c.designType(), conversion::dtServer);
    QCOMPARE(c.UICodePage, QStringLiteral("936"));
    // A 936 interface differs from both the 950 system and the 950 database, hence 1 for both.
    QCOMPARE(int(c.UIConversion), 1);
    QCOMPARE(int(c.DBConversion), 1);
}

// Kind 1 turns Big5 text into GB and kind 2 does the reverse; the other kinds, and empty or null
// values, come back unchanged without a host call. The last row expects four calls for an outer
// array of three elements: 客戶, the two texts of the inner array, and the number 5. The inner array
// itself is not sent as a whole.
void TestCodeConverter::convertValue_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<Variant>("value");
    QTest::addColumn<Variant>("expected");
    QTest::addColumn<QStringList>("calls");
    const QStringList none;
    QTest::newRow("kind 1 text") << 1 << Variant("訂單日期") << Variant("订单日期")
                                 << QStringList{"BIG5toGB"};
    QTest::newRow("kind 2 text") << 2 << Variant("订单日期") << Variant("訂單日期")
                                 << QStringList{"GBtoBig5"};
    QTest::newRow("kind 0 leaves text") << 0 << Variant("訂單日期") << Variant("訂單日期") << none;
    QTest::newRow("kind 3 leaves text") << 3 << Variant("訂單日期") << Variant("訂單日期") << none;
    QTest::newRow("unknown kind") << 7 << Variant("訂單日期") << Variant("訂單日期") << none;
    QTest::newRow("empty stays empty") << 1 << Variant() << Variant() << none;
    QTest::newRow("null stays null") << 1 << Variant::null() << Variant::null() << none;
    // Nested arrays are converted recursively; plain elements each go to the host.
    QTest::newRow("one dimension with a nested array")
        << 1 << list({"客戶", list({"幣別", "狀態"}), 5}) << list({"客户", list({"币别", "状态"}), 5})
        << QStringList{"BIG5toGB", "BIG5toGB", "BIG5toGB", "BIG5toGB"};
}

void TestCodeConverter::convertValue() {
    QFETCH(int, kind);
    QFETCH(Variant, value);
    QFETCH(Variant, expected);
    CodePageInstallation install(QStringLiteral("936"), QStringLiteral("950"), QStringLiteral("950"));
    TCodeConverter c;
    auto service = attach(c);
    // Taken before the call so that the last check has something to compare with.
    const Variant before = value;
    const Variant result = c.ConvertValue(kind, value);
    // Compared apart from the value, so that an empty result cannot pass for null whatever
    // operator== makes of the two.
    QCOMPARE(result.type(), expected.type());
    // Only a text result can be shown as text in the failure message; arrays, empty and null
    // values are reported by type name.
    QVERIFY2(result == expected, qPrintable(result.isText() ? result.toText() : result.typeName()));
    QTEST(service->calls, "calls");
    QVERIFY(value == before); // the caller's value is not converted in place
}

void TestCodeConverter::twoDimensionalArray() {
    CodePageInstallation install(QStringLiteral("936"), QStringLiteral("950"), QStringLiteral("950"));
    TCodeConverter c;
    auto service = attach(c);
    // Bounds are inclusive: the first index runs from 1 to 2 and the second from 0 to 2, which
    // makes six cells. The unequal lower bounds show whether the result keeps the bounds or is
    // renumbered from zero.
    Variant a = Variant::array2D({1, 2}, {0, 2});
    a.element(1, 0) = "單號";
    a.element(1, 1) = Variant();
    a.element(1, 2) = Variant::null();
    a.element(2, 0) = 42;
    a.element(2, 1) = "廠商";
    // An array inside a cell, to check that recursion also starts from a two-dimensional array.
    a.element(2, 2) = list({"說明", Variant()});
    const Variant r = c.ConvertValue(1, a);

    QCOMPARE(r.dimensions(), 2);
    QCOMPARE(r.bounds(1), (platform::ArrayBounds{1, 2}));
    QCOMPARE(r.bounds(2), (platform::ArrayBounds{0, 2}));
    QCOMPARE(r.at(1, 0).toText(), QStringLiteral("单号"));
    QVERIFY(r.at(1, 1).isEmpty());
    QVERIFY(r.at(1, 2).isNull());
    // The number makes the trip through the host and has to come back as the same value.
    QCOMPARE(r.at(2, 0), Variant(42));
    QCOMPARE(r.at(2, 1).toText(), QStringLiteral("厂商"));
    QCOMPARE(r.at(2, 2).at(0).toText(), QStringLiteral("说明"));
    // The source array must still hold the Traditional text, so the result is a separate array.
    QCOMPARE(a.at(1, 0).toText(), QStringLiteral("單號"));
    // Empty and null cells of the two-dimensional array never reach the host; the integer, the
    // texts and the elements of the nested one-dimensional array do.
    const QList<Variant> expectedArgs{Variant("單號"), Variant(42), Variant("廠商"), Variant("說明"),
                                      Variant()};
    // Five calls in all: three from the filled plain cells and two from the nested array, whose
    // empty second element is passed on although an empty cell is not.
    QCOMPARE(service->arguments, expectedArgs);
}

// Each row gives one text for writing and one for reading, with the expected results. The two
// directions are opposites: with a GB interface over a Big5 database, writing calls GBtoBig5 and
// reading calls BIG5toGB. Equal pages need no host call at all.
void TestCodeConverter::databaseDirections_data() {
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("db");
    QTest::addColumn<QString>("toDatabaseIn");
    QTest::addColumn<QString>("toDatabaseOut");
    QTest::addColumn<QString>("fromDatabaseIn");
    QTest::addColumn<QString>("fromDatabaseOut");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("GB interface, Big5 database") << "936"
                                                 << "950"
                                                 << "订单"
                                                 << "訂單"
                                                 << "訂單"
                                                 << "订单" << QStringList{"GBtoBig5", "BIG5toGB"};
    QTest::newRow("Big5 interface, GB database") << "950"
                                                 << "936"
                                                 << "訂單"
                                                 << "订单"
                                                 << "订单"
                                                 << "訂單" << QStringList{"BIG5toGB", "GBtoBig5"};
    QTest::newRow("same code page") << "950"
                                    << "950"
                                    << "訂單"
                                    << "訂單"
                                    << "訂單"
                                    << "訂單" << QStringList{};
}

void TestCodeConverter::databaseDirections() {
    QFETCH(QString, ui);
    QFETCH(QString, db);
    QFETCH(QString, toDatabaseIn);
    QFETCH(QString, fromDatabaseIn);
    CodePageInstallation install(ui, db, QStringLiteral("950"));
    TCodeConverter c;
    auto service = attach(c);
    // The write has to come before the read, because the calls column lists the names in that
    // order.
    QTEST(c.ToDatabase(toDatabaseIn).toText(), "toDatabaseOut");
    QTEST(c.FromDatabase(fromDatabaseIn).toText(), "fromDatabaseOut");
    QTEST(service->calls, "calls");
}

// Big5ToGB and GBToBig5 convert in their own direction whatever the installation says, while
// ToDisplay follows the configured one.
void TestCodeConverter::textCalls() {
    CodePageInstallation install(QStringLiteral("936"), QStringLiteral("950"), QStringLiteral("950"));
    TCodeConverter c;
    auto service = attach(c);
    QCOMPARE(c.Big5ToGB(QStringLiteral("客戶資料")), QStringLiteral("客户资料"));
    QCOMPARE(c.GBToBig5(QStringLiteral("客户资料")), QStringLiteral("客戶資料"));
    // Empty strings return at once: the five text and display calls leave just three names in the
    // recorder.
    QCOMPARE(c.Big5ToGB(QString()), QString());
    QCOMPARE(c.GBToBig5(QString()), QString());
    QCOMPARE(c.ToDisplay(QStringLiteral("確認")).toText(), QStringLiteral("确认"));
    // The recorder keeps the spelling, so the direct calls and the BIG5toGB used for values are
    // told apart here.
    QCOMPARE(service->calls, (QStringList{"Big5ToGB", "GBToBig5", "BIG5toGB"}));
}

// No recorder is attached, so every conversion returns its input although the 936 interface asks
// for one.
void TestCodeConverter::noService() {
    CodePageInstallation install(QStringLiteral("936"), QStringLiteral("950"), QStringLiteral("950"));
    TCodeConverter c;
    QCOMPARE(c.ConvertValue(1, QStringLiteral("客戶")).toText(), QStringLiteral("客戶"));
    QCOMPARE(c.ToDisplay(QStringLiteral("客戶")).toText(), QStringLiteral("客戶"));
    QCOMPARE(c.ToDatabase(QStringLiteral("客户")).toText(), QStringLiteral("客户"));
    QCOMPARE(c.Big5ToGB(QStringLiteral("客戶")), QStringLiteral("客戶"));
    // An exclusion list is not even read without a service.
    c.Exclusions = QStringList{QStringLiteral("kept")};
    platform::Form form;
    // Had the argument been read, the list would now hold cboA in place of the earlier entry.
    c.ConvertFormExcept(&form, list({"cboA"}));
    QCOMPARE(c.Exclusions, QStringList{QStringLiteral("kept")});
}

void TestCodeConverter::hostErrorPropagates() {
    CodePageInstallation install(QStringLiteral("936"), QStringLiteral("950"), QStringLiteral("950"));
    TCodeConverter c;
    auto service = attach(c);
    // From here on the recorder throws before it forwards anything to the real service.
    service->failWith = QStringLiteral("conversion table missing");
    QVERIFY_THROWS_EXCEPTION(platform::AutomationError, c.ToDisplay(QStringLiteral("客戶")));
    QVERIFY_THROWS_EXCEPTION(platform::AutomationError, c.Big5ToGB(QStringLiteral("客戶")));
    // The error arises while an element is being converted and has to leave the array code as
    // well, with no partly converted result.
    QVERIFY_THROWS_EXCEPTION(platform::AutomationError, c.ConvertValue(1, list({"客戶"})));
}

// The charset depends on the kind alone: 134 for kind 1, and 136 for kinds 0, 2 and 3. The name
// also depends on the system page, since each system gets its own spelling, such as SimSun on 950
// and 宋体 on 936. On other systems the authored name stays, except for kind 0, which still sets
// MingLiU.
void TestCodeConverter::applyFont_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("charset");
    const QString authored = QStringLiteral("Arial");
    QTest::newRow("1 on 950") << 1 << "950"
                              << "SimSun" << 134;
    QTest::newRow("1 on 936") << 1 << "936"
                              << "宋体" << 134;
    QTest::newRow("1 elsewhere") << 1 << "65001" << authored << 134;
    QTest::newRow("2 on 950") << 2 << "950"
                              << "細明體" << 136;
    QTest::newRow("2 on 936") << 2 << "936"
                              << "MingLiU" << 136;
    QTest::newRow("2 elsewhere") << 2 << "65001" << authored << 136;
    // Kind 3 on a 950 system keeps the authored name, where kinds 0 and 2 replace it.
    QTest::newRow("3 on 950") << 3 << "950" << authored << 136;
    QTest::newRow("3 on 936") << 3 << "936"
                              << "MingLiU" << 136;
    QTest::newRow("3 elsewhere") << 3 << "65001" << authored << 136;
    QTest::newRow("0 on 950") << 0 << "950"
                              << "細明體" << 136;
    QTest::newRow("0 on 936") << 0 << "936"
                              << "MingLiU" << 136;
    QTest::newRow("0 elsewhere") << 0 << "65001"
                                 << "MingLiU" << 136;
    // A kind outside 0 to 3 leaves name and charset as they were.
    QTest::newRow("other kind") << 4 << "950" << authored << int(platform::ANSI_CHARSET);
}

void TestCodeConverter::applyFont() {
    QFETCH(int, kind);
    QFETCH(QString, system);
    // Only the system page varies; the kind is passed to ApplyFont directly and not taken from the
    // configured pages.
    CodePageInstallation install(QStringLiteral("950"), QStringLiteral("950"), system);
    TCodeConverter c;
    QCOMPARE(c.SystemCodePage, system);
    // Name and charset must match the starting values the data rows count on: Arial and
    // ANSI_CHARSET.
    platform::Font f(QStringLiteral("Arial"), 11, platform::ANSI_CHARSET);
    // Changes the caller's font in place; the size is not touched.
    c.ApplyFont(kind, f);
    QTEST(f.name(), "name");
    QTEST(f.charset(), "charset");
    QCOMPARE(f.size(), 11);
}

// An entry is a component name, followed by any property names, each with character 3 in front.
// Inner lists add to the same entry, so lblTitle with the list Caption, Hint and then Font becomes
// one entry of four parts. An empty property still gets its separator, which leaves two in a row.
void TestCodeConverter::readExclusions_data() {
    const QChar sep(3);
    QTest::addColumn<Variant>("argument");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("names alone") << list({"cboStyle", "lblTitle"}) << QStringList{"cboStyle", "lblTitle"};
    QTest::newRow("name and property")
        << list({list({"lblTitle", "Caption"})}) << QStringList{QStringLiteral("lblTitle") + sep + "Caption"};
    QTest::newRow("nested properties are flattened")
        << list({"cboStyle", list({"lblTitle", list({"Caption", "Hint"}), "Font"})})
        << QStringList{"cboStyle",
                       QStringLiteral("lblTitle") + sep + "Caption" + sep + "Hint" + sep + "Font"};
    QTest::newRow("empty first property kept in place")
        << list({list({"lblTitle", "", "Hint"})})
        << QStringList{QStringLiteral("lblTitle") + sep + sep + "Hint"};
}

void TestCodeConverter::readExclusions() {
    QFETCH(Variant, argument);
    CodePageInstallation install(QStringLiteral("936"), QStringLiteral("950"), QStringLiteral("950"));
    platform::Form form;
    // The form owns the converter and deletes it, hence no delete here.
    auto* c = new TCodeConverter(&form);
    // Needed although the recorder is not inspected: without a service the exclusion list would
    // not be read.
    attach(*c);
    // This entry must be gone afterwards, as each call replaces the list and does not add to it.
    c->Exclusions = QStringList{QStringLiteral("left over")};
    c->ConvertFormExcept(&form, argument);
    QTEST(c->Exclusions, "entries");
    // Nothing may be left over that could run into the next list.
    QVERIFY(c->PendingEntry.isEmpty());
}

// Trailing spaces are expected as soon as the interface or the system page is 936. The fonts agree
// with the applyFont table: 950 on 950 is kind 0, 936 on 950 is kind 1, and 950 on 936 is kind 3.
// The text stays Traditional in every row, as no service is attached.
void TestCodeConverter::messageDialog_data() {
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<int>("charset");
    QTest::newRow("Big5 on Big5") << "950"
                                  << "950"
                                  << "資料已存檔"
                                  << "細明體" << 136;
    QTest::newRow("GB interface") << "936"
                                  << "950"
                                  << "資料已存檔      "
                                  << "SimSun" << 134;
    QTest::newRow("GB system") << "950"
                               << "936"
                               << "資料已存檔      "
                               << "MingLiU" << 136;
}

void TestCodeConverter::messageDialog() {
    QFETCH(QString, ui);
    QFETCH(QString, system);
    CodePageInstallation install(ui, QStringLiteral("950"), system);
    platform::Form form;
    form.setCaption(QStringLiteral("模具訂單列印"));
    auto* c = new TCodeConverter(&form);

    QList<platform::MessageDialogRequest> requests;
    // Answers in place of a real dialog, so the test does not wait for a click. It refers to the
    // local list, so it has to be removed before that list goes out of scope.
    platform::setMessageDialogResponder([&requests](const platform::MessageDialogRequest& r) {
        requests.append(r);
        return int(platform::mrYes);
    });
    const int answer = c->MessageDialog(QStringLiteral("資料已存檔"), platform::mtConfirmation,
                                        platform::mbYes | platform::mbNo);
    // An empty text gives 0 without showing a dialog, which is why a single request is expected
    // below.
    const int emptyAnswer = c->MessageDialog(QString(), platform::mtError, platform::mbOK);
    // Reset before the first check, because a failing QCOMPARE returns from the function and would
    // leave the responder installed.
    platform::setMessageDialogResponder({});

    QCOMPARE(answer, int(platform::mrYes));
    QCOMPARE(emptyAnswer, 0);
    // Also guards the next line: on a mismatch the test ends before first() is called on an empty
    // list.
    QCOMPARE(requests.size(), 1);
    const platform::MessageDialogRequest& r = requests.first();
    QTEST(r.text, "shown");
    QCOMPARE(r.type, platform::mtConfirmation);
    QCOMPARE(r.buttons, int(platform::mbYes | platform::mbNo));
    // The dialog takes its title from the form that owns the converter.
    QCOMPARE(r.options.caption, QStringLiteral("模具訂單列印"));
    QVERIFY(r.options.stayOnTop);
    // Has to come before the font is dereferenced.
    QVERIFY(r.options.font.has_value());
    QTEST(r.options.font->name(), "fontName");
    QTEST(r.options.font->charset(), "charset");
}

void TestCodeConverter::messageDialogRestoresMinimisedOwner() {
    CodePageInstallation install(QStringLiteral("950"), QStringLiteral("950"), QStringLiteral("950"));
    platform::Form form;
    auto* c = new TCodeConverter(&form);
    form.show();
    form.setWindowState(platform::WindowState::Minimized);
    // Makes sure the form really is minimised, or the final check would prove nothing.
    QCOMPARE(form.windowState(), platform::WindowState::Minimized);
    // Starts as Minimized, so the test also fails if the responder is never run.
    platform::WindowState seen = platform::WindowState::Minimized;
    platform::setMessageDialogResponder([&](const platform::MessageDialogRequest&) {
        // Read while the dialog is being answered: the form has to be restored before the dialog
        // appears, not after it closes.
        seen = form.windowState();
        return int(platform::mrOk);
    });
    QCOMPARE(c->MessageDialog(QStringLiteral("錯誤"), platform::mtError, platform::mbOK),
             int(platform::mrOk));
    platform::setMessageDialogResponder({});
    QCOMPARE(seen, platform::WindowState::Normal);
}

// Where a property is not a text, does not exist or has no component, both reads give an empty
// string and the write in between has no effect. Property names match in any letter case.
void TestCodeConverter::textProperties_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<bool>("nullComponent");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("afterWrite");
    QTest::newRow("caption") << "Caption" << false << "客戶"
                             << "新標題";
    QTest::newRow("name in other case") << "cAPTION" << false << "客戶"
                                        << "新標題";
    QTest::newRow("hint") << "Hint" << false << "請輸入客戶"
                          << "新標題";
    QTest::newRow("font is not a text") << "Font" << false << ""
                                        << "";
    QTest::newRow("missing property") << "Lines" << false << ""
                                      << "";
    QTest::newRow("no component") << "Caption" << true << ""
                                  << "";
}

void TestCodeConverter::textProperties() {
    QFETCH(QString, property);
    QFETCH(bool, nullComponent);
    platform::Form form;
    auto* label = new platform::Label(&form);
    label->setCaption(QStringLiteral("客戶"));
    label->setHint(QStringLiteral("請輸入客戶"));
    const platform::Font font = label->font();
    // The label exists in every row, so the checks further down can use it even when the target is
    // null.
    platform::Component* target = nullComponent ? nullptr : label;

    QTEST(conversion::GetTextProperty(target, property), "read");
    conversion::SetTextProperty(target, property, QStringLiteral("新標題"));
    QTEST(conversion::GetTextProperty(target, property), "afterWrite");
    // Matters most for the Font row, where a text is written to a property that holds a font.
    QVERIFY(label->font() == font);

    // Property and type name both match regardless of case. The three refusals after it cover a
    // wrong type, a property the label lacks, and a null component.
    QVERIFY(conversion::HasPropertyOfType(label, QStringLiteral("font"), QStringLiteral("tfont")));
    QVERIFY(!conversion::HasPropertyOfType(label, QStringLiteral("Font"), QStringLiteral("TStrings")));
    QVERIFY(!conversion::HasPropertyOfType(label, QStringLiteral("Items"), QStringLiteral("TStrings")));
    QVERIFY(!conversion::HasPropertyOfType(nullptr, QStringLiteral("Font"), QStringLiteral("TFont")));
}

// The Q_OBJECT class is defined in this source and not in a header, so the generated moc code is
// included at the end. That include follows the source's name and has to change with it.
QTEST_MAIN(TestCodeConverter)
#include "tst_codeconverter.moc"
