#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

namespace corvane {

// The progress of a long run on standard error: a bar redrawn in place on a terminal, otherwise
// one line for each step as it ends. A step is named ("generate") and counts done of total.
class TerminalProgress {
public:
    explicit TerminalProgress(std::FILE* stream = stderr);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void update(const QString& step, int done, int total);
    // Ends the step under way: its last count stays on the screen (or is written as its line).
    void finish();

    // The bar as drawn for a step: "generate [#####.....]  50/100".
    static QString bar(const QString& step, int done, int total, int width = 30);

private:
    void draw(bool force);

    std::FILE* m_stream;
    bool m_terminal;
    QString m_step;
    int m_done = 0;
    int m_total = 0;
    bool m_drawn = false;
    QElapsedTimer m_sinceDrawn;
};

} // namespace corvane
