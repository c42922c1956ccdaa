/*
 * Checks the combo box, list box and list view against the Qt widgets inside them, driving them
 * both by program and by simulated mouse and keys. Each test, and each data row, gets a fresh
 * active form from init(), and place() puts the control under test on it, so that deleting the
 * form in cleanup() frees the control too. Events are recorded in lists or counters and compared
 * as a whole. For sorted list views, one test compares the rows with a separately kept model after
 * each step, and another limits how many comparisons loading may cost.
 */
#include "platform/components/ComboBox.h"
#include "platform/components/Form.h"
#include "platform/components/ListBox.h"
#include "platform/components/ListView.h"
#include "platform/components/VirtualKeys.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>

using namespace platform;

class tst_ListControls : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void comboStyles_data();
    void comboStyles();
    void comboPickFiresSelectOrChange();
    void comboSorted();
    void listBoxSelection();
    void listViewRowsAndSorting();
    void aSortedListPlacesAChangedRowAmongEqualOnes();
    void aSortedListMatchesAStableSortAfterEveryChange_data();
    void aSortedListMatchesAStableSortAfterEveryChange();
    void loadingASortedListComparesEachRowAFewTimes_data();
    void loadingASortedListComparesEachRowAFewTimes();
    void listViewColumnClickAndKeys();
    void listViewChangingMayRefuse_data();
    void listViewChangingMayRefuse();

private:
    // Makes the form both owner and parent of the control, so tests never delete what they get. It
    // needs the form that init() creates.
    template <class T> T* place() {
        auto* c = new T(m_form);
        c->setParentControl(m_form);
        c->setBounds(10, 10, 300, 200);
        return c;
    }
    Form* m_form = nullptr;
};

void tst_ListControls::init() {
    m_form = new Form;
    m_form->setBounds(0, 0, 500, 400);
    m_form->show();
    QApplication::setActiveWindow(m_form->widget());
    // Keys and focus reach a control only in an active window. If this check fails, QtTest skips
    // the test function.
    QVERIFY(QTest::qWaitForWindowActive(m_form->widget()));
}

void tst_ListControls::cleanup() {
    delete m_form;
}

void tst_ListControls::comboStyles_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("textAfterTyping");
    // The last column is the text after typing x with "B" selected: an editable style appends it
    // and gives "Bx", while a pick-only style has no item starting with x and stays at "B".
    QTest::newRow("csDropDown") << int(csDropDown) << true << "Bx";
    QTest::newRow("csSimple") << int(csSimple) << true << "Bx";
    QTest::newRow("csDropDownList") << int(csDropDownList) << false << "B";
    QTest::newRow("csOwnerDrawFixed") << int(csOwnerDrawFixed) << false << "B";
    QTest::newRow("csOwnerDrawVariable") << int(csOwnerDrawVariable) << false << "B";
}

void tst_ListControls::comboStyles() {
    QFETCH(int, style);
    QFETCH(bool, editable);
    QFETCH(QString, textAfterTyping);
    auto* c = place<ComboBox>();
    c->setItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    c->setStyle(ComboBoxStyle(style));
    QCOMPARE(c->isEditable(), editable);
    QCOMPARE(c->comboBox()->isEditable(), editable);
    c->setItemIndex(1);
    QCOMPARE(c->text(), QStringLiteral("B"));
    c->setFocus();
    QTRY_VERIFY(c->focused());
    // Moves the cursor to the end without selecting, so the typed letter is appended instead of
    // replacing a selected text.
    if (editable)
        c->comboBox()->lineEdit()->end(false);
    // Keys go to the widget that really has the focus, which in an editable combo box may be the
    // line edit inside it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    QCOMPARE(c->text(), textAfterTyping);

    // Pick-only styles take only texts of the list.
    c->setText(QStringLiteral("c"));
    // Pick-only styles match without regard to case, so "c" selects "C" at index 2. Editable
    // styles take the text as written and leave the index at 1.
    QCOMPARE(c->itemIndex(), editable ? 1 : 2);
    QCOMPARE(c->text(), editable ? QStringLiteral("c") : QStringLiteral("C"));
    // A text that is not in the list is ignored by the pick-only styles, which stay at "C".
    c->setText(QStringLiteral("nothing"));
    QCOMPARE(c->text(), editable ? QStringLiteral("nothing") : QStringLiteral("C"));

    // A style change keeps the selection.
    c->setItemIndex(0);
    // Goes from an editable style to a pick-only one or the other way round, so both directions
    // are covered by the rows.
    c->setStyle(editable ? csDropDownList : csDropDown);
    QCOMPARE(c->itemIndex(), 0);
    QCOMPARE(c->text(), QStringLiteral("A"));
}

