/*
 * Builds the mold order report on top of the inherited voucher form. The constructor sizes the
 * bands, hangs the painted form under the pages, moves the inherited labels into place and makes
 * one data-bound control for each row of LayoutFields(). InitData later picks the send mode from
 * the option form, and OpenReportData runs the query and adapts the fields to the columns that
 * came back. The print events bound here then shape dates, percentages and totals.
 */
#include "vouchers/zeze02/Zeze02FmtF.h"

#include "vouchers/zeze02/Zeze02Background.h"
#include "vouchers/zeze02/Zeze02FmtFields.h"

#include "platform/report/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportText.h"

namespace {

using platform::ReportLabel;

// Same face, size and character set as PaintZeze02Background uses for the captions, so a change
// here belongs there too.
platform::Font fieldFont() {
    return platform::Font(QStringLiteral("細明體"), 9, platform::CHINESEBIG5_CHARSET);
}

// Leaves the height as it is.
void place(platform::ReportControl* c, int left, int top, int width) {
    c->setLeft(left);
    c->setTop(top);
    c->setWidth(width);
}

} // namespace

TfrmZeze02Fmt::TfrmZeze02Fmt(platform::Component* owner) : TfrmVRFormat(owner) {
    setName(QStringLiteral("frmZeze02Fmt"));
    QuickRep1->setZoom(100);
    QRGroup->setHeight(zeze02::HeaderHeight);
    // The order type and number together are the key: a new voucher begins where the joined text
    // changes.
    QRGroup->setExpressionText(QStringLiteral("ClientDataSet1.TA001 + ClientDataSet1.TA002"));
    QRDetailBand->setHeight(zeze02::DetailHeight);
    QRGroupFooter->setHeight(zeze02::FooterHeight);
    GroupFooterChildBand->setHeight(zeze02::FootHeight);
    // Drawn on every page rather than replayed; the picture is what a reader of the report sees.
    QuickRep1->setBackgroundPicture(zeze02::Zeze02Background(), zeze02::PaintZeze02Background);
    placeInheritedControls();
    createFields();
}

TfrmZeze02Fmt::~TfrmZeze02Fmt() = default;

void TfrmZeze02Fmt::placeInheritedControls() {
    place(lblCompany, 73, 0, 596);
    place(lblVoucherName, 112, 29, 516);
    place(lblCreateDate1, 57, 64, 49);
    lblCreateDate1->setAutoSize(true);
    // The page number ends just before the "/" of the background and the count starts after it.
    place(lblPageNo, 670, 64, 25);
    lblPageNo->setAlignment(platform::TextAlignment::RightJustify);
    place(lblTotalPage, 703, 64, 19);
    place(lblSeq, -500, 5, lblSeq->width()); // off the page: the stages carry their own numbers
    place(lblNoData, 50, 6, lblNoData->width());
    const QList<ReportLabel*> notes{lblNote1, lblNote2, lblNote3};
    const QList<ReportLabel*> signIns{lblSignIn1, lblSignIn2, lblSignIn3};
    // Both blocks share a 16-pixel pitch: the notes stand at 36, 52 and 68, the sign-in lines
    // follow at 84, 100 and 116.
    for (int i = 0; i < 3; ++i) {
        place(notes[i], 12, 36 + 16 * i, 706);
        place(signIns[i], 12, 84 + 16 * i, i == 2 ? 705 : 706);
    }
    place(lblCreateDate2, 12, 131, lblCreateDate2->width());
    lblCreateDate2->setEnabled(false);
    place(lblNextPage, 663, 132, lblNextPage->width());

    lblTEL = new ReportLabel(this);
    lblFAX = new ReportLabel(this);
    // The list copies the pointers, so both labels must exist before the loop. The lefts 58 and
    // 269 each lie 52 pixels right of their captions in FixedCaptions(), at 6 and 217.
    for (auto [label, name, left, width] :
         {std::tuple{lblTEL, "lblTEL", 58, 103}, {lblFAX, "lblFAX", 269, 108}}) {
        label->setName(QString::fromLatin1(name));
        label->setBand(QRGroup);
        label->setBounds(left, 49, width, 13);
        label->setFont(fieldFont());
        label->setTransparent(true);
    }
}

