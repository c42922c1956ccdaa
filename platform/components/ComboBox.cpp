/*
 * Wraps a QComboBox so that the user's edits and picks raise events while a program's changes stay
 * silent. The methods that change items, selection or text hold a Quiet while they work, and the
 * Qt signal handlers raise nothing while m_quiet is above zero. m_lastIndex remembers the row last
 * seen, so that a signal for the same row is not taken for a pick. The line edit exists only in
 * the editable styles, so setStyle has to wire it up when a box becomes editable.
 */
#include "platform/components/ComboBox.h"

#include "platform/components/PropertyHelpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace platform {

namespace {
// Fires OnDropDown before the list opens, which lets a handler fill the items just in time.
class ComboWidget : public QComboBox {
public:
    ComboBox* owner = nullptr;

protected:
    void showPopup() override {
        if (owner)
            owner->OnDropDown(owner);
        QComboBox::showPopup();
    }
};

// Raises the counter for the length of a scope and lowers it on every way out, early returns
// included. Being a count and not a flag, it would keep overlapping scopes quiet until the last
// one ends.
struct Quiet {
    int& n;
    explicit Quiet(int& counter) : n(counter) { ++n; }
    ~Quiet() { --n; }
};
} // namespace

ComboBox::ComboBox(Component* owner) : Control(owner, new ComboWidget) {
    static_cast<ComboWidget*>(widget())->owner = this;
    widget()->resize(145, 21);
    setColor(clWindow);
    comboBox()->setInsertPolicy(QComboBox::NoInsert);
    comboBox()->setMaxVisibleItems(8);
    comboBox()->setEditable(true);
    // Has to follow setEditable(true), as there is no line edit before that.
    wireLineEdit();
    connect(comboBox(), &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_quiet == 0 && index != m_lastIndex)
            userPicked(index);
        m_lastIndex = index;
    });
}

QComboBox* ComboBox::comboBox() const {
    return static_cast<QComboBox*>(widget());
}

// The length limit and the signal belong to the line edit, which Qt creates when a box turns
// editable, so they are applied to it afterwards. textEdited reports typing but not text set by
// code. A m_maxLength of 0 means no limit of our own, passed on as 32767.
void ComboBox::wireLineEdit() {
    if (QLineEdit* e = comboBox()->lineEdit()) {
        e->setMaxLength(m_maxLength > 0 ? m_maxLength : 32767);
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (m_quiet == 0)
                notifyChange();
        });
    }
}

// Fires OnClick first, then OnSelect if assigned, else OnChange. A negative index means the
// selection went away, which is no pick.
void ComboBox::userPicked(int index) {
    if (index < 0)
        return;
    // A handler of OnClick may delete this box. The QPointer then turns null, and OnSelect is not
    // looked up in a freed object.
    QPointer<ComboBox> guard(this);
    OnClick(this);
    if (!guard)
        return;
    if (OnSelect)
        OnSelect(this);
    else
        notifyChange();
}

QStringList ComboBox::items() const {
    QStringList out;
    if (!widget())
        return out;
    for (int i = 0; i < comboBox()->count(); ++i)
        out.append(comboBox()->itemText(i));
    return out;
}

void ComboBox::setItems(const QStringList& items) {
    if (!widget())
        return;
    Quiet q(m_quiet);
    QStringList list = items;
    // The stable sort keeps items that differ only in case in the order given: b, A, a becomes A,
    // a, b.
    if (m_sorted)
        std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
    comboBox()->clear();
    comboBox()->addItems(list);
    // Qt selects the first row when items go into an empty box, so the selection is taken back.
    comboBox()->setCurrentIndex(-1);
    if (isEditable())
        comboBox()->setEditText(QString());
    m_lastIndex = -1;
}

