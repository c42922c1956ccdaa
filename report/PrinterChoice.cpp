/*
 * Walks the whole list without stopping at a match, which is how a later printer of equal name
 * replaces an earlier one.
 */
#include "report/PrinterChoice.h"

namespace report {

int PrinterIndexByName(const QStringList& printers, const QString& wanted) {
    const QString name = wanted.toUpper();
    int index = -1;
    if (name.isEmpty())
        return index;
    for (int i = 0; i < printers.size(); ++i)
        if (printers[i].toUpper() == name)
            index = i;
    return index;
}

} // namespace report
