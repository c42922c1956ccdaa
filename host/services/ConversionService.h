#pragma once

#include "platform/automation/AutomationObject.h"

#include <QHash>
#include <QString>

#include <deque>

namespace host {

// Traditional <-> Simplified Chinese for the host's conversion calls, phrase-aware through OpenCC's
// Taiwan tables ("tw2s.json", "s2tw.json"), since the database holds Taiwan usage. Characters
// without a counterpart pass unchanged.
//   BIG5toGB, GBtoBig5 (variant): texts converted; arrays of one or two dimensions element by
//     element; any other value unchanged.
//   Big5ToGB, GBToBig5 (text): the same members, since member names are case-insensitive.
// Several Traditional texts share one Simplified form (台灣 and 臺灣 are both 台湾), so no table
// gives a stored text back from its Simplified form. The service therefore remembers the
// Traditional texts it turned into Simplified ones: a value read from the database, shown
// Simplified and sent back unchanged is the stored text again, and finds its rows. Of two stored
// texts with the same Simplified form, the one converted last comes back.
class ConversionService : public platform::DispatchObject {
public:
    ConversionService();

    // The tables alone, without what the service remembers.
    static QString toSimplified(const QString& text);
    static QString toTraditional(const QString& text);

    // How many Simplified texts the service remembers the Traditional original of, at most.
    static constexpr int RememberedTexts = 100000;

private:
    platform::Variant simplify(const platform::Variant& value);
    platform::Variant traditionalise(const platform::Variant& value);
    QString simplifyText(const QString& text);
    QString traditionaliseText(const QString& text);

    struct Original {
        QString text;
        quint64 stamp;
    };
    QHash<QString, Original> m_originals;                 // Simplified form -> the Traditional text
    std::deque<std::pair<QString, quint64>> m_remembered; // oldest first, for forgetting
    quint64 m_stamp = 0;
};

} // namespace host
