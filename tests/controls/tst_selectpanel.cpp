/*
 * Drives a selection panel on a shown form through focus moves, clicks and keys, then checks its
 * layout, contents and events. Each test builds its own Fixture, so panel state does not pass
 * between tests; the interface code page lies outside the fixture, and tests that change it
 * restore it. Typed bounds are trimmed and put in order when the focus leaves the panel, and
 * OnExit follows. List rows enter through AddRow, after which padding, column widths, sorting and
 * duplicate removal can be read from the list.
 */
#include "controls/SelectPnl.h"

#include "platform/components/Edit.h"
#include "platform/components/Form.h"

#include "controls/pictures/PictureLibrary.h"
#include "platform/system/CodePage.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using namespace controls;
using namespace platform;

namespace {
// A shown, active form holding one selection panel and an edit outside it to move the focus to.
struct Fixture {
    // Declared first because the panel and the edit are constructed with this form; the raw
    // pointers below are not deleted by the fixture.
    std::unique_ptr<Form> form = std::make_unique<Form>();
    TSelectPanel* spl;
    Edit* other;

    Fixture() {
        form->setBounds(0, 0, 500, 300);
        spl = new TSelectPanel(form.get());
        spl->setName(QStringLiteral("splTest"));
        spl->setParentControl(form.get());
        // Only the position is changed. The panel keeps the size it was created with, which the
        // default and layout tests compare with 353 by 45.
        spl->setBounds(16, 16, spl->width(), spl->height());
        other = new Edit(form.get());
        other->setParentControl(form.get());
        // Placed clear of the panel in its taller layout too: 16 + 105 = 121, well above 200.
        other->setBounds(16, 200, 100, 24);
        form->show();
        form->widget()->activateWindow();
        // Focus changes reach the controls dependably only in an active window, so the constructor
        // waits for activation before a test moves the focus.
        QVERIFY(QTest::qWaitForWindowActive(form->widget()));
    }
    // Types both bounds and leaves the panel, in that order. The check has run when this returns,
    // so callers compare the edits straight away. It can be called again on the same fixture,
    // since focusing the lower edit starts a new turn.
    void leavePanel(const QString& lower, const QString& upper) {
        spl->edBegin->setFocus();
        spl->edBegin->setText(lower);
        spl->edFinal->setFocus(); // moving inside the panel runs no check
        spl->edFinal->setText(upper);
        // The lower text is still exactly as typed, leading blanks included, which shows that
        // neither trimming nor exchange ran on the move between the two edits.
        QCOMPARE(spl->edBegin->text(), lower);
        other->setFocus();
    }
};

// Collects the first column from top to bottom, so a comparison checks both which rows are left
// and their order.
QStringList captions(TOrloListView* list) {
    QStringList out;
    for (int i = 0; i < list->items()->count(); ++i)
        out.append(list->items()->at(i)->caption());
    return out;
}
} // namespace

class tst_SelectPanel : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void sizeExchange();
    void styleVeto();
    void horizontalLayoutArithmetic();
    void exitCheck_data();
    void exitCheck();
    void exitCheckLeavesBlankMask();
    void exitCheckWaitsForItsOwnWindows();
    void duplicates_data();
    void duplicates();
    void addRowWidensColumns();
    void rowsAddedOneByOne();
    void columnWidthsCountBytes_data();
    void columnWidthsCountBytes();
    void sortByHeaderWithTieBreaks();
    void sortInCodePageOrder_data();
    void sortInCodePageOrder();
    void deleteButtonDrawsOneImage();
    void verticalLayoutTakesEntryOne();
    void deleteVetoAndAccept();
    void clearButton();
    void itemChangingVeto();
    void lookupRequest();
    void userChoiceSwitch();
    void childHints();
    void enabledReachesEveryChild();
    void keyEventsForwarded();
};

void tst_SelectPanel::defaults() {
    Fixture f;
    QCOMPARE(f.spl->width(), 353);
    QCOMPARE(f.spl->height(), 45);
    QCOMPARE(f.spl->propertyValue(QStringLiteral("HintWord")).toString(), QStringLiteral("區間選擇"));
    QCOMPARE(f.spl->propertyValue(QStringLiteral("GlyphIndex")).toInt(), 8);
    QCOMPARE(f.spl->propertyValue(QStringLiteral("ColumnCaptions")).toStringList(),
             QStringList{QStringLiteral("Data")});
    QCOMPARE(f.spl->lblBegin->caption(), QStringLiteral("起"));
    QCOMPARE(f.spl->lblFinal->caption(), QStringLiteral("迄"));
    QVERIFY(f.spl->IsRangeMode());
    QVERIFY(f.spl->pnlRange->visible());
    QVERIFY(!f.spl->pnlList->visible());
    QVERIFY(!f.spl->chkUserChoice->visible());
    // The delete-one button shows picture 47 with one image, the clear button picture 4 with two.
    QCOMPARE(f.spl->btnDelete->glyphIndex(), 47);
    QCOMPARE(f.spl->btnDelete->numGlyphs(), 1);
    QCOMPARE(f.spl->btnClear->glyphIndex(), 4);
    QCOMPARE(f.spl->btnClear->numGlyphs(), 2);
    QVERIFY(!f.spl->btnBegin->glyph().isNull());
}

