// corvane export: every page of the vouchers on the conditions written as a picture file.
#include "host/client/Command.h"
#include "host/client/commands/ModuleSession.h"

#include <QDir>
#include <QFileInfo>

using platform::Variant;

namespace corvane {
namespace {

// The picture kinds of the converter library, in its numbering.
const QStringList Kinds{QStringLiteral("bmp"), QStringLiteral("jpeg"), QStringLiteral("png"),
                        QStringLiteral("tiff"), QStringLiteral("pdf")};
// Runs parallel to Kinds: one index selects the kind and its extension, so both lists must change
// together.
const QStringList Extensions{QStringLiteral(".bmp"), QStringLiteral(".jpg"), QStringLiteral(".png"),
                             QStringLiteral(".tif"), QStringLiteral(".pdf")};
constexpr int MaxDpi = 1200;

// Relies on the rules of checkOptions: a kind missing from Kinds would give -1 here and index
// Extensions out of range, and a --dpi text that is no number would become 0.
int exportPictures(ModuleSession& session, const ParsedOptions& options, const ConditionRequest& request) {
    const int kind = options.has(QStringLiteral("--kind"))
                         ? int(Kinds.indexOf(options.value(QStringLiteral("--kind"))))
                         : 0;
    const int dpi =
        options.has(QStringLiteral("--dpi")) ? options.value(QStringLiteral("--dpi")).toInt() : 96;
    const QString given = options.value(QStringLiteral("--prefix"));
    const QFileInfo info(given);
    // For the prefix "out/v" this makes the folder out; "v" is only the start of the picture
    // names.
    if (!QDir().mkpath(info.absolutePath())) {
        err(QStringLiteral("corvane export: cannot make the folder %1").arg(info.absolutePath()));
        return 1;
    }
    const QString prefix = given.endsWith(QLatin1Char('/')) ? info.absoluteFilePath() + QLatin1Char('/')
                                                            : info.absoluteFilePath();
    if (!session.setOutput({}) || !session.applyConditions(request))
        return 1;
    // Without a voucher key the conditions choose the vouchers; with one, the key goes in front of
    // the same three values.
    const bool done =
        request.voucherKey.isEmpty()
            ? session.execute(DLLC_ExportByConditions, Variant(QList<Variant>{kind, prefix, dpi}))
            : session.execute(DLLC_ExportVoucherPictures,
                              Variant(QList<Variant>{request.voucherKey, kind, prefix, dpi}));
    if (!done)
        return session.failed(QStringLiteral("the pictures were not written"));
    const int pages = session.job().lastTotal(QStringLiteral("export"));
    // Page numbers are padded to the width of the last one: with 12 pages, prefix "v" and kind
    // png, the first name ends in v01.png and the last in v12.png.
    const int digits = int(QString::number(pages).size());
    const auto name = [&](int page) {
        return prefix + QString::number(page).rightJustified(digits, QLatin1Char('0')) + Extensions[kind];
    };
    // Both names go in with a single arg call, so a "%4" inside the first path is not taken for a
    // place marker.
    out(QStringLiteral("exported %1 pictures at %2 dpi: %3 .. %4")
            .arg(pages)
            .arg(dpi)
            .arg(name(1), name(pages)));
    return 0;
}

// Holds the defaults that exportPictures uses as well, bmp and 96 dpi; a change to one must be
// made in both. Kinds are compared with case, so "PNG" is refused.
bool checkOptions(const ParsedOptions& options, ConditionRequest&, QString& error) {
    if (options.value(QStringLiteral("--prefix")).isEmpty()) {
        error = QStringLiteral(
            "--prefix PREFIX is required: the pictures are named PREFIX1.bmp, PREFIX2.bmp, ...");
        return false;
    }
    if (options.has(QStringLiteral("--kind")) && !Kinds.contains(options.value(QStringLiteral("--kind")))) {
        error = QStringLiteral("--kind needs bmp, jpeg, png, tiff or pdf");
        return false;
    }
    // Starts as true because toInt sets it only when --dpi is given; the default of 96 must pass.
    bool ok = true;
    const int dpi =
        options.has(QStringLiteral("--dpi")) ? options.value(QStringLiteral("--dpi")).toInt(&ok) : 96;
    if (!ok || dpi < 1 || dpi > MaxDpi) {
        error = QStringLiteral("--dpi needs 1 to %1").arg(MaxDpi);
        return false;
    }
    return true;
}

int runExport(const QStringList& args) {
    return runVoucherCommand(QStringLiteral("export"), args,
                             {QStringLiteral("--prefix"), QStringLiteral("--kind"), QStringLiteral("--dpi")},
                             {}, exportPictures, checkOptions);
}

// Built during static initialization, before main. conditionUsage belongs to another source file
// but uses only literals, so the order in which the files are initialized does not matter.
const CommandRegistration registration({
    QStringLiteral("export"),
    conditionUsage() + QStringLiteral(" --prefix PREFIX [--kind bmp|jpeg|png|tiff|pdf] [--dpi N]"),
    QStringLiteral(
        "write every page of the mold orders on the conditions as a picture file (96 dpi unless --dpi)"),
    runExport,
});

} // namespace
} // namespace corvane