void tst_ListControls::comboPickFiresSelectOrChange() {
    auto* c = place<ComboBox>();
    c->setStyle(csDropDownList);
    c->setItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    QStringList log;
    c->OnChange = NotifyEvent([&log](Component*) { log << "change"; });
    c->OnClick = NotifyEvent([&log](Component*) { log << "click"; });
    c->setItemIndex(0); // by program: nothing
    QVERIFY(log.isEmpty());
    c->setFocus();
    QTRY_VERIFY(c->focused());
    // A pick by the user fires OnClick first and then OnChange, unlike setItemIndex() above, which
    // is silent.
    QTest::keyClick(c->widget(), Qt::Key_Down);
    QCOMPARE(c->itemIndex(), 1);
    QCOMPARE(log, (QStringList{"click", "change"}));
    // Once OnSelect has a handler it runs in place of OnChange, so the next pick logs "click" and
    // "select" but no second "change".
    c->OnSelect = NotifyEvent([&log](Component*) { log << "select"; });
    QTest::keyClick(c->widget(), Qt::Key_Down);
    QCOMPARE(log, (QStringList{"click", "change", "click", "select"}));
    QTest::keyClick(c->widget(), Qt::Key_Down); // already at the last item: no change
    QCOMPARE(log.size(), 4);

    // Typing into an editable box fires OnChange per real change.
    c->setStyle(csDropDown);
    // Drops the entries so far, so that only what typing causes is compared below.
    log.clear();
    c->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("z"));
    QCOMPARE(log, (QStringList{"change"}));
}

void tst_ListControls::comboSorted() {
    auto* c = place<ComboBox>();
    c->setSorted(true);
    c->setItems({QStringLiteral("pear"), QStringLiteral("Apple"), QStringLiteral("fig")});
    QCOMPARE(c->items(), (QStringList{"Apple", "fig", "pear"}));
    // In a sorted box the return value is the place where the item landed, here 1, between "Apple"
    // and "fig".
    QCOMPARE(c->addItem(QStringLiteral("banana")), 1);
    QCOMPARE(c->itemIndex(), -1); // adding selects nothing
    // The search ignores case; "pear" is at 3 because "banana" moved it one place down.
    QCOMPARE(c->indexOf(QStringLiteral("PEAR")), 3);
    c->setDropDownCount(3);
    QCOMPARE(c->propertyValue(QStringLiteral("DropDownCount")).toInt(), 3);
}