// The panel remembers a second size for the other kind of layout and swaps the two when the style
// crosses between range and non-range: 353 by 45 goes into store as 200 by 105 comes out, and back
// again.
void tst_SelectPanel::sizeExchange() {
    Fixture f;
    f.spl->setPropertyValue(QStringLiteral("Style"), QStringLiteral("sp_Discrete"));
    QCOMPARE(QSize(f.spl->width(), f.spl->height()), QSize(200, 105));
    QCOMPARE(f.spl->otherWidth(), 353);
    QVERIFY(f.spl->pnlList->visible());
    f.spl->setStyle(sp_UserChoice); // neither style is the range style
    QCOMPARE(QSize(f.spl->width(), f.spl->height()), QSize(200, 105));
    f.spl->setStyle(sp_Range);
    QCOMPARE(QSize(f.spl->width(), f.spl->height()), QSize(353, 45));
    QCOMPARE(QSize(f.spl->otherWidth(), f.spl->otherHeight()), QSize(200, 105));

    // While a resource is read the size stays as given.
    f.spl->beginLoading();
    // The style changes here without the swap, because a size read from a resource already belongs
    // to the style read with it.
    f.spl->setStyle(sp_Discrete);
    f.spl->endLoading();
    QCOMPARE(QSize(f.spl->width(), f.spl->height()), QSize(353, 45));
}

void tst_SelectPanel::styleVeto() {
    Fixture f;
    QList<std::pair<int, int>> changes;
    // The handler gets the wanted style and the accept flag by reference, so it can refuse a
    // change or redirect it. The panel must read both back after the call.
    f.spl->OnStyleChanging =
        StyleChangingEvent([](Component*, TSelectStyle now, TSelectStyle& next, bool& accept) {
            if (now == sp_Range && next == sp_Discrete)
                accept = false;
            else if (next == sp_UserChoice)
                next = sp_Discrete; // the handler may pick another style
        });
    // Reading the style inside the event records what a handler would see there, which the final
    // state cannot show.
    QList<int> storedDuringChange;
    f.spl->OnStyleChange = StyleChangeEvent([&](Component*, TSelectStyle o, TSelectStyle n) {
        changes.append({o, n});
        storedDuringChange.append(f.spl->style());
    });
    // Refused: style and width stay, and OnStyleChange must not fire.
    f.spl->setStyle(sp_Discrete);
    QCOMPARE(f.spl->style(), sp_Range);
    QCOMPARE(f.spl->width(), 353);
    QVERIFY(changes.isEmpty());
    // The veto looks for a request of sp_Discrete. This request is sp_UserChoice, so it passes the
    // first branch and is turned into sp_Discrete by the second; the change event reports that
    // result and not the request.
    f.spl->setStyle(sp_UserChoice);
    QCOMPARE(f.spl->style(), sp_Discrete);
    QCOMPARE(changes, (QList<std::pair<int, int>>{{sp_Range, sp_Discrete}}));
    // OnStyleChange fires before the new style is stored; the panel is already laid out for it.
    QCOMPARE(storedDuringChange, QList<int>{sp_Range});
    QVERIFY(f.spl->pnlList->visible());
}

// Recomputes the single-row layout from the measured label widths, so the test does not depend on
// the font. Each control is placed from the right edge of the one before it, which means a changed
// gap shifts everything to its right.
void tst_SelectPanel::horizontalLayoutArithmetic() {
    Fixture f;
    TSelectPanel* p = f.spl;
    // The edit height sets the common top: the row is centred in the range panel by that height,
    // and the controls in the loop below share it.
    const int top = (p->pnlRange->height() - p->edBegin->height()) / 2;
    QCOMPARE(p->pnlRange->left(), 2);
    QCOMPARE(p->pnlRange->width(), 353 - 2 - p->pnlRange->bevelWidth() - 2);
    QCOMPARE(p->lblBegin->left(), 2);
    QCOMPARE(p->edBegin->left(), p->lblBegin->left() + p->lblBegin->width() + 1);
    // What remains after the labels, two lookup buttons of width 23 and the fixed gaps is split
    // between the edits. Integer division drops an odd pixel, so both edits stay equally wide.
    const int free = p->pnlRange->width() - 2 - p->lblBegin->width() - 23 - p->lblFinal->width() - 23 - 8;
    QCOMPARE(p->edBegin->width(), free / 2);
    QCOMPARE(p->btnBegin->left(), p->edBegin->left() + p->edBegin->width() + 2);
    QCOMPARE(p->lblFinal->left(), p->btnBegin->left() + 23 + 2);
    QCOMPARE(p->edFinal->left(), p->lblFinal->left() + p->lblFinal->width() + 2);
    QCOMPARE(p->edFinal->width(), p->edBegin->width());
    QCOMPARE(p->btnFinal->left(), p->edFinal->left() + p->edFinal->width() + 2);
    for (Control* c : QList<Control*>{p->edBegin, p->btnBegin, p->lblFinal, p->edFinal, p->btnFinal})
        QCOMPARE(c->top(), top);

    // Without lookup buttons the edits share what the labels leave.
    p->setCanOpenWin(false);
    QVERIFY(!p->btnBegin->visible());
    const int free2 = p->pnlRange->width() - 2 - p->lblBegin->width() - p->lblFinal->width() - 4;
    QCOMPARE(p->edBegin->width(), free2 / 2);
    QCOMPARE(p->lblFinal->left(), p->edBegin->left() + p->edBegin->width() + 4);
}

