#pragma once

#include <QString>
#include <QStringList>

namespace capture {

// Where the installation's capture tool lives, as the registry store names it: the value
// "QuorlexPath" of the machine-wide key "SOFTWARE\NRV\Quorlex". Empty when the store, the key or
// the value is missing; a store that exists but cannot be read is reported in a message box.
QString GetToolPath();

// The native path of an entry below the tool folder. Each part is matched without regard to case,
// as the desktop file system names them; a part that does not exist is kept as written.
QString toolEntry(const QString& toolPath, const QStringList& parts);

// The settings file, "quorlex.ini" in the tool folder (native; may not exist).
QString settingsFile(const QString& toolPath);
// The folder the saved report backgrounds go to, "Resource" in the tool folder (native).
QString resourceFolder(const QString& toolPath);
// The converter library's files, in the order they are tried (see CaptureInterface.h): in the
// folder "Bin\TandrelDll" below the tool folder, "Tandrel.dll.so", "Tandrel.dll", "Tandrel.so",
// "libTandrel.so",
// each matched without regard to case; only those that exist. Native paths.
QStringList converterLibraryFiles(const QString& toolPath);

// Deletes the files of the folder, never its folders. A link is removed itself, so nothing outside
// the folder goes: a link to a folder is left alone, and a folder that is itself a link is not
// emptied. The first file that cannot be deleted ends the emptying.
void emptyFolder(const QString& folder);

} // namespace capture