void tst_ListControls::listBoxSelection() {
    auto* l = place<ListBox>();
    l->setItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    int clicks = 0;
    l->OnClick = NotifyEvent([&clicks](Component*) { ++clicks; });
    QCOMPARE(l->itemIndex(), -1);
    l->setItemIndex(2);
    QCOMPARE(l->itemIndex(), 2);
    QCOMPARE(clicks, 0);
    const QRect r = l->listWidget()->visualItemRect(l->listWidget()->item(0));
    // Mouse events of an item view belong to its viewport, and visualItemRect() gives coordinates
    // relative to that viewport.
    QTest::mouseClick(l->listWidget()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(l->itemIndex(), 0);
    QCOMPARE(clicks, 1);
    // Without multiple selection the count is -1, even though a row is selected.
    QCOMPARE(l->selCount(), -1);

    l->setMultiSelect(true);
    // Row 0, selected by the click, stays selected when multiple selection is turned on, so adding
    // rows 1 and 2 makes three.
    l->setSelected(1, true);
    l->setSelected(2, true);
    QCOMPARE(l->selCount(), 3);
    l->setSorted(true);
    QCOMPARE(l->items(), (QStringList{"one", "three", "two"}));
}

namespace {
void fill(ListView* lv) {
    lv->columns()->add()->setCaption(QStringLiteral("Code"));
    ListColumn* name = lv->columns()->add();
    name->setCaption(QStringLiteral("Name"));
    name->setWidth(120);
    name->setAlignment(taRightJustify);
    // The rows are out of order on purpose, by caption and by name alike. Several tests depend on
    // these positions: index 1 is A1 and index 2 is c3.
    const QList<QStringList> rows{{"b2", "Bolt"}, {"A1", "anvil"}, {"c3", "Chisel"}};
    for (const QStringList& r : rows) {
        ListItem* i = lv->items()->add();
        i->setCaption(r.at(0));
        i->addSubItem(r.at(1));
    }
}

QStringList captions(const ListView* lv) {
    QStringList out;
    for (int i = 0; i < lv->items()->count(); ++i)
        out << lv->items()->at(i)->caption();
    return out;
}
} // namespace

void tst_ListControls::listViewRowsAndSorting() {
    auto* lv = place<ListView>();
    lv->setViewStyle(vsReport);
    fill(lv);
    QTreeWidget* t = lv->treeWidget();
    QCOMPARE(t->columnCount(), 2);
    QCOMPARE(t->headerItem()->text(1), QStringLiteral("Name"));
    QCOMPARE(t->columnWidth(1), 120);
    // The caption fills column 0 of the tree, so sub-item 0 is shown in column 1.
    QCOMPARE(t->topLevelItem(1)->text(1), QStringLiteral("anvil"));
    QVERIFY(t->topLevelItem(1)->textAlignment(1) & Qt::AlignRight);

    lv->setItemIndex(1); // A1
    QCOMPARE(lv->selected()->caption(), QStringLiteral("A1"));
    lv->alphaSort();
    QCOMPARE(captions(lv), (QStringList{"A1", "b2", "c3"}));
    QCOMPARE(lv->itemIndex(), 0); // the selection follows its row
    QCOMPARE(t->topLevelItem(0)->text(0), QStringLiteral("A1"));

    // A custom order, by the name column, descending.
    lv->customSort([](ListItem* a, ListItem* b) {
        // The minus sign turns the order round: Chisel, Bolt, anvil, which puts the captions at
        // c3, b2, A1.
        return -QString::compare(a->subItem(0), b->subItem(0), Qt::CaseInsensitive);
    });
    QCOMPARE(captions(lv), (QStringList{"c3", "b2", "A1"}));
    QCOMPARE(t->topLevelItem(0)->text(1), QStringLiteral("Chisel"));

    // A sorting list keeps itself sorted through OnCompare.
    lv->OnCompare = LVCompareEvent([](Component*, ListItem* a, ListItem* b, int, int& result) {
        result = QString::compare(a->subItem(0), b->subItem(0), Qt::CaseInsensitive);
    });
    // Setting the type sorts the rows already there at once, by the names anvil, Bolt, Chisel.
    lv->setSortType(stText);
    QCOMPARE(captions(lv), (QStringList{"A1", "b2", "c3"}));
    ListItem* added = lv->items()->add();
    added->setCaption(QStringLiteral("d4"));
    // Changing the sub-items places the row again: "awl" falls between "anvil" and "Bolt", so d4
    // ends up second although it was added last. The item pointer stays usable while its row
    // moves.
    added->setSubItems({QStringLiteral("awl")});
    QCOMPARE(captions(lv), (QStringList{"A1", "d4", "b2", "c3"}));
    lv->items()->remove(0);
    QCOMPARE(captions(lv), (QStringList{"d4", "b2", "c3"}));
    QCOMPARE(t->topLevelItemCount(), 3);
    lv->items()->clear();
    QCOMPARE(lv->itemIndex(), -1);
}

namespace {
// A row as "caption/tag": the tag, the first sub-item, tells rows of equal captions apart.
QStringList taggedRows(const ListView* lv) {
    QStringList out;
    for (int i = 0; i < lv->items()->count(); ++i)
        out << lv->items()->at(i)->caption() + u'/' + lv->items()->at(i)->subItem(0);
    return out;
}

// The rows as the view shows them.
QStringList shownRows(const ListView* lv) {
    QStringList out;
    const QTreeWidget* t = lv->treeWidget();
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        out << t->topLevelItem(i)->text(0) + u'/' + t->topLevelItem(i)->text(1);
    return out;
}

ListItem* addTagged(ListView* lv, const QString& caption, const QString& tag, int at = -1) {
    // A negative position appends. The tag is set before the caption, so the row can already be
    // told apart when the caption moves it to its final place.
    ListItem* i = at < 0 ? lv->items()->add() : lv->items()->insert(at);
    i->setSubItems({tag});
    i->setCaption(caption);
    return i;
}
} // namespace

void tst_ListControls::aSortedListPlacesAChangedRowAmongEqualOnes() {
    auto* lv = place<ListView>();
    lv->setSortType(stText);
    // A new row is sorted while its caption is still empty, so it starts at the top and comes in
    // front of the rows equal to it.
    int n = 0;
    // Rows are tagged t0 to t5 in the order added. For example, "A" is t1 and "a" is t3; they
    // compare equal, and the later t3 ends up in front.
    for (const char* caption : {"b", "A", "B", "a", "c", "b"})
        addTagged(lv, QString::fromLatin1(caption), QStringLiteral("t%1").arg(n++));
    QCOMPARE(taggedRows(lv), (QStringList{"a/t3", "A/t1", "b/t5", "B/t2", "b/t0", "c/t4"}));
    // The requested index 3 does not last: the still empty row sorts to the top, and its caption
    // then puts it in front of the equal rows, at index 2.
    addTagged(lv, QStringLiteral("B"), QStringLiteral("t6"), 3);
    QCOMPARE(taggedRows(lv), (QStringList{"a/t3", "A/t1", "B/t6", "b/t5", "B/t2", "b/t0", "c/t4"}));

    // A selected row renamed moves behind the rows it came after, with its selection.
    lv->setItemIndex(4);
    ListItem* moved = lv->selected();
    QCOMPARE(moved->subItem(0), QStringLiteral("t2"));
    // The row comes down from index 4, past a/t3 and A/t1, which are equal to it and were already
    // ahead of it, so it settles behind them at index 2.
    moved->setCaption(QStringLiteral("a"));
    QCOMPARE(taggedRows(lv), (QStringList{"a/t3", "A/t1", "a/t2", "B/t6", "b/t5", "b/t0", "c/t4"}));
    QCOMPARE(shownRows(lv), taggedRows(lv));
    QCOMPARE(lv->itemIndex(), 2);
    QCOMPARE(lv->selCount(), 1);
    QCOMPARE(lv->itemFocused(), moved);
    QCOMPARE(lv->treeWidget()->currentItem()->text(1), QStringLiteral("t2"));
    // Renamed to an equal caption, it keeps its place.
    moved->setCaption(QStringLiteral("A"));
    QCOMPARE(lv->itemIndex(), 2);
}

void tst_ListControls::aSortedListMatchesAStableSortAfterEveryChange_data() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("changes");
    // Three orders times four kinds of change give twelve rows.
    for (const char* order : {"captions", "key descending", "all equal"}) {
        for (const char* changes : {"adds", "inserts", "renames and removes", "updates"})
            QTest::addRow("%s, %s", order, changes) << order << changes;
    }
}

