/*
 * Shows one step at a time, as a bar that overwrites itself on a terminal or as a plain line per
 * step elsewhere. update() stores the latest counts and leaves it to draw() whether to paint them.
 * finish() prints the stored counts, and an empty step name means that no step is under way.
 */
#include "host/client/commands/TerminalProgress.h"

#include <algorithm>

#include <unistd.h>

namespace corvane {

namespace {
// A terminal is redrawn at most this often; the last count of a step is always drawn.
constexpr qint64 RedrawMilliseconds = 100;
} // namespace

TerminalProgress::TerminalProgress(std::FILE* stream)
    : m_stream(stream), m_terminal(isatty(fileno(stream)) == 1) {}

TerminalProgress::~TerminalProgress() {
    finish();
}

QString TerminalProgress::bar(const QString& step, int done, int total, int width) {
    if (total <= 0)
        return QStringLiteral("%1 %2").arg(step).arg(done);
    // The 64-bit product cannot overflow, and the clamp keeps both repeat counts within the width:
    // 50 of 100 at width 30 fills 15.
    const int filled = int(qint64(width) * std::clamp(done, 0, total) / total);
    return QStringLiteral("%1 [%2%3] %4/%5")
        .arg(step, QString(filled, QLatin1Char('#')), QString(width - filled, QLatin1Char('.')))
        .arg(done, int(QString::number(total).size()))
        .arg(total);
}

void TerminalProgress::update(const QString& step, int done, int total) {
    if (step != m_step)
        finish();
    m_step = step;
    m_done = done;
    m_total = total;
    draw(false);
}

void TerminalProgress::draw(bool force) {
    if (!m_terminal || m_step.isEmpty())
        return;
    // With a total of zero or less the last test fails, so every update is drawn.
    if (!force && m_drawn && m_sinceDrawn.elapsed() < RedrawMilliseconds && m_done < m_total)
        return;
    const QByteArray line = bar(m_step, m_done, m_total).toUtf8();
    std::fprintf(m_stream, "\r%s\033[K", line.constData());
    std::fflush(m_stream);
    m_drawn = true;
    m_sinceDrawn.start();
}

void TerminalProgress::finish() {
    if (m_step.isEmpty())
        return;
    if (m_terminal) {
        draw(true);
        std::fputc('\n', m_stream);
    } else {
        const QByteArray line = bar(m_step, m_done, m_total).toUtf8();
        std::fprintf(m_stream, "%s\n", line.constData());
    }
    std::fflush(m_stream);
    m_step.clear();
    m_drawn = false;
}

} // namespace corvane