// The enum columns hold names instead of numbers because the test sets them through the panel's
// named properties.
void tst_SelectPanel::exitCheck_data() {
    QTest::addColumn<QString>("valueType");
    QTest::addColumn<QString>("dateType");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<bool>("exchanged");

    QTest::newRow("text B A") << "vt_String"
                              << "dt_NoneCare"
                              << "B"
                              << "A" << true;
    // A blank sorts before "A", so the untrimmed text "  B " would count as being in order. The
    // exchange happens only if trimming comes before the comparison.
    QTest::newRow("text trimmed first") << "vt_String"
                                        << "dt_NoneCare"
                                        << "  B "
                                        << "A" << true;
    QTest::newRow("number 10 9") << "vt_Number"
                                 << "dt_NoneCare"
                                 << "10"
                                 << "9" << true;
    QTest::newRow("number 9 10") << "vt_Number"
                                 << "dt_NoneCare"
                                 << "9"
                                 << "10" << false;
    QTest::newRow("date month against day") << "vt_Date"
                                            << "dt_YYYYMMDD"
                                            << "2004/03"
                                            << "2004/02/15" << true;
    QTest::newRow("date day against month") << "vt_Date"
                                            << "dt_YYYYMMDD"
                                            << "2004/02/15"
                                            << "2004/03" << false;
}

void tst_SelectPanel::exitCheck() {
    QFETCH(QString, valueType);
    QFETCH(QString, dateType);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(bool, exchanged);
    Fixture f;
    f.spl->setPropertyValue(QStringLiteral("ValueType"), valueType);
    f.spl->setPropertyValue(QStringLiteral("DateType"), dateType);
    int exits = 0;
    QString lowerAtExit;
    f.spl->OnExit = NotifyEvent([&](Component* s) {
        QCOMPARE(s, f.spl);
        ++exits;
        // Taken inside the handler, because after the call it could no longer be told whether the
        // exchange came before or after OnExit.
        lowerAtExit = f.spl->edBegin->text();
    });
    f.leavePanel(lower, upper);
    QCOMPARE(exits, 1);
    // Both edits end up trimmed whether or not they were exchanged, so the expected texts are
    // trimmed in either case.
    const QString lo = lower.trimmed(), up = upper.trimmed();
    QCOMPARE(f.spl->edBegin->text(), exchanged ? up : lo);
    QCOMPARE(f.spl->edFinal->text(), exchanged ? lo : up);
    QCOMPARE(lowerAtExit, f.spl->edBegin->text()); // OnExit comes after the exchange
}

void tst_SelectPanel::exitCheckLeavesBlankMask() {
    Fixture f;
    f.spl->setEditMask(QStringLiteral("9999/99/99;1;_"));
    // The blank text keeps the slashes of the mask, so trimming alone does not make it empty; the
    // check has to recognise it as a bound that was not filled in.
    QVERIFY(!f.spl->blankMaskText().trimmed().isEmpty());
    f.leavePanel(QStringLiteral("2004/05/01"), f.spl->blankMaskText());
    QCOMPARE(f.spl->edBegin->text(), QStringLiteral("2004/05/01"));

    // With UseDiscard the discard word stops the exchange; without it B and ZZ stay ordered as text.
    Fixture g;
    // The same pair is left twice. "ZZ" sorts after "B" and would be exchanged, but as the discard
    // word it stays put; with the flag off the second pass exchanges it.
    g.spl->setUseDiscard(true);
    g.spl->setDiscard(QStringLiteral("ZZ"));
    g.leavePanel(QStringLiteral("ZZ"), QStringLiteral("B"));
    QCOMPARE(g.spl->edBegin->text(), QStringLiteral("ZZ"));
    g.spl->setUseDiscard(false);
    g.leavePanel(QStringLiteral("ZZ"), QStringLiteral("B"));
    QCOMPARE(g.spl->edBegin->text(), QStringLiteral("B"));
}

void tst_SelectPanel::duplicates_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("expected");
    const QStringList some{"B", "A", "a", "B"};
    // "a" equals the earlier "A" and the second "B" equals the first, so one of each is left, and
    // in sorted order.
    QTest::newRow("case-insensitive drops a") << "cd_CaseInsensitive" << some << QStringList{"A", "B"};
    QTest::newRow("case-sensitive keeps both") << "cd_CheckCase" << some << QStringList{"A", "a", "B"};
    // Without a check the rows also keep the order in which they were added.
    QTest::newRow("no check keeps the double B") << "cd_None" << some << QStringList{"B", "A", "a", "B"};
    // Sorted without regard to case the copies of A are not neighbours: A, a, A, b, B.
    const QStringList apart{"b", "A", "a", "B", "A"};
    // Comparing each row only with its neighbour would miss the second "A", since "a" can stand
    // between the two copies.
    QTest::newRow("case variant between two copies")
        << "cd_CheckCase" << apart << QStringList{"A", "a", "b", "B"};
    QTest::newRow("case variant between two copies, case-insensitive")
        << "cd_CaseInsensitive" << apart << QStringList{"A", "b"};
}

