/*
 * Starts a program on a pseudo-terminal and turns what it draws into step times, plain output,
 * exit code and peak memory. The read loop appends each chunk to a pending buffer and takePieces
 * consumes the finished part, so a piece split over two reads is completed by a later one. Pieces
 * that arrive in one chunk share the time at which it was read.
 */
#include "voucher_bench_run.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

// Takes the finished pieces of text out of pending: a piece ends where the program moves the
// cursor back, ends a line or clears the rest of it.
void takePieces(QByteArray& pending, double ms, TimedRun& run) {
    static const QRegularExpression bar(QStringLiteral("^(\\w+) \\[[#.]+\\] +(\\d+)/(\\d+)$"));
    // A sequence cut in two by a read stays in the unconsumed tail and is matched on the next
    // call.
    pending.replace("\033[K", "\n");
    qsizetype start = 0;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        if (pending[i] != '\r' && pending[i] != '\n')
            continue;
        const QString piece = QString::fromUtf8(pending.mid(start, i - start)).trimmed();
        start = i + 1;
        if (piece.isEmpty())
            continue;
        // A piece "load [###..] 3/5" sets total to 5 and firstMs if still unset; doneMs waits for
        // 5/5.
        if (const QRegularExpressionMatch m = bar.match(piece); m.hasMatch()) {
            StepTimes& s = run.steps[m.captured(1)];
            const int done = m.captured(2).toInt();
            s.total = m.captured(3).toInt();
            if (s.firstMs < 0)
                s.firstMs = ms;
            if (s.doneMs < 0 && done >= s.total)
                s.doneMs = ms;
            continue;
        }
        run.lastLineMs = ms;
        run.output += piece + QLatin1Char('\n');
    }
    pending.remove(0, start);
}

} // namespace

TimedRun runOnTerminal(const QString& program, const QStringList& args) {
    TimedRun run;
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return run;
    const QByteArray path = program.toLocal8Bit();
    std::vector<QByteArray> argBytes{path};
    for (const QString& a : args)
        argBytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    // These pointers refer into argBytes, which must stay unchanged until execv has run.
    for (QByteArray& a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        close(master);
        setsid();
        const int none = open("/dev/null", O_RDONLY);
        dup2(none, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        close(slave);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // While the parent held this end open, read would not report the end of the program's output.
    close(slave);
    if (pid < 0) {
        close(master);
        return run;
    }
    QByteArray pending;
    char buffer[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, -1) < 0)
            break;
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) // EIO once the program and its children closed the terminal
            break;
        pending.append(buffer, n);
        takePieces(pending, double(clock.nsecsElapsed()) / 1e6, run);
    }
    close(master);
    int status = 0;
    rusage usage{};
    // Waiting comes after the reading, since a child blocked on a full terminal would never exit.
    wait4(pid, &status, 0, &usage);
    run.endMs = double(clock.nsecsElapsed()) / 1e6;
    // The added line end flushes a last piece that had none.
    pending.append('\n');
    takePieces(pending, run.endMs, run);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKb = usage.ru_maxrss;
    return run;
}

} // namespace bench
