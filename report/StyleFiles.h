#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace report {

// Where a layout class keeps its named styles, and the pictures that go with them. Paths are
// Windows-style, as the installation stores them; map them with platform::nativePath().

// A style name as it may become part of a file name: trimmed, at most 100 characters, no path
// separator, no control character ("x..y" stays in the folder and is fine). Raises LayoutError
// with a message for the user otherwise.
QString CheckedStyleName(const QString& styleName);

// folder + ("CHS_" when the interface shows Simplified Chinese) + class name + ("_" + the trimmed
// style name when it is not empty) + ".dat". The name is checked as above, and the file is checked
// to stay inside the folder once links are resolved.
QString StyleFileName(const QString& folder, const QString& className, bool simplifiedChinese,
                      const QString& styleName);

// The stored style a typed name means: the same name, else the one style that differs from it only
// in the case of its letters (style names are file names, and the installation's file names do not
// tell case apart); none when no style, or more than one, matches.
std::optional<QString> MatchedStyleName(const QStringList& styles, const QString& typed);

// The folder of a layout class's style files: the configured folder (RTBuilderDataPath) when it is
// set, else clientPath + "C_DATA\". The option form lists and the layout form stores in this one
// folder, also when the client's work folder is a profile of its own.
QString StyleFolder(const QString& configuredFolder, const QString& clientPath);

// The style names of a class found in folder, sorted by name: the file name without the prefix
// ("CHS_" when the interface shows Simplified Chinese, then the class name), its "_" and ".dat";
// the default style's file gives an empty name. Files of another class that starts with the same
// name are not listed.
QStringList StyleNames(const QString& folder, const QString& className, bool simplifiedChinese);

// The folder of the style files: RTBuilderDataPath of section "Client Components" in the
// installation's CorvaneC.ini, with a trailing backslash; empty when the key is not set.
QString ReadRTBuilderDataPath();

enum class BackgroundStyle { Other, HalfPage, FullPage };

// The Simplified-Chinese background metafile of a layout class: clientPath + "C_DATA\CHS_" + the
// program code of the class name + "H" (half page) or "F" (full page) + what follows "FMT" +
// ".emf". TfrmZeze02Fmt in half-page style gives C_DATA\CHS_ZEZE02H.emf.
QString ChsBackgroundFileName(const QString& clientPath, const QString& className, BackgroundStyle style);

} // namespace report