void tst_SelectPanel::duplicates() {
    QFETCH(QString, rule);
    QFETCH(QStringList, values);
    QFETCH(QStringList, expected);
    Fixture f;
    f.spl->setStyle(sp_Discrete);
    f.spl->setPropertyValue(QStringLiteral("CheckDuplicate"), rule);
    // AddRow reports success for a value that is then dropped as a duplicate, too, so its result
    // does not tell whether the row is still in the list.
    for (const QString& v : values)
        QVERIFY(f.spl->ListBox->AddRow({v}));
    QCOMPARE(captions(f.spl->ListBox), expected);
    // Choosing a duplicate check also turns sorting on; cd_None leaves it off.
    QCOMPARE(f.spl->sortListBox(), rule != QLatin1String("cd_None"));
}

void tst_SelectPanel::addRowWidensColumns() {
    Fixture f;
    TOrloListView* list = f.spl->ListBox;
    // A row without values is refused and adds nothing: the next row becomes item 0.
    QVERIFY(!list->AddRow({}));
    QVERIFY(list->AddRow({QStringLiteral("A01")}));
    // Three values in a list with one column create two more, captioned "Data2" and "Data3". The
    // row added before gets empty sub-items, so both rows have the same number of cells.
    QVERIFY(list->AddRow({QStringLiteral("B02"), QStringLiteral("Second"), QStringLiteral("Third value")}));
    QCOMPARE(f.spl->columnCaptions(), (QStringList{"Data", "Data2", "Data3"}));
    QCOMPARE(list->items()->at(0)->subItems(), (QStringList{"", ""}));
    QCOMPARE(list->items()->at(1)->subItems(), (QStringList{"Second", "Third value"}));
    // Columns fit the longest text in W widths: header "Data2" (5) against "Second" (6), "Third value" (11).
    const int w = QFontMetrics(list->widget()->font()).horizontalAdvance(QLatin1Char('W'));
    // The caption counts as well: "Data" has four characters and beats "A01" with three.
    QCOMPARE(list->columns()->at(0)->width(), 4 * w);
    QCOMPARE(list->columns()->at(1)->width(), 6 * w);
    QCOMPARE(list->columns()->at(2)->width(), 11 * w);
}

void tst_SelectPanel::sortByHeaderWithTieBreaks() {
    Fixture f;
    f.spl->setStyle(sp_Discrete);
    // The header has to be visible, as the test sorts by clicking it.
    f.spl->setShowColumnHeader(true);
    f.spl->setSortListBox(true);
    TOrloListView* list = f.spl->ListBox;
    list->AddRow({"b", "2", "x"});
    list->AddRow({"a", "2", "y"});
    list->AddRow({"c", "1", "x"});
    list->AddRow({"A", "1", "x"});
    QCOMPARE(captions(list), (QStringList{"A", "a", "b", "c"})); // a and A tie; column 1 decides

    // Clicks the middle of a section, away from the edges where a press would start resizing, and
    // sends it to the viewport, where a header takes its mouse events.
    auto clickHeader = [&](int column) {
        QHeaderView* h = list->treeWidget()->header();
        const int x = h->sectionViewportPosition(column) + h->sectionSize(column) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    };
    // The rows with "1" come first, A before c, then those with "2", a before b.
    clickHeader(1); // by column 1, then caption
    QCOMPARE(captions(list), (QStringList{"A", "c", "a", "b"}));
    // The tie-breaks turn round along with the main column, so the result is the exact reverse of
    // the list before.
    clickHeader(1); // same header again: descending
    QCOMPARE(captions(list), (QStringList{"b", "a", "c", "A"}));
    // Another header starts ascending again, even though the last sort was descending. Three rows
    // share "x" and are ordered by caption; "y" comes last.
    clickHeader(2); // by column 2, then caption, then column 1
    QCOMPARE(list->sortColumn(), 2);
    QCOMPARE(captions(list), (QStringList{"A", "b", "c", "a"}));
}

void tst_SelectPanel::deleteVetoAndAccept() {
    Fixture f;
    f.spl->setStyle(sp_Discrete);
    for (const char* v : {"A", "B", "C"})
        f.spl->ListBox->AddRow({QString::fromLatin1(v)});
    // The selected rows are not neighbours, so the delete has to cope with positions that shift
    // once one of them is gone.
    f.spl->ListBox->items()->at(0)->setSelected(true);
    f.spl->ListBox->items()->at(2)->setSelected(true);
    bool veto = true;
    int asked = 0;
    f.spl->OnDeleteClick = DeleteClickEvent([&](Component*, bool& accept) {
        ++asked;
        if (veto)
            accept = false;
    });
    // The refused click must leave the selection alone as well as the rows, because the second
    // click below deletes A and C without selecting them again.
    QTest::mouseClick(f.spl->btnDelete->widget(), Qt::LeftButton);
    QCOMPARE(asked, 1);
    QCOMPARE(captions(f.spl->ListBox), (QStringList{"A", "B", "C"}));
    veto = false;
    QTest::mouseClick(f.spl->btnDelete->widget(), Qt::LeftButton);
    QCOMPARE(captions(f.spl->ListBox), QStringList{"B"});
}

