/*
 * Wraps the submenu of a hidden root MenuItem as a context menu. The root is created with the menu
 * and owned by it, and item, count and menu all forward to it. The owner-draw flag decides here
 * only whether the menu uses its own font.
 */
#include "platform/components/PopupMenu.h"

#include "platform/components/MenuItem.h"

#include <QMenu>

namespace platform {

PopupMenu::PopupMenu(Component* owner) : Component(owner), m_items(new MenuItem(this)) {
    m_items->setName(QString());
}

PopupMenu::~PopupMenu() {
    markDestroying();
}

MenuItem* PopupMenu::item(int index) const {
    return m_items->item(index);
}

int PopupMenu::count() const {
    return m_items->count();
}

QMenu* PopupMenu::menu() const {
    return m_items->menu();
}

void PopupMenu::popup(int x, int y) {
    // Runs before the menu is fetched and shown, so a handler can still change the items.
    // QMenu::popup then returns at once rather than waiting for a choice; x and y are screen
    // coordinates.
    OnPopup(this);
    QMenu* m = menu();
    if (m_ownerDraw)
        m->setFont(m_menuFont.toQFont());
    m->popup(QPoint(x, y));
}

void PopupMenu::closeUp() {
    menu()->hide();
}

bool PopupMenu::isPoppedUp() const {
    return menu()->isVisible();
}

void PopupMenu::setOwnerDraw(bool on) {
    m_ownerDraw = on;
    // A default QFont drops the menu's own font, so it falls back to the inherited one.
    menu()->setFont(on ? m_menuFont.toQFont() : QFont());
}

void PopupMenu::setMenuFont(const Font& f) {
    // Stored even while owner drawing is off; setOwnerDraw applies it later.
    m_menuFont = f;
    if (m_ownerDraw)
        menu()->setFont(f.toQFont());
}

const PropertyTable& PopupMenu::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TPopupMenu"), &Component::staticProperties());
        t.add(QStringLiteral("AutoPopup"), QStringLiteral("Boolean"), &PopupMenu::autoPopup,
              &PopupMenu::setAutoPopup);
        t.add(QStringLiteral("OwnerDraw"), QStringLiteral("Boolean"), &PopupMenu::ownerDraw,
              &PopupMenu::setOwnerDraw);
        t.addEvent(QStringLiteral("OnPopup"), QStringLiteral("TNotifyEvent"), &PopupMenu::OnPopup);
        return t;
    }();
    return table;
}

} // namespace platform
