#pragma once

#include <QString>

namespace conditions {

// True when the module file is not a loaded library (".dll" or ".so"), i.e. the form runs inside
// a program of its own.
bool IsStandAloneModule(const QString& moduleFileName);

// The program code from the module file name: the base name less its last character (two when
// stand-alone), but at least its first six characters; upper case.
QString ProgramIdFromModule(const QString& moduleFileName, bool standAlone);

// The help request of a program: the module (first three letters) and the help id, e.g.
// MTMR02 -> "MTM", "12020000". False when the program has no help (its report letter is neither
// "B" nor "R").
bool HelpRequestFor(const QString& programId, QString* module, QString* helpId);

} // namespace conditions
