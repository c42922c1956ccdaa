/*
 * Checks that visual components can be created from a class name and have their published
 * properties read, written and described by name. Data rows go through the component factory to a
 * fresh component, then compare the declared type name and the value read back. Ordinal properties
 * accept either a number or the name of a value and are read as numbers. Further tests cover
 * rejected names and values, registration in the factory and collection properties such as columns
 * and panels.
 */
#include "platform/components/ComponentFactory.h"
#include "platform/components/Control.h"
#include "platform/components/Edit.h"
#include "platform/components/Form.h"
#include "platform/components/ListView.h"
#include "platform/components/MenuItem.h"
#include "platform/components/StatusBar.h"

#include <QtTest>

using namespace platform;

Q_DECLARE_METATYPE(QVariant)

class tst_ComponentProperties : public QObject {
    Q_OBJECT
private slots:
    void readWriteByName_data();
    void readWriteByName();
    void typeNames_data();
    void typeNames();
    void everyPublishedPropertyReads();
    void badNamesAndValues_data();
    void badNamesAndValues();
    void factoryRejectsUnknownClasses();
    void collectionsByName();
};

// Each row names a class and a property, the type name the property must report, the value written
// and the value expected back. The last two differ where the component converts the input.
void tst_ComponentProperties::readWriteByName_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");

    // Fixes the column order for all rows. The QVariant parameters let text, numbers, flags and
    // lists share one column.
    auto row = [](const char* tag, const char* cls, const char* prop, const char* type, QVariant value,
                  QVariant expected) {
        QTest::newRow(tag) << QString::fromUtf8(cls) << QString::fromUtf8(prop) << QString::fromUtf8(type)
                           << value << expected;
    };
    row("label caption", "TLabel", "Caption", "TCaption", QStringLiteral("品名"), QStringLiteral("品名"));
    // Written by name and read as its ordinal: "taCenter" comes back as 2.
    row("label alignment by name", "TLabel", "Alignment", "TAlignment", QStringLiteral("taCenter"), 2);
    row("label word wrap", "TLabel", "WordWrap", "Boolean", true, true);
    row("label auto size", "TLabel", "AutoSize", "Boolean", false, false);
    row("edit text", "TEdit", "Text", "TCaption", QStringLiteral("abc"), QStringLiteral("abc"));
    row("edit max length", "TEdit", "MaxLength", "Integer", 5, 5);
    row("edit read only", "TEdit", "ReadOnly", "Boolean", true, true);
    row("edit char case", "TEdit", "CharCase", "TEditCharCase", QStringLiteral("ecUpperCase"), 1);
    row("edit password char", "TEdit", "PasswordChar", "Char", QStringLiteral("*"), QStringLiteral("*"));
    // Hint, Tag and Name stand for properties that come from a base class and must be reachable
    // through the derived one.
    row("edit hint (inherited)", "TEdit", "Hint", "string", QStringLiteral("tip"), QStringLiteral("tip"));
    row("edit tag (inherited)", "TEdit", "Tag", "Integer", 7, 7);
    // Property names ignore case, so "nAmE" finds the component's name.
    row("edit name (case-insensitive name)", "TEdit", "nAmE", "TComponentName", QStringLiteral("edtCode"),
        QStringLiteral("edtCode"));
    row("mask edit mask", "TMaskEdit", "EditMask", "TEditMask", QStringLiteral("!9999/99/99;1;_"),
        QStringLiteral("!9999/99/99;1;_"));
    row("memo lines from list", "TMemo", "Lines", "TStrings", QStringList{"a", "b"}, QStringList{"a", "b"});
    // A single text is split at its line breaks. The break at the end closes the second line and
    // does not add an empty third one.
    row("memo lines from text", "TMemo", "Lines", "TStrings", QStringLiteral("x\r\ny\r\n"),
        QStringList{"x", "y"});
    row("memo scroll bars", "TMemo", "ScrollBars", "TScrollStyle", QStringLiteral("ssVertical"), 2);
    row("memo want returns", "TMemo", "WantReturns", "Boolean", false, false);
    row("button caption", "TButton", "Caption", "TCaption", QStringLiteral("確定"), QStringLiteral("確定"));
    // The ModalResult row uses a plain number; a type name of its own does not keep an ordinal
    // property from taking integers.
    row("button modal result", "TButton", "ModalResult", "TModalResult", 1, 1);
    row("button default", "TButton", "Default", "Boolean", true, true);
    row("button cancel", "TButton", "Cancel", "Boolean", true, true);
    row("speed button glyphs", "TSpeedButton", "NumGlyphs", "TNumGlyphs", 2, 2);
    row("speed button flat", "TSpeedButton", "Flat", "Boolean", true, true);
    row("speed button group", "TSpeedButton", "GroupIndex", "Integer", 3, 3);
    row("check box checked", "TCheckBox", "Checked", "Boolean", true, true);
    // The grayed state can be set without allowing it through AllowGrayed first.
    row("check box state", "TCheckBox", "State", "TCheckBoxState", QStringLiteral("cbGrayed"), 2);
    row("check box grayed allowed", "TCheckBox", "AllowGrayed", "Boolean", true, true);
    row("check box alignment", "TCheckBox", "Alignment", "TLeftRight", 0, 0);
    row("radio checked", "TRadioButton", "Checked", "Boolean", true, true);
    // The items are given in the order B, A and must stay so; the list is not sorted by default.
    row("combo items", "TComboBox", "Items", "TStrings", QStringList{"B", "A"}, QStringList{"B", "A"});
    row("combo style", "TComboBox", "Style", "TComboBoxStyle", QStringLiteral("csOwnerDrawFixed"), 3);
    row("combo drop-down count", "TComboBox", "DropDownCount", "Integer", 12, 12);
    row("list box items", "TListBox", "Items", "TStrings", QStringList{"x"}, QStringList{"x"});
    row("list box style", "TListBox", "Style", "TListBoxStyle", QStringLiteral("lbOwnerDrawFixed"), 1);
    row("list box multi-select", "TListBox", "MultiSelect", "Boolean", true, true);
    row("group box caption", "TGroupBox", "Caption", "TCaption", QStringLiteral("日期"),
        QStringLiteral("日期"));
    row("panel inner bevel", "TPanel", "BevelInner", "TPanelBevel", QStringLiteral("bvLowered"), 1);
    // An ordinal given as a number, the counterpart of the inner bevel row, which gives a name.
    row("panel outer bevel", "TPanel", "BevelOuter", "TPanelBevel", 0, 0);
    // A caption of one space has to survive as it is and must not be trimmed to nothing.
    row("panel caption", "TPanel", "Caption", "TCaption", QStringLiteral(" "), QStringLiteral(" "));
    row("tab sheet tab visible", "TTabSheet", "TabVisible", "Boolean", false, false);
    row("list view row select", "TListView", "RowSelect", "Boolean", true, true);
    row("list view headers", "TListView", "ShowColumnHeaders", "Boolean", false, false);
    row("list view hide selection", "TListView", "HideSelection", "Boolean", false, false);
    // The style name is turned into its ordinal 3, as for the other list styles.
    row("list view view style", "TListView", "ViewStyle", "TViewStyle", QStringLiteral("vsReport"), 3);
    row("spin edit increment", "TSpinEdit", "Increment", "LongInt", 5, 5);
    // The number is written as text through the Text property and read back as the same text.
    row("spin edit text", "TSpinEdit", "Text", "TCaption", QStringLiteral("42"), QStringLiteral("42"));
    row("status bar simple text", "TStatusBar", "SimpleText", "string", QStringLiteral("就緒"),
        QStringLiteral("就緒"));
    row("progress max", "TProgressBar", "Max", "Integer", 50, 50);
    row("popup owner draw", "TPopupMenu", "OwnerDraw", "Boolean", true, true);
    // The key and the modifier are combined into one number, which must come back whole.
    row("menu item shortcut", "TMenuItem", "ShortCut", "TShortCut", scCtrl | 'S', scCtrl | 'S');
    row("form caption", "TForm", "Caption", "TCaption", QStringLiteral("條件"), QStringLiteral("條件"));
}

