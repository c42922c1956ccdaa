#include "platform/components/ComboBox.h"
#include "platform/components/Form.h"
#include "platform/components/ListBox.h"
#include "platform/components/ListView.h"
#include "platform/components/VirtualKeys.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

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
    void listViewColumnClickAndKeys();
    void listViewChangingMayRefuse_data();
    void listViewChangingMayRefuse();

private:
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
    QVERIFY(QTest::qWaitForWindowActive(m_form->widget()));
}

void tst_ListControls::cleanup() {
    delete m_form;
}

void tst_ListControls::comboStyles_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("textAfterTyping");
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
    if (editable)
        c->comboBox()->lineEdit()->end(false);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    QCOMPARE(c->text(), textAfterTyping);

    // Pick-only styles take only texts of the list.
    c->setText(QStringLiteral("c"));
    QCOMPARE(c->itemIndex(), editable ? 1 : 2);
    QCOMPARE(c->text(), editable ? QStringLiteral("c") : QStringLiteral("C"));
    c->setText(QStringLiteral("nothing"));
    QCOMPARE(c->text(), editable ? QStringLiteral("nothing") : QStringLiteral("C"));

    // A style change keeps the selection.
    c->setItemIndex(0);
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
    QTest::keyClick(c->widget(), Qt::Key_Down);
    QCOMPARE(c->itemIndex(), 1);
    QCOMPARE(log, (QStringList{"click", "change"}));
    c->OnSelect = NotifyEvent([&log](Component*) { log << "select"; });
    QTest::keyClick(c->widget(), Qt::Key_Down);
    QCOMPARE(log, (QStringList{"click", "change", "click", "select"}));
    QTest::keyClick(c->widget(), Qt::Key_Down); // already at the last item: no change
    QCOMPARE(log.size(), 4);

    // Typing into an editable box fires OnChange per real change.
    c->setStyle(csDropDown);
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
    QCOMPARE(c->addItem(QStringLiteral("banana")), 1);
    QCOMPARE(c->itemIndex(), -1); // adding selects nothing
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
    QTest::mouseClick(l->listWidget()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(l->itemIndex(), 0);
    QCOMPARE(clicks, 1);
    QCOMPARE(l->selCount(), -1);

    l->setMultiSelect(true);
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
        return -QString::compare(a->subItem(0), b->subItem(0), Qt::CaseInsensitive);
    });
    QCOMPARE(captions(lv), (QStringList{"c3", "b2", "A1"}));
    QCOMPARE(t->topLevelItem(0)->text(1), QStringLiteral("Chisel"));

    // A sorting list keeps itself sorted through OnCompare.
    lv->OnCompare = LVCompareEvent([](Component*, ListItem* a, ListItem* b, int, int& result) {
        result = QString::compare(a->subItem(0), b->subItem(0), Qt::CaseInsensitive);
    });
    lv->setSortType(stText);
    QCOMPARE(captions(lv), (QStringList{"A1", "b2", "c3"}));
    ListItem* added = lv->items()->add();
    added->setCaption(QStringLiteral("d4"));
    added->setSubItems({QStringLiteral("awl")});
    QCOMPARE(captions(lv), (QStringList{"A1", "d4", "b2", "c3"}));
    lv->items()->remove(0);
    QCOMPARE(captions(lv), (QStringList{"d4", "b2", "c3"}));
    QCOMPARE(t->topLevelItemCount(), 3);
    lv->items()->clear();
    QCOMPARE(lv->itemIndex(), -1);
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
    QCOMPARE(clicks, 1);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, row2);
    QCOMPARE(doubles, 1);

    QList<int> keys;
    lv->OnKeyDown = KeyEvent([&keys](Component*, int& key, ShiftState) { keys << key; });
    QTest::keyClick(t, Qt::Key_Up);
    QCOMPARE(keys, QList<int>{VK_UP});
    QCOMPARE(lv->itemIndex(), 1);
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
    lv->setItemIndex(0);
    QCOMPARE(lv->itemFocused(), lv->items()->at(0));

    QStringList asked; // the row about to become current, as the handler saw it
    QList<QPair<QString, bool>> selections;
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

    QCOMPARE(asked, QStringList{QStringLiteral("A1")});
    ListItem* next = lv->items()->at(1);
    QCOMPARE(lv->itemFocused(), allow ? next : lv->items()->at(0));
    if (!allow) {
        // A refusal leaves the selection as it was: the first row, alone.
        QCOMPARE(lv->selectedItems(), QList<ListItem*>{lv->items()->at(0)});
        QVERIFY(selections.isEmpty());
    } else if (how != QLatin1String("item focused")) {
        QVERIFY(next->selected());
    }

    // Staying on the current row asks nothing.
    asked.clear();
    lv->setItemIndex(lv->itemFocused()->index());
    QVERIFY(asked.isEmpty());
}

QTEST_MAIN(tst_ListControls)
#include "tst_listcontrols.moc"
