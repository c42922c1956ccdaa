#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Programs and documents are started without a shell: every argument reaches the program exactly as
// given, so no text of a setting or of user input is ever interpreted as a command.
//
// Program names may be Windows-style ("C:\Tools\doc2emf.exe"); they are mapped with nativePath(),
// a bare name is looked up in PATH, and a name ending in ".exe" that is not found is tried without it.

// The program file that would be started, or empty when there is none.
QString resolveProgram(const QString& program);

// Starts a program and does not wait for it.
bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder = {},
                  QString* error = nullptr, qint64* pid = nullptr);

// Runs a program and waits up to timeoutMs (-1: no limit). True when it ran and ended by itself;
// *exitCode then holds its exit status. A program killed on timeout gives false.
bool runProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                int timeoutMs, int* exitCode, QString* error = nullptr);

// Opens a document or folder with the desktop's handler: $CORVANE_OPENER when set, else xdg-open.
bool openDocument(const QString& fileOrFolder, QString* error = nullptr);

// The desktop's ShellExecute: "open" (or an empty operation) of an executable file starts it with the
// parameters; of any other file or folder opens it with openDocument (parameters are then not used).
// Other operations are refused with an error.
bool shellExecute(const QString& operation, const QString& file, const QStringList& parameters = {},
                  const QString& folder = {}, QString* error = nullptr);

} // namespace platform