void tst_ComponentProperties::readWriteByName() {
    QFETCH(QString, cls);
    QFETCH(QString, property);
    QFETCH(QString, type);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);

    // The form owns the component, so leaving the function frees it and nothing is deleted by
    // hand.
    Form form;
    Component* c = ComponentFactory::instance().create(cls, &form);
    // The created object must report the class name that was asked for.
    QCOMPARE(c->className(), cls);
    QCOMPARE(c->propertyType(property), type);
    c->setPropertyValue(property, value);
    const QVariant got = c->propertyValue(property);
    // The getter may return another numeric or list type than the row holds, so the expected type
    // decides the conversion. With an expected 2, the value read is compared as an int; texts and
    // flags are compared as they are.
    if (expected.metaType() == QMetaType::fromType<QStringList>())
        QCOMPARE(got.toStringList(), expected.toStringList());
    else if (expected.metaType() == QMetaType::fromType<int>())
        QCOMPARE(got.toInt(), expected.toInt());
    else
        QCOMPARE(got, expected);
}

// Covers only the reported type names, including events, object references and collections that
// the read and write rows leave out. Code that picks its handling by type name depends on the
// exact spelling.
void tst_ComponentProperties::typeNames_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("type");
    // The names the text conversion and the condition capture test for.
    QTest::newRow("combo Style") << "TComboBox"
                                 << "Style"
                                 << "TComboBoxStyle";
    // Combo box and list box both have a Style, but with different type names, so the class has to
    // be looked at as well as the property.
    QTest::newRow("list box Style") << "TListBox"
                                    << "Style"
                                    << "TListBoxStyle";
    QTest::newRow("combo Items") << "TComboBox"
                                 << "Items"
                                 << "TStrings";
    QTest::newRow("status Panels") << "TStatusBar"
                                   << "Panels"
                                   << "TStatusPanels";
    QTest::newRow("label Font") << "TLabel"
                                << "Font"
                                << "TFont";
    // Events are listed as properties too, and their type name tells which handler fits.
    QTest::newRow("edit OnChange") << "TEdit"
                                   << "OnChange"
                                   << "TNotifyEvent";
    QTest::newRow("edit OnKeyDown") << "TEdit"
                                    << "OnKeyDown"
                                    << "TKeyEvent";
    QTest::newRow("list view OnColumnClick") << "TListView"
                                             << "OnColumnClick"
                                             << "TLVColumnClickEvent";
    // Items of a list view is a collection of its own kind, not the TStrings that the combo box
    // has under the same name.
    QTest::newRow("list view Items") << "TListView"
                                     << "Items"
                                     << "TListItems";
    QTest::newRow("list view Columns") << "TListView"
                                       << "Columns"
                                       << "TListColumns";
    QTest::newRow("page control OnChanging") << "TPageControl"
                                             << "OnChanging"
                                             << "TTabChangingEvent";
    QTest::newRow("page control ActivePage") << "TPageControl"
                                             << "ActivePage"
                                             << "TTabSheet";
    // The name is that of the declared type, a general class, and not that of whatever control is
    // assigned.
    QTest::newRow("label FocusControl") << "TLabel"
                                        << "FocusControl"
                                        << "TWinControl";
    QTest::newRow("control PopupMenu") << "TMemo"
                                       << "PopupMenu"
                                       << "TPopupMenu";
    QTest::newRow("speed button Glyph") << "TSpeedButton"
                                        << "Glyph"
                                        << "TBitmap";
    QTest::newRow("combo OnSelect") << "TComboBox"
                                    << "OnSelect"
                                    << "TNotifyEvent";
    QTest::newRow("spin Value") << "TSpinEdit"
                                << "Value"
                                << "LongInt";
}

