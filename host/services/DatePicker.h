#pragma once

#include "platform/automation/AutomationObject.h"

namespace host {

// "RidevUvaR.Class1": ShowInputDay([ROC-year flag, start date "YYYYMMDD", database]) opens the
// calendar at the start date (today when it is not a valid date) and answers the chosen date as
// "YYYYMMDD", or an empty text when cancelled.
class DatePicker : public platform::DispatchObject {
public:
    DatePicker();
};

} // namespace host
