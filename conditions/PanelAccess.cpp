/*
 * Finds the selection panel around a component and reads its mode, edits and list. The accessors
 * accept a null panel, so the result of SelectPanelOf can be passed straight to them.
 */
#include "conditions/PanelAccess.h"

#include "controls/SelectPnl.h"
#include "platform/components/ListItems.h"

namespace conditions {

controls::TSelectPanel* SelectPanelOf(platform::Component* c) {
    // A component that is no control casts to null, which skips the loop and returns null.
    auto* control = qobject_cast<platform::Control*>(c);
    // The walk starts at the control itself, so a panel finds itself and a nested control finds
    // its nearest enclosing panel.
    for (; control; control = control->parentControl())
        if (auto* panel = qobject_cast<controls::TSelectPanel*>(control))
            return panel;
    return nullptr;
}

bool PanelIsRange(controls::TSelectPanel* panel) {
    return panel && panel->IsRangeMode();
}

platform::Control* PanelBegin(controls::TSelectPanel* panel) {
    return panel ? panel->edBegin : nullptr;
}

platform::Control* PanelFinal(controls::TSelectPanel* panel) {
    return panel ? panel->edFinal : nullptr;
}

platform::Control* PanelList(controls::TSelectPanel* panel) {
    return panel ? panel->ListBox : nullptr;
}

QList<QStringList> PanelRows(controls::TSelectPanel* panel) {
    QList<QStringList> rows;
    if (!panel)
        return rows;
    platform::ListItems* items = panel->ListBox->items();
    for (int i = 0; i < items->count(); ++i) {
        platform::ListItem* item = items->at(i);
        // Same row shape as MakeList takes.
        rows << (QStringList{item->caption()} + item->subItems());
    }
    return rows;
}

} // namespace conditions