void tst_SelectPanel::clearButton() {
    Fixture f;
    f.spl->setStyle(sp_Discrete);
    f.spl->ListBox->AddRow({"A"});
    bool listFocusedAtEvent = false;
    // Focus is read inside the handler: the list must already have it when OnClearClick fires.
    f.spl->OnClearClick = NotifyEvent([&](Component*) { listFocusedAtEvent = f.spl->ListBox->focused(); });
    QTest::mouseClick(f.spl->btnClear->widget(), Qt::LeftButton);
    QCOMPARE(f.spl->ListBox->items()->count(), 0);
    QVERIFY(listFocusedAtEvent);
}

// The list's changing notice reaches the panel's OnItemChanging, and its refusal holds the row.
void tst_SelectPanel::itemChangingVeto() {
    Fixture f;
    f.spl->setStyle(sp_Discrete);
    for (const char* v : {"A", "B", "C"})
        f.spl->ListBox->AddRow({QString::fromLatin1(v)});
    TOrloListView* list = f.spl->ListBox;
    // Done before the handler is attached, so this first move to row A is not counted among the
    // questions asked.
    list->setItemIndex(0);
    bool allow = false;
    QList<QPair<Component*, QString>> asked;
    // The next item may be null, so the handler checks it before reading the caption.
    f.spl->OnItemChanging =
        ListViewChangingEvent([&](Component* sender, ListItem* next, int change, bool& ok) {
            asked.append({sender, next ? next->caption() : QString()});
            QCOMPARE(change, 1);
            ok = allow;
        });

    QTreeWidget* t = list->treeWidget();
    list->setFocus();
    const QPoint rowB = t->visualItemRect(t->topLevelItem(1)).center();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, rowB);
    // One click asks once, although it would move both the focused row and the selection; after
    // the refusal both are still on A.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].first, list);
    QCOMPARE(asked[0].second, QStringLiteral("B"));
    QCOMPARE(list->itemFocused()->caption(), QStringLiteral("A"));
    QCOMPARE(list->selectedItems(), QList<ListItem*>{list->items()->at(0)});

    allow = true;
    // The key starts from the row that really has the focus. Being asked about "B" again shows
    // that the refused click did not move it, and that keyboard moves pass through the same
    // question.
    QTest::keyClick(t, Qt::Key_Down);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[1].second, QStringLiteral("B"));
    QCOMPARE(list->itemFocused()->caption(), QStringLiteral("B"));
}

void tst_SelectPanel::lookupRequest() {
    Fixture f;
    QList<Control*> requested;
    // The message carries the target control as a pointer in lParam, so the handler casts it back
    // and must use it while the control exists.
    f.form->setMessageHandler(WM_LOOKUPREQUEST, [&](WindowMessage& m) {
        auto* c = reinterpret_cast<Control*>(m.lParam);
        QVERIFY(c->focused()); // the target has the focus when the form hears of it
        requested.append(c);
    });
    QList<Component*> targets;
    f.spl->OnOpenWinClick = OpenWinClickEvent([&](Component* panel, Component* target) {
        QCOMPARE(panel, f.spl);
        targets.append(target);
    });
    // The upper button is clicked first, so the recorded order shows that each button names its
    // own edit and not a fixed one.
    QTest::mouseClick(f.spl->btnFinal->widget(), Qt::LeftButton);
    QTest::mouseClick(f.spl->btnBegin->widget(), Qt::LeftButton);
    f.spl->setStyle(sp_Discrete);
    // The list button lies in the list layout, so the style has to change before it can be
    // clicked.
    QTest::mouseClick(f.spl->btnList->widget(), Qt::LeftButton);
    const QList<Control*> expected{f.spl->edFinal, f.spl->edBegin, f.spl->ListBox};
    QCOMPARE(requested, expected);
    // The event and the form message each report one target per click, and the same one.
    QCOMPARE(targets, (QList<Component*>{f.spl->edFinal, f.spl->edBegin, f.spl->ListBox}));
}