// Every change is made to the list and to a model of it that is stable-sorted after each change
// (or once at the end of an update); the two stay the same row for row.
void tst_ListControls::aSortedListMatchesAStableSortAfterEveryChange() {
    QFETCH(QString, order);
    QFETCH(QString, changes);
    // Mirrors one list row. The tag is unique and does not change once given, so it links a model
    // row to its list item while captions and keys vary.
    struct Row {
        QString caption;
        QString tag;
        QString key;
    };
    std::function<int(const Row&, const Row&)> compare;
    auto* lv = place<ListView>();
    if (order == QLatin1String("captions")) {
        // Has to agree with the list's own caption order, which applies as no OnCompare is set in
        // this case; the two branches below pair a handler with the same rule.
        compare = [](const Row& a, const Row& b) {
            return QString::compare(a.caption, b.caption, Qt::CaseInsensitive);
        };
    } else if (order == QLatin1String("key descending")) {
        compare = [](const Row& a, const Row& b) { return -QString::compare(a.key, b.key); };
        // Compares sub-item 1 because sub-item 0 holds the tag.
        lv->OnCompare = LVCompareEvent([](Component*, ListItem* a, ListItem* b, int,
                                          int& r) { r = -QString::compare(a->subItem(1), b->subItem(1)); },
                                       lv, QStringLiteral("KeyDescending"));
    } else {
        // When all rows are equal a stable sort moves nothing, so any needless move by the list
        // shows up as a difference.
        compare = [](const Row&, const Row&) { return 0; };
        lv->OnCompare = LVCompareEvent([](Component*, ListItem*, ListItem*, int, int& r) { r = 0; }, lv,
                                       QStringLiteral("AllEqual"));
    }
    lv->setSortType(stText);

    QList<Row> model;
    bool updating = false;
    // Does nothing during an update, just as the list holds back its own sorting until
    // endUpdate().
    const auto settle = [&] {
        if (!updating)
            std::stable_sort(model.begin(), model.end(),
                             [&](const Row& a, const Row& b) { return compare(a, b) < 0; });
    };
    // Finds the model row by the item's tag. The row must exist, since the result of the search is
    // used without a check, and the reference holds only until the model is sorted or resized.
    const auto modelRow = [&](const ListItem* i) -> Row& {
        return *std::find_if(model.begin(), model.end(),
                             [i](const Row& r) { return r.tag == i->subItem(0); });
    };
    // The fixed seed makes each run repeat the same steps, so a failure can be reproduced. The
    // small pools below, with captions differing only in case, make equal rows frequent.
    QRandomGenerator random(20240);
    const QStringList captions{"a", "A", "b", "B", "ab", "Ab", "c"};
    const QStringList keys{"k1", "k2", "k3"};
    const auto pick = [&](const QStringList& from) { return from.at(random.bounded(int(from.size()))); };
    int tags = 0;
    const auto newRow = [&](int at) {
        const QString tag = QStringLiteral("t%1").arg(tags++);
        at = qBound(0, at, lv->items()->count());
        // Adding a row is three separate changes: the blank row, its sub-items and its caption.
        // The list may place the row again after each, and where it lands among equal rows depends
        // on where it was, so the model settles after each one too.
        ListItem* i = lv->items()->insert(at);
        model.insert(at, Row{});
        settle();
        const QString key = pick(keys);
        // The new item has no sub-items and the new model row an empty tag, so the two match by
        // tag until the next lines fill them in.
        Row& blank = modelRow(i); // the one row not tagged yet
        blank.tag = tag;
        blank.key = key;
        i->setSubItems({tag, key});
        settle();
        const QString caption = pick(captions);
        i->setCaption(caption);
        modelRow(i).caption = caption;
        settle();
    };
    const auto rename = [&] {
        ListItem* i = lv->items()->at(random.bounded(lv->items()->count()));
        const QString caption = pick(captions);
        i->setCaption(caption);
        modelRow(i).caption = caption;
        settle();
        const QString key = pick(keys);
        // The sub-items are replaced as a whole, so the tag has to be passed again or the link to
        // the model would be lost.
        i->setSubItems({i->subItem(0), key});
        modelRow(i).key = key;
        settle();
    };
    const auto removeOne = [&] {
        const int at = random.bounded(lv->items()->count());
        // Read before the removal, after which the item cannot be asked. No settle is needed,
        // because taking a row out leaves the others in order.
        const QString tag = lv->items()->at(at)->subItem(0);
        lv->items()->remove(at);
        model.removeIf([&tag](const Row& r) { return r.tag == tag; });
    };
    const auto modelRows = [&] {
        QStringList out;
        for (const Row& r : model)
            out << r.caption + u'/' + r.tag;
        return out;
    };

    for (int step = 0; step < 60; ++step) {
        if (changes == QLatin1String("adds")) {
            newRow(lv->items()->count());
        } else if (changes == QLatin1String("inserts")) {
            // The upper bound is exclusive, so the added one allows an insert after the last row,
            // and avoids a bound of 0 on an empty list.
            newRow(random.bounded(lv->items()->count() + 1));
        } else if (changes == QLatin1String("renames and removes")) {
            // The first 20 steps only build up rows; the remaining 40 remove one in about a
            // quarter of cases and otherwise rename.
            if (step < 20)
                newRow(lv->items()->count());
            else
                random.bounded(4) == 0 ? removeOne() : rename();
        } else {
            lv->items()->beginUpdate();
            updating = true;
            // Makes one to four changes per update, as the upper bound 5 is excluded. With fewer
            // than three rows it only adds, so that renames and removals have rows to pick from.
            for (int k = random.bounded(1, 5); k > 0; --k) {
                const int what = lv->items()->count() < 3 ? 0 : random.bounded(3);
                what == 0   ? newRow(random.bounded(lv->items()->count() + 1))
                : what == 1 ? rename()
                            : removeOne();
            }
            // Has to be cleared before settle() is called, which would otherwise skip the sort
            // that matches the one at endUpdate().
            updating = false;
            lv->items()->endUpdate();
            settle();
        }
        QCOMPARE(taggedRows(lv), modelRows());
        QCOMPARE(shownRows(lv), taggedRows(lv));
    }
}

