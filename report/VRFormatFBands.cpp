// The voucher's run: rows per voucher, page n of m, item numbers, the foot of each page.
#include "report/VRFormatF.h"

#include "report/SignOffRequestText.h"
#include "runtime/DateFormats.h"
#include "runtime/TextRoutines.h"

#include "platform/report/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportText.h"

void TfrmVRFormat::QuickRep1BeforePrint(platform::Report* sender, bool& print) {
    // Every run starts a new send list and page count: a report printed from its preview runs
    // again, and its pages must not be listed twice.
    TfrmVRBaseFmt::QuickRep1BeforePrint(sender, print);
    m_groupRowCounts.clear();
    if (ClientDataSet1->active() && !ClientDataSet1->isEmpty())
        ClientDataSet1->first();
    const int detail = QRDetailBand->height();
    const int footer = QRGroupFooter->height();
    m_rowsPerPage = detail > 0 && footer > 0 ? footer / detail + 1 : 1;
    m_currentGroup.clear();
    m_inGroup = false;
    lblCreateDate2->setCaption(lblCreateDate1->caption());
}

// The group header counts the pages of a voucher instead.
void TfrmVRFormat::QuickRep1StartPage(platform::Report*) {}

int TfrmVRFormat::countVoucherRows(const QString& value) {
    // The rows of the voucher that begins at the current record, counted forward from it; the
    // cursor comes back to where it was, within the voucher. Nothing before the voucher is read
    // again, so the rows of finished vouchers may be let go.
    platform::ClientDataSet* ds = ClientDataSet1;
    if (!ds->active() || ds->isEmpty())
        return 0;
    const platform::ClientDataSet::Bookmark start = ds->bookmark();
    int rows = 0;
    while (!ds->eof() && QRGroup->expression().evaluateText(*ds) == value) {
        ++rows;
        ds->next();
    }
    ds->gotoBookmark(start);
    m_groupRowCounts << value + QLatin1Char('=') + QString::number(rows);
    return rows;
}

void TfrmVRFormat::QRGroupBeforePrint(platform::ReportBand*, bool&) {
    const QString value = QRGroup->expression().evaluateText(*ClientDataSet1);
    if (!m_inGroup || value != m_currentGroup) {
        m_inGroup = true;
        m_itemNo = 0;
        m_pageInVoucher = 1;
        m_currentGroup = value;
        // A run that only goes forward holds the rows of this voucher and those after it, and
        // the row count of this voucher alone.
        if (ClientDataSet1->uniDirectional()) {
            ClientDataSet1->releaseRowsBefore(ClientDataSet1->recNo());
            m_groupRowCounts.clear();
        }
        m_voucherPages = (countVoucherRows(value) + m_rowsPerPage - 1) / m_rowsPerPage;
        lblTotalPage->setCaption(QString::number(m_voucherPages));
    } else {
        ++m_pageInVoucher;
    }
    lblPageNo->setCaption(QString::number(m_pageInVoucher));
    lblNextPage->setEnabled(m_designedNextPage);
    lblNoData->setEnabled(m_designedNoData);
    SetPageCounter(PageCounter() + 1);
    if (signOffApplies() && !QRGroup->expressionText().trimmed().isEmpty() &&
        lblPageNo->caption() == QLatin1String("1"))
        loadSignOffLines();
}

void TfrmVRFormat::QRDetailBandBeforePrint(platform::ReportBand*, bool&) {
    ++m_itemNo;
    lblSeq->setCaption(runtime::ZeroPad(4, m_itemNo));
}

void TfrmVRFormat::QRGroupFooterBeforePrint(platform::ReportBand*, bool&) {
    if (QRGroupFooter->height() < QRDetailBand->height())
        lblNoData->setEnabled(false);
    // The footer prints in the room the page's rows left of theirs; on a full page that room
    // may not hold the mark, which would then run into the foot.
    const int rows = m_itemNo - (m_pageInVoucher - 1) * m_rowsPerPage;
    const int room = QRGroupFooter->height() + QRDetailBand->height() - rows * QRDetailBand->height();
    if (room < lblNoData->top() + lblNoData->height())
        lblNoData->setEnabled(false);
    const bool lastPage = m_pageInVoucher >= m_voucherPages;
    lblNextPage->setEnabled(!lastPage && m_designedNextPage);
    const QList<platform::ReportLabel*> signIns = signInLabels();
    const QList<platform::ReportLabel*> notes = noteLabels();
    for (int i = 0; i < 3; ++i) {
        signIns[i]->setEnabled((lastPage || SignInEveryPage) && m_designedSignIn[i]);
        notes[i]->setEnabled((lastPage || NotesEveryPage) && m_designedNote[i]);
    }
}

void TfrmVRFormat::lblCreateDate1Print(platform::ReportControl*, QString& text) {
    text = runtime::FormatDateByOrder(DateKind, DateSeparator, runtime::YmdToDate(text));
}

QStringList TfrmVRFormat::CurrentKeyValues() const {
    QStringList values;
    for (const QString& field : report::GroupKeyFields(QRGroup->expressionText()))
        values << platform::ScalarText(ClientDataSet1->value(field));
    return values;
}

void TfrmVRFormat::AddSendPage(const QString& table, const QString& field, const QString& condition,
                               const QString& receiverKey, const QString& mailAddress,
                               const QString& faxNumber, int page) {
    if (!KeepSendList)
        return;
    QString keys = GroupKeyText();
    for (const QString& value : CurrentKeyValues())
        keys += value + QLatin1Char('&');
    if (keys.endsWith(QLatin1Char('&')))
        keys.chop(1);
    SetGroupKeyText(keys);
    TfrmVRBaseFmt::AddSendPage(table, field, condition, receiverKey, mailAddress, faxNumber, page);
}
