#pragma once

#include "platform/components/Component.h"
#include "platform/components/Font.h"

#include <QPointer>

class QMenu;

namespace platform {

class MenuItem;

// A menu shown at a screen position, or on a right click over a control whose PopupMenu it is.
// Popup returns at once; the chosen item's OnClick runs from the event loop.
class PopupMenu : public Component {
    Q_OBJECT
public:
    explicit PopupMenu(Component* owner);
    ~PopupMenu() override;

    MenuItem* items() const { return m_items; } // the root item; its children are the entries
    MenuItem* item(int index) const;
    int count() const;

    void popup(int x, int y); // screen coordinates
    void closeUp();
    bool isPoppedUp() const;
    QMenu* menu() const;

    bool autoPopup() const { return m_autoPopup; }
    void setAutoPopup(bool on) { m_autoPopup = on; }
    // Owner drawing draws the items in the menu font (see setMenuFont), as the text conversion needs.
    bool ownerDraw() const { return m_ownerDraw; }
    void setOwnerDraw(bool on);
    Font menuFont() const { return m_menuFont; }
    void setMenuFont(const Font& f);
    Component* popupComponent() const { return m_popupComponent; }
    void setPopupComponent(Component* c) { m_popupComponent = c; }

    NotifyEvent OnPopup;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    MenuItem* m_items;
    bool m_autoPopup = true;
    bool m_ownerDraw = false;
    Font m_menuFont;
    QPointer<Component> m_popupComponent;
};

} // namespace platform
