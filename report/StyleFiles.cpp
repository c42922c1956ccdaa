/*
 * Works out, in Windows-style paths, which file holds a layout class's named style and which
 * metafile is its background. A typed name passes CheckedStyleName before StyleFileName builds the
 * path and compares its resolved folder with the style folder. StyleNames goes the other way, from
 * the files on disk back to names. Nothing is kept between calls, and folders are joined to names
 * as they stand, so they must come with their trailing backslash.
 */
#include "report/StyleFiles.h"

#include "report/LayoutError.h"
#include "runtime/CorvaneIniC.h"

#include "platform/system/IniFile.h"
#include "platform/system/NativePath.h"

#include <QDir>
#include <QFileInfo>

namespace report {

namespace {

constexpr int MaxStyleNameLength = 100;

// Both texts go in with a single arg() call, so a "%2" inside the typed name is shown as it is and
// not replaced by the reason.
QString refused(const QString& name, const QString& why) {
    return QStringLiteral("The layout style name \"%1\" cannot be used: %2.").arg(name, why);
}

// The folder as the file system sees it, links resolved where it exists.
QString resolvedFolder(const QString& nativeFolder) {
    const QFileInfo info(nativeFolder);
    // canonicalFilePath() is empty for a folder that does not exist, and the absolute path is then
    // used instead.
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

// An existing file is resolved itself, so a link is followed to its target. For a file not yet
// saved, the folder is resolved and the name appended, which gives a path comparable with what
// resolvedFolder returns.
QString resolvedFile(const QString& nativeFile) {
    const QFileInfo info(nativeFile);
    if (info.exists() && !info.canonicalFilePath().isEmpty())
        return info.canonicalFilePath();
    return QDir::cleanPath(resolvedFolder(info.absolutePath()) + QLatin1Char('/') + info.fileName());
}

} // namespace

QString CheckedStyleName(const QString& styleName) {
    const QString name = styleName.trimmed();
    // The length is taken after trimming, and the message quotes the first 20 characters so that a
    // very long entry does not fill it.
    if (name.size() > MaxStyleNameLength)
        throw LayoutError(refused(name.left(20) + QStringLiteral("..."),
                                  QStringLiteral("it is longer than %1 characters").arg(MaxStyleNameLength)));
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        throw LayoutError(refused(name, QStringLiteral("it holds a path separator")));
    for (const QChar c : name) {
        // Tabs and line breaks at the ends are already trimmed away, so this meets those inside
        // the name. simplified() turns them into spaces for the message.
        if (c.category() == QChar::Other_Control)
            throw LayoutError(refused(name.simplified(), QStringLiteral("it holds a control character")));
    }
    return name;
}

QString StyleFileName(const QString& folder, const QString& className, bool simplifiedChinese,
                      const QString& styleName) {
    // For folder "D:\S\", class TfrmZeze02Fmt, Simplified Chinese and the name " Big ", the result
    // is "D:\S\CHS_TfrmZeze02Fmt_Big.dat". An empty name leaves out the underscore as well.
    const QString name = CheckedStyleName(styleName);
    QString file = folder + (simplifiedChinese ? QStringLiteral("CHS_") : QString()) + className;
    if (!name.isEmpty())
        file += QLatin1Char('_') + name;
    file += QStringLiteral(".dat");

    const QString nativeFolder = resolvedFolder(platform::nativePath(folder));
    const QString nativeFile = resolvedFile(platform::nativePath(file));
    // The parent folder must be equal, not merely share a beginning, so a file in a subfolder is
    // refused too, as is an existing style file that links to another folder.
    if (QFileInfo(nativeFile).absolutePath() != nativeFolder)
        throw LayoutError(
            refused(name, QStringLiteral("its file would lie outside the style folder %1").arg(folder)));
    return file;
}

std::optional<QString> MatchedStyleName(const QStringList& styles, const QString& typed) {
    const QString name = typed.trimmed();
    // The exact name is tried first: with "Big" and "BIG" stored, typing "BIG" still finds its
    // style, while "big" finds none.
    if (styles.contains(name))
        return name;
    std::optional<QString> found;
    for (const QString& style : styles) {
        if (style.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (found)
            return std::nullopt; // "Big" and "BIG" both stored: the letters must say which
        found = style;
    }
    return found;
}

QString StyleFolder(const QString& configuredFolder, const QString& clientPath) {
    return configuredFolder.isEmpty() ? clientPath + QStringLiteral("C_DATA\\") : configuredFolder;
}

QStringList StyleNames(const QString& folder, const QString& className, bool simplifiedChinese) {
    const QString prefix = (simplifiedChinese ? QStringLiteral("CHS_") : QString()) + className;
    const QDir dir(platform::nativePath(folder));
    // The pattern also finds classes whose names merely begin the same. For TfrmA, "TfrmA.dat"
    // gives an empty name, "TfrmA_Big.dat" gives "Big", and "TfrmAB.dat" leaves "B", which has no
    // underscore and is skipped below.
    const QStringList files =
        dir.entryList({prefix + QStringLiteral("*.dat")}, QDir::Files | QDir::Hidden, QDir::Name);
    QStringList names;
    for (const QString& file : files) {
        const QString rest = file.chopped(4).mid(prefix.size());
        if (rest.isEmpty())
            names << QString();
        else if (rest.startsWith(QLatin1Char('_')))
            names << rest.mid(1);
    }
    return names;
}

QString ReadRTBuilderDataPath() {
    const runtime::TCorvaneIniC ini;
    QString iniName = ini.WorkPath + QStringLiteral("\\CorvaneC.ini");
    // WorkPath may already end in a backslash. One pass turns three in a row into two, so the
    // replacement is repeated until no pair is left.
    while (iniName.contains(QStringLiteral("\\\\")))
        iniName.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    const platform::IniFile file(iniName);
    QString path =
        file.ReadString(QStringLiteral("Client Components"), QStringLiteral("RTBuilderDataPath"), QString())
            .trimmed();
    // An unset path stays empty, because StyleFolder takes emptiness as the sign to fall back to
    // the client's C_DATA folder.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('\\');
    return path;
}

QString ChsBackgroundFileName(const QString& clientPath, const QString& className, BackgroundStyle style) {
    const QString upper = className.toUpper();
    // TfrmZeze02FmtA in full-page style is cut at FMT into "TFRMZEZE02" and "A"; dropping
    // everything up to FRM leaves "ZEZE02", so the file is CHS_ZEZE02FA.emf. A name without FMT
    // has no suffix, and one without FRM keeps its beginning.
    const int fmt = int(upper.indexOf(QStringLiteral("FMT")));
    const QString before = fmt < 0 ? upper : upper.left(fmt);
    const QString suffix = fmt < 0 ? QString() : upper.mid(fmt + 3);
    const int frm = int(before.indexOf(QStringLiteral("FRM")));
    const QString code = frm < 0 ? before : before.mid(frm + 3);
    const QString letter = style == BackgroundStyle::HalfPage   ? QStringLiteral("H")
                           : style == BackgroundStyle::FullPage ? QStringLiteral("F")
                                                                : QString();
    return clientPath + QStringLiteral("C_DATA\\CHS_") + code + letter + suffix + QStringLiteral(".emf");
}

} // namespace report
