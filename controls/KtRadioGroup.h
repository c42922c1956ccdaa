#pragma once

#include "controls/KtRadioButton.h"
#include "platform/components/GroupBox.h"

#include <QStringList>

namespace controls {

class TKtRadioGroup;

// One button of a TKtRadioGroup; its caption is painted in the group's font.
class TKtGroupButton : public TKtRadioButton {
    Q_OBJECT
public:
    TKtGroupButton(TKtRadioGroup* group);

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    bool keyDown(int& key, platform::ShiftState shift) override;

private:
    TKtRadioGroup* m_group;
};

// Where arranging puts the buttons of a radio group.
struct RadioGroupArrangement {
    int rows = 0;
    int buttonWidth = 0;
    int buttonHeight = 0;
    int topMargin = 0;
    QList<QRect> bounds; // one per button, in the group's coordinates
};
RadioGroupArrangement arrangeRadioGroup(int count, int columns, int groupWidth, int groupHeight,
                                        int textHeight, bool rightToLeft = false);

// A radio group rebuilt on self-painted buttons: items from a string list, one button per item.
class TKtRadioGroup : public platform::GroupBox {
    Q_OBJECT
public:
    explicit TKtRadioGroup(platform::Component* owner);

    QStringList items() const { return m_items; }
    void setItems(const QStringList& items);
    int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int index);
    int columns() const { return m_columns; }
    void setColumns(int n);

    int buttonCount() const { return int(m_buttons.size()); }
    TKtGroupButton* button(int index) const { return m_buttons.value(index); }

    void setBounds(int left, int top, int width, int height) override;
    void setEnabled(bool on) override;
    void arrangeButtons();

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    void fontChanged() override;

private:
    friend class TKtGroupButton;
    void updateButtons();
    void buttonClicked(TKtGroupButton* b);

    QStringList m_items;
    int m_itemIndex = -1;
    int m_columns = 1;
    int m_updating = 0;
    QList<TKtGroupButton*> m_buttons;
};

} // namespace controls
