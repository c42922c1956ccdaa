#include "platform/components/FontSubstitutes.h"

#include <QFont>
#include <QStringList>

namespace platform {

void installFontSubstitutes() {
    const QString ming = QString::fromLatin1(kMingFace);
    const QString song = QString::fromLatin1(kSongFace);
    // Substitution goes by family name, so native and Latin spellings each need an entry.
    const QStringList mingNames{QStringLiteral("細明體"), QStringLiteral("新細明體"),
                                QStringLiteral("MingLiU"), QStringLiteral("PMingLiU")};
    const QStringList songNames{QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("新宋体"),
                                QStringLiteral("NSimSun")};
    // insertSubstitution skips a face already listed, so repeated calls add nothing.
    for (const QString& n : mingNames)
        QFont::insertSubstitution(n, ming);
    for (const QString& n : songNames)
        QFont::insertSubstitution(n, song);
}

} // namespace platform
