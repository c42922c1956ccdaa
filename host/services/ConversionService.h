#pragma once

#include "platform/automation/AutomationObject.h"

namespace host {

// Traditional <-> Simplified Chinese for the host's conversion calls, phrase-aware through
// OpenCC ("t2s.json", "s2t.json"). Characters without a counterpart pass unchanged.
//   BIG5toGB, GBtoBig5 (variant): texts converted; arrays of one or two dimensions element by
//     element; any other value unchanged.
//   Big5ToGB, GBToBig5 (text): the same members, since member names are case-insensitive.
class ConversionService : public platform::DispatchObject {
public:
    ConversionService();

    static QString toSimplified(const QString& text);
    static QString toTraditional(const QString& text);
    static platform::Variant toSimplified(const platform::Variant& value);
    static platform::Variant toTraditional(const platform::Variant& value);
};

} // namespace host
