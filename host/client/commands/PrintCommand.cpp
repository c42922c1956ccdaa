// corvane print: the vouchers on the conditions printed, on a printer or into a PDF file.
#include "host/client/Command.h"
#include "host/client/commands/ModuleSession.h"

#include <QDir>
#include <QFileInfo>

using platform::Variant;

namespace corvane {
namespace {

// Prints vouchers through a module session and reports the outcome. runPrint hands the option
// names, print and checkOptions to runVoucherCommand, which parses the arguments and opens the
// session. checkOptions judges the option values, while print turns them into output options,
// applies the conditions, executes the print command and reads the result from the session's job
// object. The output options are set before the conditions are applied, and both come before the
// execute call.
const QString Out = QStringLiteral("--out");
const QString Printer = QStringLiteral("--printer");
const QString Copies = QStringLiteral("--copies");
const QString Duplex = QStringLiteral("--duplex");

// Only 1 takes the singular, so 0 gives "0 pages".
QString counted(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

int print(ModuleSession& session, const ParsedOptions& options, const ConditionRequest& request) {
    QList<std::pair<QString, Variant>> output;
    // A relative name is resolved against the current folder before the module sees it: from
    // /work, "out/a.pdf" becomes "/work/out/a.pdf". Without --out the path stays empty and no
    // PrintFile option is passed.
    const QString pdf = options.has(Out) ? QFileInfo(options.value(Out)).absoluteFilePath() : QString();
    if (!pdf.isEmpty()) {
        const QString folder = QFileInfo(pdf).absolutePath();
        // The folder is not created here, so a mistyped path ends the run before anything is
        // printed.
        if (!QFileInfo(folder).isDir()) {
            err(QStringLiteral("corvane print: the folder %1 does not exist")
                    .arg(QDir::toNativeSeparators(folder)));
            return 1;
        }
        output.append({QStringLiteral("PrintFile"), pdf});
    }
    if (options.has(Printer))
        output.append({QStringLiteral("Printer"), options.value(Printer)});
    if (options.has(Copies))
        output.append({QStringLiteral("Copies"), options.value(Copies).toInt()});
    if (options.has(Duplex))
        output.append({QStringLiteral("Duplex"), options.value(Duplex)});
    // Both calls have already said why they failed, so no message is added. If the output options
    // fail, the conditions are not applied.
    if (!session.setOutput(output) || !session.applyConditions(request))
        return 1;
    // With a voucher key just that voucher is printed, otherwise whatever the conditions select.
    // The leading false asks for printing; the preview command passes true in its place.
    const bool printed =
        request.voucherKey.isEmpty()
            ? session.execute(DLLC_PrintByConditions, Variant(QList<Variant>{false}))
            : session.execute(DLLC_PrintVoucher, Variant(QList<Variant>{false, request.voucherKey}));
    if (!printed)
        return session.failed(QStringLiteral("the vouchers were not printed"));
    const std::optional<HostJob::Printed>& done = session.job().printed();
    // The execute call succeeded but the module reported no figures, so the message has none and
    // the run still counts as a success.
    if (!done) {
        out(QStringLiteral("printed the vouchers"));
        return 0;
    }
    const QString what =
        QStringLiteral("printed %1, %2, %3")
            .arg(counted(done->vouchers, "voucher", "vouchers"), counted(done->pages, "page", "pages"),
                 counted(done->sheets, "sheet", "sheets"));
    // The first arg call fills %1 and both places of %2, the second fills %3. Printer P1 with job
    // 42 gives "on the printer P1: job P1-42 accepted".
    out(done->file.isEmpty() ? QStringLiteral("%1 on the printer %2: job %2-%3 accepted")
                                   .arg(what, done->printer)
                                   .arg(done->jobId)
                             : QStringLiteral("%1 into %2").arg(what, done->file));
    // The vouchers are printed by now and the line above has said so, yet the status is 1 so that
    // a calling script notices the counts. With 2 failures among 3 vouchers the message says "2 of
    // 3 vouchers".
    if (done->countsFailed > 0) {
        err(QStringLiteral("corvane print: the print counts of %1 of %2 were not raised (the reason is in "
                           "Log/Alert_PrintCount_*.log of the installation)")
                .arg(done->countsFailed)
                .arg(counted(done->vouchers, "voucher", "vouchers")));
        return 1;
    }
    return 0;
}

bool checkOptions(const ParsedOptions& options, ConditionRequest&, QString& error) {
    // The ending may be in either case, so "A.PDF" passes; an empty name fails here too.
    if (options.has(Out) && !options.value(Out).endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        error = QStringLiteral("--out needs a file name ending in .pdf");
        return false;
    }
    if (options.has(Out) && options.has(Printer)) {
        error = QStringLiteral("--out and --printer exclude each other");
        return false;
    }
    if (options.has(Printer) && options.value(Printer).trimmed().isEmpty()) {
        error = QStringLiteral("--printer needs the name of a printer (corvane printers lists them)");
        return false;
    }
    if (options.has(Copies)) {
        bool ok = false;
        const int n = options.value(Copies).toInt(&ok);
        // "0", "1000" and "2x" are all refused, the last because toInt clears ok unless the whole
        // text is a number.
        if (!ok || n < 1 || n > 999) {
            error = QStringLiteral("--copies needs a number from 1 to 999");
            return false;
        }
    }
    // The comparison is case-sensitive, so "Long" is refused.
    if (options.has(Duplex) && !QStringList{"long", "short", "none"}.contains(options.value(Duplex))) {
        error = QStringLiteral("--duplex needs long, short or none");
        return false;
    }
    return true;
}

int runPrint(const QStringList& args) {
    return runVoucherCommand(QStringLiteral("print"), args, {Out, Printer, Copies, Duplex}, {}, print,
                             checkOptions);
}

const CommandRegistration registration({
    QStringLiteral("print"),
    conditionUsage() +
        QStringLiteral(" [--out FILE.pdf | --printer NAME] [--copies N] [--duplex long|short|none]"),
    QStringLiteral("print the mold orders on the conditions: on the program's printer, else the default "
                   "printer (--printer names another), or into a PDF file with --out"),
    runPrint,
});

} // namespace
} // namespace corvane
