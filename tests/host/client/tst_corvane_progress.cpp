// The progress of a long run as a user sees it: a bar redrawn in place on a terminal, one line
// per step in a file or pipe.
#include "VoucherInstallation.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

// Runs corvane with standard error on a pseudo-terminal and standard output on a pipe; what the
// terminal got, or an empty text when the run failed.
QByteArray terminalOutput(const QStringList& args, const QString& registry) {
    int master = -1;
    int slave = -1;
    int out[2];
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0 || pipe(out) != 0)
        return {};
    std::vector<QByteArray> bytes{
        (qEnvironmentVariable("CORVANE_BIN_DIR") + QStringLiteral("/corvane")).toLocal8Bit()};
    for (const QString& a : args)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    qputenv("CORVANE_REGISTRY", registry.toLocal8Bit());
    qunsetenv("XDG_RUNTIME_DIR");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(slave, 2);
        dup2(out[1], 1);
        close(master);
        close(out[0]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(slave);
    close(out[1]);
    QByteArray seen;
    char buffer[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0)
            break;
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, n);
    }
    close(master);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seen : QByteArray();
}

} // namespace

class tst_CorvaneProgress : public QObject {
    Q_OBJECT
private slots:
    void aTerminalSeesABarRedrawnInPlace();
};

void tst_CorvaneProgress::aTerminalSeesABarRedrawnInPlace() {
    VoucherInstallation inst(0, 60);
    QVERIFY(inst.installed());
    const QStringList args{QStringLiteral("export"),
                           QStringLiteral("--type"),
                           QStringLiteral("A1"),
                           QStringLiteral("--prefix"),
                           inst.path(QStringLiteral("pages/p")),
                           QStringLiteral("--printed"),
                           QStringLiteral("all")};
    const QByteArray seen = terminalOutput(args, inst.registry());
    QVERIFY(!seen.isEmpty());
    // Each step is drawn from the start of the line, the rest of the line cleared, and left
    // complete on a line of its own when the next one starts.
    for (const char* step : {"query", "generate", "export"}) {
        QVERIFY2(seen.contains(QByteArray("\r") + step + " ["), seen.constData());
        const QRegularExpression done(
            QStringLiteral("\r%1 \\[#{30}\\] +(\\d+)/\\1\033\\[K\r?\n").arg(QLatin1String(step)));
        QVERIFY2(done.match(QString::fromUtf8(seen)).hasMatch(), seen.constData());
    }
    // A pipe gets the same steps, one plain line each.
    const CorvaneRun piped = inst.run(args);
    QCOMPARE(piped.exitCode, 0);
    QVERIFY(!piped.err.contains(QLatin1Char('\r')));
    QVERIFY(!piped.err.contains(QLatin1Char('\033')));
    for (const char* step : {"query", "generate", "export"})
        QCOMPARE(piped.err.count(QRegularExpression(QStringLiteral("^%1 \\[").arg(QLatin1String(step)),
                                                    QRegularExpression::MultilineOption)),
                 1);
}

QTEST_GUILESS_MAIN(tst_CorvaneProgress)
#include "tst_corvane_progress.moc"