// In this style the check box picks the layout: ticked shows the range, unticked the list. Both
// panels must follow it together so that exactly one is visible.
void tst_SelectPanel::userChoiceSwitch() {
    Fixture f;
    f.spl->setStyle(sp_UserChoice);
    int typeClicks = 0;
    f.spl->OnTypeClick = NotifyEvent([&](Component*) { ++typeClicks; });
    QVERIFY(f.spl->chkUserChoice->visible());
    QVERIFY(f.spl->IsRangeMode());
    QCOMPARE(f.spl->lblBegin->caption(), QStringLiteral("起"));
    QTest::mouseClick(f.spl->chkUserChoice->widget(), Qt::LeftButton);
    QCOMPARE(typeClicks, 1);
    QVERIFY(!f.spl->userChoice());
    QVERIFY(!f.spl->IsRangeMode());
    QVERIFY(f.spl->pnlList->visible());
    QVERIFY(!f.spl->pnlRange->visible());
    // The chosen panel sits below the check box.
    QCOMPARE(f.spl->pnlList->top(),
             f.spl->chkUserChoice->top() + QFontMetrics(f.spl->chkUserChoice->widget()->font()).height() + 2);
    // Setting the choice from code raises OnTypeClick just as a click does, so a handler that sets
    // it again must allow for being called once more.
    f.spl->setUserChoice(true);
    QCOMPARE(typeClicks, 2);
    QVERIFY(f.spl->pnlRange->visible());

    // New words show at once, without another layout change. Going back to the range style then
    // picks entry 0 of the same list.
    f.spl->setBeginWords({QStringLiteral("從"), QStringLiteral("自")});
    QCOMPARE(f.spl->lblBegin->caption(), QStringLiteral("自")); // entry 1 in the user-choice layout
    f.spl->setStyle(sp_Range);
    QCOMPARE(f.spl->lblBegin->caption(), QStringLiteral("從"));
}

void tst_SelectPanel::childHints() {
    Fixture f;
    QCOMPARE(f.spl->ListBox->hint(), QStringLiteral("多選-己選擇的資料"));
    QCOMPARE(f.spl->btnClear->hint(), QStringLiteral("多選-刪除己選資料"));
    // Hints are handed out by position: check box, lower edit, lower button, upper edit. Three
    // entries reach the first three, and the fourth keeps its default.
    f.spl->setPropertyValue(QStringLiteral("ChildHints"), QStringList{"h0", "h1", "h2"});
    QCOMPARE(f.spl->chkUserChoice->hint(), QStringLiteral("h0"));
    QCOMPARE(f.spl->edBegin->hint(), QStringLiteral("h1"));
    QCOMPARE(f.spl->btnBegin->hint(), QStringLiteral("h2"));
    QCOMPARE(f.spl->edFinal->hint(), QStringLiteral("區間選擇-截止資料")); // beyond the list: unchanged
}

void tst_SelectPanel::enabledReachesEveryChild() {
    Fixture f;
    f.spl->setPropertyValue(QStringLiteral("Enabled"), false);
    // The list and its clear button are in the panel hidden by the range style, so the state must
    // reach children that are not shown.
    for (Control* c : QList<Control*>{f.spl->edBegin, f.spl->btnFinal, f.spl->ListBox, f.spl->btnClear,
                                      f.spl->chkUserChoice})
        QVERIFY2(!c->enabled(), qPrintable(c->name()));
    f.spl->setEnabled(true);
    QVERIFY(f.spl->edFinal->enabled());
}

void tst_SelectPanel::keyEventsForwarded() {
    Fixture f;
    QList<std::pair<Component*, int>> keys;
    f.spl->OnKeyDown = KeyEvent([&](Component* s, int& key, ShiftState) { keys.append({s, key}); });
    f.spl->edFinal->setFocus();
    QTest::keyClick(f.spl->edFinal->widget(), Qt::Key_F2);
    QCOMPARE(keys.size(), 1);
    // The sender is the edit that had the focus, not the panel, so one handler can tell the
    // children apart.
    QCOMPARE(keys.first().first, f.spl->edFinal);
    // The event gives the Windows virtual key code, 113 for F2, and not the value of Qt::Key_F2.
    QCOMPARE(keys.first().second, 113);
}

