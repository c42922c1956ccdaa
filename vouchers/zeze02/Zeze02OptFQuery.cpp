// The mold-order condition items and the mold-order query in both SQL dialects.
#include "vouchers/zeze02/Zeze02OptFPrivate.h"

#include "report/LayoutError.h"

#include "controls/KtRadioGroup.h"
#include "controls/SelectPnl.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Edit.h"
#include "platform/components/Label.h"
#include "platform/components/PageControl.h"
#include "runtime/Conditions.h"

using platform::Variant;
using namespace zeze02;

namespace {

// Dialect 0: joins written with LEFT JOIN, texts joined with "+".
const QString Select0 = QStringLiteral(
    "SELECT MTMTA.*,MTMTB.*,TB009+'-'+TB010+'-'+TB011 AS TB009C,TA031+TA032 AS TA031C,TA020+TA033 AS "
    "TA020C,MB002 AS MTMMB002,MB003 AS MTMMB003,MB004 AS MTMMB004,MB005 AS MTMMB005,MB006 AS "
    "MTMMB006,MA002 AS COPMA002,MA008 AS COPMA008,MA009 AS COPMA009,MQ002 AS CMSMQ002,MTMTA.CREATOR AS "
    "M_CREATOR, ADMMF.MF002 AS ADMMF002,TA029+'-'+TA030 AS TA029C ,MB022,A.MF002 AS AMF002 ");
// ADMMF is joined twice, once for TA028 and once for the order's creator, so the second join needs
// the alias A. The left joins keep an order whose stages, customer or other related rows are
// missing.
const QString From0 = QStringLiteral(
    "FROM $$MTMTA MTMTA LEFT JOIN $$MTMTB MTMTB ON TA001=TB001 AND TA002=TB002 LEFT JOIN $$CMSMQ CMSMQ ON "
    "TA001=MQ001 LEFT JOIN $$COPMA COPMA ON TA007=MA001 LEFT JOIN $$MTMMB MTMMB ON TA006=MB001 LEFT JOIN "
    "$$ADMMF ADMMF ON TA028=MF001 LEFT JOIN $$ADMMF A ON MTMTA.CREATOR=A.MF001 ");
// Gives the clause a first condition, as the joins in Where1 do, so BuildQuery appends to a WHERE
// that already has one in both dialects.
const QString Where0 = QStringLiteral("WHERE 1=1 ");

// Dialect 1: outer joins written with "(+)", texts joined with "||".
const QString Select1 = QStringLiteral(
    "SELECT MTMTA.*,TB003,TB004,TB007,TB005,TB006,TB013,TB014,TB009||'-'||TB010||'-'||TB011 AS "
    "TB009C,TB008,TB012,TA031+TA032 AS TA031C,TA020+TA033 AS TA020C,MB002 AS MTMMB002,MB003 AS "
    "MTMMB003,MB004 AS MTMMB004,MB005 AS MTMMB005,MB006 AS MTMMB006,MA002 AS COPMA002,MA008 AS "
    "COPMA008,MA009 AS COPMA009,MQ002 AS CMSMQ002 ");
// ADMMF is not among these tables, so the columns ADMMF002 and AMF002 come only from dialect 0.
const QString From1 =
    QStringLiteral("FROM $$MTMTA MTMTA, $$MTMTB MTMTB, $$CMSMQ CMSMQ, $$COPMA COPMA, $$MTMMB MTMMB ");
// The joins live in the WHERE text here, so it has to be kept whole when conditions are added;
// without them the listed tables would be multiplied with each other. The (+) marks the side whose
// row may be missing.
const QString Where1 = QStringLiteral(
    "WHERE TA001=TB001(+) AND TA002=TB002(+) AND TA001=MQ001(+) AND TA007=MA001(+) AND TA006=MB001(+) ");

// The condition items of the form, in order.
enum Item {
    // Items count from 1, so the last one is 7, the number given to SetConditionCount.
    ItemType = 1,
    ItemNumber,
    ItemOrderDate,
    ItemDocumentDate,
    ItemConfirmation,
    ItemPrinted,
    ItemSent
};

// Gives an empty Variant when the values are no array or the index lies outside its bounds, so
// callers need no check of their own.
Variant itemOf(const Variant& values, int item) {
    const Variant& v = values.deref();
    return v.isArray() && item >= v.lowBound() && item <= v.highBound() ? v.at(item) : Variant();
}

QString textOf(const Variant& values, int item) {
    return platform::ScalarText(itemOf(values, item));
}

} // namespace

bool TfrmZeze02::PutSystemTexts(Variant& texts, int optionItems) {
    const bool answer = TfrmVROpt::PutSystemTexts(texts, optionItems);
    // Listed in the order of the Item enum, because the loop derives the index: i=0 fills item 1
    // with TA001, and i=6 fills item 7 with TA024.
    const QStringList columns = {QStringLiteral("TA001"), QStringLiteral("TA002"), QStringLiteral("TA003"),
                                 QStringLiteral("TA004"), QStringLiteral("TA027"), QStringLiteral("TA025"),
                                 QStringLiteral("TA024")};
    for (int i = 0; i < columns.size(); ++i)
        texts[ItemType + i] = columns[i];
    return answer;
}