void tst_ListControls::loadingASortedListComparesEachRowAFewTimes_data() {
    QTest::addColumn<bool>("ownUpdate"); // each row added inside a begin and end update of its own
    QTest::newRow("row by row") << false;
    QTest::newRow("each row in its own update") << true;
}

void tst_ListControls::loadingASortedListComparesEachRowAFewTimes() {
    QFETCH(bool, ownUpdate);
    auto* lv = place<ListView>();
    qint64 comparisons = 0;
    lv->OnCompare = LVCompareEvent(
        [&comparisons](Component*, ListItem* a, ListItem* b, int, int& r) {
            ++comparisons;
            r = QString::compare(a->caption(), b->caption());
        },
        lv, QStringLiteral("CountedCompare"));
    lv->setSortType(stText);
    const int rows = 400;
    QStringList expected;
    QRandomGenerator random(7);
    for (int n = 0; n < rows; ++n) {
        // Padded with zeros to six digits, so that text order equals number order: 42 becomes
        // "000042" and sorts before "000100".
        const QString caption = QStringLiteral("%1").arg(random.bounded(100000), 6, 10, QLatin1Char('0'));
        expected << caption;
        if (ownUpdate)
            lv->items()->beginUpdate();
        // Without an update of its own, a row may be placed twice, once when added and once when
        // it gets its caption; inside one, the placing waits for endUpdate().
        ListItem* i = lv->items()->add();
        i->setCaption(caption);
        if (ownUpdate)
            lv->items()->endUpdate();
    }
    std::stable_sort(expected.begin(), expected.end());
    QCOMPARE(captions(lv), expected);
    // Two binary searches per placement, one or two placements per row: a whole sort after each
    // change would take tens of thousands of comparisons per row here.
    const qint64 perPlacement = 2 * (qint64(std::log2(rows)) + 2);
    // With 400 rows the base-2 logarithm is cut to 8, so one placement may take 2 * (8 + 2) = 20
    // comparisons and the whole load 400 * 2 * 20 = 16000, or 40 per row.
    QVERIFY2(comparisons <= rows * 2 * perPlacement, qPrintable(QString::number(comparisons)));
}