// The lookup window and date picker the panel opens take the focus without ending the panel's
// turn: the bound typed first is not exchanged away while its partner is looked up.
void tst_SelectPanel::exitCheckWaitsForItsOwnWindows() {
    Fixture f;
    // The focus starts outside the panel, before the counters are attached, so the first entry
    // counted is the one made by this test.
    f.other->setFocus();
    int exits = 0, enters = 0;
    f.spl->OnExit = NotifyEvent([&](Component*) { ++exits; });
    f.spl->OnEnter = NotifyEvent([&](Component*) { ++enters; });
    f.spl->edBegin->setFocus();
    f.spl->edBegin->setText(QStringLiteral("B"));
    f.spl->edFinal->setFocus();
    // "B" and "A" are left out of order on purpose: if opening the lookup counted as leaving, the
    // exchange would show at once.
    f.spl->edFinal->setText(QStringLiteral("A"));
    QCOMPARE(enters, 1);

    bool lookupHadFocus = false;
    f.form->setMessageHandler(WM_LOOKUPREQUEST, [&](WindowMessage& m) {
        auto* target = reinterpret_cast<Control*>(m.lParam);
        // The host's modal lookup window: it takes the focus, and the chosen code fills the edit.
        QDialog lookup(f.form->widget());
        auto* search = new QLineEdit(&lookup);
        // Queued before exec, which blocks; the lambda then runs inside the dialog's own event
        // loop. Its captured references stay valid because the dialog cannot return before accept
        // is called.
        QTimer::singleShot(0, &lookup, [&] {
            lookup.activateWindow();
            search->setFocus();
            // Waits until the focus has really moved. Otherwise the test could pass without the
            // panel ever having lost it.
            lookupHadFocus = QTest::qWaitFor([&] { return QApplication::focusWidget() == search; });
            target->setText(QStringLiteral("C"));
            lookup.accept();
        });
        lookup.exec();
    });
    QTest::mouseClick(f.spl->btnFinal->widget(), Qt::LeftButton);
    QVERIFY(lookupHadFocus);
    QCOMPARE(exits, 0);
    // Had the check run meanwhile, "A" would stand here, and the code that was looked up would
    // have replaced "B" in the upper edit.
    QCOMPARE(f.spl->edBegin->text(), QStringLiteral("B"));
    QCOMPARE(f.spl->edFinal->text(), QStringLiteral("C"));

    // Back on the form, the focus returns to the panel without a second entry; leaving for another
    // control of the form runs the check once.
    f.form->widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form->widget()));
    f.spl->edFinal->setFocus();
    QCOMPARE(enters, 1);
    f.other->setFocus();
    QCOMPARE(exits, 1);
    // "B" and "C" are already in order, so the texts cannot show that the check ran; the exit
    // count does.
    QCOMPARE(f.spl->edBegin->text(), QStringLiteral("B"));
    QCOMPARE(f.spl->edFinal->text(), QStringLiteral("C"));
    f.spl->edBegin->setFocus();
    QCOMPARE(enters, 2);
}

// Rows added one by one end as a list sized and padded from scratch would be, also when rows were
// removed or added past AddRow in between.
void tst_SelectPanel::rowsAddedOneByOne() {
    Fixture f;
    TOrloListView* list = f.spl->ListBox;
    auto widths = [list] {
        QList<int> w;
        for (int k = 0; k < list->columns()->count(); ++k)
            w.append(list->columns()->at(k)->width());
        return w;
    };
    // The widths are read before sizeColumns overwrites them. Comparing them with the fresh result
    // shows whether the sizes kept up row by row have drifted from a full measurement.
    auto fromScratch = [&] {
        const QList<int> kept = widths();
        list->sizeColumns();
        const QList<int> full = widths();
        QCOMPARE(kept, full);
    };
    const int w = QFontMetrics(list->widget()->font()).horizontalAdvance(QLatin1Char('W'));
    // The second value is a run of 0 to 6 letters, so its longest text beats the five characters
    // of "Data2", while "A199" just equals the four of "Data".
    for (int i = 0; i < 200; ++i)
        QVERIFY(list->AddRow({QStringLiteral("A%1").arg(i), QString(i % 7, QLatin1Char('x'))}));
    fromScratch();
    QCOMPARE(list->columns()->at(0)->width(), 4 * w); // "A199"
    QCOMPARE(list->columns()->at(1)->width(), 6 * w);

    // A third value after 200 shorter rows adds a column, and the earlier rows must be padded to
    // two sub-items as well.
    QVERIFY(list->AddRow({QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("模具訂單")})); // wider
    for (int i = 0; i < list->items()->count(); ++i)
        QCOMPARE(list->items()->at(i)->subItems().size(), 2);
    fromScratch();

    // The longest rows go past AddRow; the next row sizes the columns from what is left.
    list->items()->remove(list->items()->count() - 1);
    // Runs from the end so that a removal does not shift rows still to be visited. Runs of five
    // and six letters go, which leaves four as the longest.
    for (int i = list->items()->count() - 1; i >= 0; --i) {
        if (list->items()->at(i)->subItem(0).size() >= 5)
            list->items()->remove(i);
    }
    QVERIFY(list->AddRow({QStringLiteral("C")}));
    fromScratch();
    // The remaining texts have at most four characters, so the caption sets the width. A maximum
    // that could only grow would still give 6 here.
    QCOMPARE(list->columns()->at(1)->width(), 5 * w); // header "Data2"
    QCOMPARE(list->columns()->at(2)->width(), 5 * w); // header "Data3"

    // A row added past AddRow with fewer sub-items is padded by the next one.
    list->items()->add()->setCaption(QStringLiteral("D"));
    QVERIFY(list->AddRow({QStringLiteral("E")}));
    for (int i = 0; i < list->items()->count(); ++i)
        QCOMPARE(list->items()->at(i)->subItems().size(), 2);
    // Clearing also resets the padding: a row with one value now gets no sub-items, while "C" and
    // "E" above were filled up to two.
    list->ClearRows();
    QVERIFY(list->AddRow({QStringLiteral("F")}));
    QCOMPARE(list->items()->at(0)->subItems().size(), 0);
    fromScratch();
}

