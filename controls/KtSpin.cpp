/*
 * Filters the text of a spin edit as it changes, before the change is reported.
 */
#include "controls/KtSpin.h"

#include <QLineEdit>

namespace controls {

TKtSpinEdit::TKtSpinEdit(platform::Component* owner) : platform::SpinEdit(owner) {}

void TKtSpinEdit::textChanged() {
    const QString t = lineEdit()->text();
    // The search starts at the second character, so a leading sign may stay. The last character is
    // cut, not the sign found: "1-2" becomes "1-", then "1".
    if (t.indexOf(QLatin1Char('+'), 1) > 0 || t.indexOf(QLatin1Char('-'), 1) > 0) {
        // Setting the shorter text runs this again.
        lineEdit()->setText(t.left(t.size() - 1));
        return;
    }
    if (!t.trimmed().isEmpty())
        notifyChange();
}

const platform::PropertyTable& TKtSpinEdit::staticProperties() {
    static const platform::PropertyTable table(QStringLiteral("TKtSpinEdit"),
                                               &platform::SpinEdit::staticProperties());
    return table;
}

} // namespace controls
