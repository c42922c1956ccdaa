/*
 * Drives a voucher module without a user at the screen: it signs in, loads the module, opens its
 * option form, fills in the conditions and runs its commands. runVoucherCommand is the frame,
 * turning arguments into a sign-in and a request, opening a ModuleSession and passing it to the
 * caller's function. The session must be opened before conditions, output options or commands are
 * given to it, because open() creates the controller they use. The module reports back through the
 * HostJob that setOutput hands over, and through message dialogs that are printed and answered OK.
 * What the job and the query log gathered lets failed() tell an empty result from a broken query.
 */
#include "host/client/commands/ModuleSession.h"

#include "host/client/Command.h"
#include "host/client/HostSetup.h"
#include "host/client/ModuleLoader.h"

#include "host/appserver/AppServerSettings.h"
#include "host/data/Database.h"
#include "host/data/DemoData.h"
#include "host/data/Statement.h"

#include "platform/automation/ProgIdRegistry.h"
#include "platform/components/Form.h"
#include "platform/components/MessageDialog.h"
#include "platform/system/Console.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>

using platform::Variant;
using platform::VariantArgs;

namespace corvane {

namespace {

// A message of the module on one line; what else it holds of control characters (from database
// texts) is shown escaped.
QString oneLine(QString text) {
    // The pair \r\n is replaced first so that it becomes one space and not two. Escaping comes
    // last; done earlier, it would already have turned the line ends into visible escapes.
    return platform::escapeControls(text.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                                        .replace(QLatin1Char('\r'), QLatin1Char(' '))
                                        .replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

// Windows drawn offscreen make the platform say, for every window, what it cannot do there;
// nobody can act on that, so those lines are dropped and everything else is passed on.
QtMessageHandler previousHandler = nullptr;

// Only warnings that begin with this text are dropped; the same text at another level still goes
// through. The branch to stderr serves while previousHandler is null.
void quietOffscreenHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

// The mold-order types of the installation's database, "A1 name, A2 name"; empty when it cannot
// be read.
QString knownOrderTypes() {
    // Reads the database directly, not through the module. The list only adds a hint to an error
    // message, so a failure here gives an empty text and doesn't hide the error being reported.
    try {
        const host::AppServerSettings settings = host::AppServerSettings::fromConfiguration();
        host::Database db(settings.databaseFile);
        host::Statement s = db.prepare(
            QStringLiteral("SELECT MQ001 || ' ' || MQ002 FROM CMSMQ WHERE MQ003 = ?1 ORDER BY MQ001"));
        s.bind(1, QString::fromLatin1(host::DemoData::VoucherKind));
        QStringList types;
        while (s.step())
            types << s.text(0);
        return types.join(QStringLiteral(", "));
    } catch (const host::DatabaseError&) {
        return {};
    } catch (const platform::AutomationError&) {
        return {};
    }
}

// Today's alert log of the queries the server refused or could not answer.
QString queryLogFile() {
    return QDir(installationLogFolder())
        .filePath(QStringLiteral("Alert_Query_%1.log")
                      .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
}

// Why the run's query failed, from what the run added to the query log; empty when it added nothing.
QString queryProblem(qint64 from) {
    // from is the size the log had when the session opened. If it was 500 bytes then and is 620
    // now, only the last 120 are read, so entries of earlier runs are not taken for this one. A
    // log that is absent or has not grown gives an empty text.
    QFile log(queryLogFile());
    if (!log.open(QIODevice::ReadOnly) || log.size() <= from || !log.seek(from))
        return {};
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return {};
    // Of several new entries the last one counts. Everything after the first "] " is kept, later
    // brackets included: "[x] a [b] c" gives "a [b] c". A line without "] " gives an empty reason.
    QString reason = lines.last().section(QStringLiteral("] "), 1).trimmed();
    for (const char* lead : {"The query could not be run: ", "The rows of the query could not be read: "})
        if (reason.startsWith(QLatin1String(lead)))
            reason = reason.mid(qsizetype(qstrlen(lead)));
    // These reasons are limits that can be changed, so the settings that govern them are named.
    // The case of a single row below names MaxAnswerSize alone, since the number of rows plays no
    // part in it.
    if (reason.startsWith(QLatin1String("The answer is larger than")) ||
        reason.startsWith(QLatin1String("The answer holds more than")))
        reason += QStringLiteral(" (MaxAnswerSize and MaxRows of [Application Server] in CorvaneS.ini)");
    else if (reason.startsWith(QLatin1String("One row of the answer is larger than")))
        reason += QStringLiteral(" (MaxAnswerSize of [Application Server] in CorvaneS.ini)");
    return QStringLiteral("%1 (kept in %2)").arg(reason, QDir::toNativeSeparators(log.fileName()));
}

} // namespace

// The methods are registered by name, and the module calls them while a command runs. Their
// handlers hold a plain pointer to this job, so they are valid only as long as it lives.
HostJob::HostJob(TerminalProgress& progress)
    : DispatchObject(QStringLiteral("CorvaneJob")), m_progress(progress) {
    addMethod(QStringLiteral("Progress"), [this](VariantArgs& args) {
        const QString step = platform::argAt(args, 0, QStringLiteral("Progress")).toText();
        const int done = platform::argAt(args, 1, QStringLiteral("Progress")).toInt();
        const int total = platform::argAt(args, 2, QStringLiteral("Progress")).toInt();
        // Kept beside the display so that lastTotal() can still give the figure after the step is
        // over. A later report for the same step replaces it.
        m_totals.insert(step, total);
        m_progress.update(step, done, total);
        return Variant();
    });
    addMethod(QStringLiteral("Rows"), [this](VariantArgs& args) {
        // failed() reads this figure: 0 means the query ran and found nothing, a negative one that
        // no row count came.
        m_rows = platform::argAt(args, 0, QStringLiteral("Rows")).toInt();
        return Variant();
    });
    addMethod(QStringLiteral("Sent"), [this](VariantArgs& args) {
        // A receiver key is printed as it is, its control characters escaped.
        const QString receiver =
            platform::escapeControls(platform::argAt(args, 0, QStringLiteral("Sent")).toText());
        const bool sent = platform::argAt(args, 1, QStringLiteral("Sent")).toBool();
        const QString message = platform::argAt(args, 2, QStringLiteral("Sent")).toText();
        // A fourth argument true: the mail or fax waits in the outbox or spool.
        if (args.size() > 3 && args[3].deref().toBool()) {
            // A kept message is neither sent nor failed. It has its own count, and the return
            // keeps it out of the other two. A call with only three arguments never comes here.
            ++m_queued;
            m_progress.finish();
            out(QStringLiteral("kept for %1: %2").arg(receiver, oneLine(message)));
            return Variant();
        }
        sent ? ++m_sent : ++m_failed;
        m_progress.finish();
        (sent ? out : err)(sent ? QStringLiteral("sent to %1: %2").arg(receiver, oneLine(message))
                                : QStringLiteral("not sent to %1: %2").arg(receiver, oneLine(message)));
        return Variant();
    });
    addMethod(QStringLiteral("Printed"), [this](VariantArgs& args) {
        const auto at = [&args](int i) { return platform::argAt(args, i, QStringLiteral("Printed")); };
        // The seven arguments fill Printed in the order of its fields. A second call replaces the
        // whole record; nothing is added up.
        m_printed = Printed{at(0).toInt(),  at(1).toInt(), at(2).toInt(), at(3).toText(),
                            at(4).toText(), at(5).toInt(), at(6).toInt()};
        return Variant();
    });
}

// Gives 0 for a step that was never reported, the same as for one reported with a total of 0.
int HostJob::lastTotal(const QString& step) const {
    return m_totals.value(step);
}

// The job is held by a shared pointer because setOutput passes it on to the module as an
// automation object, and both sides then refer to the same one.
ModuleSession::ModuleSession(QString command, SignInOptions signIn)
    : m_command(std::move(command)), m_signIn(std::move(signIn)),
      m_job(std::make_shared<HostJob>(m_progress)) {}

ModuleSession::~ModuleSession() {
    m_progress.finish();
    // The form goes before the event loop and the responder it may still use.
    m_controller.reset();
    // The responder set in open() captures this session. Left in place, it would be called on a
    // destroyed object at the next message.
    platform::setMessageDialogResponder({});
}

// Prints its own reason before it returns false, so the caller only has to end. A session whose
// open() failed must not be used further, as it may have no controller.
bool ModuleSession::open() {
    // The flag lasts for the whole process, so the handler is installed once even if several
    // sessions open. A second installation would get quietOffscreenHandler back as the previous
    // handler, which would then call itself without end.
    static bool quieted = false;
    if (!canShowWindows() && !quieted) {
        quieted = true;
        previousHandler = qInstallMessageHandler(quietOffscreenHandler);
    }
    // Taken before the module does anything, so that whatever is added later belongs to this run.
    // A log that doesn't exist yet has size 0, and all of it then counts as new.
    m_queryLogStart = QFileInfo(queryLogFile()).size();
    m_loader = std::make_unique<ModuleLoader>();
    if (!m_loader->load(ModuleLoader::defaultModulePath())) {
        err(QStringLiteral("corvane %1: %2").arg(m_command, m_loader->error()));
        return false;
    }
    QString setupError;
    if (!registerInstallationServices(m_signIn.user, &setupError)) {
        err(QStringLiteral("corvane %1: no installation: %2; %3")
                .arg(m_command, setupError, installationHint()));
        return false;
    }
    m_controller = m_loader->createController();
    if (!m_controller) {
        err(QStringLiteral("corvane %1: the module gave no controller").arg(m_command));
        return false;
    }
    m_controller->HostServices =
        Variant(platform::CreateAutomationObject(QStringLiteral("AnvorWorkCenter.Manager")));
    // Nobody is at the screen: the module's messages are written out and answered OK.
    platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
        m_progress.finish();
        // applyConditions compares this count before and after its request to see whether the form
        // complained.
        ++m_messages;
        err(QStringLiteral("message: %1").arg(oneLine(r.text)));
        return int(platform::mrOk);
    });
    int status = -1;
    try {
        status = m_controller->OpenForm(
            Variant(QList<Variant>{m_signIn.user, m_signIn.company, m_signIn.database, Variant(0)}));
    } catch (const std::exception& e) {
        err(QStringLiteral("corvane %1: the option form did not open: %2")
                .arg(m_command, oneLine(QString::fromUtf8(e.what()))));
        return false;
    }
    // Both are asked, because a status of 0 alone doesn't show that a form exists.
    if (status != 0 || m_controller->HasNoForm()) {
        err(QStringLiteral("corvane %1: the option form did not open").arg(m_command));
        return false;
    }
    return true;
}

// Each option becomes a list of name and value, and the job is added as the last one: two options
// reach the module as three pairs. The list is taken by value, so the caller's own copy doesn't
// gain the extra entry.
bool ModuleSession::setOutput(QList<std::pair<QString, Variant>> options) {
    options.append({QStringLiteral("Job"), Variant(platform::AutomationPtr(m_job))});
    QList<Variant> pairs;
    for (const auto& [name, value] : options)
        pairs.append(Variant(QList<Variant>{name, value}));
    if (!execute(DLLC_SetHostOutput, Variant(pairs))) {
        err(QStringLiteral("corvane %1: the module does not take the host's output options").arg(m_command));
        return false;
    }
    return true;
}

// The status alone is not enough: the form can accept the request and still reject a value in it,
// which shows only as a message. Any message during the request therefore counts as a refusal.
bool ModuleSession::applyConditions(const ConditionRequest& request) {
    const int before = m_messages;
    const int status = m_controller->SendRunRequest(request.runRequest(0));
    // Called before the status is looked at, so the form is hidden on failure too.
    m_controller->SetFormVisible(0);
    if (status != 0 || m_controller->HasNoForm()) {
        err(QStringLiteral("corvane %1: the option form did not take the conditions").arg(m_command));
        return false;
    }
    // A refused order type is emptied by the form and told in a message.
    if (m_messages != before) {
        const QString types = knownOrderTypes();
        err(QStringLiteral("corvane %1: the option form refused the conditions%2")
                .arg(m_command, types.isEmpty()
                                    ? QString()
                                    : QStringLiteral(" (the mold-order types are %1)").arg(types)));
        return false;
    }
    return true;
}

// The module answers 0 for success, which becomes true here. The progress display is ended on
// failure as well, before the caller prints anything.
bool ModuleSession::execute(int command, const Variant& params) {
    const bool done = m_controller->ExecuteCommand(command, 0, params) == 0;
    m_progress.finish();
    return done;
}

// Picks the most telling reason: a new entry in the query log when no row count came, then the
// hint about left-out vouchers when the count is 0, and otherwise just what. With no count and no
// new entry, what is printed alone. The result is 1 in each case, so a command can return this
// call directly.
int ModuleSession::failed(const QString& what) {
    const QString problem = m_job->rows() < 0 ? queryProblem(m_queryLogStart) : QString();
    if (!problem.isEmpty())
        err(QStringLiteral("corvane %1: %2; the query failed: %3").arg(m_command, what, oneLine(problem)));
    else if (m_job->rows() == 0)
        // The form's defaults leave vouchers out; a new user learns which.
        err(QStringLiteral("corvane %1: no orders match the conditions; %2")
                .arg(m_command, m_command == QLatin1String("send")
                                    ? QStringLiteral("vouchers sent before and unconfirmed ones are left out")
                                    : QStringLiteral("printed vouchers are left out unless --printed all")));
    else
        err(QStringLiteral("corvane %1: %2").arg(m_command, what));
    return 1;
}

// Returns 2 when the arguments are wrong, 1 when the sign-in, the opening or an exception stops
// the command, and otherwise whatever run returns.
int runVoucherCommand(
    const QString& command, const QStringList& args, const QStringList& valueOptions,
    const QStringList& flagOptions,
    const std::function<int(ModuleSession&, const ParsedOptions&, const ConditionRequest&)>& run,
    const std::function<bool(const ParsedOptions&, ConditionRequest&, QString&)>& more) {
    ParsedOptions options;
    ConditionRequest request;
    QString error;
    SignInOptions signIn;
    // The order matters, as each step uses what an earlier one filled in and the first failure
    // stops the chain with its text in error. more sees the request after the common conditions
    // are in it and can change it or refuse; an empty function is skipped.
    if (!parseOptions(args, conditionOptionNames() + SignInOptions::names() + valueOptions, flagOptions,
                      options, error) ||
        !conditionRequest(options, request, error) || (more && !more(options, request, error)) ||
        !signIn.resolve(options.value(QStringLiteral("--user")), options.value(QStringLiteral("--company")),
                        options.value(QStringLiteral("--db")),
                        options.value(QStringLiteral("--password-file")), &error)) {
        err(QStringLiteral("corvane %1: %2 (corvane %1 --help)").arg(command, error));
        return 2;
    }
    // Signing in comes before the session exists, so a refused user is told without the module
    // being loaded.
    if (!signIn.signIn(&error)) {
        err(QStringLiteral("corvane %1: %2").arg(command, error));
        return 1;
    }
    // Declared outside the try block, so the session is still alive while an exception is
    // reported, and its destructor closes the form on every return from here on.
    ModuleSession session(command, signIn);
    if (!session.open())
        return 1;
    try {
        return run(session, options, request);
    } catch (const std::exception& e) {
        err(QStringLiteral("corvane %1: %2").arg(command, oneLine(QString::fromUtf8(e.what()))));
        return 1;
    }
}

} // namespace corvane