void tst_ListControls::listViewColumnClickAndKeys() {
    auto* lv = place<ListView>();
    fill(lv);
    lv->setReadOnly(true);
    lv->setRowSelect(true);
    QList<int> clickedColumns;
    lv->OnColumnClick =
        ColumnClickEvent([&clickedColumns](Component*, int column) { clickedColumns << column; });
    QHeaderView* header = lv->treeWidget()->header();
    // A point five pixels inside the second header section, so the click hits the column wherever
    // it begins.
    const int x1 = header->sectionViewportPosition(1) + 5;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x1, header->height() / 2));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(5, header->height() / 2));
    QCOMPARE(clickedColumns, (QList<int>{1, 0}));

    int clicks = 0, doubles = 0;
    QList<QPair<QString, bool>> selections;
    lv->OnClick = NotifyEvent([&clicks](Component*) { ++clicks; });
    lv->OnDblClick = NotifyEvent([&doubles](Component*) { ++doubles; });
    lv->OnSelectItem = LVSelectItemEvent([&selections](Component*, ListItem* i, bool on) {
        selections.append({i->caption(), on});
    });
    QTreeWidget* t = lv->treeWidget();
    const QPoint row2 = t->visualItemRect(t->topLevelItem(2)).center();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, row2);
    QCOMPARE(lv->itemIndex(), 2);
    QCOMPARE(lv->itemFocused()->caption(), QStringLiteral("c3"));
    // Checked before the double click, which sends presses and releases of its own.
    QCOMPARE(clicks, 1);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, row2);
    QCOMPARE(doubles, 1);

    QList<int> keys;
    lv->OnKeyDown = KeyEvent([&keys](Component*, int& key, ShiftState) { keys << key; });
    QTest::keyClick(t, Qt::Key_Up);
    // Handlers receive the platform code VK_UP and not Qt's own key value. The handler leaves the
    // key as it is, so the list still moves from row 2 to row 1.
    QCOMPARE(keys, QList<int>{VK_UP});
    QCOMPARE(lv->itemIndex(), 1);
    // Only the ends are fixed: c3 selected first and A1 selected last. The deselection of c3 may
    // come anywhere between them.
    QCOMPARE(selections.first(), qMakePair(QStringLiteral("c3"), true));
    QCOMPARE(selections.last(), qMakePair(QStringLiteral("A1"), true));
    QVERIFY(selections.contains(qMakePair(QStringLiteral("c3"), false)));
    lv->setShowColumnHeaders(false);
    QVERIFY(t->isHeaderHidden());
}

