#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

// One sub-command of the host program: `corvane NAME args...`.
// Each command lives in its own file under commands/ and registers itself with a CommandRegistration.
struct Command {
    QString name;
    QString usage;                                   // one line: arguments
    QString summary;                                 // one line: what it does
    std::function<int(const QStringList& args)> run; // returns the exit status
};

QList<Command>& commands();

struct CommandRegistration {
    explicit CommandRegistration(Command c) { commands().append(std::move(c)); }
};

// Writes to standard output / standard error, UTF-8.
void out(const QString& line);
void err(const QString& line);

// What to tell a user who has no installation: how to make one and how to name it.
QString installationHint();

// False when windows are drawn offscreen (no display): a window shown until it is closed never is.
bool canShowWindows();

} // namespace corvane
