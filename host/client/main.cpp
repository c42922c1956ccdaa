#include "host/client/Command.h"

#include "platform/system/Console.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace corvane {

QList<Command>& commands() {
    static QList<Command> list;
    return list;
}

void out(const QString& line) {
    platform::printOut(line);
}

void err(const QString& line) {
    platform::printErr(line);
}

namespace {

// Commands that belong to the module's own folders are programs of their own beside this one
// ("corvane-config" for "corvane config"), so the host program links none of the module's code.
const QString ToolPrefix = QStringLiteral("corvane-");

QString toolPath(const QString& name) {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + ToolPrefix + name;
}

QStringList toolNames() {
    QStringList names;
    const QDir dir(QCoreApplication::applicationDirPath());
    for (const QFileInfo& f :
         dir.entryInfoList({ToolPrefix + QLatin1Char('*')}, QDir::Files | QDir::Executable))
        names.append(f.fileName().mid(ToolPrefix.size()));
    return names;
}

// Replaces this process by the tool, so its output, exit status and signals are the command's own.
int runTool(const QString& name, const QStringList& args) {
    const QByteArray path = QFile::encodeName(toolPath(name));
    QList<QByteArray> storage{path};
    for (const QString& a : args)
        storage.append(a.toLocal8Bit());
    QList<char*> argv;
    for (QByteArray& a : storage)
        argv.append(a.data());
    argv.append(nullptr);
    execv(path.constData(), argv.data());
    err(QStringLiteral("corvane: cannot run %1: %2")
            .arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(strerror(errno))));
    return 1;
}

void usage() {
    out(QStringLiteral("usage: corvane COMMAND [ARGS...]"));
    QList<Command> list = commands();
    std::sort(list.begin(), list.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const Command& c : list)
        out(QStringLiteral("  %1 %2\n      %3").arg(c.name, c.usage, c.summary));
    for (const QString& tool : toolNames())
        out(QStringLiteral("  %1\n      see corvane %1 --help").arg(tool));
}

} // namespace

} // namespace corvane

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvane"));
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("help")) {
        corvane::usage();
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const corvane::Command& c : corvane::commands()) {
        if (c.name == name)
            return c.run(args);
    }
    if (corvane::toolNames().contains(name))
        return corvane::runTool(name, args);
    corvane::err(QStringLiteral("corvane: unknown command \"%1\" (try corvane --help)").arg(name));
    return 2;
}
