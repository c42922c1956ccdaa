/*
 * Converts a sample form under different code page settings and compares every kind of text, font
 * and style on it with the authored Traditional Chinese value or its Simplified form. A test fixes
 * the code pages first, builds the form, normally attaches a recording service, runs the converter
 * and only then reads the controls. Expected texts come from one dictionary through shown(), while
 * the recorded calls tell which service method did the work. Forms and services are new for each
 * run, but the screen fonts sit in one shared instance and outlast a test.
 */
#include "ConversionFixture.h"
#include "SampleForm.h"

#include "conversion/ScreenFonts.h"
#include "platform/components/Panel.h"
#include "platform/components/PropertyHelpers.h"

#include <QtTest>

using platform::Variant;

namespace {

// Nesting these calls builds the exclusion argument. A bare string names a component, and an inner
// list pairs a name with one property or a list of them: list({"lblTitle", list({"cboList",
// "Items"})}) holds one plain name and one pair.
Variant list(std::initializer_list<Variant> elements) {
    return Variant(QList<Variant>(elements));
}

// Returns the same object the converter calls, so a test can read the recorded calls and arguments
// after the conversion. It has to run before ConvertForm; without a service the form stays as
// authored.
std::shared_ptr<RecordingConversionService> attach(conversion::TCodeConverter* c) {
    auto service = std::make_shared<RecordingConversionService>();
    c->Service = Variant(std::static_pointer_cast<platform::AutomationObject>(service));
    return service;
}

// What an authored text reads as after the conversion: its Simplified form, or itself.
QString shown(const QString& authored, bool converted) {
    if (!converted)
        return authored;
    // A text without a dictionary entry yields a marker that names it, so the comparison fails
    // with a readable reason instead of accepting an unconverted text. Texts that are alike in
    // both scripts, and codes such as A001, therefore need entries too.
    const auto it = simplifiedTexts().constFind(authored);
    return it == simplifiedTexts().constEnd() ? QStringLiteral("<no Simplified form for %1>").arg(authored)
                                              : *it;
}

// Works element by element and keeps order and count, so comparing with the result also catches
// lost, added or reordered items.
QStringList shown(const QStringList& authored, bool converted) {
    QStringList out;
    for (const QString& s : authored)
        out.append(shown(s, converted));
    return out;
}

QStringList columnCaptions(const platform::ListView* view) {
    QStringList out;
    for (int k = 0; k < view->columns()->count(); ++k)
        out.append(view->columns()->at(k)->caption());
    return out;
}

// Flattens the rows into one list, each caption followed by its sub-items. Two rows of three cells
// give six strings, A001, 客戶, 已確認, A002, 廠商, 未確認, so row boundaries are not visible in the result.
QStringList rowTexts(const platform::ListView* view) {
    QStringList out;
    for (int i = 0; i < view->items()->count(); ++i)
        out << view->items()->at(i)->caption() << view->items()->at(i)->subItems();
    return out;
}

// Classes the platform does not provide, known to the conversion by class name and published
// properties only: a data-aware navigator, a main menu and a grid with a title font.
class Navigator : public platform::Component {
public:
    using platform::Component::Component;
    QStringList hints() const { return m_hints; }
    void setHints(const QStringList& h) { m_hints = h; }
    // The table is built once, on the first call, and chains to the base class table so that
    // inherited properties stay reachable. The name given here, TDBNavigator, is the published
    // class name; it differs from the C++ one.
    static const platform::PropertyTable& staticProperties() {
        static const platform::PropertyTable t = [] {
            platform::PropertyTable t(QStringLiteral("TDBNavigator"),
                                      &platform::Component::staticProperties());
            platform::addStrings(t, QStringLiteral("Hints"), QStringLiteral("TStrings"), &Navigator::hints,
                                 &Navigator::setHints);
            return t;
        }();
        return t;
    }
    // The override lets code that holds only a Component reference reach the Hints property.
    const platform::PropertyTable& properties() const override { return staticProperties(); }

private:
    QStringList m_hints;
};

class MainMenu : public platform::Component {
public:
    using platform::Component::Component;
    bool ownerDraw() const { return m_ownerDraw; }
    void setOwnerDraw(bool on) { m_ownerDraw = on; }
    static const platform::PropertyTable& staticProperties() {
        static const platform::PropertyTable t = [] {
            platform::PropertyTable t(QStringLiteral("TMainMenu"), &platform::Component::staticProperties());
            t.add(QStringLiteral("OwnerDraw"), QStringLiteral("Boolean"), &MainMenu::ownerDraw,
                  &MainMenu::setOwnerDraw);
            return t;
        }();
        return t;
    }
    const platform::PropertyTable& properties() const override { return staticProperties(); }

private:
    // Starts false, so a true value after the conversion can only have come through the setter.
    bool m_ownerDraw = false;
};

class Grid : public platform::Component {
public:
    using platform::Component::Component;
    platform::Font titleFont() const { return m_titleFont; }
    void setTitleFont(const platform::Font& f) { m_titleFont = f; }
    static const platform::PropertyTable& staticProperties() {
        static const platform::PropertyTable t = [] {
            platform::PropertyTable t(QStringLiteral("TDBGrid"), &platform::Component::staticProperties());
            // Publishes the font under TitleFont, separate from any font the component may
            // otherwise have, so the test can tell that this property itself was written.
            t.add(QStringLiteral("TitleFont"), QStringLiteral("TFont"), &Grid::titleFont,
                  &Grid::setTitleFont);
            return t;
        }();
        return t;
    }
    const platform::PropertyTable& properties() const override { return staticProperties(); }

private:
    platform::Font m_titleFont;
};

} // namespace

