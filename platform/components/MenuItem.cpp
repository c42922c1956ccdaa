/*
 * Mirrors a tree of menu items into Qt: an item has a QAction from the start and gets a QMenu when
 * one is needed. Property setters store the value and push the state out with updateAction, while
 * insert and remove change the tree and call rebuildMenu, which works its way up through the
 * parents. A triggered action ends in click, which settles the check state before OnClick runs.
 * Parent and child links are plain pointers, so the destructor has to cut them on both sides.
 */
#include "platform/components/MenuItem.h"

#include "platform/components/VirtualKeys.h"

#include <QAction>
#include <QMenu>

namespace platform {

namespace {
// The low 13 bits hold the key and the sc flags the modifiers. Zero gives an empty sequence, which
// clears the action's shortcut.
QKeySequence keySequence(int sc) {
    if (sc == 0)
        return {};
    int key = qtKeyFromVirtual(sc & 0x1FFF);
    if (sc & scShift)
        key |= Qt::SHIFT;
    if (sc & scCtrl)
        key |= Qt::CTRL;
    if (sc & scAlt)
        key |= Qt::ALT;
    return QKeySequence(key);
}

QString plain(const QString& caption) {
    QString s = caption;
    // Doubled ampersands are parked as a control character while the single ones are removed:
    // "Save && E&xit" becomes "Save & Exit".
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(u'&');
    s.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return s;
}
} // namespace

// The action is a child of the item, so it is destroyed with it and not by a menu that shows it.
MenuItem::MenuItem(Component* owner) : Component(owner), m_action(new QAction(this)) {
    connect(m_action, &QAction::triggered, this, [this] { click(); });
}

// Leaving the parent first lets it rebuild without this item. Children are not deleted here; their
// parent pointer is cleared so that their own destructors do not reach back into this one.
MenuItem::~MenuItem() {
    markDestroying();
    if (m_parentItem)
        m_parentItem->remove(this);
    for (MenuItem* child : m_items)
        child->m_parentItem = nullptr;
    m_items.clear();
    delete m_menu;
}

void MenuItem::updateAction() {
    m_action->setSeparator(isSeparator());
    m_action->setText(m_caption);
    m_action->setEnabled(m_enabled);
    m_action->setVisible(m_visible);
    // Qt shows a check only on a checkable action, so an item that is merely checked must be
    // checkable too.
    m_action->setCheckable(m_checked || m_autoCheck || m_radioItem);
    m_action->setChecked(m_checked);
    m_action->setShortcut(keySequence(m_shortCut));
    m_action->setStatusTip(m_hint);
    m_action->setToolTip(m_hint);
}

void MenuItem::setCaption(const QString& c) {
    if (c == m_caption)
        return;
    m_caption = c;
    updateAction();
}

void MenuItem::setEnabled(bool on) {
    m_enabled = on;
    updateAction();
}

void MenuItem::setVisible(bool on) {
    m_visible = on;
    updateAction();
}

void MenuItem::setChecked(bool on) {
    if (on == m_checked)
        return;
    m_checked = on;
    // Radio items of one group under one parent are checked one at a time.
    if (on && m_radioItem && m_parentItem) {
        // The recursion ends after one level, because a sibling being unchecked does not enter
        // this block.
        for (MenuItem* sibling : m_parentItem->m_items)
            if (sibling != this && sibling->m_radioItem && sibling->m_groupIndex == m_groupIndex)
                sibling->setChecked(false);
    }
    updateAction();
}

void MenuItem::setRadioItem(bool on) {
    m_radioItem = on;
    updateAction();
}

void MenuItem::setShortCut(int sc) {
    m_shortCut = sc;
    updateAction();
}

void MenuItem::setHint(const QString& h) {
    m_hint = h;
    updateAction();
}

void MenuItem::add(MenuItem* item) {
    insert(count(), item);
}

// An item already in this list is left where it is, not moved. One from another parent is taken
// out there first, so it never sits in two lists; an index out of range is brought to the nearest
// end.
void MenuItem::insert(int index, MenuItem* item) {
    if (!item || item == this || m_items.contains(item))
        return;
    if (item->m_parentItem)
        item->m_parentItem->remove(item);
    item->m_parentItem = this;
    m_items.insert(qBound(0, index, count()), item);
    rebuildMenu();
}

// An item that is not a direct child is ignored, so its parent link stays intact.
void MenuItem::remove(MenuItem* item) {
    if (!m_items.removeOne(item))
        return;
    item->m_parentItem = nullptr;
    if (!isDestroying())
        rebuildMenu();
}

// Searches direct children only and returns the first match; "&Open" is found by "open".
MenuItem* MenuItem::find(const QString& caption) const {
    for (MenuItem* i : m_items)
        if (plain(i->m_caption).compare(plain(caption), Qt::CaseInsensitive) == 0)
            return i;
    return nullptr;
}

// m_menu is set before rebuildMenu runs, which calls menu() again and must find it there.
QMenu* MenuItem::menu() {
    if (!m_menu) {
        m_menu = new QMenu;
        rebuildMenu();
    }
    return m_menu;
}

// A root whose menu() was not yet called skips the building; its first call makes up for it.
void MenuItem::rebuildMenu() {
    if (m_items.isEmpty()) {
        m_action->setMenu(nullptr);
    } else if (m_parentItem || m_menu) {
        // A submenu needs its own QMenu; the root's QMenu is the pop-up itself.
        QMenu* m = menu();
        // The actions belong to their items, so clear() takes them out of the menu without
        // deleting them.
        m->clear();
        for (MenuItem* child : m_items) {
            // A child's state and submenu are brought up to date before its action is added.
            child->updateAction();
            if (!child->m_items.isEmpty())
                child->m_action->setMenu(child->menu());
            m->addAction(child->m_action);
        }
        if (m_parentItem)
            m_action->setMenu(m);
    }
    // The parent must follow, since this item's action may have gained or lost its submenu.
    if (m_parentItem && !isDestroying())
        m_parentItem->rebuildMenu();
}

void MenuItem::click() {
    if (!m_enabled)
        return;
    // Becomes null if the item is destroyed while its check state changes; OnClick is then
    // skipped.
    QPointer<MenuItem> guard(this);
    // An automatic radio item can only be switched on by a click, while other automatic items
    // toggle. Changing the action's check does not emit triggered, so click is not entered again.
    if (m_autoCheck)
        setChecked(m_radioItem ? true : !m_checked);
    else
        m_action->setChecked(m_checked); // Qt toggled it; the item decides
    if (guard)
        OnClick(this);
}

const PropertyTable& MenuItem::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TMenuItem"), &Component::staticProperties());
        t.add(QStringLiteral("Caption"), QStringLiteral("TCaption"), &MenuItem::caption,
              &MenuItem::setCaption);
        t.add(QStringLiteral("Enabled"), QStringLiteral("Boolean"), &MenuItem::enabled,
              &MenuItem::setEnabled);
        t.add(QStringLiteral("Visible"), QStringLiteral("Boolean"), &MenuItem::visible,
              &MenuItem::setVisible);
        t.add(QStringLiteral("Checked"), QStringLiteral("Boolean"), &MenuItem::checked,
              &MenuItem::setChecked);
        t.add(QStringLiteral("AutoCheck"), QStringLiteral("Boolean"), &MenuItem::autoCheck,
              &MenuItem::setAutoCheck);
        t.add(QStringLiteral("RadioItem"), QStringLiteral("Boolean"), &MenuItem::radioItem,
              &MenuItem::setRadioItem);
        t.add(QStringLiteral("GroupIndex"), QStringLiteral("Byte"), &MenuItem::groupIndex,
              &MenuItem::setGroupIndex);
        t.add(QStringLiteral("ShortCut"), QStringLiteral("TShortCut"), &MenuItem::shortCut,
              &MenuItem::setShortCut);
        t.add(QStringLiteral("Hint"), QStringLiteral("string"), &MenuItem::hint, &MenuItem::setHint);
        t.addEvent(QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"), &MenuItem::OnClick);
        return t;
    }();
    return table;
}

} // namespace platform
