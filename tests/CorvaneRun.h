#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// Runs the built host program as a user would: its exit status and both outputs.
struct CorvaneRun {
    int exitCode = -1; // -1 also when it crashed or did not end within a minute
    QString out;
    QString err;
};

inline CorvaneRun runCorvane(const QStringList& args,
                             const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("CORVANE_BIN_DIR") + QStringLiteral("/corvane"), args);
    CorvaneRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