// Qt Test runs the private slots in declaration order and uses a slot ending in _data as the table
// for the slot of the same name, running that one once per row. Renaming one of a pair without the
// other breaks the link.
class TestFormConversion : public QObject {
    Q_OBJECT
private slots:
    void convertForm_data();
    void convertForm();
    void listViewsUseTextCalls();
    void exclusions_data();
    void exclusions();
    void excludedControlOnAConvertedParent_data();
    void excludedControlOnAConvertedParent();
    void noServiceLeavesFormAlone();
    void classesKnownByName();
};

void TestFormConversion::convertForm_data() {
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("system");
    QTest::addColumn<bool>("textsConverted");
    // Kept apart from textsConverted because the two can be opposite: the first row converts the
    // control texts but not the window caption, the second only the caption.
    QTest::addColumn<bool>("captionConverted");
    QTest::addColumn<QString>("fontName"); // empty: the authored font stays
    QTest::addColumn<int>("charset");
    QTest::addColumn<int>("dropDownStyle");
    QTest::addColumn<int>("listStyle");
    // The index expected of combos that start without a selection. It follows the texts and not
    // the style: the second row changes the styles too, yet expects -1 because no items were
    // replaced.
    QTest::addColumn<int>("dropDownIndex");
    QTest::addColumn<int>("listBoxStyle");
    QTest::addColumn<bool>("menuOwnerDraw");
    QTest::addColumn<QString>("screenFont");
    QTest::addColumn<int>("screenCharset");

    // Everything shows the host's GB texts in SimSun; the window caption stays Big5 on a Big5 system.
    QTest::newRow("GB interface on a Big5 system")
        << "936"
        << "950" << true << false << "SimSun" << 134 << int(platform::csOwnerDrawFixed)
        << int(platform::csOwnerDrawFixed) << 0 << int(platform::lbOwnerDrawFixed) << true << "SimSun" << 134;
    // No control text changes; fonts become MingLiU, styles owner-drawn, and only the caption is GB.
    QTest::newRow("Big5 interface on a GB system")
        << "950"
        << "936" << false << true << "MingLiU" << 136 << int(platform::csOwnerDrawVariable)
        << int(platform::csOwnerDrawFixed) << -1 << int(platform::lbOwnerDrawFixed) << true << "MingLiU"
        << 136;
    // Nothing on the form changes; only the screen fonts are set.
    QTest::newRow("Big5 interface on a Big5 system")
        << "950"
        << "950" << false << false << "" << int(platform::DEFAULT_CHARSET) << int(platform::csDropDown)
        << int(platform::csDropDownList) << -1 << int(platform::lbStandard) << false << "細明體" << 136;
}

