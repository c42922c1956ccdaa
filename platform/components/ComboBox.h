#pragma once

#include "platform/components/Control.h"
#include "platform/components/ControlTypes.h"

class QComboBox;

namespace platform {

// A combo box in one of five styles: csDropDown (editable with a list), csSimple (editable),
// csDropDownList (pick only), csOwnerDrawFixed and csOwnerDrawVariable (pick only, items drawn in
// the control's font). OnChange fires when the user edits the text or picks another item;
// OnSelect, when assigned, takes the place of OnChange for picks. A program setting Items,
// ItemIndex or Text fires nothing.
class ComboBox : public Control {
    Q_OBJECT
public:
    explicit ComboBox(Component* owner);

    QStringList items() const;
    void setItems(const QStringList& items); // clears the selection
    int addItem(const QString& s);           // the index it went to
    void clear();
    int count() const;
    int indexOf(const QString& s) const; // without regard to case

    int itemIndex() const;
    void setItemIndex(int index);
    QString text() const override;
    void setText(const QString& text) override; // pick-only styles select the matching item

    ComboBoxStyle style() const { return m_style; }
    void setStyle(ComboBoxStyle s);
    bool isEditable() const { return m_style == csDropDown || m_style == csSimple; }
    bool sorted() const { return m_sorted; }
    void setSorted(bool on);
    int dropDownCount() const;
    void setDropDownCount(int n);
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int n);
    int itemHeight() const { return m_itemHeight; }
    void setItemHeight(int h);
    bool droppedDown() const;
    void setDroppedDown(bool on);

    NotifyEvent OnSelect;
    NotifyEvent OnDropDown;

    QComboBox* comboBox() const;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    void userPicked(int index);
    void wireLineEdit();

    ComboBoxStyle m_style = csDropDown;
    bool m_sorted = false;
    int m_maxLength = 0;
    int m_itemHeight = 16;
    int m_quiet = 0; // program changes in progress
    int m_lastIndex = -1;
};

} // namespace platform
