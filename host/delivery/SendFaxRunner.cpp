/*
 * Runs the external fax program once for one job and turns its result into a request id or a
 * FaxError. The caller's events keep running during the wait, so a cancel flag can be set
 * meanwhile. The wait ends on exit, cancel or timeout; the code after it tells these apart, cancel
 * first, and reads the output only once the process has ended by itself.
 */
#include "host/delivery/FaxSubmission.h"

#include "host/delivery/DeliveryError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

namespace delivery {

QString runSendFax(const FaxSettings& settings, const FaxServer& server, const FaxSubmission& job,
                   const std::atomic<bool>* cancel) {
    QStringList args{QStringLiteral("-n"), QStringLiteral("-m")};
    if (!server.address.isEmpty())
        args << QStringLiteral("-h") << server.address;
    if (!job.userId.isEmpty())
        args << QStringLiteral("-o") << job.userId;
    // Key "K7" and tag "T1" give "K7|T1"; without a key the tag stands alone, with no separator.
    const QString identifier =
        job.receiverKey.isEmpty() ? job.tag : job.receiverKey + QLatin1Char('|') + job.tag;
    if (!identifier.isEmpty())
        args << QStringLiteral("-i") << identifier;
    args << QStringLiteral("-d") << job.dialString;
    args << job.files;

    // The arguments go to the program as a list and not through a shell, so spaces in a file name
    // need no quoting.
    QProcess process;
    process.setProgram(settings.sendFax);
    process.setArguments(args);
    process.setStandardInputFile(QProcess::nullDevice()); // a password prompt reads nothing
    process.start();
    if (!process.waitForStarted(10000))
        throw FaxError(QStringLiteral("The fax program %1 cannot be started: %2")
                           .arg(settings.sendFax, process.errorString()));
    QElapsedTimer waited;
    waited.start();
    bool cancelled = false;
    // waitForFinished also gives false when the process is no longer running, so the state is
    // checked to keep the loop from turning until the timeout.
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        cancelled = cancel && cancel->load();
        // The product is made in 64 bits because an int would overflow above 2147483 seconds. A
        // timeout of 0 ends the wait after the first round.
        if (cancelled || waited.elapsed() >= qint64(settings.timeoutSeconds) * 1000)
            break;
    }
    // kill only asks for the end; the wait after it, 5 seconds at most, lets the process go before
    // QProcess is destroyed.
    if (cancelled) {
        process.kill();
        process.waitForFinished(5000);
        throw FaxError(
            QStringLiteral("The fax to %1 was cancelled while %2 handed it over and was stopped; it may "
                           "not have been handed over")
                .arg(job.faxNumber, settings.sendFax));
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        throw FaxError(
            QStringLiteral("The fax program %1 did not finish within %2 seconds and was stopped; the fax "
                           "to %3 may not have been handed over")
                .arg(settings.sendFax)
                .arg(settings.timeoutSeconds)
                .arg(job.faxNumber));
    }
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // The exit code means something only after a normal exit, so a crash is tested for separately.
    // The message quotes the error output, or the standard output when that is empty.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw FaxError(
            QStringLiteral("The fax server %1 did not take the fax to %2 (%3 exit %4): %5")
                .arg(server.address.isEmpty() ? QStringLiteral("of the fax program") : server.address,
                     job.faxNumber, settings.sendFax)
                .arg(process.exitCode())
                .arg(errors.isEmpty() ? output : errors));
    // "request id is 123 (...)" gives "123". Output of another form is returned whole, so callers
    // may get text that is no number, or an empty string.
    static const QRegularExpression requestId(QStringLiteral("request id is (\\d+)"));
    const QRegularExpressionMatch m = requestId.match(output);
    return m.hasMatch() ? m.captured(1) : output;
}

} // namespace delivery
