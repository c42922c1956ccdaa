#pragma once

#include <QList>
#include <QStringList>

namespace platform {
class Component;
class Control;
} // namespace platform

namespace controls {
class TSelectPanel;
}

namespace conditions {

// The selection panel a control is, or sits inside of; null for any other control.
controls::TSelectPanel* SelectPanelOf(platform::Component* c);
bool PanelIsRange(controls::TSelectPanel* panel);
platform::Control* PanelBegin(controls::TSelectPanel* panel);
platform::Control* PanelFinal(controls::TSelectPanel* panel);
platform::Control* PanelList(controls::TSelectPanel* panel);
// The list's rows, each [caption, sub-item 1, ...].
QList<QStringList> PanelRows(controls::TSelectPanel* panel);

} // namespace conditions
