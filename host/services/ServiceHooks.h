#pragma once

#include <QString>

#include <functional>

namespace host {

class LookupDialog;
class CalendarDialog;

// Places where a test (or a scripted demo) answers the host's windows instead of a person.
// A hook gets the real, filled dialog, may work it (search, select, pick a date) and returns
// true to accept it or false to cancel. Without a hook the dialog runs modally.
namespace ServiceHooks {

using LookupHook = std::function<bool(LookupDialog&)>;
using CalendarHook = std::function<bool(CalendarDialog&)>;
// Opens a help page; answers whether it could. The default opens it in the desktop's browser.
using HelpOpener = std::function<bool(const QString& path)>;

void setLookupHook(LookupHook hook);
void setCalendarHook(CalendarHook hook);
void setHelpOpener(HelpOpener opener);

bool runLookup(LookupDialog& dialog);
bool runCalendar(CalendarDialog& dialog);
bool openHelp(const QString& path);

} // namespace ServiceHooks
} // namespace host
