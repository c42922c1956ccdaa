/*
 * Routes the lookup window, the calendar and the help page to an installed hook or, without one,
 * to the real window or browser. The hooks are function-local statics shared by the whole program,
 * so a hook stays in force until its setter is called again, and passing an empty function
 * restores the default.
 */
#include "host/services/ServiceHooks.h"

#include "host/services/CalendarDialog.h"
#include "host/services/LookupDialog.h"

#include <QDesktopServices>
#include <QUrl>

namespace host::ServiceHooks {

namespace {
LookupHook& lookupHook() {
    static LookupHook hook;
    return hook;
}
CalendarHook& calendarHook() {
    static CalendarHook hook;
    return hook;
}
HelpOpener& helpOpener() {
    static HelpOpener opener;
    return opener;
}
} // namespace

void setLookupHook(LookupHook hook) {
    lookupHook() = std::move(hook);
}

void setCalendarHook(CalendarHook hook) {
    calendarHook() = std::move(hook);
}

void setHelpOpener(HelpOpener opener) {
    helpOpener() = std::move(opener);
}

bool runLookup(LookupDialog& dialog) {
    if (lookupHook())
        return lookupHook()(dialog);
    return dialog.exec() == QDialog::Accepted;
}

bool runCalendar(CalendarDialog& dialog) {
    if (calendarHook())
        return calendarHook()(dialog);
    return dialog.exec() == QDialog::Accepted;
}

bool openHelp(const QString& path) {
    if (helpOpener())
        return helpOpener()(path);
    // fromLocalFile makes a file URL of the plain path, so a # in a folder name is not read as a
    // fragment.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace host::ServiceHooks
