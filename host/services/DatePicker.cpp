/*
 * Asks the user for a day in a modal calendar and passes it back as eight digits. The request is
 * unpacked leniently: whatever is missing or unreadable falls back to a default instead of raising
 * an error.
 */
#include "host/services/DatePicker.h"

#include "host/services/CalendarDialog.h"
#include "host/services/ServiceHooks.h"

namespace host {

using platform::Variant;

namespace {
Variant element(const Variant& v, int i) {
    if (!v.isArray() || v.dimensions() != 1 || v.lowBound() + i > v.highBound())
        return Variant();
    return v.at(v.lowBound() + i);
}
} // namespace

DatePicker::DatePicker() : DispatchObject(QStringLiteral("DatePicker")) {
    addMethod(QStringLiteral("ShowInputDay"), [](platform::VariantArgs& args) -> Variant {
        const Variant request = platform::argAt(args, 0, QStringLiteral("ShowInputDay"));
        bool roc = false;
        QString start;
        // The order of reading counts: a flag that cannot be converted also skips the start date,
        // while a bad start date leaves the flag already read in force.
        try {
            const Variant flag = element(request, 0);
            roc = !IsNullValue(flag) && flag.toBool();
            const Variant s = element(request, 1);
            start = IsNullValue(s) ? QString() : s.toText().trimmed();
        } catch (const platform::VariantError&) {
        }
        // A text such as "20240230" parses to an invalid date, so the calendar opens at today.
        const QDate date = QDate::fromString(start, QStringLiteral("yyyyMMdd"));
        CalendarDialog dialog(date.isValid() ? date : QDate::currentDate(), roc);
        if (!ServiceHooks::runCalendar(dialog))
            return Variant(QString());
        return Variant(dialog.selectedDate().toString(QStringLiteral("yyyyMMdd")));
    });
}

} // namespace host
