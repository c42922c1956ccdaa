#pragma once

#include "platform/components/Control.h"
#include "platform/components/ControlTypes.h"

class QListWidget;

namespace platform {

// A list of texts. OnClick fires when the user changes the selection; a program setting ItemIndex
// or Items fires nothing.
class ListBox : public Control {
    Q_OBJECT
public:
    explicit ListBox(Component* owner);

    QStringList items() const;
    void setItems(const QStringList& items);
    int addItem(const QString& s); // the index it went to
    void deleteItem(int index);
    void clear();
    int count() const;
    int indexOf(const QString& s) const; // without regard to case

    int itemIndex() const;
    void setItemIndex(int index);
    bool selected(int index) const;
    void setSelected(int index, bool on);
    int selCount() const;
    int topIndex() const;

    ListBoxStyle style() const { return m_style; }
    void setStyle(ListBoxStyle s) { m_style = s; }
    bool multiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool on);
    bool extendedSelect() const { return m_extendedSelect; }
    void setExtendedSelect(bool on);
    bool sorted() const { return m_sorted; }
    void setSorted(bool on);
    int itemHeight() const { return m_itemHeight; }
    void setItemHeight(int h) { m_itemHeight = qMax(1, h); }

    QListWidget* listWidget() const;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    void applySelectionMode();

    ListBoxStyle m_style = lbStandard;
    bool m_multiSelect = false;
    bool m_extendedSelect = true;
    bool m_sorted = false;
    int m_itemHeight = 13;
    int m_quiet = 0;
};

} // namespace platform