void tst_ListControls::listViewChangingMayRefuse_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("multi");
    QTest::addColumn<bool>("allow");
    for (const char* how : {"click", "ctrl click", "key down", "item index", "item focused"}) {
        for (bool multi : {false, true}) {
            // Ctrl click is tried only with multiple selection, which leaves nine combinations,
            // each once allowed and once refused.
            if (QByteArray(how) == "ctrl click" && !multi)
                continue;
            QTest::addRow("%s, %s, allowed", how, multi ? "multi" : "single") << how << multi << true;
            QTest::addRow("%s, %s, refused", how, multi ? "multi" : "single") << how << multi << false;
        }
    }
}

void tst_ListControls::listViewChangingMayRefuse() {
    QFETCH(QString, how);
    QFETCH(bool, multi);
    QFETCH(bool, allow);
    auto* lv = place<ListView>();
    lv->setMultiSelect(multi);
    lv->setRowSelect(true);
    fill(lv);
    // Row 0 is made current before the handler is connected, so this move does not show up among
    // the questions counted later.
    lv->setItemIndex(0);
    QCOMPARE(lv->itemFocused(), lv->items()->at(0));

    QStringList asked; // the row about to become current, as the handler saw it
    QList<QPair<QString, bool>> selections;
    // The answer goes back through the reference ok. The checks inside the handler leave only the
    // handler when they fail, not the test function, though the failure is still recorded.
    lv->OnItemChanging = LVChangingEvent([&](Component* sender, ListItem* next, int change, bool& ok) {
        QCOMPARE(sender, lv);
        QCOMPARE(change, 1);
        asked << (next ? next->caption() : QStringLiteral("<none>"));
        QCOMPARE(lv->itemFocused(), lv->items()->at(0)); // not moved yet
        ok = allow;
    });
    lv->OnSelectItem = LVSelectItemEvent([&](Component*, ListItem* i, bool on) {
        selections.append({i->caption(), on});
    });

    QTreeWidget* t = lv->treeWidget();
    lv->setFocus();
    const QPoint row1 = t->visualItemRect(t->topLevelItem(1)).center();
    if (how == QLatin1String("click"))
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, row1);
    else if (how == QLatin1String("ctrl click"))
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ControlModifier, row1);
    else if (how == QLatin1String("key down"))
        QTest::keyClick(t, Qt::Key_Down);
    else if (how == QLatin1String("item index"))
        lv->setItemIndex(1);
    else
        lv->items()->at(1)->setFocused(true);

    // Whichever way the move was asked for, the handler is called exactly once, with the row that
    // would become current.
    QCOMPARE(asked, QStringList{QStringLiteral("A1")});
    ListItem* next = lv->items()->at(1);
    QCOMPARE(lv->itemFocused(), allow ? next : lv->items()->at(0));
    if (!allow) {
        // A refusal leaves the selection as it was: the first row, alone.
        QCOMPARE(lv->selectedItems(), QList<ListItem*>{lv->items()->at(0)});
        // No event may be sent on refusal either: a deselection followed by a new selection would
        // leave the same rows selected but would show up here.
        QVERIFY(selections.isEmpty());
    } else if (how != QLatin1String("item focused")) {
        // Setting the focused row directly is left out of this check, so the test says nothing
        // about the selection in that case.
        QVERIFY(next->selected());
    }

    // Staying on the current row asks nothing.
    asked.clear();
    // The target is the row that is already current, row 1 after a permitted move and row 0 after
    // a refused one.
    lv->setItemIndex(lv->itemFocused()->index());
    QVERIFY(asked.isEmpty());
}

// Supplies main() for the test program. The moc include after it is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(tst_ListControls)
#include "tst_listcontrols.moc"
