/*
 * Derives a program's code from its module file name, and the help module and id from that code.
 * The stand-alone test decides how many trailing characters are cut from the name.
 */
#include "conditions/ProgramIdentity.h"

#include <QFileInfo>

namespace conditions {

bool IsStandAloneModule(const QString& moduleFileName) {
    const QString suffix = QFileInfo(moduleFileName).suffix().toLower();
    return suffix != QLatin1String("dll") && suffix != QLatin1String("so");
}

QString ProgramIdFromModule(const QString& moduleFileName, bool standAlone) {
    // Both separators: stored names may be Windows-style.
    QString name = moduleFileName;
    // With no separator both searches give -1, and mid(0) keeps the whole name.
    const int slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(slash + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first position is not taken for an extension.
    if (dot > 0)
        name = name.left(dot);
    const int cut = standAlone ? 2 : 1;
    // "MTMR02A.dll" keeps 7 - 1 = 6 characters, "MTMR02"; a four-character name is kept whole.
    const int keep = qMax(int(name.size()) - cut, qMin(6, int(name.size())));
    return name.left(keep).toUpper();
}

bool HelpRequestFor(const QString& programId, QString* module, QString* helpId) {
    const QString id = programId.toUpper();
    QString prefix;
    int testAt = 3; // letter 4
    const QChar fourth = id.size() > 3 ? id.at(3) : QChar();
    if (fourth == QLatin1Char('A')) {
        // The fourth letter is used up by the prefix, so the B or R test moves to the fifth:
        // "ABCAB07" gives "63070000".
        prefix = QStringLiteral("6");
        testAt = 4;
    } else if (fourth == QLatin1Char('M')) {
        prefix = QStringLiteral("8");
        testAt = 4;
    } else {
        prefix = QStringLiteral("1");
    }
    // An id too short for this position gives a null character, which matches neither letter, so
    // the outputs stay untouched.
    const QChar test = id.size() > testAt ? id.at(testAt) : QChar();
    if (test == QLatin1Char('B'))
        prefix += QLatin1Char('3');
    else if (test == QLatin1Char('R'))
        prefix += QLatin1Char('2');
    else
        return false;
    *module = id.left(3);
    *helpId = prefix + id.right(2) + QStringLiteral("0000");
    return true;
}

} // namespace conditions