// Runs once per row above. The same authored texts are expected back either as they were or in
// Simplified form, depending on the row's two flags.
void TestFormConversion::convertForm() {
    QFETCH(QString, ui);
    QFETCH(QString, system);
    QFETCH(bool, textsConverted);
    QFETCH(bool, captionConverted);
    QFETCH(QString, fontName);
    QFETCH(int, charset);
    // Declared before the form, so the code pages are in place while the form is built and, as
    // locals are destroyed in reverse order, until it is gone.
    CodePageInstallation install(ui, QStringLiteral("950"), system);
    SampleForm f;
    attach(f.converter);
    f.converter->ConvertForm(&f.form, false);
    const bool t = textsConverted;

    QCOMPARE(f.form.caption(), shown(QStringLiteral("模具訂單列印"), captionConverted));
    QCOMPARE(f.form.hint(), shown(QStringLiteral("列印模具訂單"), t));
    QCOMPARE(f.lblTitle->caption(), shown(QStringLiteral("訂單日期"), t));
    QCOMPARE(f.lblTitle->hint(), shown(QStringLiteral("請選擇單據類別"), t));
    // 全部 is written alike in both scripts, so only the other two entries can reveal whether the
    // items were converted.
    const QStringList states{"全部", "已確認", "未確認"};
    QCOMPARE(f.cboDropDown->items(), shown(states, t));
    QCOMPARE(f.cboList->items(), shown(states, t));
    QCOMPARE(f.cboSimple->items(), shown(QStringList{"客戶", "廠商"}, t));
    QCOMPARE(f.lstKinds->items(), shown(QStringList{"類別", "種類"}, t));
    QCOMPARE(columnCaptions(f.lvOrders), shown(QStringList{"單號", "客戶", "狀態"}, t));
    QCOMPARE(rowTexts(f.lvOrders), shown(QStringList{"A001", "客戶", "已確認", "A002", "廠商", "未確認"}, t));
    QCOMPARE(columnCaptions(f.lvEmpty), shown(QStringList{"金額", "數量"}, t));
    QCOMPARE(f.sbStatus->panels()->at(0)->text(), shown(QStringLiteral("資料"), t));
    QCOMPARE(f.sbStatus->panels()->at(1)->text(), shown(QStringLiteral("說明"), t));
    QCOMPARE(f.miOpen->caption(), shown(QStringLiteral("開啟"), t));
    QCOMPARE(f.miClose->caption(), shown(QStringLiteral("關閉"), t));
    QCOMPARE(f.moNotes->lines(), shown(QStringList{"預覽", "傳真"}, t));
    QCOMPARE(f.edtCode->text(), QStringLiteral("訂單")); // Text is never converted

    // The selection panel: caption, hint list (and so its inner hints), switch caption, list.
    QCOMPARE(f.splOrder->caption(), shown(QStringLiteral("單號區間"), t));
    QCOMPARE(f.splOrder->hintWord(), shown(QStringLiteral("區間選擇"), t));
    QCOMPARE(f.splOrder->chkUserChoice->hint(), shown(QStringLiteral("使用者自定輸入方式"), t));
    QCOMPARE(f.splOrder->childHints().value(0), shown(QStringLiteral("使用者自定輸入方式"), t));
    QCOMPARE(columnCaptions(f.splOrder->ListBox), shown(QStringList{"單號"}, t));
    QCOMPARE(rowTexts(f.splOrder->ListBox), shown(QStringList{"訂單"}, t));

    for (platform::Control* c : QList<platform::Control*>{f.lblTitle, f.cboDropDown, f.cboList, f.lstKinds,
                                                          f.lvOrders, f.splOrder, f.sbStatus, f.moNotes}) {
        // An empty fontName in the row stands for the authored font, which keeps the row free of
        // the fixture's font name.
        const QString expectedName = fontName.isEmpty() ? f.authoredFont.name() : fontName;
        // The message carries the control's name, since the line number alone would not tell which
        // pass of the loop failed.
        QVERIFY2(c->font().name() == expectedName, qPrintable(c->name() + ": " + c->font().name()));
        QCOMPARE(c->font().charset(), charset);
        // The size has to survive in every row, also where name and charset are replaced.
        QCOMPARE(c->font().size(), f.authoredFont.size());
    }

    // QTEST compares with the named column of the current row, which is why these columns are not
    // fetched at the top.
    QTEST(int(f.cboDropDown->style()), "dropDownStyle");
    QTEST(int(f.cboList->style()), "listStyle");
    // No column for this one: the simple style is expected to stay in all three rows, while the
    // other two combos may become owner-drawn.
    QCOMPARE(f.cboSimple->style(), platform::csSimple);
    QTEST(f.cboDropDown->itemIndex(), "dropDownIndex");
    QCOMPARE(f.cboList->itemIndex(), 2); // a selection survives the new items and style
    // Index 2 is the third state, 未確認, so the text shown must be that same entry in its converted
    // form and not the old string.
    QCOMPARE(f.cboList->text(), shown(QStringLiteral("未確認"), t));
    QTEST(f.cboSimple->itemIndex(), "dropDownIndex"); // even the simple style gets item 0
    QTEST(int(f.lstKinds->style()), "listBoxStyle");
    QTEST(f.pmMain->ownerDraw(), "menuOwnerDraw");

    const conversion::ScreenFonts& screen = conversion::ScreenFonts::instance();
    // The three screen fonts must agree in name and charset. They are set even in the row where
    // the form itself is left alone.
    for (const platform::Font& font : {screen.iconFont(), screen.hintFont(), screen.menuFont()}) {
        QTEST(font.name(), "screenFont");
        QTEST(font.charset(), "screenCharset");
    }
    // Only an owner-drawn menu is compared with the screen's menu font, so the Big5 on Big5 row
    // skips this check.
    if (f.pmMain->ownerDraw())
        QCOMPARE(f.pmMain->menuFont().name(), screen.menuFont().name());
}

