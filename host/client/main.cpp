#include "host/client/Command.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace corvane {

QList<Command>& commands() {
    static QList<Command> list;
    return list;
}

void out(const QString& line) {
    fputs(line.toUtf8().constData(), stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

void err(const QString& line) {
    fputs(line.toUtf8().constData(), stderr);
    fputc('\n', stderr);
    fflush(stderr);
}

QString installationHint() {
    return QStringLiteral("make an installation with \"corvane install DIR\" and point CORVANE_REGISTRY at "
                          "DIR/registry.ini (install prints the line to export)");
}

bool isHelpRequest(const QString& arg) {
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

static void usage() {
    out(QStringLiteral("usage: corvane COMMAND [ARGS...]   (corvane COMMAND --help for one command)"));
    QList<Command> list = commands();
    std::sort(list.begin(), list.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const Command& c : list)
        out(QStringLiteral("  %1 %2\n      %3").arg(c.name, c.usage, c.summary));
}

static void commandUsage(const Command& c) {
    out(QStringLiteral("usage: corvane %1 %2").arg(c.name, c.usage).trimmed());
    out(QStringLiteral("  %1").arg(c.summary));
}

static const Command* findCommand(const QString& name) {
    for (const Command& c : commands()) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

// Without XDG_RUNTIME_DIR the toolkit warns on every start and falls back to a shared folder under
// /tmp; a private folder of this process (mode 0700, removed at exit) keeps ordinary commands quiet.
static std::unique_ptr<QTemporaryDir> privateRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    auto folder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/corvane-runtime-XXXXXX"));
    if (!folder->isValid())
        return nullptr;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    return folder;
}

// Without a display the toolkit aborts before any command runs; most commands draw no window, and
// those that do can draw offscreen (a screenshot) or say that nothing can be shown.
static void offscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool canShowWindows() {
    return QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

} // namespace corvane

int main(int argc, char** argv) {
    const auto runtimeFolder = corvane::privateRuntimeFolder();
    corvane::offscreenWithoutDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvane"));
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        corvane::usage();
        return 2;
    }
    if (corvane::isHelpRequest(args.first()) || args.first() == QLatin1String("help")) {
        if (args.size() > 1) {
            if (const corvane::Command* c = corvane::findCommand(args[1])) {
                corvane::commandUsage(*c);
                return 0;
            }
        }
        corvane::usage();
        return 0;
    }
    const QString name = args.takeFirst();
    const corvane::Command* command = corvane::findCommand(name);
    if (!command) {
        corvane::err(QStringLiteral("corvane: unknown command \"%1\" (try corvane --help)").arg(name));
        return 2;
    }
    // Every command answers --help and -h, wherever they stand among its arguments.
    if (std::any_of(args.cbegin(), args.cend(), corvane::isHelpRequest)) {
        corvane::commandUsage(*command);
        return 0;
    }
    return command->run(args);
}
