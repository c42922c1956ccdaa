#pragma once

#include <QString>

namespace platform {

// Stored settings carry Windows-style paths; this maps them to paths of this file system.
// Both "\" and "/" separate; runs of separators after the first are collapsed; a trailing
// separator is kept (as "/").
//  - "C:\Corvane\C_DATA"  -> $CORVANE_DRIVE_C + "/Corvane/C_DATA"; when that variable is unset the
//                            drive root is "/" + the letter in lower case ("/c/Corvane/C_DATA").
//                            "C:" alone (or drive-relative "C:x") counts from that root as well.
//  - "\\host\share\p"     -> $CORVANE_UNC_ROOT + "/host/share/p"; "/net" when unset.
//  - "\x\y" and "/x/y"    -> "/x/y" (absolute on this file system).
//  - "a\b"                -> "a/b" (relative paths stay relative).
QString nativePath(const QString& path);

// The root folder that stands for a drive letter ("C" -> $CORVANE_DRIVE_C or "/c"), without a
// trailing separator unless it is "/".
QString driveRoot(QChar letter);

// True when the text starts with a drive letter and a colon ("C:", "d:\x").
bool hasDriveLetter(const QString& path);
// True when the text starts with two separators, a server name and a share ("\\srv\share").
bool isUncPath(const QString& path);

} // namespace platform
