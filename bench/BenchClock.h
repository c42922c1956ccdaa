#pragma once

#include <QElapsedTimer>

#include <functional>

// The wall time of work in milliseconds, for the benchmarks that time one step at a time.
inline double millisecondsOf(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}