// List views are converted cell by cell through the plain-text call: each column caption once,
// then the row texts; a list without rows converts its captions alone.
void TestFormConversion::listViewsUseTextCalls() {
    CodePageInstallation install(QStringLiteral("936"), QStringLiteral("950"), QStringLiteral("950"));
    SampleForm f;
    auto service = attach(f.converter);
    f.converter->ConvertForm(&f.form, false);
    const int orders = 3 + 2 * 3; // three captions, two rows of three cells
    const int empty = 2;
    const int panelList = 1 + 1;
    // The total is 9 + 2 + 2 = 13. Because it is exact, it fails when a cell is converted twice or
    // skipped, and also when another control on the form starts to use this call.
    QCOMPARE(service->calls.count(QStringLiteral("Big5ToGB")), orders + empty + panelList);
    // Guards the direction: with a 936 interface nothing may be converted back to Big5.
    QCOMPARE(service->calls.count(QStringLiteral("GBtoBig5")), 0);
}

void TestFormConversion::exclusions_data() {
    const QChar sep(3);
    QTest::addColumn<Variant>("argument");
    // In these columns true means that the part is still converted, not that it is excluded.
    QTest::addColumn<bool>("labelCaption");
    QTest::addColumn<bool>("labelHint");
    QTest::addColumn<bool>("labelFont");
    QTest::addColumn<bool>("comboConverted");

    QTest::newRow("combo by name") << list({"cboList"}) << true << true << true << false;
    QTest::newRow("combo by name in other case") << list({"CBOLIST"}) << true << true << true << false;
    QTest::newRow("label with Caption")
        << list({list({"lblTitle", "Caption"})}) << false << true << true << true;
    // The second element of the pair may itself be a list, which excludes several properties of
    // one component at once.
    QTest::newRow("label with Hint and Font")
        << list({list({"lblTitle", list({"Hint", "Font"})})}) << true << false << false << true;
    // Mixes both forms in one argument. The combo counts as converted here although its items
    // stay, because its font and style still change.
    QTest::newRow("label by name, combo with Items")
        << list({"lblTitle", list({"cboList", "Items"})}) << false << false << false << true;
    QTest::newRow("unknown name") << list({"cboNone"}) << true << true << true << true;
}

