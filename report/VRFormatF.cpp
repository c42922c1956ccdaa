/*
 * Builds the bands and labels of a voucher page in code and fills their fixed texts. The
 * constructor creates header, detail and footer in that order, then tells the report which band
 * starts, fills, follows and ends a page. Setters called from outside put titles, notes and
 * sign-in lines into the labels. The enabled state of certain labels is recorded after
 * construction and after each style load, so the design stays known when a label's state changes
 * later.
 */
#include "report/VRFormatF.h"

#include "platform/components/Font.h"
#include "platform/designer/RuntimeDesigner.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportText.h"

namespace {

using platform::Font;
using platform::ReportBand;
using platform::ReportLabel;
using platform::TextAlignment;

// The voucher's labels print in 9 points of the bands' Ming face.
Font labelFont() {
    return Font(QStringLiteral("細明體"), 9, platform::CHINESEBIG5_CHARSET);
}

// The owner holds the label as a component, while the band decides where it prints; the position
// is relative to that band. Callers that want another font set it afterwards, since the label font
// is applied here.
ReportLabel* addLabel(platform::Component* owner, ReportBand* band, const char* name, const QString& caption,
                      QRect place, TextAlignment alignment = TextAlignment::LeftJustify) {
    auto* label = new ReportLabel(owner);
    label->setName(QString::fromLatin1(name));
    label->setBand(band);
    label->setCaption(caption);
    label->setBounds(place.x(), place.y(), place.width(), place.height());
    label->setAlignment(alignment);
    label->setFont(labelFont());
    label->setTransparent(true);
    return label;
}

ReportBand* addBand(platform::Component* owner, platform::Report* report, platform::BandType type,
                    const char* name, int height) {
    auto* band = new ReportBand(owner, type, report);
    band->setName(QString::fromLatin1(name));
    band->setHeight(height);
    return band;
}

} // namespace

// The order of the calls matters: createFooter uses QRGroup and the print event of lblCreateDate1,
// both made by createHeader, and the page bands can be assigned only once all four exist.
TfrmVRFormat::TfrmVRFormat(platform::Component* owner) : TfrmVRBaseFmt(owner), m_ownerForm(owner) {
    setName(QStringLiteral("frmVRFormat"));
    createHeader();
    createDetail();
    createFooter();

    // Two voucher pages to a sheet, each laid out from the four page bands.
    QuickRep1->setPageStyle(platform::PageStyle::HalfPage);
    QuickRep1->setPageStartBand(QRGroup);
    QuickRep1->setPageDetailBand(QRDetailBand);
    QuickRep1->setPageAttachDetailBand(QRGroupFooter);
    QuickRep1->setPageEndBand(GroupFooterChildBand);

    // Assigning the event here makes this class's handler the one that runs; it calls the base
    // handler itself.
    DreamDesigner1->OnLoadChanges = platform::DesignerChangesEvent::bind(
        this, &TfrmVRFormat::DreamDesigner1LoadChanges, QStringLiteral("DreamDesigner1LoadChanges"));
    // Comes last because it reads labels from the footer, which must exist by then.
    takeDesignedStates();
}

TfrmVRFormat::~TfrmVRFormat() = default;