// One event of each kind serves every field of that format: txtTA016Print also runs for TA012,
// TA017 and TB005, and txtTA031Print for all six totals of the foot.
void TfrmZeze02Fmt::createFields() {
    const auto dateEvent =
        platform::TextPrintEvent::bind(this, &TfrmZeze02Fmt::txtTA004Print, QStringLiteral("txtTA004Print"));
    const auto percentEvent =
        platform::TextPrintEvent::bind(this, &TfrmZeze02Fmt::txtTA016Print, QStringLiteral("txtTA016Print"));
    const auto totalEvent =
        platform::TextPrintEvent::bind(this, &TfrmZeze02Fmt::txtTA031Print, QStringLiteral("txtTA031Print"));
    for (const zeze02::LayoutField& f : zeze02::LayoutFields()) {
        platform::ReportDBText* text = nullptr;
        if (f.coded) {
            auto* coded = new platform::ReportCodedText(this);
            coded->setItems(f.items);
            text = coded;
        } else {
            text = new platform::ReportDBText(this);
        }
        text->setName(QString::fromLatin1(f.name));
        // Foot fields go on the footer's child band, so their tops count from that band and not
        // from the page.
        text->setBand(f.band == zeze02::FieldBand::Header   ? static_cast<platform::ReportBand*>(QRGroup)
                      : f.band == zeze02::FieldBand::Detail ? QRDetailBand
                                                            : GroupFooterChildBand);
        text->setDataSet(ClientDataSet1);
        text->setDataField(QString::fromLatin1(f.dataField));
        text->setBounds(f.left, f.top, f.width, f.height);
        text->setFont(fieldFont());
        text->setTransparent(false);
        text->setWordWrap(true);
        text->setAutoSize(f.sized);
        // A hidden field is still created and bound, so a layout style only has to enable it.
        text->setEnabled(f.shown);
        if (f.right)
            text->setAlignment(platform::TextAlignment::RightJustify);
        switch (f.format) {
        case zeze02::FieldFormat::Date:
            text->OnPrint = dateEvent;
            break;
        case zeze02::FieldFormat::Percentage:
            text->OnPrint = percentEvent;
            break;
        case zeze02::FieldFormat::Total:
            text->OnPrint = totalEvent;
            break;
        case zeze02::FieldFormat::AsItIs:
            break;
        }
        this->*f.member = text;
    }
}

void TfrmZeze02Fmt::InitData() {
    TfrmVRFormat::InitData();
    // Sending by fax or e-mail offers the one the send way names.
    if (Owner().controlProperty(QStringLiteral("rgSendType"), QStringLiteral("ItemIndex")).toInt() == 1) {
        // QRGroupBeforePrint uses the same test to choose between mail and fax, so keep the two
        // alike. Ways 0 and 2, and -1 for no choice, give mode 2.
        const int way = sendWay();
        SetSendModes(way == 1 || way == 3 ? 1 : 2);
    }
}

int TfrmZeze02Fmt::OpenReportData(const platform::Variant& params) {
    const int opened = OpenRemoteData(ClientDataSet1, params);
    if (opened == 1) {
        // The second dialect's query does not select these; a style that shows them prints them empty.
        for (platform::ReportDBText* text : {txtM_CREATOR, txtADMMF002, txtTA029C, txtMB022, txtAMF002})
            if (ClientDataSet1->fieldIndex(text->dataField()) < 0)
                text->setDataField(QString());
    }
    return opened;
}

// Gives 0 to 3, or -1 when the control yields no number. Without the check a failed conversion
// could pass for 0, which is a real choice.
int TfrmZeze02Fmt::sendWay() const {
    bool ok = false;
    const int way =
        Owner().controlProperty(QStringLiteral("cboSendWay"), QStringLiteral("ItemIndex")).toInt(&ok);
    return ok ? way : -1;
}

const platform::PropertyTable& TfrmZeze02Fmt::staticProperties() {
    static const platform::PropertyTable table(QStringLiteral("TfrmZeze02Fmt"),
                                               &TfrmVRFormat::staticProperties());
    return table;
}
