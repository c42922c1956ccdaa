// corvane print: the vouchers on the conditions printed, on the printer or into a PDF file.
#include "host/client/Command.h"
#include "host/client/commands/ModuleSession.h"

#include <QFileInfo>

using platform::Variant;

namespace corvane {
namespace {

int print(ModuleSession& session, const ParsedOptions& options, const ConditionRequest& request) {
    QList<std::pair<QString, Variant>> output;
    // Made absolute here, against the folder the command was started in, so the module does not
    // depend on its own idea of the current folder.
    const QString pdf = options.has(QStringLiteral("--out"))
                            ? QFileInfo(options.value(QStringLiteral("--out"))).absoluteFilePath()
                            : QString();
    // Without --out no PrintFile option is sent, and the list that reaches the module holds only
    // the job object.
    if (!pdf.isEmpty())
        output.append({QStringLiteral("PrintFile"), pdf});
    if (!session.setOutput(output) || !session.applyConditions(request))
        return 1;
    // The leading false asks for printing where the preview command passes true. As there, a
    // voucher key picks one voucher and an empty key leaves the choice to the conditions.
    const bool printed =
        request.voucherKey.isEmpty()
            ? session.execute(DLLC_PrintByConditions, Variant(QList<Variant>{false}))
            : session.execute(DLLC_PrintVoucher, Variant(QList<Variant>{false, request.voucherKey}));
    if (!printed)
        return session.failed(QStringLiteral("the vouchers were not printed"));
    // The row count is filled in before the file name, so a percent sequence in the name is not
    // taken for a place to fill.
    out(pdf.isEmpty()
            ? QStringLiteral("printed the vouchers of %1 rows").arg(session.job().rows())
            : QStringLiteral("printed the vouchers of %1 rows into %2").arg(session.job().rows()).arg(pdf));
    return 0;
}

int runPrint(const QStringList& args) {
    return runVoucherCommand(QStringLiteral("print"), args, {QStringLiteral("--out")}, {}, print,
                             [](const ParsedOptions& options, ConditionRequest&, QString& error) {
                                 // Runs before the session is opened, so a wrong name ends with
                                 // status 2 and the module is not loaded. The ending is compared
                                 // without regard to case, so LIST.PDF passes.
                                 if (options.has(QStringLiteral("--out")) &&
                                     !options.value(QStringLiteral("--out"))
                                          .endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
                                     error = QStringLiteral("--out needs a file name ending in .pdf");
                                     return false;
                                 }
                                 return true;
                             });
}

const CommandRegistration registration({
    QStringLiteral("print"),
    conditionUsage() + QStringLiteral(" [--out FILE.pdf]"),
    QStringLiteral("print the mold orders on the conditions (into a PDF file with --out)"),
    runPrint,
});

} // namespace
} // namespace corvane
