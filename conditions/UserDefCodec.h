#pragma once

#include "platform/variant/Variant.h"

#include <QString>

namespace platform {
class Component;
}

namespace controls {
class TSelectPanel;
}

namespace conditions {

// How a form keeps its date fields: the names in its DateFields list (a substring test, as the list
// is kept everywhere), and its date kind and separator, in which dates are shown.
struct UserDefDates {
    QString dateFields;
    int kind = 1;
    QString separator = QStringLiteral("/");
};

// The kinds a saved selection-panel value is stored under.
QString UserDefKindRange();
QString UserDefKindDiscrete();
QString UserDefKindUserChoice();

// The stored row of one condition control: [name, value, kind, flag]. The value follows the
// control's class (text, index, "Y"/"N", a range "begin~end", list rows, grid column; see
// UserDefValues.h for values plain text cannot hold); kind and flag are empty except for selection
// panels. A name naming no component stores an empty value.
platform::Variant EncodeUserDefRow(platform::Component* form, const UserDefDates& dates, const QString& name);

// Puts a stored row back into the control it names and runs the control's own handlers as a
// user's change would. False, with nothing changed, when the form has no such control (the row is
// skipped, problem empty) or when the row or its value is malformed (problem says what is wrong,
// led by the control's name).
bool ApplyUserDefRow(platform::Component* form, const UserDefDates& dates, const platform::Variant& row,
                     QString* problem = nullptr);

// Empties the control as the panel's clear button does; combo boxes, check boxes and grids keep
// their values.
void ClearUserDefControl(platform::Component* c);

// The panel's list rows as [0..n-1] of [caption, sub-item 1, ...]; empty text without rows.
platform::Variant PanelRowsValue(controls::TSelectPanel* panel);

// Empties the panel's list, then adds a row for every element of `value` that is an array with
// a caption (entry 0) and any sub-items (entries 1..).
void LoadListRows(controls::TSelectPanel* panel, const platform::Variant& value);

} // namespace conditions
