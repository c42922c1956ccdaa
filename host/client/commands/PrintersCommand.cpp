// corvane printers: the print system's queues, the default marked, and whether each takes jobs.
#include "host/client/Command.h"

#include "platform/system/Printers.h"

namespace corvane {
namespace {

int runPrinters(const QStringList& args) {
    if (!args.isEmpty()) {
        err(QStringLiteral("corvane printers: it takes no arguments (corvane printers --help)"));
        return 2;
    }
    QString error;
    const QList<platform::PrintQueue> queues = platform::printQueues(&error);
    if (!error.isEmpty()) {
        err(QStringLiteral("corvane printers: %1").arg(error));
        return 1;
    }
    if (queues.isEmpty()) {
        out(QStringLiteral("no printers (lpadmin adds one; CUPS_SERVER names another print server)"));
        return 0;
    }
    for (const platform::PrintQueue& q : queues) {
        QStringList state;
        if (q.stopped)
            state << QStringLiteral("stopped");
        if (!q.accepting)
            state << QStringLiteral("not accepting jobs");
        QString line = (q.isDefault ? QStringLiteral("* ") : QStringLiteral("  ")) + q.name;
        if (!q.info.isEmpty() && q.info != q.name)
            line += QStringLiteral("  ") + q.info;
        if (!state.isEmpty())
            line += QStringLiteral("  (") + state.join(QStringLiteral(", ")) + QLatin1Char(')');
        out(line);
    }
    return 0;
}

const CommandRegistration registration({
    QStringLiteral("printers"),
    QString(),
    QStringLiteral("list the printers of the print system; * marks the default"),
    runPrinters,
});

} // namespace
} // namespace corvane
