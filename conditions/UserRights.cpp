/*
 * Picks the role, the permission letters and the group out of a PowerData array and derives two
 * lookup flags from the letters.
 */
#include "conditions/UserRights.h"

#include "runtime/TextRoutines.h"

namespace conditions {

namespace {

QString elementText(const platform::Variant& a, int index) {
    if (!a.isArray() || a.dimensions() != 1 || index < a.lowBound() || index > a.highBound())
        return QString();
    return platform::ScalarText(a.at(index));
}

// letter counts from 1: in "YYYYYYN" letter 7 is refused, while letter 8 lies past the end and is
// allowed.
bool letterAllows(const QString& permissions, int letter) {
    return permissions.size() < letter || permissions.at(letter - 1) != QLatin1Char('N');
}

} // namespace

UserRights ParseUserRights(const platform::Variant& powerData) {
    const platform::Variant& a = powerData.deref();
    UserRights r;
    const QString fields = elementText(a, 1);
    r.userRole = runtime::GetField(fields, QStringLiteral(","), 1);
    // GetField counts fields from 1, whereas the array elements here count from 0.
    r.permissions = runtime::GetField(fields, QStringLiteral(","), 4);
    r.userGroup = elementText(a, 3);
    r.lookupRight7 = letterAllows(r.permissions, 7);
    r.lookupRight8 = letterAllows(r.permissions, 8);
    return r;
}

} // namespace conditions
