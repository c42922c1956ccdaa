/*
 * Drives the designer's property inspector and its align and size dialogs with simulated mouse and
 * keyboard input, then checks both what the panel shows and what the report objects hold. Each
 * test builds its own Designing fixture, starts it and selects objects before it opens the
 * inspector or a dialog. Inspector edits go through a real cell editor, so parsing, refusal and
 * the status text are covered together. The dialog tests register a handler first, run the dialog,
 * and then apply the returned choice in a separate call.
 */
#include "DesignerInput.h"
#include "SampleLayout.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using namespace platform;

namespace {

// Holds one sample layout and a shortcut to its designer. The order of the members matters: d is
// initialised from w, so w has to be declared first. The helpers look the table up again on each
// call and keep no pointer to it.
struct Designing {
    SampleLayout w;
    RuntimeDesigner* d = w.designer;
    // Must succeed before anything else is used, which is why the tests wrap it in QVERIFY. It
    // gives false if the window is not exposed within Qt's timeout or if the designer did not
    // become active.
    bool start() {
        QCoreApplication::processEvents();
        w.show();
        d->setActive(true);
        return QTest::qWaitForWindowExposed(w.widget()) && d->active();
    }
    QTableWidget* table() const {
        return d->inspector()->findChild<QTableWidget*>(QStringLiteral("InspectorTable"));
    }
    // Column 0 holds the property name and column 1 its value. A result of -1 means the property
    // is not listed, which one test uses to prove that a row is absent.
    int row(const QString& key) const {
        for (int r = 0; r < table()->rowCount(); ++r) {
            if (table()->item(r, 0)->text() == key)
                return r;
        }
        return -1;
    }
    QStringList keys() const {
        QStringList out;
        for (int r = 0; r < table()->rowCount(); ++r)
            out << table()->item(r, 0)->text();
        return out;
    }
    // The key must be listed: for a missing one row() gives -1, item() gives null, and the call
    // would dereference it.
    QString value(const QString& key) const { return table()->item(row(key), 1)->text(); }
    QString status() const {
        return d->inspector()->findChild<QLabel*>(QStringLiteral("InspectorStatus"))->text();
    }
    // Types into a value cell as a user does: double click, select all, type, Enter.
    bool type(const QString& key, const QString& text) {
        const int r = row(key);
        if (r < 0)
            return false;
        QTableWidgetItem* item = table()->item(r, 1);
        // Brings the row into view first, because the rectangle read below is in viewport
        // coordinates and a click outside the visible part would miss the cell.
        table()->scrollToItem(item);
        QWidget* viewport = table()->viewport();
        const QPoint at = table()->visualItemRect(item).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        // The view creates its editor as a child of the viewport. QPointer turns null when the
        // editor is destroyed, and the wait at the end relies on that. The result therefore tells
        // that editing ended, not that the value was accepted.
        QPointer<QLineEdit> editor = viewport->findChild<QLineEdit*>();
        // No editor opens on a cell that cannot be edited, so typing into one reports failure.
        if (!editor)
            return false;
        // Selecting first makes the typed text replace the old value instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the value and closes the editor once the key is handled.
        return QTest::qWaitFor([&] { return editor.isNull(); });
    }
};

QRect bounds(const ReportControl* c) {
    return QRect(c->left(), c->top(), c->width(), c->height());
}

} // namespace

class tst_PropertyPanelAndDialogs : public QObject {
    Q_OBJECT
private slots:
    void inspectorListsStoredPropertiesByName();
    void inspectorEditsWhatIsTyped_data();
    void inspectorEditsWhatIsTyped();
    void inspectorEditsTheWholeSelection();
    void alignDialog_data();
    void alignDialog();
    void sizeDialog();
};

void tst_PropertyPanelAndDialogs::inspectorListsStoredPropertiesByName() {
    Designing s;
    QVERIFY(s.start());
    s.d->select({s.w.lblTitle});
    s.d->showInspector();
    QVERIFY(s.d->inspector()->isVisible());
    // The comparison covers order as well as content, so adding, removing or moving a listed
    // property means changing this list too.
    QCOMPARE(s.keys(), (QStringList{"Name", "Tag", "Left", "Top", "Width", "Height", "Enabled", "Font.Name",
                                    "Font.Size", "Font.Charset", "Font.Color", "Font.Style", "Color",
                                    "Transparent", "Alignment", "AutoSize", "WordWrap", "Caption"}));
    QCOMPARE(s.value(QStringLiteral("Caption")), QStringLiteral("TITLE"));
    QCOMPARE(s.value(QStringLiteral("Left")), QStringLiteral("16"));
    // A boolean value is shown as a check box, so its state is read instead of its text.
    QCOMPARE(s.table()->item(s.row(QStringLiteral("Enabled")), 1)->checkState(), Qt::Checked);
    QVERIFY(!(s.table()->item(s.row(QStringLiteral("Name")), 1)->flags() & Qt::ItemIsEditable));

    // Event handlers only on request, and never to be edited.
    s.d->setInspectorShowsEvents(true);
    // Handlers are listed after the ordinary properties, so the last key is enough to show that
    // they appeared.
    QCOMPARE(s.keys().last(), QStringLiteral("OnPrint"));
    QVERIFY(!(s.table()->item(s.row(QStringLiteral("OnPrint")), 1)->flags() & Qt::ItemIsEditable));

    // It follows the selection: a band has its own properties.
    s.d->setInspectorShowsEvents(false);
    s.d->select({s.w.detail});
    // A band lists no position or width, only its height. The table is refilled by the selection
    // alone, without another call to showInspector().
    QCOMPARE(s.keys(), (QStringList{"Name", "Tag", "Height", "Enabled"}));
}

