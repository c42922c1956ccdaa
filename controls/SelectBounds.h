#pragma once

#include "runtime/DateFormats.h"

#include <QString>

namespace controls {

enum TValueType { vt_String = 0, vt_Number = 1, vt_Date = 2, vt_Time = 3, vt_Float = 4, vt_OtherMask = 5 };

// A bound of a selection panel read as a date in the given order: a day number, or 0 for no date
// (empty, the blank-mask text, unreadable, impossible). One separator means year and month: the
// first day is added.
double readBoundAsDate(const QString& text, const QString& sign, runtime::TDateType order,
                       const QString& blankText);

struct BoundsCheck {
    TValueType valueType = vt_String;
    runtime::TDateType dateType = runtime::dt_NoneCare;
    QString dateSign = QStringLiteral("/");
    bool autoChangeDateSite = true;
    bool useDiscard = false;
    QString discard;
    QString blankText; // what an empty bound shows under the mask
};

// Whether the lower and upper bound (already trimmed as the exit check does) are to be exchanged.
bool boundsNeedExchange(const QString& lower, const QString& upper, const BoundsCheck& c);

} // namespace controls