// Nothing is written and no value is read, so rows for events and object references need no sample
// value.
void tst_ComponentProperties::typeNames() {
    QFETCH(QString, cls);
    QFETCH(QString, property);
    QFETCH(QString, type);
    Form form;
    Component* c = ComponentFactory::instance().create(cls, &form);
    QCOMPARE(c->propertyType(property), type);
    QVERIFY(c->inheritsFrom(QStringLiteral("TControl")) || c->inheritsFrom(QStringLiteral("TComponent")));
}

void tst_ComponentProperties::everyPublishedPropertyReads() {
    // Every getter of every registered class answers on a fresh instance.
    for (const QString& cls : ComponentFactory::instance().classNames()) {
        // A new form for every class keeps components of earlier rounds from affecting the current
        // one.
        Form form;
        Component* c = ComponentFactory::instance().create(cls, &form);
        QVERIFY2(c->inheritsFrom(QStringLiteral("TComponent")), qPrintable(cls));
        const auto props = c->properties().all();
        // A class with an empty property list would pass the loop below without a single read, so
        // it is stopped here.
        QVERIFY2(props.size() >= 2, qPrintable(cls));
        for (const PropertyInfo* p : props) {
            try {
                (void)p->get(*c);
            } catch (const std::exception& e) {
                // The classes are walked in a plain loop without data rows, so the message has to
                // name the class and the property itself.
                QFAIL(qPrintable(cls + "." + p->name + ": " + e.what()));
            }
        }
    }
}