void TfrmVRFormat::createHeader() {
    auto* group = new platform::ReportGroup(this, QuickRep1);
    group->setName(QStringLiteral("QRGroup"));
    group->setHeight(114);
    // The group does not repeat itself on a new page; the constructor also names this band as the
    // report's page start band.
    group->setReprintOnNewPage(false);
    group->OnBeforePrint = platform::BandBeforePrintEvent::bind(this, &TfrmVRFormat::QRGroupBeforePrint,
                                                                QStringLiteral("QRGroupBeforePrint"));
    QRGroup = group;

    lblCompany = addLabel(this, QRGroup, "lblCompany", QStringLiteral("公司名稱"), {0, 4, 740, 26},
                          TextAlignment::Center);
    Font company(QStringLiteral("新細明體"), 18, platform::CHINESEBIG5_CHARSET);
    company.setStyle(platform::fsBold);
    lblCompany->setFont(company);
    lblVoucherName = addLabel(this, QRGroup, "lblVoucherName", QStringLiteral("單據名稱"), {0, 36, 740, 18},
                              TextAlignment::Center);
    lblVoucherName->setFont(Font(QStringLiteral("細明體"), 12, platform::CHINESEBIG5_CHARSET));
    lblCreateDate1 = addLabel(this, QRGroup, "lblCreateDate1", QStringLiteral("製表日期"), {8, 90, 120, 13});
    // The handler receives the text by reference, so it can change what is printed while the
    // caption keeps the value set through SetHeaderText.
    lblCreateDate1->OnPrint = platform::TextPrintEvent::bind(this, &TfrmVRFormat::lblCreateDate1Print,
                                                             QStringLiteral("lblCreateDate1Print"));
    lblPageNo = addLabel(this, QRGroup, "lblPageNo", QStringLiteral("單據頁數"), {620, 90, 40, 13},
                         TextAlignment::RightJustify);
    lblTotalPage = addLabel(this, QRGroup, "lblTotalPage", QStringLiteral("單據總頁數"), {680, 90, 40, 13});
}

void TfrmVRFormat::createDetail() {
    QRDetailBand = addBand(this, QuickRep1, platform::BandType::Detail, "QRDetailBand", 40);
    QRDetailBand->OnBeforePrint = platform::BandBeforePrintEvent::bind(
        this, &TfrmVRFormat::QRDetailBandBeforePrint, QStringLiteral("QRDetailBandBeforePrint"));
    lblSeq = addLabel(this, QRDetailBand, "lblSeq", QStringLiteral("項次"), {8, 12, 40, 13});
}

void TfrmVRFormat::createFooter() {
    QRGroupFooter = addBand(this, QuickRep1, platform::BandType::GroupFooter, "QRGroupFooter", 90);
    QRGroupFooter->OnBeforePrint = platform::BandBeforePrintEvent::bind(
        this, &TfrmVRFormat::QRGroupFooterBeforePrint, QStringLiteral("QRGroupFooterBeforePrint"));
    // Ties the footer to the group, and below the child band to the footer, so that notes, sign-in
    // lines and pictures print after the footer.
    QRGroup->setFooterBand(QRGroupFooter);
    lblNoData = addLabel(this, QRGroupFooter, "lblNoData", QStringLiteral("以下空白//"), {8, 8, 120, 13});

    GroupFooterChildBand = addBand(this, QuickRep1, platform::BandType::Child, "GroupFooterChildBand", 170);
    QRGroupFooter->setChildBand(GroupFooterChildBand);
    ReportBand* child = GroupFooterChildBand;
    lblNote1 = addLabel(this, child, "lblNote1", QStringLiteral("備註1"), {12, 4, 706, 13});
    lblNote2 = addLabel(this, child, "lblNote2", QStringLiteral("備註2"), {12, 20, 706, 13});
    lblNote3 = addLabel(this, child, "lblNote3", QStringLiteral("備註3"), {12, 36, 706, 13});
    lblSignIn1 = addLabel(this, child, "lblSignIn1", QStringLiteral("簽核欄1"), {12, 56, 706, 13});
    lblSignIn2 = addLabel(this, child, "lblSignIn2", QStringLiteral("簽核欄2"), {12, 72, 706, 13});
    lblSignIn3 = addLabel(this, child, "lblSignIn3", QStringLiteral("簽核欄3"), {12, 88, 706, 13});
    lblCreateDate2 = addLabel(this, child, "lblCreateDate2", QStringLiteral("製表日期"), {12, 108, 120, 13});
    // The date at the foot prints as the one at the head does.
    lblCreateDate2->OnPrint = lblCreateDate1->OnPrint;
    lblNextPage = addLabel(this, child, "lblNextPage", QStringLiteral("接下頁..."), {640, 108, 80, 13});

    const int lefts[] = {12, 96, 180, 265, 349, 432, 516};
    // Addresses of the named members, so that one loop can create the pictures and still fill
    // SignPic1 to SignPic7. The order here must match the names given in the loop.
    platform::ReportImage** pictures[] = {&SignPic1, &SignPic2, &SignPic3, &SignPic4,
                                          &SignPic5, &SignPic6, &SignPic7};
    for (int i = 0; i < 7; ++i) {
        auto* picture = new platform::ReportImage(this);
        picture->setName(QStringLiteral("SignPic%1").arg(i + 1));
        picture->setBand(child);
        // Each picture is 80 wide and the lefts leave 4 or 5 pixels between them: 12 + 80 = 92,
        // and the next starts at 96. The bottom edge, 128 + 40 = 168, stays within the band's
        // height of 170.
        picture->setBounds(lefts[i], 128, 80, 40);
        picture->setStretch(true);
        *pictures[i] = picture;
    }
}

