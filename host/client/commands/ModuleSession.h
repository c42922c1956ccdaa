#pragma once

#include "host/client/commands/ConditionOptions.h"
#include "host/client/commands/SignInOptions.h"
#include "host/client/commands/TerminalProgress.h"
#include "module/DLLBaseCtrller.h"

#include "platform/automation/AutomationObject.h"

#include <QString>

#include <memory>
#include <optional>

namespace corvane {

class ModuleLoader;

// What the module tells the host during a run through the job object: progress, the rows the
// query gave and each receiver's outcome of a send run.
class HostJob : public platform::DispatchObject {
public:
    explicit HostJob(TerminalProgress& progress);

    int rows() const { return m_rows; }       // -1 until the query answered
    int lastTotal(const QString& step) const; // the last total a step reported, 0 if none
    int sent() const { return m_sent; }
    int failed() const { return m_failed; }
    int queued() const { return m_queued; } // written to the outbox or the spool

    // What the module said a print run printed, once it did.
    struct Printed {
        int vouchers = 0;
        int pages = 0;
        int sheets = 0;
        QString file;
        QString printer;
        int jobId = 0;
        int countsFailed = 0;
    };
    const std::optional<Printed>& printed() const { return m_printed; }

private:
    TerminalProgress& m_progress;
    int m_rows = -1;
    QHash<QString, int> m_totals;
    int m_sent = 0;
    int m_failed = 0;
    std::optional<Printed> m_printed;
    int m_queued = 0;
};

// One unattended run of the print module for a command: the module loaded, the installation's
// services registered, the option form opened for the signed-in user, the module's messages
// written to standard error and answered OK, and the job object handed to the form.
class ModuleSession {
public:
    ModuleSession(QString command, SignInOptions signIn);
    ~ModuleSession();
    ModuleSession(const ModuleSession&) = delete;
    ModuleSession& operator=(const ModuleSession&) = delete;

    // Loads the module and opens its option form; false after saying why.
    bool open();
    // The host's output options (DLLC_SetHostOutput) with the job object added; false after saying why.
    bool setOutput(QList<std::pair<QString, platform::Variant>> options);
    // Writes the conditions into the form's controls (a run request in mode 0, which shows the
    // form; it is hidden again); false after saying why.
    bool applyConditions(const ConditionRequest& request);
    // ExecuteCommand; true for status 0.
    bool execute(int command, const platform::Variant& params);

    HostJob& job() { return *m_job; }
    TerminalProgress& progress() { return m_progress; }
    // Says why a run failed: no rows when the query gave none, else what the module said.
    int failed(const QString& what);

private:
    QString m_command;
    SignInOptions m_signIn;
    TerminalProgress m_progress;
    std::shared_ptr<HostJob> m_job;
    std::unique_ptr<ModuleLoader> m_loader;
    std::unique_ptr<TDLLBaseController> m_controller;
    int m_messages = 0;
    qint64 m_queryLogStart = 0; // the size of today's query log when the session began
};

// Runs a voucher command: parses CONDITIONS, the sign-in options and the command's own options,
// signs in, opens a session and hands both to run. Exit status 2 for bad usage, 1 when the session cannot be
// opened.
int runVoucherCommand(
    const QString& command, const QStringList& args, const QStringList& valueOptions,
    const QStringList& flagOptions,
    const std::function<int(ModuleSession&, const ParsedOptions&, const ConditionRequest&)>& run,
    const std::function<bool(const ParsedOptions&, ConditionRequest&, QString&)>& more = {});

} // namespace corvane
