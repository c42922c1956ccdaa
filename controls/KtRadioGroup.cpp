/*
 * Keeps a group of radio buttons in step with a list of texts and a selected index. setItems makes
 * or deletes buttons until there is one per item, then arrangeButtons places them with the figures
 * from arrangeRadioGroup. A click on a button comes back through buttonClicked, which stores the
 * index and raises the group's OnClick. While the group checks buttons itself, m_updating is above
 * zero and those clicks are ignored.
 */
#include "controls/KtRadioGroup.h"

#include "platform/components/PropertyHelpers.h"
#include "platform/components/VirtualKeys.h"

#include <QFontMetrics>
#include <QWidget>

namespace controls {

using namespace platform;

TKtGroupButton::TKtGroupButton(TKtRadioGroup* group) : TKtRadioButton(group), m_group(group) {
    // Stays hidden until arrangeButtons has given it a place.
    setVisible(false);
    setParentControl(group);
    // The button's OnClick is its link to the group; another handler put there would cut it off.
    OnClick = NotifyEvent([this](Component*) { m_group->buttonClicked(this); }, this,
                          QStringLiteral("ButtonClick"));
}

bool TKtGroupButton::keyDown(int& key, ShiftState shift) {
    // Arrow and space keys go to the group first.
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN || key == VK_SPACE) {
        // The handler gets the key by reference and can set it to 0 to swallow it. Otherwise the
        // button goes on with the key as the handler left it.
        m_group->OnKeyDown(m_group, key, shift);
        if (key == 0)
            return true;
    }
    return TKtRadioButton::keyDown(key, shift);
}

const PropertyTable& TKtGroupButton::staticProperties() {
    static const PropertyTable table(QStringLiteral("TKtGroupButton"), &TKtRadioButton::staticProperties());
    return table;
}

// Fills column by column. Five buttons in 2 columns, 200 by 100 with a text height of 15, give 3
// rows, a width of 95, a height of 26 and a top margin of 17. Button 4 lands in column 1, row 1,
// at 103,43; from right to left its left edge becomes 200 - 103 - 95 = 2.
RadioGroupArrangement arrangeRadioGroup(int count, int columns, int groupWidth, int groupHeight,
                                        int textHeight, bool rightToLeft) {
    RadioGroupArrangement a;
    // Without buttons there would be 0 rows to divide by below.
    if (count <= 0)
        return a;
    columns = qBound(1, columns, 16);
    a.rows = (count + columns - 1) / columns;
    a.buttonWidth = (groupWidth - 10) / columns;
    const int freeHeight = groupHeight - textHeight - 5;
    a.buttonHeight = freeHeight / a.rows;
    // The pixels left over by the division are shared out, half of them above the first row.
    a.topMargin = (freeHeight % a.rows) / 2 + textHeight + 1;
    for (int k = 0; k < count; ++k) {
        int left = (k / a.rows) * a.buttonWidth + 8;
        if (rightToLeft)
            left = groupWidth - left - a.buttonWidth;
        a.bounds.append(
            QRect(left, (k % a.rows) * a.buttonHeight + a.topMargin, a.buttonWidth, a.buttonHeight));
    }
    return a;
}

TKtRadioGroup::TKtRadioGroup(Component* owner) : GroupBox(owner) {}

void TKtRadioGroup::setItems(const QStringList& items) {
    m_items = items;
    updateButtons();
}

void TKtRadioGroup::updateButtons() {
    // A counter and not a flag, so that nested updates stay guarded until the outermost one ends.
    ++m_updating;
    while (m_buttons.size() < m_items.size())
        m_buttons.append(new TKtGroupButton(this));
    // Buttons are reused by position, so the last ones go, whichever item was taken out.
    while (m_buttons.size() > m_items.size())
        delete m_buttons.takeLast();
    for (int k = 0; k < m_buttons.size(); ++k) {
        m_buttons[k]->setCaption(m_items[k]);
        m_buttons[k]->setEnabled(enabled());
    }
    // The selection is kept by position, not by text: index 4 with three items left becomes 2, and
    // with none left -1.
    if (m_itemIndex >= m_buttons.size())
        m_itemIndex = int(m_buttons.size()) - 1;
    for (int k = 0; k < m_buttons.size(); ++k)
        m_buttons[k]->setChecked(k == m_itemIndex);
    --m_updating;
    arrangeButtons();
}

void TKtRadioGroup::arrangeButtons() {
    if (m_buttons.isEmpty() || !widget())
        return;
    const int textHeight = QFontMetrics(widget()->font()).height();
    const RadioGroupArrangement a =
        arrangeRadioGroup(int(m_buttons.size()), m_columns, width(), height(), textHeight,
                          widget()->layoutDirection() == Qt::RightToLeft);
    for (int k = 0; k < m_buttons.size(); ++k) {
        const QRect& r = a.bounds.at(k);
        m_buttons[k]->setBounds(r.x(), r.y(), r.width(), r.height());
        m_buttons[k]->setVisible(true);
    }
}

void TKtRadioGroup::setItemIndex(int index) {
    // Set the items first: without buttons any index is cut to -1. A value past the end selects
    // the last button.
    index = qBound(-1, index, int(m_buttons.size()) - 1);
    if (index == m_itemIndex)
        return;
    // The guard keeps a selection made by code from raising the group's OnClick.
    ++m_updating;
    if (m_itemIndex >= 0)
        m_buttons[m_itemIndex]->setChecked(false);
    m_itemIndex = index;
    if (index >= 0)
        m_buttons[index]->setChecked(true);
    --m_updating;
}

void TKtRadioGroup::buttonClicked(TKtGroupButton* b) {
    if (m_updating || !b->checked())
        return;
    // Stored before OnClick, so that the handler reads the new index.
    m_itemIndex = int(m_buttons.indexOf(b));
    OnClick(this);
}

void TKtRadioGroup::setColumns(int n) {
    n = qBound(1, n, 16);
    if (n == m_columns)
        return;
    m_columns = n;
    arrangeButtons();
}

void TKtRadioGroup::setBounds(int left, int top, int width, int height) {
    // The base goes first, as arranging reads the new width and height.
    GroupBox::setBounds(left, top, width, height);
    arrangeButtons();
}

void TKtRadioGroup::setEnabled(bool on) {
    GroupBox::setEnabled(on);
    // Buttons made later take this state over in updateButtons.
    for (TKtGroupButton* b : m_buttons)
        b->setEnabled(on);
}

void TKtRadioGroup::fontChanged() {
    arrangeButtons();
}

const PropertyTable& TKtRadioGroup::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TKtRadioGroup"), &GroupBox::staticProperties());
        addStrings(t, QStringLiteral("Items"), QStringLiteral("TStrings"), &TKtRadioGroup::items,
                   &TKtRadioGroup::setItems);
        t.add(QStringLiteral("ItemIndex"), QStringLiteral("Integer"), &TKtRadioGroup::itemIndex,
              &TKtRadioGroup::setItemIndex);
        t.add(QStringLiteral("Columns"), QStringLiteral("Integer"), &TKtRadioGroup::columns,
              &TKtRadioGroup::setColumns);
        return t;
    }();
    return table;
}

} // namespace controls