void tst_PropertyPanelAndDialogs::inspectorEditsWhatIsTyped_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the cell once the inspector is rebuilt
    QTest::addColumn<QString>("status");
    QTest::newRow("caption") << "Caption"
                             << "Renamed"
                             << "Renamed"
                             << "";
    QTest::newRow("left") << "Left"
                          << "120"
                          << "120"
                          << "";
    // Text that cannot be parsed leaves the object alone: the cell returns to 16 and the status
    // gives the property name followed by the reason.
    QTest::newRow("left not a number") << "Left"
                                       << "abc"
                                       << "16"
                                       << "Left: A whole number is needed";
    QTest::newRow("font size") << "Font.Size"
                               << "14"
                               << "14"
                               << "";
    // Style names are accepted in lower case and shown again in their standard spelling.
    QTest::newRow("font style") << "Font.Style"
                                << "bold, italic"
                                << "Bold, Italic"
                                << "";
    QTest::newRow("unknown font style")
        << "Font.Style"
        << "Wavy"
        << ""
        << "Font.Style: Unknown font style \"Wavy\" (Bold, Italic, Underline, StrikeOut)";
    // 7 is a valid whole number, so it passes parsing and is turned down only when it is set. The
    // cell then falls back to the stored 0.
    QTest::newRow("refused by the object") << "Alignment"
                                           << "7"
                                           << "0"
                                           << "Alignment: Invalid alignment 7";
}

void tst_PropertyPanelAndDialogs::inspectorEditsWhatIsTyped() {
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, status);
    Designing s;
    QVERIFY(s.start());
    s.d->select({s.w.lblTitle});
    s.d->showInspector();
    QVERIFY(s.type(key, typed));
    // Polls because the cell may still be refilled after the editor has closed. value() fetches
    // the item anew on each try, so replaced items do no harm.
    QTRY_COMPARE(s.value(key), shown);
    QCOMPARE(s.status(), status);
    // An empty status stands for success here: an accepted edit marks the design as modified and a
    // refused one must not.
    QCOMPARE(s.d->modified(), status.isEmpty());
    if (key == QLatin1String("Caption"))
        QCOMPARE(s.w.lblTitle->caption(), typed);
    // Comparing with the shown text covers both rows: 120 after the accepted edit, and still 16
    // after "abc".
    if (key == QLatin1String("Left"))
        QCOMPARE(s.w.lblTitle->left(), shown.toInt());
    // The expected size is fixed at 14, so a further Font.Size row with another value would need
    // this line changed.
    if (key == QLatin1String("Font.Size"))
        QCOMPARE(s.w.lblTitle->font().size(), 14);
    if (key == QLatin1String("Font.Style"))
        QCOMPARE(s.w.lblTitle->font().style(), status.isEmpty() ? fsBold | fsItalic : 0);
}

void tst_PropertyPanelAndDialogs::inspectorEditsTheWholeSelection() {
    Designing s;
    QVERIFY(s.start());
    s.d->select({s.w.lblTitle, s.w.lblNote});
    s.d->showInspector();
    // With several objects selected the Name row is left out altogether.
    QVERIFY(s.row(QStringLiteral("Name")) < 0);
    QCOMPARE(s.value(QStringLiteral("Left")), QStringLiteral("16")); // the same for both
    // Values that differ within the selection are shown as an empty cell.
    QCOMPARE(s.value(QStringLiteral("Top")), QString());             // 8 and 48
    QVERIFY(s.type(QStringLiteral("Left"), QStringLiteral("30")));
    QCOMPARE(s.w.lblTitle->left(), 30);
    QCOMPARE(s.w.lblNote->left(), 30);
    // lblDate is not selected, so it shows that the edit reaches the selection and nothing more.
    QCOMPARE(s.w.lblDate->left(), 400);

    // Space on a ticked value takes the tick off: both are hidden.
    QTableWidgetItem* enabled = s.table()->item(s.row(QStringLiteral("Enabled")), 1);
    // The cell has to be current, since the space key acts on the current item.
    s.table()->setCurrentItem(enabled);
    QTest::keyClick(s.table()->viewport(), Qt::Key_Space);
    QCoreApplication::processEvents();
    QVERIFY(!s.w.lblTitle->enabled());
    QVERIFY(!s.w.lblNote->enabled());
    QVERIFY(s.w.lblDate->enabled());
}