void TestFormConversion::exclusions() {
    QFETCH(Variant, argument);
    QFETCH(bool, labelCaption);
    QFETCH(bool, labelHint);
    QFETCH(bool, labelFont);
    QFETCH(bool, comboConverted);
    CodePageInstallation install(QStringLiteral("936"), QStringLiteral("950"), QStringLiteral("950"));
    SampleForm f;
    attach(f.converter);
    // Both controls must start out following the form's font; otherwise the later check that the
    // combo has stopped doing so would prove nothing.
    QVERIFY(f.lblTitle->parentFont());
    QVERIFY(f.cboList->parentFont());
    f.converter->ConvertFormExcept(&f.form, argument);

    QCOMPARE(f.lblTitle->caption(), shown(QStringLiteral("訂單日期"), labelCaption));
    QCOMPARE(f.lblTitle->hint(), shown(QStringLiteral("請選擇單據類別"), labelHint));
    QCOMPARE(f.lblTitle->font().name(), labelFont ? QStringLiteral("SimSun") : f.authoredFont.name());

    // Asks the converter's own exclusion list after the call. Joining it and ignoring case finds
    // the combo in "CBOLIST" as well as in a pair with Items, while cboNone does not match.
    const bool comboNamed =
        f.converter->Exclusions.join(QString()).contains(QStringLiteral("cbolist"), Qt::CaseInsensitive);
    if (comboNamed) {
        // Named alone: nothing converted, but it no longer follows the form's font.
        QVERIFY(!f.cboList->parentFont());
        QCOMPARE(f.cboList->font().name(), comboConverted ? QStringLiteral("SimSun") : f.authoredFont.name());
    }
    // Three outcomes: named with Items keeps the items only, not named converts everything, and
    // named alone falls to the last branch and keeps items, style and font.
    if (comboConverted && comboNamed) {
        // Named with Items: the items stay, the font and the style are converted.
        QCOMPARE(f.cboList->items(), (QStringList{"全部", "已確認", "未確認"}));
        QCOMPARE(f.cboList->style(), platform::csOwnerDrawFixed);
    } else if (comboConverted) {
        QCOMPARE(f.cboList->items(), (QStringList{"全部", "已确认", "未确认"}));
        QCOMPARE(f.cboList->style(), platform::csOwnerDrawFixed);
        QCOMPARE(f.cboList->font().name(), QStringLiteral("SimSun"));
    } else {
        QCOMPARE(f.cboList->items(), (QStringList{"全部", "已確認", "未確認"}));
        QCOMPARE(f.cboList->style(), platform::csDropDownList);
        QCOMPARE(f.cboList->font().name(), f.authoredFont.name());
    }
    // Components not named are converted as usual.
    QCOMPARE(f.cboDropDown->items(), (QStringList{"全部", "已确认", "未确认"}));
    // The status bar is named in no row, so an exclusion that spilled over to other components
    // would show here.
    QCOMPARE(f.sbStatus->panels()->at(0)->text(), QStringLiteral("资料"));
}

// A control excluded by name alone keeps its own font even when its parent, owned before it, takes
// the converted one; named with a property it converts its font itself.
void TestFormConversion::excludedControlOnAConvertedParent_data() {
    QTest::addColumn<Variant>("argument");
    // Also decides the expected items: excluding only Caption leaves both font and items to be
    // converted, whereas the bare name leaves both as authored.
    QTest::addColumn<bool>("comboFontConverted");
    QTest::newRow("by name alone") << list({"cboStyles"}) << false;
    QTest::newRow("with its caption") << list({list({"cboStyles", "Caption"})}) << true;
}

