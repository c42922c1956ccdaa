#include "host/client/Command.h"

#include <QApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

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

static void usage() {
    out(QStringLiteral("usage: corvane COMMAND [ARGS...]"));
    QList<Command> list = commands();
    std::sort(list.begin(), list.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const Command& c : list)
        out(QStringLiteral("  %1 %2\n      %3").arg(c.name, c.usage, c.summary));
}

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
    corvane::err(QStringLiteral("corvane: unknown command \"%1\" (try corvane --help)").arg(name));
    return 2;
}