// The list is in number order, so index 0 is SignPic1.
QList<platform::ReportImage*> TfrmVRFormat::signPictures() const {
    return {SignPic1, SignPic2, SignPic3, SignPic4, SignPic5, SignPic6, SignPic7};
}

void TfrmVRFormat::SetHeaderText(int kind, const QString& text) {
    switch (kind) {
    case 0:
        // An empty title keeps the caption already there, while an empty text for the other kinds
        // clears their label. Unknown kinds are ignored.
        if (!text.isEmpty())
            lblVoucherName->setCaption(text);
        break;
    case 1:
        lblCreateDate1->setCaption(text);
        break;
    case 2:
        lblNoData->setCaption(text);
        break;
    case 3:
        lblNextPage->setCaption(text);
        break;
    default:
        break;
    }
}

// The whole list is kept, but only the first three lines reach labels. QStringList::value gives an
// empty string past the end, so with two lines the third label is cleared instead of keeping an
// old text.
void TfrmVRFormat::SetSignInLines(const QStringList& lines) {
    m_signInLines = lines;
    const QList<ReportLabel*> labels = signInLabels();
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setCaption(lines.value(i));
}

void TfrmVRFormat::SetNotes(const QStringList& lines) {
    m_noteLines = lines;
    const QList<ReportLabel*> labels = noteLabels();
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setCaption(lines.value(i));
}

void TfrmVRFormat::InitData() {
    TfrmVRBaseFmt::InitData();
    // Set after the base has initialised. Index 1 is the second company line, and the caption
    // becomes empty when there is none.
    lblCompany->setCaption(CompanyLines().value(1));
}

void TfrmVRFormat::DreamDesigner1LoadChanges(platform::RuntimeDesigner* designer, bool& handled) {
    TfrmVRBaseFmt::DreamDesigner1LoadChanges(designer, handled);
    // A loaded style can switch labels on or off, so the recorded states are taken again once the
    // base handler has finished.
    takeDesignedStates();
}

// Records which labels the design shows, for the Designed accessors. It must run while the enabled
// flags still reflect the design: if it ran after printing code had changed a label, that
// temporary state would be recorded as the designed one.
void TfrmVRFormat::takeDesignedStates() {
    const QList<ReportLabel*> signIns = signInLabels();
    const QList<ReportLabel*> notes = noteLabels();
    for (int i = 0; i < 3; ++i) {
        m_designedSignIn[i] = signIns[i]->enabled();
        m_designedNote[i] = notes[i]->enabled();
    }
    m_designedNoData = lblNoData->enabled();
    m_designedNextPage = lblNextPage->enabled();
}

// The table is created on the first call and linked to the base layout's table, so the inherited
// properties remain reachable.
const platform::PropertyTable& TfrmVRFormat::staticProperties() {
    static const platform::PropertyTable table(QStringLiteral("TfrmVRFormat"),
                                               &TfrmVRBaseFmt::staticProperties());
    return table;
}
