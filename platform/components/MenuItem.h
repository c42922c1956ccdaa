#pragma once

#include "platform/components/Component.h"

#include <QPointer>

class QAction;
class QMenu;

namespace platform {

// ShortCut values: a virtual key plus these bits.
constexpr int scShift = 0x2000;
constexpr int scCtrl = 0x4000;
constexpr int scAlt = 0x8000;

// One entry of a menu; a caption of "-" makes a separator. Items added to an item form its
// submenu. The item's owner decides its lifetime, as for any component; a parent item only
// lists it.
class MenuItem : public Component {
    Q_OBJECT
public:
    explicit MenuItem(Component* owner);
    ~MenuItem() override;

    QString caption() const { return m_caption; }
    void setCaption(const QString& c);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool visible() const { return m_visible; }
    void setVisible(bool on);
    bool checked() const { return m_checked; }
    void setChecked(bool on);
    bool autoCheck() const { return m_autoCheck; }
    void setAutoCheck(bool on) { m_autoCheck = on; }
    bool radioItem() const { return m_radioItem; }
    void setRadioItem(bool on);
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int g) { m_groupIndex = g; }
    int shortCut() const { return m_shortCut; }
    void setShortCut(int sc);
    QString hint() const { return m_hint; }
    void setHint(const QString& h);
    bool isSeparator() const { return m_caption == QStringLiteral("-"); }

    int count() const { return int(m_items.size()); }
    MenuItem* item(int index) const { return m_items.value(index); }
    QList<MenuItem*> items() const { return m_items; }
    void add(MenuItem* item);
    void insert(int index, MenuItem* item);
    void remove(MenuItem* item);
    int indexOf(MenuItem* item) const { return int(m_items.indexOf(item)); }
    MenuItem* parentItem() const { return m_parentItem; }
    MenuItem* find(const QString& caption) const; // direct children, accelerator marks ignored

    // Runs the item as a choice from the menu: toggles an auto-check item, then OnClick.
    void click();

    QAction* action() const { return m_action; }
    QMenu* menu(); // the submenu, made on first use

    NotifyEvent OnClick;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    void rebuildMenu();
    void updateAction();

    QString m_caption;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_checked = false;
    bool m_autoCheck = false;
    bool m_radioItem = false;
    int m_groupIndex = 0;
    int m_shortCut = 0;
    QString m_hint;
    QList<MenuItem*> m_items;
    MenuItem* m_parentItem = nullptr;
    QAction* m_action = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace platform