// Widths count the bytes of a text in the interface code page: a Chinese character is two "W"s
// in Big5 and GB, three in UTF-8.
void tst_SelectPanel::columnWidthsCountBytes_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<int>("captionWidth");
    QTest::addColumn<int>("nameWidth");
    // The longest texts have four and three Chinese characters: 4 * 2 = 8 and 3 * 2 = 6 here, 4 *
    // 3 = 12 and 3 * 3 = 9 in UTF-8. "A0001" with five bytes is shorter in each case.
    QTest::newRow("Big5") << 950 << 8 << 6;
    QTest::newRow("GB") << 936 << 8 << 6;
    QTest::newRow("UTF-8") << 65001 << 12 << 9;
}

void tst_SelectPanel::columnWidthsCountBytes() {
    QFETCH(int, codePage);
    QFETCH(int, captionWidth);
    QFETCH(int, nameWidth);
    const int saved = interfaceCodePage();
    // Set before the rows are added, since that is when the columns are measured.
    setInterfaceCodePage(codePage);
    Fixture f;
    TOrloListView* list = f.spl->ListBox;
    QVERIFY(list->AddRow({QStringLiteral("A0001"), QStringLiteral("模具")}));
    QVERIFY(list->AddRow({QStringLiteral("模具訂單"), QStringLiteral("客戶名")}));
    // The page is shared by the whole program, so it is put back before the comparisons; a failing
    // QCOMPARE returns at once and would skip a later restore.
    setInterfaceCodePage(saved);
    const int w = QFontMetrics(list->widget()->font()).horizontalAdvance(QLatin1Char('W'));
    QCOMPARE(list->columns()->at(0)->width(), captionWidth * w);
    QCOMPARE(list->columns()->at(1)->width(), nameWidth * w);
}

// The list sorts in the order of the interface code page: Big5 puts 乙 (A441) before 丁 (A442),
// GB puts 丁 (B6A1) before 乙 (D2D2); by code point 丁 (U+4E01) would come first in both.
void tst_SelectPanel::sortInCodePageOrder_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QStringList>("expected");
    // "a" comes before "B" on both pages because case is ignored; by plain code value the capital
    // would come first.
    QTest::newRow("Big5") << 950 << QStringList{"a", "B", "乙", "丁"};
    QTest::newRow("GB") << 936 << QStringList{"a", "B", "丁", "乙"};
}

void tst_SelectPanel::sortInCodePageOrder() {
    QFETCH(int, codePage);
    QFETCH(QStringList, expected);
    const int saved = interfaceCodePage();
    setInterfaceCodePage(codePage);
    Fixture f;
    f.spl->setStyle(sp_Discrete);
    f.spl->setSortListBox(true);
    for (const char* v : {"丁", "B", "乙", "a"})
        QVERIFY(f.spl->ListBox->AddRow({QString::fromUtf8(v)}));
    // The order is copied while the test's code page is still in force, then compared after the
    // old one is back.
    const QStringList sorted = captions(f.spl->ListBox);
    setInterfaceCodePage(saved);
    QCOMPARE(sorted, expected);
}

// The delete button has one glyph: it draws the first image of its picture's strip.
void tst_SelectPanel::deleteButtonDrawsOneImage() {
    Fixture f;
    f.spl->setStyle(sp_Discrete);
    QImage strip;
    QVERIFY(pictureLibrary().LoadBmp(strip, 47));
    // The strip must hold at least two square images side by side; with a single one, drawing the
    // whole strip would look the same as drawing its first image.
    QVERIFY(strip.width() >= 2 * strip.height());
    const QImage first = strip.copy(0, 0, strip.height(), strip.height());
    QCOMPARE(f.spl->btnDelete->glyph(), first);
    auto* button = qobject_cast<QToolButton*>(f.spl->btnDelete->widget());
    QVERIFY(button);
    // An icon size equal to the image keeps the button from scaling it, so the pixels can be
    // compared one to one.
    QCOMPARE(button->iconSize(), first.size());
    // Going through a pixmap may change the pixel format, so the image is converted back before
    // the comparison.
    QCOMPARE(button->icon().pixmap(first.size()).toImage().convertToFormat(first.format()), first);
}

// The vertical range layout shows entry 1 of the words, the horizontal one entry 0.
void tst_SelectPanel::verticalLayoutTakesEntryOne() {
    Fixture f;
    f.spl->setBeginWords({QStringLiteral("從"), QStringLiteral("自")});
    f.spl->setFinalWords({QStringLiteral("到"), QStringLiteral("至")});
    QCOMPARE(f.spl->lblBegin->caption(), QStringLiteral("從"));
    // Switching the direction must both move the labels and choose their words again; switching
    // back has to restore entry 0 for the two of them.
    f.spl->setUseVertical(true);
    QCOMPARE(f.spl->lblBegin->caption(), QStringLiteral("自"));
    QCOMPARE(f.spl->lblFinal->caption(), QStringLiteral("至"));
    QVERIFY(f.spl->lblFinal->top() > f.spl->lblBegin->top()); // one above the other
    f.spl->setUseVertical(false);
    QCOMPARE(f.spl->lblBegin->caption(), QStringLiteral("從"));
    QCOMPARE(f.spl->lblFinal->caption(), QStringLiteral("到"));
}

// Real widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(tst_SelectPanel)
#include "tst_selectpanel.moc"
