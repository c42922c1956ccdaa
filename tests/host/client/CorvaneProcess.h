#pragma once

#include "CorvaneRun.h"

// The built host program run as a user's shell would run it: no runtime folder of a desktop
// session, and the registry store named by CORVANE_REGISTRY (a missing one unless given). `unset`
// names further variables the shell does not have.
inline CorvaneRun corvane(const QStringList& args,
                          const QString& registry = QStringLiteral("/nonexistent/registry.ini"),
                          const QStringList& unset = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    for (const QString& name : unset)
        env.remove(name);
    env.insert(QStringLiteral("CORVANE_REGISTRY"), registry);
    return runCorvane(args, env);
}
