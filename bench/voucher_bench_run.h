#pragma once

// One run of the host program on a terminal of its own, timed by what it draws there: the first
// and the last count of each progress step, the moment of its closing line, and the peak memory
// the kernel counted for it.

#include <QHash>
#include <QString>
#include <QStringList>

namespace bench {

struct StepTimes {
    double firstMs = -1; // first count drawn
    double doneMs = -1;  // first time the count reached the total
    int total = 0;
};

struct TimedRun {
    int exitCode = -1;
    double endMs = 0;      // the program ended
    double lastLineMs = 0; // the last line of its own output was drawn (the rest is teardown)
    long peakKb = 0;
    QHash<QString, StepTimes> steps;
    QString output; // everything it wrote, bars and lines, terminal controls left out
};

// Runs program with args, standard output and error on one pseudo-terminal.
TimedRun runOnTerminal(const QString& program, const QStringList& args);

} // namespace bench
