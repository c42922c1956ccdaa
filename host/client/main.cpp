#include "host/client/Command.h"

#include "platform/system/Console.h"
#include "platform/system/PrivateRunFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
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

QString installationHint() {
    return QStringLiteral("make an installation with \"corvane install DIR\" and point CORVANE_REGISTRY at "
                          "DIR/registry.ini (install prints the line to export)");
}

bool isHelpRequest(const QString& arg) {
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

// Commands that belong to the module's own folders are programs of their own beside this one
// ("corvane-config" for "corvane config"), so the host program links none of the module's code.
static const QString ToolPrefix = QStringLiteral("corvane-");

static QStringList toolNames() {
    QStringList names;
    const QDir dir(QCoreApplication::applicationDirPath());
    for (const QFileInfo& f :
         dir.entryInfoList({ToolPrefix + QLatin1Char('*')}, QDir::Files | QDir::Executable))
        names.append(f.fileName().mid(ToolPrefix.size()));
    return names;
}

// Runs the tool with this program's standard streams and answers its exit status; it runs as a
// child, so this process's private runtime folder is removed after it.
static int runTool(const QString& name, const QStringList& args) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.setInputChannelMode(QProcess::ForwardedInputChannel);
    tool.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + ToolPrefix + name, args);
    if (!tool.waitForStarted(-1)) {
        err(QStringLiteral("corvane: cannot run %1: %2").arg(ToolPrefix + name, tool.errorString()));
        return 1;
    }
    tool.waitForFinished(-1);
    if (tool.exitStatus() != QProcess::NormalExit) {
        err(QStringLiteral("corvane: %1 stopped abnormally").arg(ToolPrefix + name));
        return 1;
    }
    return tool.exitCode();
}

static void usage() {
    out(QStringLiteral("usage: corvane COMMAND [ARGS...]   (corvane COMMAND --help for one command)"));
    QList<Command> list = commands();
    std::sort(list.begin(), list.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const Command& c : list)
        out(QStringLiteral("  %1 %2\n      %3").arg(c.name, c.usage, c.summary));
    for (const QString& tool : toolNames())
        out(QStringLiteral("  %1\n      see corvane %1 --help").arg(tool));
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
// A run stopped by a signal removes it on the way out; one killed outright leaves it to the next
// start, which removes it.
static char runtimeFolderPath[4096];

static void removeRuntimeFolderAndStop(int signal) {
    ::rmdir(runtimeFolderPath);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

static std::unique_ptr<platform::PrivateRunFolder> privateRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    auto folder =
        std::make_unique<platform::PrivateRunFolder>(QDir::tempPath(), QStringLiteral("corvane-runtime"));
    const QByteArray path = QFile::encodeName(folder->path());
    if (!folder->isValid() || path.size() >= qsizetype(sizeof runtimeFolderPath))
        return nullptr;
    std::memcpy(runtimeFolderPath, path.constData(), size_t(path.size()) + 1);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, removeRuntimeFolderAndStop);
    qputenv("XDG_RUNTIME_DIR", path);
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
    // The toolkit takes options of its own out of the command line ("--style" among them); the
    // commands read theirs, so it gets only the program's name.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    QApplication::setApplicationName(QStringLiteral("corvane"));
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
            if (corvane::toolNames().contains(args[1]))
                return corvane::runTool(args[1], {QStringLiteral("--help")});
        }
        corvane::usage();
        return 0;
    }
    const QString name = args.takeFirst();
    const corvane::Command* command = corvane::findCommand(name);
    if (!command && corvane::toolNames().contains(name))
        return corvane::runTool(name, args);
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
