#pragma once

#include "report/VRLayoutClass.h"

#include <QString>

// The layout class the mold-order option form prints with.
TVRLayoutClass Zeze02LayoutClass();

// The condition that picks one mold order by its key, as the print-count and send-count updates
// take it: TA001='type' and TA002='number', a quote inside a value doubled.
QString MoldOrderKeyCondition(const QString& type, const QString& number);