// Lets the enums be used as test data columns. The macro has to stand at global scope, hence the
// qualified names, and ahead of the first addColumn that uses the type.
Q_DECLARE_METATYPE(platform::HorizontalAlign)
Q_DECLARE_METATYPE(platform::VerticalAlign)

void tst_PropertyPanelAndDialogs::alignDialog_data() {
    // "clicks" names the buttons to press in order, "ok" tells how the dialog is closed, and
    // "chosen" is the result expected from execAlignDialog.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<HorizontalAlign>("horizontal");
    QTest::addColumn<VerticalAlign>("vertical");
    QTest::newRow("right sides and tops") << QStringList{"Horizontal3", "Vertical1"} << true << true
                                          << HorizontalAlign::RightSides << VerticalAlign::Tops;
    // Pressing OK without picking anything counts as no choice, so the dialog call returns false
    // just as for Cancel.
    QTest::newRow("no change") << QStringList{} << true << false << HorizontalAlign::NoChange
                               << VerticalAlign::NoChange;
    QTest::newRow("cancelled") << QStringList{"Horizontal1"} << false << false << HorizontalAlign::NoChange
                               << VerticalAlign::NoChange;
}

void tst_PropertyPanelAndDialogs::alignDialog() {
    QFETCH(QStringList, clicks);
    QFETCH(bool, ok);
    QFETCH(bool, chosen);
    QFETCH(HorizontalAlign, horizontal);
    QFETCH(VerticalAlign, vertical);
    Designing s;
    QVERIFY(s.start());
    s.d->select({s.w.lblTitle, s.w.lblNote, s.w.lblDate});
    // Registered before execAlignDialog because the buttons have to be pressed while that call is
    // running.
    whenModal([&](QWidget* dialog) {
        for (const QString& name : clicks)
            press(dialog, name);
        pressOkOrCancel(dialog, ok);
    });
    // Starts as NoChange in both directions, and the cancelled row expects to find it like that
    // afterwards.
    AlignChoice choice;
    QCOMPARE(s.d->execAlignDialog(choice), chosen);
    QCOMPARE(choice.horizontal, horizontal);
    QCOMPARE(choice.vertical, vertical);
    // The dialog only fills in the choice; objects move when it is applied here.
    if (chosen)
        s.d->alignSelection(choice);
    // lblTitle (16,8 200x24) leads: right sides at 216, tops at 8.
    QCOMPARE(bounds(s.w.lblNote), chosen ? QRect(96, 8, 120, 20) : QRect(16, 48, 120, 20));
    // The right edge of lblTitle is 16 + 200 = 216, so a label 120 wide gets its left at 216 - 120
    // = 96. Its top was 8 already.
    QCOMPARE(bounds(s.w.lblDate), chosen ? QRect(96, 8, 120, 20) : QRect(400, 8, 120, 20));
    QCOMPARE(s.d->modified(), chosen);
}

void tst_PropertyPanelAndDialogs::sizeDialog() {
    Designing s;
    QVERIFY(s.start());
    s.d->select({s.w.lblTitle, s.w.lblNote});
    whenModal([](QWidget* dialog) {
        auto* width = dialog->findChild<QSpinBox*>(QStringLiteral("WidthValue"));
        // Replaces the number in the box. No width rule is pressed: typing a width is itself
        // enough to select SizeRule::Value.
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("64"));
        press(dialog, QStringLiteral("Height2"));
        pressOkOrCancel(dialog, true);
    });
    SizeChoice choice;
    QVERIFY(s.d->execSizeDialog(choice));
    QCOMPARE(choice.widthRule, SizeRule::Value);
    QCOMPARE(choice.width, 64);
    QCOMPARE(choice.heightRule, SizeRule::GrowToLargest);
    s.d->applySize(choice);
    QCOMPARE(bounds(s.w.lblTitle), QRect(16, 8, 64, 24));
    // The width is the typed 64 and the height grows from 20 to 24, the larger of the two labels.
    // The top left corner stays in place.
    QCOMPARE(bounds(s.w.lblNote), QRect(16, 48, 64, 24));

    // Cancelled, the choice stays as it was.
    whenModal([](QWidget* dialog) {
        press(dialog, QStringLiteral("Width1"));
        pressOkOrCancel(dialog, false);
    });
    // Reuses the choice from the first round, so a Width1 press that got through despite Cancel
    // would replace the Value rule.
    QVERIFY(!s.d->execSizeDialog(choice));
    QCOMPARE(choice.widthRule, SizeRule::Value);
}

QTEST_MAIN(tst_PropertyPanelAndDialogs)
#include "tst_propertypanelanddialogs.moc"
