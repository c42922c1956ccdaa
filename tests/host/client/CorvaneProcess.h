#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The built host program run as a user's shell would run it: no runtime folder of a desktop
// session, and the registry store named by CORVANE_REGISTRY (a missing one unless given). `unset`
// names further variables the shell does not have.
struct CorvaneRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline CorvaneRun corvane(const QStringList& args,
                          const QString& registry = QStringLiteral("/nonexistent/registry.ini"),
                          const QStringList& unset = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    for (const QString& name : unset)
        env.remove(name);
    env.insert(QStringLiteral("CORVANE_REGISTRY"), registry);
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("CORVANE_BIN_DIR") + QStringLiteral("/corvane"), args);
    CorvaneRun r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
