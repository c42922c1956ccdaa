// Appends COUNT lines "TAG i payload" to the alert log NAME, for the concurrency test.
#include "runtime/AlertLog.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    const QString name = args[1];
    const QString tag = args[2];
    const int count = args[3].toInt();
    const QString payload(200, QLatin1Char('x'));
    for (int i = 0; i < count; ++i) {
        if (!runtime::WriteAlertLog(name, QStringLiteral("%1 %2 %3").arg(tag).arg(i).arg(payload),
                                    QStringLiteral("D"))) {
            std::fprintf(stderr, "write %d failed\n", i);
            return 1;
        }
    }
    return 0;
}
