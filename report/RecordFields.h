#pragma once

#include "platform/variant/Variant.h"

#include <QString>

namespace report {

// Element `element` of a master-data record (counted from the record's low bound) as text; empty
// when the record is no array or is shorter.
inline QString RecordText(const platform::Variant& record, int element) {
    const platform::Variant& r = record.deref();
    if (!r.isArray() || r.dimensions() != 1 || r.lowBound() + element > r.highBound())
        return {};
    return platform::ScalarText(r.at(r.lowBound() + element));
}

// A flag of a master-data record: "Y" in any case means yes.
inline bool RecordFlag(const platform::Variant& record, int element) {
    return RecordText(record, element).toUpper() == QLatin1String("Y");
}

} // namespace report
