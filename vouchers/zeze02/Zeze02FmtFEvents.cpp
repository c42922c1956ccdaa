// The mold order as it prints: counts, send targets, stage rows, and the texts of its fields.
#include "vouchers/zeze02/Zeze02FmtF.h"
#include "vouchers/zeze02/Zeze02LayoutClass.h"

#include "runtime/DateFormats.h"

#include "platform/report/ClientDataSet.h"
#include "platform/report/FieldBinding.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportText.h"

#include <cmath>

namespace {

const QString MaskedTotal = QStringLiteral("************.**");

} // namespace

namespace {

// The fields the events read, each found once in the rows rather than by name on every page.
platform::FieldBinding TA001(QStringLiteral("TA001"));
platform::FieldBinding TA002(QStringLiteral("TA002"));
platform::FieldBinding TA007(QStringLiteral("TA007"));
platform::FieldBinding COPMA008(QStringLiteral("COPMA008"));
platform::FieldBinding COPMA009(QStringLiteral("COPMA009"));
platform::FieldBinding TB003(QStringLiteral("TB003"));

} // namespace

QString TfrmZeze02Fmt::fieldText(const platform::FieldBinding& field) const {
    const int index = field.index(*ClientDataSet1);
    return index < 0 ? ClientDataSet1->displayText(field.name()) : ClientDataSet1->displayText(index);
}

void TfrmZeze02Fmt::QRGroupBeforePrint(platform::ReportBand* sender, bool& print) {
    TfrmVRFormat::QRGroupBeforePrint(sender, print);
    const QString condition = MoldOrderKeyCondition(fieldText(TA001), fieldText(TA002));
    // Asked on a voucher's first page only; kept by the server only when the report is printed.
    if (PageInVoucher() == 1)
        UpdatePrintCount(platform::Variant(
            QList<platform::Variant>{QStringLiteral("$$MTMTA"), QStringLiteral("TA025"), condition}));

    QString receiver;
    QString address;
    const int way = sendWay();
    switch (way) {
    case 0:
        receiver = fieldText(TA007);
        address = fieldText(COPMA008);
        break;
    case 1:
        receiver = fieldText(TA007);
        address = fieldText(COPMA009);
        break;
    case 2:
    case 3:
        receiver =
            Owner().controlProperty(QStringLiteral("edtFaxEmailData"), QStringLiteral("Text")).toString();
        address = receiver;
        break;
    default:
        return; // no send way chosen: nothing to send to
    }
    const bool byMail = way == 1 || way == 3;
    AddSendPage(QStringLiteral("$$MTMTA"), QStringLiteral("TA024"), condition, receiver,
                byMail ? address : QString(), byMail ? QString() : address, PageCounter());
}

void TfrmZeze02Fmt::QRDetailBandBeforePrint(platform::ReportBand* sender, bool& print) {
    TfrmVRFormat::QRDetailBandBeforePrint(sender, print);
    // An order without stages comes as one row with empty stage columns: no stage line for it.
    // The foot stands at its place on the page all the same.
    if (fieldText(TB003).isEmpty())
        print = false;
}

void TfrmZeze02Fmt::txtTA004Print(platform::ReportControl*, QString& text) {
    text = runtime::FormatDateByOrder(DateKind, DateSeparator, runtime::YmdToDate(text));
}

void TfrmZeze02Fmt::txtTA016Print(platform::ReportControl*, QString& text) {
    bool ok = false;
    const double ratio = text.trimmed().toDouble(&ok);
    // A ratio that is empty or no number prints nothing.
    text =
        ok && std::isfinite(ratio) ? platform::PlainDecimalText(ratio * 100) + QLatin1Char('%') : QString();
}

void TfrmZeze02Fmt::txtTA031Print(platform::ReportControl*, QString& text) {
    // The amounts show on a voucher's last page only, unless totals print on every page; an
    // amount that prints nothing (no amount right) stays empty.
    if (!TotalsEveryPage && lblPageNo->caption() != lblTotalPage->caption() && !text.isEmpty())
        text = MaskedTotal;
}
