/*
 * Finds programs and starts them directly through QProcess, and hands documents to a desktop
 * opener. resolveProgram() turns a given name into an executable file, and both startProgram() and
 * runProgram() depend on it before they create a process. shellExecute() chooses between starting
 * a program and openDocument(), which itself ends in startProgram() with the opener as the
 * program. Failures are reported by a false result, with the text in *error if the caller passed
 * one.
 */
#include "platform/system/ShellExecute.h"

#include "platform/system/NativePath.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// A name containing a slash is checked as a file and is not looked up in PATH; a bare name goes to
// the PATH search.
QString findOne(const QString& native) {
    if (native.contains(QLatin1Char('/'))) {
        const QFileInfo f(native);
        return f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(native);
}

} // namespace

QString resolveProgram(const QString& program) {
    if (program.trimmed().isEmpty())
        return {};
    const QString native = nativePath(program);
    QString found = findOne(native);
    // The name as given has priority. If "doc2emf.exe" is not found, dropping the last four
    // characters tries "doc2emf".
    if (found.isEmpty() && native.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        found = findOne(native.left(native.size() - 4));
    return found;
}

bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                  QString* error, qint64* pid) {
    const QString exe = resolveProgram(program);
    if (exe.isEmpty()) {
        setError(error, QStringLiteral("cannot find the program \"%1\"").arg(program));
        return false;
    }
    QProcess process;
    process.setProgram(exe);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(nativePath(workingFolder));
    // A detached process outlives the local QProcess object, so returning here does not end it.
    if (!process.startDetached(pid)) {
        setError(error, QStringLiteral("cannot start \"%1\": %2").arg(exe, process.errorString()));
        return false;
    }
    return true;
}

bool runProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                int timeoutMs, int* exitCode, QString* error) {
    const QString exe = resolveProgram(program);
    if (exe.isEmpty()) {
        setError(error, QStringLiteral("cannot find the program \"%1\"").arg(program));
        return false;
    }
    QProcess process;
    process.setProgram(exe);
    process.setArguments(arguments);
    // The child writes to this process's own output and error streams; nothing is collected for
    // the caller.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(nativePath(workingFolder));
    process.start();
    if (!process.waitForStarted(-1)) {
        setError(error, QStringLiteral("cannot start \"%1\": %2").arg(exe, process.errorString()));
        return false;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // kill() only sends the request. Waiting without a limit makes sure the child is gone
        // before the QProcess is destroyed.
        process.waitForFinished(-1);
        setError(error, QStringLiteral("\"%1\" did not finish in time and was stopped").arg(exe));
        return false;
    }
    // A crash has no meaningful exit code, so *exitCode is left untouched. A normal exit with a
    // nonzero code still returns true, and the caller must look at the code.
    if (process.exitStatus() != QProcess::NormalExit) {
        setError(error, QStringLiteral("\"%1\" ended abnormally").arg(exe));
        return false;
    }
    if (exitCode)
        *exitCode = process.exitCode();
    return true;
}

bool openDocument(const QString& fileOrFolder, QString* error) {
    const QString native = nativePath(fileOrFolder);
    if (native.isEmpty() || !QFileInfo::exists(native)) {
        setError(error, QStringLiteral("cannot find \"%1\"").arg(fileOrFolder));
        return false;
    }
    QString opener = qEnvironmentVariable("CORVANE_OPENER");
    if (opener.isEmpty())
        opener = QStringLiteral("xdg-open");
    // Checked here, ahead of startProgram(), so that the message names both the document and the
    // absent opener.
    if (resolveProgram(opener).isEmpty()) {
        setError(error, QStringLiteral("cannot open \"%1\": no desktop opener (%2) is installed")
                            .arg(fileOrFolder, opener));
        return false;
    }
    return startProgram(opener, {QFileInfo(native).absoluteFilePath()}, {}, error);
}

bool shellExecute(const QString& operation, const QString& file, const QStringList& parameters,
                  const QString& folder, QString* error) {
    if (!operation.isEmpty() && operation.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0) {
        setError(error, QStringLiteral("the operation \"%1\" is not supported").arg(operation));
        return false;
    }
    // An existing file that is not executable, or a folder, is a document even if a program of
    // that name is in PATH. Only when nothing exists under the name is it looked up as a program,
    // as with "tool.exe" for a tool in PATH.
    const QFileInfo info(nativePath(file));
    const bool isProgram =
        (info.isFile() && info.isExecutable()) || (!info.exists() && !resolveProgram(file).isEmpty());
    if (isProgram)
        return startProgram(file, parameters, folder, error);
    return openDocument(file, error);
}

} // namespace platform
