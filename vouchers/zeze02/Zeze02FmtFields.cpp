/*
 * Keeps the layout of the printed form as data: one table of fields with their place, column,
 * format and caption, and a short one of captions that belong to no table row.
 * TfrmZeze02Fmt::createFields turns the first table into report controls, and
 * PaintZeze02Background paints captions from both. Since controls and captions read the same rows,
 * moving a field moves its caption along with it. Each table is built on the first call and then
 * shared by reference. Positions are in 96-dpi pixels.
 */
#include "vouchers/zeze02/Zeze02FmtFields.h"

namespace zeze02 {

namespace {

using F = TfrmZeze02Fmt;
// Header tops serve both as the place in the group band and, unchanged, as the caption's place on
// the background, so they count from the top of the printable area.
constexpr FieldBand H = FieldBand::Header;
// Detail tops count from the top of a stage row. Their captions become column headings at the
// field's left edge: a top below 17 goes to the first heading line, 17 or more to the second, so
// txtTB007 at 17 is headed on the second.
constexpr FieldBand D = FieldBand::Detail;
// Foot tops count from the top of the foot band. The background adds FootTop to place the caption,
// so it must not be added in the table.
constexpr FieldBand T = FieldBand::Foot;

// In this and the following lists an entry is the stored code, an equals sign and the text for it,
// handed to ReportCodedText through items. Here: tax included, tax added, zero rate, exempt and
// not taxed. The codes are not consecutive, so the position in the list does not stand for the
// code.
const QStringList TaxKinds = {QStringLiteral("1=應稅內含"), QStringLiteral("2=應稅外加"),
                              QStringLiteral("3=零稅率"), QStringLiteral("4=免稅"),
                              QStringLiteral("9=不計稅")};
// New mold or mold repair, for TA005.
const QStringList OrderKinds = {QStringLiteral("1=新模"), QStringLiteral("2=修模")};
// How the order is collected, for TA009: in one payment, split by ratio, by instalments or split
// by quantity.
const QStringList Collections = {QStringLiteral("1=一次付清"), QStringLiteral("2=比率分攤"),
                                 QStringLiteral("3=分期付款 "), QStringLiteral("4=數量分攤")};
// Electronic sign-off states for TA026: pending, in progress, returned, approved, cancelling a
// confirmation, voiding, cancelling a voiding, and N for no electronic sign-off. The field starts
// hidden, so these texts matter once a style shows it.
const QStringList SignOffStates = {QStringLiteral("0=待處理"),     QStringLiteral("1=簽核中"),
                                   QStringLiteral("2=退件"),       QStringLiteral("3=已核准"),
                                   QStringLiteral("4=取消確認中"), QStringLiteral("5=作廢中"),
                                   QStringLiteral("6=取消作廢中"), QStringLiteral("N=不執行電子簽核")};
// Confirmed, not confirmed or voided, for TA027. N here is a different state from N in the
// sign-off list, so the two lists cannot be merged.
const QStringList Confirmations = {QStringLiteral("Y=已確認"), QStringLiteral("N=未確認"),
                                   QStringLiteral("V=作廢")};
// What a payment stage is for, in TB004: full payment, deposit, trial, trial completed, mold
// finished, and three kinds of other.
const QStringList Stages = {QStringLiteral("1=一次付清"), QStringLiteral("2=預付訂金"),
                            QStringLiteral("3=試模"),     QStringLiteral("4=試模完成"),
                            QStringLiteral("5=模具完工"), QStringLiteral("6=其它(一)"),
                            QStringLiteral("7=其它(二)"), QStringLiteral("8=其它(三)")};

// A caption in one piece. A row without any caption keeps an empty list, which the background
// skips.
QStringList caption(const char16_t* text) {
    return {QString::fromUtf16(text)};
}
// A caption in two pieces for the styles that place them separately. SpacedApart starts the first
// piece three full-width characters left of the caption's right edge and ends the second at that
// edge; for txtTA005 at left 472 the edge is 469, so with 12-pixel characters the first starts at
// 433. SideBySide ends the first piece where the second begins. A detail heading joins the pieces
// whatever the style.
QStringList caption(const char16_t* first, const char16_t* second) {
    return {QString::fromUtf16(first), QString::fromUtf16(second)};
}

} // namespace

// Each row sets the form member it names, so a field pointer without a row would stay unset.
// Values left out take the defaults of LayoutField. A caption ends 3 pixels left of its field:
// txtTA001 at 59 has its caption end at 56. Names such as txtCMSMQ002 have no caption because they
// follow the code they explain, here 3 pixels after txtTA001 ends at 105. The background looks at
// the caption and not at shown, so a caption given to a hidden row would print without its value.
const QList<LayoutField>& LayoutFields() {
    using enum FieldFormat;
    // clang-format off
    static const QList<LayoutField> fields = {
        {.member = &F::txtTA001, .name = "txtTA001", .dataField = "TA001", .band = H, .left = 59, .top = 82, .width = 46, .height = 13, .caption = caption(u"訂單單別")},
        {.member = &F::txtCMSMQ002, .name = "txtCMSMQ002", .dataField = "CMSMQ002", .band = H, .left = 108, .top = 82, .width = 105, .height = 13},
        {.member = &F::txtTA004, .name = "txtTA004", .dataField = "TA004", .band = H, .left = 272, .top = 82, .width = 81, .height = 13, .format = Date, .caption = caption(u"單據日期")},
        {.member = &F::txtTA003, .name = "txtTA003", .dataField = "TA003", .band = H, .left = 484, .top = 81, .width = 85, .height = 13, .format = Date, .caption = caption(u"訂單日期")},
        {.member = &F::txtTA011, .name = "txtTA011", .dataField = "TA011", .band = H, .left = 635, .top = 81, .width = 81, .height = 13, .coded = true, .items = TaxKinds, .caption = caption(u"課稅別")},
        {.member = &F::txtTA002, .name = "txtTA002", .dataField = "TA002", .band = H, .left = 59, .top = 98, .width = 134, .height = 13, .caption = caption(u"訂單單號")},
        {.member = &F::txtTA007, .name = "txtTA007", .dataField = "TA007", .band = H, .left = 272, .top = 97, .width = 49, .height = 13, .caption = caption(u"客戶代號")},
        {.member = &F::txtCOPMA002, .name = "txtCOPMA002", .dataField = "COPMA002", .band = H, .left = 324, .top = 97, .width = 101, .height = 13},
        {.member = &F::txtTA005, .name = "txtTA005", .dataField = "TA005", .band = H, .left = 472, .top = 97, .width = 65, .height = 13, .coded = true, .items = OrderKinds, .caption = caption(u"類", u"別"), .captionStyle = CaptionStyle::SpacedApart},
        {.member = &F::txtTA012, .name = "txtTA012", .dataField = "TA012", .band = H, .left = 647, .top = 97, .width = 56, .height = 13, .format = Percentage, .caption = caption(u"營業稅率")},
        {.member = &F::txtTA006, .name = "txtTA006", .dataField = "TA006", .band = H, .left = 59, .top = 114, .width = 155, .height = 13, .caption = caption(u"模具編號")},
        {.member = &F::txtMTMMB002, .name = "txtMTMMB002", .dataField = "MTMMB002", .band = H, .left = 296, .top = 114, .width = 417, .height = 13, .caption = caption(u"模具中文名稱")},
        {.member = &F::txtMTMMB006, .name = "txtMTMMB006", .dataField = "MTMMB006", .band = H, .left = 59, .top = 129, .width = 155, .height = 13, .caption = caption(u"圖", u"號"), .captionStyle = CaptionStyle::SpacedApart},
        {.member = &F::txtMTMMB003, .name = "txtMTMMB003", .dataField = "MTMMB003", .band = H, .left = 296, .top = 128, .width = 417, .height = 13, .caption = caption(u"模具英文名稱")},
        {.member = &F::txtTA008, .name = "txtTA008", .dataField = "TA008", .band = H, .left = 59, .top = 144, .width = 155, .height = 13, .caption = caption(u"客戶單號")},
        {.member = &F::txtTA013, .name = "txtTA013", .dataField = "TA013", .band = H, .left = 272, .top = 143, .width = 57, .height = 13, .caption = caption(u"訂單幣別")},
        {.member = &F::txtTA014, .name = "txtTA014", .dataField = "TA014", .band = H, .left = 472, .top = 143, .width = 65, .height = 13, .caption = caption(u"匯", u"率"), .captionStyle = CaptionStyle::SpacedApart},
        {.member = &F::txtTA015, .name = "txtTA015", .dataField = "TA015", .band = H, .left = 648, .top = 142, .width = 65, .height = 13, .right = true, .caption = caption(u"訂單金額")},
        {.member = &F::txtTA009, .name = "txtTA009", .dataField = "TA009", .band = H, .left = 59, .top = 160, .width = 137, .height = 13, .coded = true, .items = Collections, .caption = caption(u"收款方", u"式"), .captionStyle = CaptionStyle::SideBySide},
        {.member = &F::txtTA016, .name = "txtTA016", .dataField = "TA016", .band = H, .left = 320, .top = 158, .width = 56, .height = 13, .format = Percentage, .caption = caption(u"公司金額分攤比率")},
        {.member = &F::txtTA018, .name = "txtTA018", .dataField = "TA018", .band = H, .left = 508, .top = 157, .width = 55, .height = 13, .caption = caption(u"預計分攤數量")},
        {.member = &F::txtTA021, .name = "txtTA021", .dataField = "TA021", .band = H, .left = 648, .top = 158, .width = 65, .height = 13, .right = true, .caption = caption(u"應收金額")},
        {.member = &F::txtTA010, .name = "txtTA010", .dataField = "TA010", .band = H, .left = 59, .top = 175, .width = 46, .height = 13, .caption = caption(u"收款天數")},
        {.member = &F::txtTA017, .name = "txtTA017", .dataField = "TA017", .band = H, .left = 320, .top = 174, .width = 56, .height = 13, .format = Percentage, .caption = caption(u"客戶金額分攤比率")},
        {.member = &F::txtTA019, .name = "txtTA019", .dataField = "TA019", .band = H, .left = 508, .top = 173, .width = 55, .height = 13, .right = true, .caption = caption(u"預計分攤金額")},
        {.member = &F::txtTA023, .name = "txtTA023", .dataField = "TA023", .band = H, .left = 59, .top = 191, .width = 654, .height = 13, .caption = caption(u"備註")},

        {.member = &F::txtTA022, .name = "txtTA022", .dataField = "TA022", .band = H, .left = 440, .top = 112, .width = 65, .height = 13, .shown = false},
        {.member = &F::txtTA024, .name = "txtTA024", .dataField = "TA024", .band = H, .left = 440, .top = 128, .width = 65, .height = 13, .shown = false},
        {.member = &F::txtTA025, .name = "txtTA025", .dataField = "TA025", .band = H, .left = 512, .top = 112, .width = 65, .height = 13, .shown = false},
        {.member = &F::txtTA026, .name = "txtTA026", .dataField = "TA026", .band = H, .left = 512, .top = 128, .width = 65, .height = 13, .coded = true, .items = SignOffStates, .shown = false},
        {.member = &F::txtTA027, .name = "txtTA027", .dataField = "TA027", .band = H, .left = 584, .top = 112, .width = 65, .height = 13, .coded = true, .items = Confirmations, .shown = false},
        {.member = &F::txtMTMMB004, .name = "txtMTMMB004", .dataField = "MTMMB004", .band = H, .left = 584, .top = 128, .width = 65, .height = 13, .shown = false},
        {.member = &F::txtMTMMB005, .name = "txtMTMMB005", .dataField = "MTMMB005", .band = H, .left = 656, .top = 112, .width = 49, .height = 13, .shown = false},
        {.member = &F::txtTA028, .name = "txtTA028", .dataField = "TA028", .band = H, .left = 596, .top = 176, .width = 36, .height = 13, .shown = false, .sized = true},
        {.member = &F::txtADMMF002, .name = "txtADMMF002", .dataField = "ADMMF002", .band = H, .left = 635, .top = 176, .width = 60, .height = 13, .shown = false, .sized = true},
        {.member = &F::txtTA029C, .name = "txtTA029C", .dataField = "TA029C", .band = H, .left = 597, .top = 191, .width = 36, .height = 13, .shown = false, .sized = true},
        {.member = &F::txtMB022, .name = "txtMB022", .dataField = "MB022", .band = H, .left = 638, .top = 192, .width = 60, .height = 13, .shown = false, .sized = true},

        {.member = &F::txtTB003, .name = "txtTB003", .dataField = "TB003", .band = D, .left = 6, .top = 2, .width = 38, .height = 13, .caption = caption(u"序號")},
        {.member = &F::txtTB004, .name = "txtTB004", .dataField = "TB004", .band = D, .left = 49, .top = 2, .width = 95, .height = 13, .coded = true, .items = Stages, .caption = caption(u"應收款說明")},
        {.member = &F::txtTB005, .name = "txtTB005", .dataField = "TB005", .band = D, .left = 150, .top = 2, .width = 84, .height = 13, .format = Percentage, .right = true, .caption = caption(u"應收款比率")},
        {.member = &F::txtTB013, .name = "txtTB013", .dataField = "TB013", .band = D, .left = 241, .top = 2, .width = 86, .height = 14, .right = true, .caption = caption(u"原幣未稅金額")},
        {.member = &F::txtTB009C, .name = "txtTB009C", .dataField = "TB009C", .band = D, .left = 332, .top = 2, .width = 123, .height = 14, .coded = true, .caption = caption(u"結帳單單號")},
        {.member = &F::txtTB012, .name = "txtTB012", .dataField = "TB012", .band = D, .left = 460, .top = 2, .width = 256, .height = 13, .caption = caption(u"備註")},
        {.member = &F::txtTB007, .name = "txtTB007", .dataField = "TB007", .band = D, .left = 49, .top = 17, .width = 95, .height = 13, .format = Date, .caption = caption(u"預計收款日期")},
        {.member = &F::txtTB006, .name = "txtTB006", .dataField = "TB006", .band = D, .left = 150, .top = 17, .width = 85, .height = 13, .right = true, .caption = caption(u"應收款金額")},
        {.member = &F::txtTB014, .name = "txtTB014", .dataField = "TB014", .band = D, .left = 240, .top = 17, .width = 87, .height = 13, .right = true, .caption = caption(u"原幣稅額")},
        {.member = &F::txtTB008, .name = "txtTB008", .dataField = "TB008", .band = D, .left = 332, .top = 17, .width = 35, .height = 13, .caption = caption(u"結帳碼")},

        {.member = &F::txtTA031, .name = "txtTA031", .dataField = "TA031", .band = T, .left = 109, .top = 3, .width = 108, .height = 13, .format = Total, .caption = caption(u"原幣應收金額")},
        {.member = &F::txtTA032, .name = "txtTA032", .dataField = "TA032", .band = T, .left = 333, .top = 3, .width = 116, .height = 13, .format = Total, .caption = caption(u"原幣營業稅額")},
        {.member = &F::txtTA031C, .name = "txtTA031C", .dataField = "TA031C", .band = T, .left = 576, .top = 3, .width = 104, .height = 13, .format = Total, .caption = caption(u"原幣應收總計")},
        {.member = &F::txtTA020, .name = "txtTA020", .dataField = "TA020", .band = T, .left = 109, .top = 18, .width = 108, .height = 13, .format = Total, .caption = caption(u"原幣立帳金額")},
        {.member = &F::txtTA033, .name = "txtTA033", .dataField = "TA033", .band = T, .left = 333, .top = 18, .width = 116, .height = 13, .format = Total, .caption = caption(u"原幣立帳稅額")},
        {.member = &F::txtTA020C, .name = "txtTA020C", .dataField = "TA020C", .band = T, .left = 576, .top = 18, .width = 105, .height = 13, .format = Total, .caption = caption(u"原幣立帳總計")},
        {.member = &F::txtM_CREATOR, .name = "txtM_CREATOR", .dataField = "M_CREATOR", .band = T, .left = 496, .top = 40, .width = 50, .height = 13, .shown = false},
        {.member = &F::txtAMF002, .name = "txtAMF002", .dataField = "AMF002", .band = T, .left = 552, .top = 40, .width = 80, .height = 13, .shown = false},
    };
    // clang-format on
    return fields;
}

// Captions for labels that the form places itself, outside the field table: telephone, fax,
// creation date and page numbers. Nothing ties them to those labels, so a label moved in
// placeInheritedControls needs its caption moved here by hand.
const QList<FixedCaption>& FixedCaptions() {
    // Each entry is text, left and top, and the text runs rightwards from left, unlike the header
    // and foot captions of the field table. The slash at 697 falls between the page number, which
    // ends at 695, and the page count, which starts at 703.
    static const QList<FixedCaption> captions = {
        {QStringLiteral("公司電話"), 6, 49}, {QStringLiteral("公司傳真"), 217, 49},
        {QStringLiteral("製表日期"), 6, 64}, {QStringLiteral("頁次"), 642, 64},
        {QStringLiteral("/"), 697, 64},
    };
    return captions;
}

} // namespace zeze02