void TestFormConversion::excludedControlOnAConvertedParent() {
    QFETCH(Variant, argument);
    QFETCH(bool, comboFontConverted);
    CodePageInstallation install(QStringLiteral("936"), QStringLiteral("950"), QStringLiteral("950"));
    SampleForm f;
    // The panel is created before its children under the same owner. That order matters to this
    // test, since the parent is to have its new font before the combo's turn comes.
    auto* host = f.place(new platform::Panel(&f.form), "pnlStyles", 8, 300, 300, 80);
    auto* combo = new platform::ComboBox(&f.form);
    combo->setName(QStringLiteral("cboStyles"));
    combo->setParentControl(host);
    combo->setItems({"已確認"});
    // The label is the counterpart: it has the same parent but is not excluded, so it must end up
    // with the converted font.
    auto* label = new platform::Label(&f.form);
    label->setName(QStringLiteral("lblStyles"));
    label->setParentControl(host);
    QVERIFY(combo->parentFont() && label->parentFont());
    attach(f.converter);
    f.converter->ConvertFormExcept(&f.form, argument);

    QCOMPARE(host->font().name(), QStringLiteral("SimSun"));
    QCOMPARE(label->font().name(), QStringLiteral("SimSun"));
    // Holds in both rows. Named alone, the combo must let go of the parent's font to keep its own;
    // named with a property, it gets a converted font set on itself.
    QVERIFY(!combo->parentFont());
    QCOMPARE(combo->font().name(), comboFontConverted ? QStringLiteral("SimSun") : f.authoredFont.name());
    QCOMPARE(combo->font().charset(),
             comboFontConverted ? int(platform::GB2312_CHARSET) : f.authoredFont.charset());
    // The property could be right while the widget still inherits the panel's font, so the widget
    // is asked as well.
    QCOMPARE(combo->widget()->font().family(), combo->font().toQFont().family()); // as drawn
    QCOMPARE(combo->items(), QStringList{comboFontConverted ? "已确认" : "已確認"});
}

void TestFormConversion::noServiceLeavesFormAlone() {
    CodePageInstallation install(QStringLiteral("936"), QStringLiteral("950"), QStringLiteral("936"));
    SampleForm f;
    // Plants a recognisable font first. The screen fonts are shared by all tests, so without it a
    // value left by an earlier conversion could not be told from one set here.
    conversion::ScreenFonts::instance().setMenuFont(platform::Font(QStringLiteral("Arial"), 9));
    f.converter->ConvertForm(&f.form, false);
    QCOMPARE(f.form.caption(), QStringLiteral("模具訂單列印"));
    QCOMPARE(f.lblTitle->caption(), QStringLiteral("訂單日期"));
    // Compares the whole font, so a changed charset or size would fail too, not just a changed
    // name.
    QCOMPARE(f.lblTitle->font(), f.authoredFont);
    QCOMPARE(f.cboDropDown->style(), platform::csDropDown);
    QVERIFY(!f.pmMain->ownerDraw());
    QCOMPARE(conversion::ScreenFonts::instance().menuFont().name(), QStringLiteral("Arial"));
}

void TestFormConversion::classesKnownByName() {
    CodePageInstallation install(QStringLiteral("936"), QStringLiteral("950"), QStringLiteral("950"));
    SampleForm f;
    // The three components get the form as owner and no parent control, so the conversion has to
    // find them through ownership. They must exist before ConvertForm runs.
    auto* navigator = new Navigator(&f.form);
    // The empty hint in the middle shows that skipping a text must not shift the others: 關閉 has to
    // stay third.
    navigator->setHints({"開啟", "", "關閉"});
    auto* menu = new MainMenu(&f.form);
    auto* grid = new Grid(&f.form);
    auto service = attach(f.converter);
    f.converter->ConvertForm(&f.form, false);

    QCOMPARE(navigator->hints(), (QStringList{"开启", "", "关闭"}));
    QVERIFY(menu->ownerDraw());
    QCOMPARE(grid->titleFont().name(), QStringLiteral("SimSun"));
    QCOMPARE(grid->titleFont().charset(), int(platform::GB2312_CHARSET));
    // Navigator hints go through the plain-text call, the empty one not at all.
    QVERIFY(service->arguments.contains(Variant("開啟")));
    QVERIFY(!service->arguments.contains(Variant("")));
}

// QTEST_MAIN sets up the application object that widgets need before the slots run. The moc
// include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestFormConversion)
#include "tst_formconversion.moc"
