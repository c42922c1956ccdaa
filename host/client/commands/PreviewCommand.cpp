// corvane preview: the vouchers on the conditions in the preview window; --pages saves its pages.
#include "host/client/Command.h"
#include "host/client/commands/ModuleSession.h"

#include <QDir>
#include <QFileInfo>

using platform::Variant;

namespace corvane {
namespace {

// Page 7 with prefix /tmp/a gives /tmp/a0007.png. Four digits are the least width, so page 12345
// keeps all five.
QString pageFile(const QString& prefix, int page) {
    return prefix + QString::number(page).rightJustified(4, QLatin1Char('0')) + QStringLiteral(".png");
}

int preview(ModuleSession& session, const ParsedOptions& options, const ConditionRequest& request) {
    const bool pictures = options.has(QStringLiteral("--pages"));
    QString prefix = options.value(QStringLiteral("--pages"));
    if (pictures) {
        const QFileInfo info(prefix);
        if (!QDir().mkpath(info.absolutePath())) {
            err(QStringLiteral("corvane preview: cannot make the folder %1").arg(info.absolutePath()));
            return 1;
        }
        // A prefix that names a folder puts the pages inside it.
        prefix = prefix.endsWith(QLatin1Char('/')) ? info.absoluteFilePath() + QLatin1Char('/')
                                                   : info.absoluteFilePath();
    }
    // Without a screen to show it on, the preview closes once its pages are there.
    const bool closes = pictures || !canShowWindows();
    QList<std::pair<QString, Variant>> output{{QStringLiteral("ClosePreview"), closes}};
    if (pictures)
        output.append({QStringLiteral("PreviewPictures"), prefix});
    if (!session.setOutput(output) || !session.applyConditions(request))
        return 1;
    const bool shown =
        request.voucherKey.isEmpty()
            ? session.execute(DLLC_PrintByConditions, Variant(QList<Variant>{true}))
            : session.execute(DLLC_PrintVoucher, Variant(QList<Variant>{true, request.voucherKey}));
    if (!shown)
        return session.failed(QStringLiteral("the vouchers were not previewed"));
    const int pages = session.job().lastTotal(QStringLiteral("preview"));
    // A preview that closes by itself tells its pages; none means nothing was shown.
    if (closes && pages < 1)
        return session.failed(QStringLiteral("nothing was generated to preview"));
    if (pictures)
        out(QStringLiteral("saved %1 preview pages: %2 .. %3")
                .arg(pages)
                .arg(pageFile(prefix, 1), pageFile(prefix, pages)));
    else
        out(QStringLiteral("previewed the vouchers of %1 rows").arg(session.job().rows()));
    return 0;
}

int runPreview(const QStringList& args) {
    return runVoucherCommand(QStringLiteral("preview"), args, {QStringLiteral("--pages")}, {}, preview);
}

const CommandRegistration registration({
    QStringLiteral("preview"),
    conditionUsage() + QStringLiteral(" [--pages PREFIX]"),
    QStringLiteral(
        "preview the mold orders on the conditions; --pages saves each page as PREFIX0001.png, ..."),
    runPreview,
});

} // namespace
} // namespace corvane
