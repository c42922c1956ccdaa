/*
 * Translates between the condition form's controls and the four-entry rows in which their values
 * are stored. EncodeUserDefRow() picks the value's form by the control's class, and
 * ApplyUserDefRow() finds the control by the stored name and reverses that choice through
 * applyValue(). The two class chains have to agree, or a saved value will not load again.
 * Selection panels take a path of their own, encodePanel() and applyPanel(), since they also use
 * the kind and flag entries. Dates are stored as YYYYMMDD and shown in the form's own date kind
 * and separator, both carried in UserDefDates.
 */
#include "conditions/UserDefCodec.h"

#include "conditions/ConditionDates.h"
#include "conditions/UserDefValues.h"
#include "controls/BtChkBox.h"
#include "controls/KTCheckBox.h"
#include "controls/KtRadioButton.h"
#include "controls/KtRadioGroup.h"
#include "controls/SelectPnl.h"
#include "platform/components/ComboBox.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/SpinEdit.h"
#include "platform/components/StringGrid.h"
#include "runtime/DateFormats.h"

using platform::Variant;

namespace conditions {

namespace {

// What can be wrong with a stored value, as the user is told.
const QString NoConditionRow = QStringLiteral("不是條件資料");
const QString BadText = QStringLiteral("文字值格式錯誤");
const QString BadNumber = QStringLiteral("數值格式錯誤");
const QString BadDate = QStringLiteral("日期格式錯誤");
const QString BadRange = QStringLiteral("範圍值格式錯誤");
const QString BadList = QStringLiteral("清單值格式錯誤");
const QString BadKind = QStringLiteral("未知的選擇方式: %1");
const QString Unreadable = QStringLiteral("儲存的值無法讀取");

QString yesNo(bool on) {
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

bool isScalar(const Variant& v) {
    return !v.isArray() && !v.isObject();
}

bool isDateField(const UserDefDates& dates, const QString& name) {
    // The empty name is ruled out first because contains() answers true for an empty text, which
    // would make an unnamed control a date field.
    return !name.isEmpty() && dates.dateFields.contains(name);
}

QString normalized(const UserDefDates& dates, const QString& text) {
    return NormalizeDateText(text, dates.kind, dates.separator);
}

QString shownDate(const UserDefDates& dates, const QString& ymd) {
    return runtime::FormatDateByOrder(dates.kind, dates.separator, runtime::YmdToDate(ymd));
}

// A stored date is "YYYYMMDD" or empty, and one the form's date mask can show: two Minguo digits
// hold 1911 to 2010, three no year before 1911. Shown in a mask too small for it, a date would
// come back as another one.
bool isStoredDate(const UserDefDates& dates, const QString& ymd) {
    if (ymd.isEmpty())
        return true;
    if (!runtime::IsValidYmd(ymd))
        return false;
    const QString shown = shownDate(dates, ymd);
    const QString blank = BlankDateFor(dates.kind, dates.separator);
    // With a blank of "  /  /  ", 8 characters long, a date shown as "100/01/01" has 9 and is
    // turned down.
    if (shown.size() != blank.size())
        return false;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // A space in the blank mask marks a place for a digit; any other character is a separator
        // and must stand at the same place in the shown date.
        if (blank[i] == QLatin1Char(' ') ? !shown[i].isDigit() : shown[i] != blank[i])
            return false;
    }
    return true;
}

Variant rangeValue(const UserDefDates& dates, controls::TSelectPanel* panel, bool date) {
    const QString b = panel->edBegin->text();
    const QString e = panel->edFinal->text();
    return date ? StoredRange(normalized(dates, b), normalized(dates, e)) : StoredRange(b, e);
}

void applyRange(const UserDefDates& dates, controls::TSelectPanel* panel, const QString& before,
                const QString& after, bool date) {
    // Both ends are emptied first because the date branch writes just the ends that have a value;
    // without this, an open end would keep its former text.
    panel->edBegin->setText(QString());
    panel->edFinal->setText(QString());
    // A range with at least one end filled enables the panel; an empty range leaves its enabled
    // state as it was.
    if (!before.isEmpty() || !after.isEmpty())
        panel->setEnabled(true);
    if (date) {
        // The mask has to be in place before the dates are written, as they are formatted to fit
        // it.
        panel->setEditMask(DateMaskFor(dates.kind, dates.separator));
        if (!before.isEmpty())
            panel->edBegin->setText(shownDate(dates, before));
        if (!after.isEmpty())
            panel->edFinal->setText(shownDate(dates, after));
    } else {
        panel->edBegin->setText(before);
        panel->edFinal->setText(after);
    }
}

// Fills value and kind, and for a user-choice panel also the flag, in a row that already has four
// entries. The flag records which half of the panel was in use: "Y" for the range, "N" for the
// list. applyPanel() needs it to tell how to read the value.
void encodePanel(const UserDefDates& dates, controls::TSelectPanel* panel, bool date, Variant& row) {
    switch (panel->style()) {
    case controls::sp_Range:
        row[1] = rangeValue(dates, panel, date);
        row[2] = UserDefKindRange();
        break;
    case controls::sp_Discrete:
        row[1] = PanelRowsValue(panel);
        row[2] = UserDefKindDiscrete();
        break;
    case controls::sp_UserChoice:
        row[1] = panel->userChoice() ? rangeValue(dates, panel, date) : PanelRowsValue(panel);
        row[2] = UserDefKindUserChoice();
        row[3] = yesNo(panel->userChoice());
        break;
    }
}

// List rows: an array, or an empty text for no rows.
bool isListValue(const Variant& value) {
    return value.isArray() ? value.dimensions() == 1
                           : isScalar(value) && platform::ScalarText(value).isEmpty();
}

// Checks the value against the panel's kind first, so that a malformed one changes nothing.
QString applyPanel(const UserDefDates& dates, controls::TSelectPanel* panel, const Variant& value,
                   const QString& kind, const QString& flag, bool date) {
    // The stored kind decides how the value is read, not the panel's current style.
    // "sp_UserChoice" with flag "Y" is a range; with any other flag it is read as list rows.
    const bool range =
        kind == UserDefKindRange() || (kind == UserDefKindUserChoice() && flag == QLatin1String("Y"));
    if (range) {
        QString before, after;
        if (!ReadStoredRange(value, &before, &after))
            return BadRange;
        // Both ends are checked before applyRange() touches the panel, so a range with one bad
        // date leaves the other end unchanged too.
        if (date && (!isStoredDate(dates, before) || !isStoredDate(dates, after)))
            return BadDate;
        applyRange(dates, panel, before, after, date);
        if (kind == UserDefKindUserChoice())
            panel->setUserChoice(true);
    } else if (kind == UserDefKindDiscrete() || kind == UserDefKindUserChoice()) {
        if (!isListValue(value))
            return BadList;
        if (kind == UserDefKindUserChoice())
            panel->setUserChoice(false);
        LoadListRows(panel, value);
    } else {
        return BadKind.arg(kind);
    }
    // Reached after a successful load alone, since the error paths above return earlier. The exit
    // handler then sees the finished contents.
    panel->OnExit(panel);
    return QString();
}

// Puts the value into the control; the text of what is wrong with it, empty when it loaded.
QString applyValue(const UserDefDates& dates, platform::Component* c, const Variant& value,
                   const QString& kind, const QString& flag) {
    // The store answers Null for a value it could not read back; no saved value is Null.
    if (value.isNull())
        return Unreadable;
    // By the control's own name: a row may name it in another case, and DateFields is matched exactly.
    const bool date = isDateField(dates, c->name());
    const QString text = platform::ScalarText(value);
    // Panels, grids and combo boxes come before the scalar test further down because their stored
    // values may be arrays; their own readers check the shape.
    if (auto* panel = qobject_cast<controls::TSelectPanel*>(c))
        return applyPanel(dates, panel, value, kind, flag, date);
    if (auto* grid = qobject_cast<platform::StringGrid*>(c)) {
        QStringList cells;
        if (!ReadStoredCells(value, &cells))
            return BadList;
        // Rows beyond the grid take nothing; one pass over the stored cells.
        const int rows = qMin(int(cells.size()), grid->rowCount() - 1);
        for (int i = 1; i <= rows; ++i)
            grid->setCell(1, i, cells[i - 1]);
        return QString();
    }
    if (auto* combo = qobject_cast<platform::ComboBox*>(c)) {
        int index = -1;
        QString choice;
        if (!ReadStoredChoice(value, &index, &choice))
            return BadText;
        combo->setItemIndex(0);
        combo->setItemIndex(index);
        // No list item is selected when the index is -1, so the saved text is put in directly.
        if (combo->itemIndex() == -1)
            combo->setText(choice);
        combo->OnChange(combo);
        return QString();
    }
    // The remaining classes store plain text or a number written as text, so an array or object
    // cannot belong to them.
    if (!isScalar(value))
        return BadText;
    // MaskEdit is tested ahead of Edit, here and in EncodeUserDefRow(), so that a control matching
    // both gets the date handling.
    if (auto* masked = qobject_cast<platform::MaskEdit*>(c)) {
        if (date && !isStoredDate(dates, text))
            return BadDate;
        // The old text is removed before the mask changes, and the new text goes in after it, so
        // the new mask never has to hold the former contents.
        masked->setText(QString());
        if (date)
            masked->setEditMask(DateMaskFor(dates.kind, dates.separator));
        masked->setText(date && !text.isEmpty() ? shownDate(dates, text) : text);
        masked->OnExit(masked);
    } else if (auto* edit = qobject_cast<platform::Edit*>(c)) {
        edit->setText(text);
        edit->OnExit(edit);
    } else if (auto* group = qobject_cast<controls::TKtRadioGroup*>(c)) {
        int index = -1;
        // The number is parsed into a local first, so a text that is no number leaves the group's
        // selection alone.
        if (!ReadStoredNumber(value, &index))
            return BadNumber;
        group->setItemIndex(index);
        group->OnClick(group);
    } else if (auto* radio = qobject_cast<controls::TKtRadioButton*>(c)) {
        // Anything but an exact "Y", the empty text included, unchecks the button; the two check
        // box classes below follow the same rule.
        radio->setChecked(text == QLatin1String("Y"));
        radio->OnClick(radio);
    } else if (auto* spin = qobject_cast<platform::SpinEdit*>(c)) {
        int number = 0;
        if (!ReadStoredNumber(value, &number))
            return BadNumber;
        spin->setValue(number);
    } else if (auto* bit = qobject_cast<controls::TBitCheckBox*>(c)) {
        bit->setChecked(text == QLatin1String("Y"));
        bit->OnClick(bit);
        bit->OnExit(bit);
    } else if (auto* check = qobject_cast<controls::TKTCheckBox*>(c)) {
        check->setChecked(text == QLatin1String("Y"));
        check->OnClick(check);
        check->OnExit(check);
    }
    // A control of a class not handled above is left as it is and counts as loaded.
    // EncodeUserDefRow() stores an empty value for such a control, so there is nothing to restore.
    return QString();
}

} // namespace

QString UserDefKindRange() {
    return QStringLiteral("sp_Range");
}

QString UserDefKindDiscrete() {
    return QStringLiteral("sp_Discrete");
}

QString UserDefKindUserChoice() {
    return QStringLiteral("sp_UserChoice");
}

// Builds one inner array per list row. A row with caption "A01" and sub-items "x" and "y" becomes
// ["A01", "x", "y"], the layout LoadListRows() reads back.
Variant PanelRowsValue(controls::TSelectPanel* panel) {
    platform::ListItems* items = panel->ListBox->items();
    // No rows are stored as an empty text, because array(0, -1) would be needed otherwise;
    // isListValue() accepts that text on loading.
    if (items->count() == 0)
        return Variant(QString());
    Variant rows = Variant::array(0, items->count() - 1);
    for (int i = 0; i < items->count(); ++i) {
        QList<Variant> row{items->at(i)->caption()};
        for (const QString& s : items->at(i)->subItems())
            row << Variant(s);
        rows[i] = Variant(row);
    }
    return rows;
}

void LoadListRows(controls::TSelectPanel* panel, const Variant& value) {
    // The list is emptied before the value is looked at, so an empty text, or anything else that
    // is no array, leaves an empty list.
    panel->ListBox->ClearRows();
    const Variant& v = value.deref();
    if (!v.isArray() || v.dimensions() != 1)
        return;
    QList<QStringList> rows;
    for (const Variant& element : v.elements()) {
        const Variant& e = element.deref();
        // Elements without a caption are passed over instead of stopping the load, so the rows
        // around them still arrive.
        if (!e.isArray() || e.dimensions() != 1 || e.count() < 1)
            continue;
        QStringList texts;
        for (const Variant& part : e.elements())
            texts << platform::ScalarText(part);
        rows << texts;
    }
    panel->ListBox->AddRows(rows);
}

Variant EncodeUserDefRow(platform::Component* form, const UserDefDates& dates, const QString& name) {
    const QString trimmed = name.trimmed();
    // All four entries exist from the start. The branches below fill in just what applies, and a
    // missing component still yields a complete row with its name.
    Variant row(QList<Variant>{trimmed, QString(), QString(), QString()});
    platform::Component* c = form->findComponent(trimmed);
    if (!c)
        return row;
    const bool date = isDateField(dates, trimmed);

    // Date texts are normalized before storing, so a set saved under one date kind can be shown
    // under another.
    if (auto* masked = qobject_cast<platform::MaskEdit*>(c))
        row[1] = date ? normalized(dates, masked->text()) : masked->text();
    else if (auto* edit = qobject_cast<platform::Edit*>(c))
        row[1] = edit->text();
    else if (auto* group = qobject_cast<controls::TKtRadioGroup*>(c))
        row[1] = QString::number(group->itemIndex());
    else if (auto* radio = qobject_cast<controls::TKtRadioButton*>(c))
        row[1] = yesNo(radio->checked());
    else if (auto* spin = qobject_cast<platform::SpinEdit*>(c))
        row[1] = QString::number(spin->value());
    else if (auto* panel = qobject_cast<controls::TSelectPanel*>(c))
        encodePanel(dates, panel, date, row);
    else if (auto* combo = qobject_cast<platform::ComboBox*>(c))
        row[1] = StoredChoice(combo->itemIndex(), combo->text());
    else if (auto* bit = qobject_cast<controls::TBitCheckBox*>(c))
        row[1] = yesNo(bit->checked());
    else if (auto* check = qobject_cast<controls::TKTCheckBox*>(c))
        row[1] = yesNo(check->checked());
    else if (auto* grid = qobject_cast<platform::StringGrid*>(c)) {
        QStringList cells;
        // Column 1 is stored from row 1 down, so stored cell 0 belongs to grid row 1; applyValue()
        // relies on the same shift.
        for (int r = 1; r < grid->rowCount(); ++r)
            cells << grid->cell(1, r);
        row[1] = StoredCells(cells);
    }
    return row;
}

bool ApplyUserDefRow(platform::Component* form, const UserDefDates& dates, const Variant& stored,
                     QString* problem) {
    QString wrong;
    bool applied = false;
    const Variant& row = stored.deref();
    // Name and value are required; kind and flag may be absent, as part() below allows.
    if (!row.isArray() || row.dimensions() != 1 || row.count() < 2) {
        wrong = NoConditionRow;
    } else {
        const int low = row.lowBound();
        // Counts from the row's own lower bound, since a received array need not start at 0. In an
        // array with bounds 1 to 2, part(1) reads index 2, while part(2) lies past the end and
        // gives an unassigned value instead of an index error.
        auto part = [&](int i) -> Variant {
            return low + i <= row.highBound() ? row.at(low + i).deref() : Variant();
        };
        const QString name = platform::ScalarText(part(0)).trimmed();
        if (name.isEmpty() || !isScalar(part(0))) {
            // When findComponent() finds nothing, neither branch runs: the result is false with an
            // empty problem, which lets the caller tell a skipped row from a malformed one.
            wrong = NoConditionRow;
        } else if (platform::Component* c = form->findComponent(name)) {
            wrong =
                applyValue(dates, c, part(1), platform::ScalarText(part(2)), platform::ScalarText(part(3)));
            if (!wrong.isEmpty())
                wrong = name + QStringLiteral(": ") + wrong;
            applied = wrong.isEmpty();
        }
    }
    // Written on success as well, so a text left from an earlier row does not linger in the
    // caller's variable.
    if (problem)
        *problem = wrong;
    return applied;
}

void ClearUserDefControl(platform::Component* c) {
    if (auto* edit = qobject_cast<platform::Edit*>(c)) {
        edit->setText(QString());
        edit->OnExit(edit);
    } else if (auto* group = qobject_cast<controls::TKtRadioGroup*>(c)) {
        // A radio group goes back to its first choice, not to having none selected.
        group->setItemIndex(0);
        group->OnClick(group);
    } else if (auto* spin = qobject_cast<platform::SpinEdit*>(c)) {
        spin->setValue(0);
    } else if (auto* panel = qobject_cast<controls::TSelectPanel*>(c)) {
        // Just the half in use is emptied: in user-choice mode with the range active, the list
        // rows stay, and the other way round.
        const bool range = panel->style() == controls::sp_Range ||
                           (panel->style() == controls::sp_UserChoice && panel->userChoice());
        if (range) {
            panel->edBegin->setText(QString());
            panel->edFinal->setText(QString());
        } else {
            panel->ListBox->ClearRows();
        }
        // The exit handler runs after the clearing, so whatever follows the panel's contents sees
        // them empty.
        panel->OnExit(panel);
    }
}

} // namespace conditions