int ComboBox::addItem(const QString& s) {
    if (!widget())
        return -1;
    Quiet q(m_quiet);
    int at = comboBox()->count();
    // Finds the first row that sorts after s, so an equal item goes below those already there.
    // Adding B to a, c gives row 1. This relies on the list being in order already.
    if (m_sorted) {
        at = 0;
        while (at < comboBox()->count() &&
               QString::compare(comboBox()->itemText(at), s, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    const QString keep = isEditable() ? comboBox()->currentText() : QString();
    comboBox()->insertItem(at, s);
    // Qt selects the first item added to an empty box; the platform leaves the selection alone.
    if (comboBox()->count() == 1 && m_lastIndex < 0) {
        comboBox()->setCurrentIndex(-1);
        if (isEditable())
            comboBox()->setEditText(keep);
    }
    // An insert above the selected row moves it down: with row 1 selected, inserting at 0 makes it
    // 2. Recording that keeps the shift from looking like a pick later.
    m_lastIndex = comboBox()->currentIndex();
    return at;
}

void ComboBox::clear() {
    setItems({});
}

int ComboBox::count() const {
    return widget() ? comboBox()->count() : 0;
}

int ComboBox::indexOf(const QString& s) const {
    return widget() ? comboBox()->findText(s, Qt::MatchFixedString) : -1;
}

int ComboBox::itemIndex() const {
    return widget() ? comboBox()->currentIndex() : -1;
}

void ComboBox::setItemIndex(int index) {
    if (!widget())
        return;
    // Any index outside the list means no selection: with three items, 3 becomes -1.
    if (index < -1 || index >= count())
        index = -1;
    Quiet q(m_quiet);
    comboBox()->setCurrentIndex(index);
    if (index < 0 && isEditable())
        comboBox()->setEditText(QString());
    m_lastIndex = index;
}

QString ComboBox::text() const {
    return widget() ? comboBox()->currentText() : QString();
}

void ComboBox::setText(const QString& text) {
    if (!widget())
        return;
    // An editable box takes any text and its ItemIndex is not touched. In the pick-only styles,
    // text that matches no item leaves the selection as it was.
    if (isEditable()) {
        Quiet q(m_quiet);
        comboBox()->setEditText(text);
        return;
    }
    const int i = indexOf(text);
    if (i >= 0)
        setItemIndex(i);
}

void ComboBox::setStyle(ComboBoxStyle s) {
    if (s == m_style || !widget())
        return;
    Quiet q(m_quiet);
    // Index and text are read before the switch, while the old style still answers for them. Going
    // editable restores the text; going pick-only restores the row, so typed text that is not an
    // item is lost.
    const int index = itemIndex();
    const QString t = text();
    m_style = s;
    comboBox()->setEditable(isEditable());
    if (isEditable()) {
        wireLineEdit();
        comboBox()->setEditText(t);
    } else {
        comboBox()->setCurrentIndex(index);
    }
    m_lastIndex = comboBox()->currentIndex();
}

void ComboBox::setSorted(bool on) {
    if (on == m_sorted)
        return;
    // Set before setItems, which reads it to decide whether to sort. Turning Sorted off leaves the
    // items in their present order.
    m_sorted = on;
    if (on) {
        const QString keep = text();
        // Sorting moves rows, so the selection is found again by its text: with b, a and b
        // selected, the index goes from 0 to 1.
        const bool selected = itemIndex() >= 0;
        setItems(items());
        if (selected)
            setItemIndex(indexOf(keep));
        else if (isEditable())
            setText(keep);
    }
}

int ComboBox::dropDownCount() const {
    return widget() ? comboBox()->maxVisibleItems() : 8;
}

void ComboBox::setDropDownCount(int n) {
    if (widget())
        comboBox()->setMaxVisibleItems(qMax(1, n));
}

void ComboBox::setMaxLength(int n) {
    // Kept even when there is no line edit, so that wireLineEdit can apply it once the box becomes
    // editable.
    m_maxLength = qMax(0, n);
    if (widget() && comboBox()->lineEdit())
        comboBox()->lineEdit()->setMaxLength(m_maxLength > 0 ? m_maxLength : 32767);
}

void ComboBox::setItemHeight(int h) {
    m_itemHeight = qMax(1, h);
}

bool ComboBox::droppedDown() const {
    return widget() && comboBox()->view()->isVisible();
}

// Opening goes through ComboWidget::showPopup, so OnDropDown fires for a program's call as well.
void ComboBox::setDroppedDown(bool on) {
    if (!widget())
        return;
    on ? comboBox()->showPopup() : comboBox()->hidePopup();
}

const PropertyTable& ComboBox::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TComboBox"), &Control::staticProperties());
        addStrings(t, QStringLiteral("Items"), QStringLiteral("TStrings"), &ComboBox::items,
                   &ComboBox::setItems);
        t.add(QStringLiteral("ItemIndex"), QStringLiteral("Integer"), &ComboBox::itemIndex,
              &ComboBox::setItemIndex);
        t.add(QStringLiteral("Text"), QStringLiteral("TCaption"), &ComboBox::text, &ComboBox::setText);
        addEnum(t, QStringLiteral("Style"), QStringLiteral("TComboBoxStyle"), &ComboBox::style,
                &ComboBox::setStyle, comboBoxStyleNames());
        t.add(QStringLiteral("Sorted"), QStringLiteral("Boolean"), &ComboBox::sorted, &ComboBox::setSorted);
        t.add(QStringLiteral("DropDownCount"), QStringLiteral("Integer"), &ComboBox::dropDownCount,
              &ComboBox::setDropDownCount);
        t.add(QStringLiteral("MaxLength"), QStringLiteral("Integer"), &ComboBox::maxLength,
              &ComboBox::setMaxLength);
        t.add(QStringLiteral("ItemHeight"), QStringLiteral("Integer"), &ComboBox::itemHeight,
              &ComboBox::setItemHeight);
        // OnChange is a member of Control, but it is published here, next to the combo box's own
        // events.
        t.addEvent(QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"), &Control::OnChange);
        t.addEvent(QStringLiteral("OnSelect"), QStringLiteral("TNotifyEvent"), &ComboBox::OnSelect);
        t.addEvent(QStringLiteral("OnDropDown"), QStringLiteral("TNotifyEvent"), &ComboBox::OnDropDown);
        return t;
    }();
    return table;
}

} // namespace platform