// Collects the condition items and refuses when a required entry is empty. The base method's
// answer is kept and returned only if both checks here pass; a negative one does not stop the
// items from being filled.
bool TfrmZeze02::PutSystemData(Variant& data, int optionItems) {
    const bool answer = TfrmVROpt::PutSystemData(data, optionItems);
    if (d->edtTA001->text().isEmpty()) {
        ShowCodeMessage(QStringLiteral("E"), QStringLiteral("000003"), 0, {d->lblTA001->caption()});
        // The page is brought to the front before the focus is set, since the edit may lie on the
        // page that is hidden.
        pgOption()->setActivePage(tsOption1());
        d->edtTA001->setFocus();
        return false;
    }
    // The item carries its operator along with the value: type A001 becomes ='A001'. BuildQuery
    // only has to put the column in front.
    data[ItemType] = QLatin1Char('=') + runtime::QuotedSql(d->edtTA001->text());
    PutPanelData(d->splTA002, data, ItemNumber);
    PutDateRange(d->splTA003->edBegin->text(), d->splTA003->edFinal->text(), ItemOrderDate, data);
    PutDateRange(d->splTA004->edBegin->text(), d->splTA004->edFinal->text(), ItemDocumentDate, data);
    // Indexed by the combo box's item: confirmed (0) gives ='Y', not printed (1) gives =0. The
    // last entry is empty and means no condition, and value() returns the same for an index of -1.
    static const QStringList confirmation = {QStringLiteral("='Y'"), QStringLiteral("='N'"),
                                             QStringLiteral("='V'"), QString()};
    static const QStringList printed = {QStringLiteral("<>0"), QStringLiteral("=0"), QString()};
    static const QStringList sent = {QStringLiteral("<> 0 "), QStringLiteral("= 0 "), QString()};
    data[ItemConfirmation] = confirmation.value(d->cboTA027->itemIndex());
    data[ItemPrinted] = printed.value(d->cboPrintSts->itemIndex());
    data[ItemSent] = sent.value(d->cboSendStatus->itemIndex());

    const int way = d->cboSendWay->itemIndex();
    // A typed target counts only while sending; a send way left on 2 or 3 does not hold up a
    // print. The items are already filled when this check refuses.
    if (d->rgSendType->itemIndex() == SendFaxOrEmail && (way == FaxToTyped || way == EmailToTyped) &&
        d->edtFaxEmailData->text().isEmpty()) {
        ShowCodeMessage(QStringLiteral("E"), QStringLiteral("000003"), 0, {d->lblFaxEmail->caption()});
        pgOption()->setActivePage(d->tsAdvanced);
        d->edtFaxEmailData->setFocus();
        return false;
    }
    return answer;
}

// Leaves its result in the select, from and where texts instead of the query argument;
// ComposeQuery joins them. Mode 0 filters by the form's condition items, any other mode by a
// voucher key.
void TfrmZeze02::BuildQuery(int mode, const Variant& values, Variant&) {
    QString select;
    QString from;
    QString w;
    switch (SQLType()) {
    case 0:
        select = Select0;
        from = From0;
        w = Where0;
        break;
    case 1:
        select = Select1;
        from = From1;
        w = Where1;
        break;
    default:
        // Thrown before any of the three texts is set, so those of an earlier query stay
        // unchanged.
        throw report::LayoutError(
            QStringLiteral(
                "The application server speaks SQL dialect %1; mold orders are queried in dialect 0 or 1.")
                .arg(SQLType()));
    }

    if (mode == 0) {
        // Added without a test, because PutSystemData refuses an empty order type.
        AppendCondition(w, QStringLiteral("TA001"), textOf(values, ItemType));
        QString clause;
        runtime::AddCondition(w, QStringLiteral("TA002"), itemOf(values, ItemNumber), clause,
                              runtime::ck_Text);
        runtime::AddCondition(w, QStringLiteral("TA003"), itemOf(values, ItemOrderDate), clause,
                              runtime::ck_Text);
        runtime::AddCondition(w, QStringLiteral("TA004"), itemOf(values, ItemDocumentDate), clause,
                              runtime::ck_Text);
        // The choice of all leaves an empty item, so no condition is added for it; the print
        // status below is handled alike.
        if (d->cboTA027->itemIndex() != AnyConfirmation)
            AppendCondition(w, QStringLiteral("TA027"), textOf(values, ItemConfirmation));
        if (d->cboPrintSts->itemIndex() != AnyPrintStatus)
            AppendCondition(w, QStringLiteral("TA025"), textOf(values, ItemPrinted));
        // PutSystemData fills the send status item for printing too, but it narrows the query only
        // when sending.
        if (d->rgSendType->itemIndex() == SendFaxOrEmail)
            AppendCondition(w, QStringLiteral("TA024"), textOf(values, ItemSent));
    } else {
        const Variant& key = values.deref();
        // Counts from the array's lower bound, so the key may start at 0 or 1: with a lower bound
        // of 1, part(1) reads element 2. A part beyond the end is empty.
        auto part = [&key](int i) {
            return key.isArray() && key.lowBound() + i <= key.highBound()
                       ? platform::ScalarText(key.at(key.lowBound() + i))
                       : QString();
        };
        // An empty part adds no condition, so a key with only a type picks all orders of that
        // type.
        if (!part(0).isEmpty())
            AppendCondition(w, QStringLiteral("TA001"), QLatin1Char('=') + runtime::QuotedSql(part(0)));
        if (!part(1).isEmpty())
            AppendCondition(w, QStringLiteral("TA002"), QLatin1Char('=') + runtime::QuotedSql(part(1)));
    }
    SetSelectText(select);
    SetFromText(from);
    SetWhereText(w);
}

void TfrmZeze02::ComposeQuery(Variant& query) {
    TfrmVROpt::ComposeQuery(query);
    // Replaces what the base method put into the query. The parts are joined without a separator,
    // so the select and from texts must each end with a space.
    query = SelectText() + FromText() + WhereText();
}