// Every row must end in a PropertyError: an unknown name, a value outside the type, a value of the
// wrong kind or a property without a setter.
void tst_ComponentProperties::badNamesAndValues_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    // An edit has Text but no Caption, so this name does not exist on it.
    QTest::newRow("unknown property") << "TEdit"
                                      << "Caption" << QVariant(QStringLiteral("x"));
    QTest::newRow("unknown ordinal name") << "TComboBox"
                                          << "Style" << QVariant(QStringLiteral("csBogus"));
    // The number 7 is no style of a list box, and ordinals given as numbers are checked as names
    // are.
    QTest::newRow("ordinal out of range") << "TListBox"
                                          << "Style" << QVariant(7);
    QTest::newRow("strings from a number") << "TMemo"
                                           << "Lines" << QVariant(3);
    QTest::newRow("read-only property") << "TPageControl"
                                        << "PageCount" << QVariant(2);
    // The object is allocated while the rows are built and travels in the row; the test function
    // deletes it when it is done.
    QTest::newRow("object of the wrong class")
        << "TLabel"
        << "FocusControl" << QVariant::fromValue<QObject*>(new QObject);
    QTest::newRow("columns from text") << "TListView"
                                       << "Columns" << QVariant(QStringLiteral("a"));
}

void tst_ComponentProperties::badNamesAndValues() {
    QFETCH(QString, cls);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    Form form;
    Component* c = ComponentFactory::instance().create(cls, &form);
    QVERIFY_THROWS_EXCEPTION(PropertyError, c->setPropertyValue(property, value));
    // Only the row with the unknown property gets here. In the other rows the property exists and
    // reading it is allowed, so a read must not be expected to fail.
    if (!c->hasProperty(property))
        QVERIFY_THROWS_EXCEPTION(PropertyError, c->propertyValue(property));
    // Frees the object created for the wrong-class row; the other rows hold plain values.
    if (value.metaType() == QMetaType::fromType<QObject*>())
        delete value.value<QObject*>();
}

// Both ways of failing must leave the owner without a new component, so the count is checked after
// each.
void tst_ComponentProperties::factoryRejectsUnknownClasses() {
    Form form;
    ComponentFactory& f = ComponentFactory::instance();
    QVERIFY_THROWS_EXCEPTION(ClassNotFoundError, f.create(QStringLiteral("TNoSuchThing"), &form));
    QCOMPARE(form.componentCount(), 0);
    // A component that is no control cannot be placed; nothing is left behind.
    QVERIFY_THROWS_EXCEPTION(PropertyError, f.createControl(QStringLiteral("TMenuItem"), &form, &form));
    QCOMPARE(form.componentCount(), 0);
    // Class names ignore case as well: "tlabel" creates a TLabel, which reports its proper
    // spelling.
    Control* c = f.createControl(QStringLiteral("tlabel"), &form, &form);
    QCOMPARE(c->className(), QStringLiteral("TLabel"));
    // createControl() does more than create(): it also places the control in the given parent.
    QCOMPARE(c->parentControl(), &form);
    QCOMPARE(form.controls(), QList<Control*>{c});
    // Other folders register their classes; a later registration replaces an earlier one.
    f.registerClass(QStringLiteral("TTestEdit"), [](Component* owner) { return new Edit(owner); });
    QVERIFY(f.isRegistered(QStringLiteral("ttestedit")));
    // className() comes from the object and not from the name it was registered under, hence
    // TEdit.
    QCOMPARE(f.create(QStringLiteral("TTestEdit"), &form)->className(), QStringLiteral("TEdit"));
}

void tst_ComponentProperties::collectionsByName() {
    Form form;
    auto* lv = new ListView(&form);
    // Reading the property gives a pointer to the list view's own collection, so a column added
    // through it appears in lv->columns().
    ListColumns* cols = lv->propertyValue(QStringLiteral("Columns")).value<ListColumns*>();
    QVERIFY(cols);
    cols->add()->setCaption(QStringLiteral("Data"));
    QCOMPARE(lv->columns()->at(0)->caption(), QStringLiteral("Data"));

    auto* other = new ListView(&form);
    // Writing copies the contents into the collection the target already has. The target ends with
    // one column of its own, and later changes to either list view do not reach the other.
    other->setPropertyValue(QStringLiteral("Columns"), QVariant::fromValue(cols));
    QCOMPARE(other->columns()->count(), 1);
    QVERIFY(other->columns() != cols); // copied, not shared

    auto* bar = new StatusBar(&form);
    bar->panels()->add()->setText(QStringLiteral("一"));
    // Same rule as for columns: the pointer leads to the live panels, so the text set before is
    // found.
    auto* panels = bar->propertyValue(QStringLiteral("Panels")).value<StatusPanels*>();
    QCOMPARE(panels->at(0)->text(), QStringLiteral("一"));
}

QTEST_MAIN(tst_ComponentProperties)
#include "tst_componentproperties.moc"
