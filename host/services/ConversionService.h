#pragma once

#include "host/services/ConversionMemory.h"
#include "platform/automation/AutomationObject.h"

namespace host {

// Traditional <-> Simplified Chinese for the host's conversion calls, phrase-aware through OpenCC's
// Taiwan tables ("tw2s.json", "s2tw.json"), since the database holds Taiwan usage. Characters
// without a counterpart pass unchanged.
//   BIG5toGB, GBtoBig5 (variant): texts converted; arrays of one or two dimensions element by
//     element; any other value unchanged.
//   Big5ToGB, GBToBig5 (text): the same members, since member names are case-insensitive.
// Several Traditional texts share one Simplified form (台灣 and 臺灣 are both 台湾), so no table
// gives a stored Traditional text back from its Simplified form. The service therefore remembers
// the Traditional texts it made Simplified: a value read from the database, shown Simplified and
// sent back unchanged is the stored text again, and finds its rows. Of two stored texts with the
// same Simplified form, the one converted last comes back.
class ConversionService : public platform::DispatchObject {
public:
    ConversionService();

    // The tables alone, without what the service remembers.
    static QString toSimplified(const QString& text);
    static QString toTraditional(const QString& text);

    // How many Simplified texts the service remembers the Traditional original of, at most.
    static constexpr int RememberedTexts = 100000;

private:
    ConversionMemory m_traditionalOf{RememberedTexts}; // Simplified it produced -> Traditional original
};

} // namespace host
