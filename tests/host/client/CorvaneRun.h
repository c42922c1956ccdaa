#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The built host program run as a user runs it, with the registry store it is given.
struct CorvaneRun {
    int exitCode = -1; // -1: it did not finish within a minute
    QString out;
    QString err;
};

inline CorvaneRun corvane(const QStringList& args,
                          const QString& registry = QStringLiteral("/nonexistent/registry.ini")) {
    const QString bin = qEnvironmentVariable("CORVANE_BIN_DIR");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_REGISTRY"), registry);
    p.setProcessEnvironment(env);
    p.start(bin + QStringLiteral("/corvane"), args);
    CorvaneRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
