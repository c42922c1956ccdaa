// The sign-off history of the report's vouchers: the request, the answer, each voucher's lines.
#include "report/VRFormatF.h"

#include "report/SignOffAnswer.h"
#include "report/SignOffRequestText.h"
#include "runtime/AlertLog.h"

#include "platform/automation/AutomationObject.h"
#include "platform/components/MessageDialog.h"
#include "runtime/Conditions.h"

#include "platform/report/ClientDataSet.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportImage.h"
#include "platform/system/CodePage.h"

namespace {

const QString SignOffLog = QStringLiteral("Tessel_ReturnValue");

} // namespace

bool TfrmVRFormat::signOffApplies() const {
    return GetSysInfoValue(QStringLiteral("Sys032")) == QLatin1String("Y") && m_signOffAllowed &&
           m_signOffEnabled;
}

bool TfrmVRFormat::voucherTypeSignsOff() {
    // Registered for electronic sign-off: the voucher type has a row in ADMMQ.
    return RunFreeSQL(QStringLiteral("SELECT * FROM $$ADMMQ WHERE MQ002=") +
                      runtime::QuotedSql(VoucherType)) > 0;
}

void TfrmVRFormat::FetchSignOffData() {
    const bool sysSignOff = GetSysInfoValue(QStringLiteral("Sys032")) == QLatin1String("Y");
    if (ExportMode)
        m_signOffEnabled = true;
    else
        m_signOffEnabled = !VoucherType.isEmpty() && sysSignOff && voucherTypeSignsOff();
    if (!sysSignOff || !m_signOffEnabled)
        return;
    const int parts = int(report::GroupKeyFields(QRGroup->expressionText()).size());
    platform::ClientDataSet* ds = ClientDataSet1;
    m_signOffAhead = false;
    m_signOffAskedTo = 0;
    if (parts < 2 || !ds->active() || ds->isEmpty())
        return;
    if (ds->uniDirectional()) {
        // Walking to the end would fetch and hold every row: the vouchers are asked for as the
        // run reaches them.
        m_signOffData = platform::Variant();
        m_signOffIndex = report::SignOffIndex();
        m_signOffAhead = true;
        return;
    }

    // One element per voucher, written at its last record: where the next record's keys differ.
    QString request = report::SignOffRequestOpening;
    int vouchers = 0;
    bool more = !ds->eof();
    while (more) {
        const QStringList current = CurrentKeyValues();
        ds->next();
        const bool atEnd = ds->eof();
        const QStringList next = atEnd ? QStringList(parts) : CurrentKeyValues();
        if (!atEnd)
            ds->prior();
        if (current != next && !current[0].isEmpty() && !current[1].isEmpty()) {
            request += report::SignOffFormElement(current);
            ++vouchers;
        }
        ds->next();
        more = !ds->eof();
    }
    request += report::SignOffRequestClosing;
    ds->first();
    if (vouchers == 0)
        return;

    askSignOff(request);
}

bool TfrmVRFormat::askSignOff(const QString& request) {
    const platform::Variant server = Owner().appServer();
    if (!server.isObject()) {
        warnSignOffUnavailable();
        return false;
    }
    platform::Variant text(request);
    platform::VariantArgs args{platform::Variant::reference(text)};
    try {
        m_signOffData = platform::invoke(server, QStringLiteral("GetTSData"), args);
        // Over the network each step brings its signer's picture again; it is kept once.
        report::ShareSignaturePictures(m_signOffData);
        report::DropEntriesWithoutHistory(m_signOffData);
        m_signOffIndex = report::SignOffIndex(m_signOffData);
        return true;
    } catch (const platform::AutomationError&) {
        warnSignOffUnavailable();
        return false;
    }
}

void TfrmVRFormat::fetchSignOffAhead() {
    platform::ClientDataSet* ds = ClientDataSet1;
    const int current = ds->recNo();
    if (current <= m_signOffAskedTo)
        return;
    // One element per voucher that begins among the rows held, in data order; the answer of
    // the vouchers before them is let go of.
    const int held = ds->recordCount();
    QString request = report::SignOffRequestOpening;
    int vouchers = 0;
    QStringList previous;
    for (int r = current; r <= held; ++r) {
        ds->setRecNo(r);
        const QStringList keys = CurrentKeyValues();
        if (keys != previous && !keys[0].isEmpty() && !keys[1].isEmpty()) {
            request += report::SignOffFormElement(keys);
            ++vouchers;
        }
        previous = keys;
    }
    request += report::SignOffRequestClosing;
    ds->setRecNo(current);
    m_signOffAskedTo = held;
    m_signOffData = platform::Variant();
    m_signOffIndex = report::SignOffIndex();
    // A server that cannot answer is told once; the run goes on with the typed lines.
    if (vouchers > 0 && !askSignOff(request))
        m_signOffAhead = false;
}

void TfrmVRFormat::warnSignOffUnavailable() {
    // The answer does not matter: printing goes on with the typed sign-in lines.
    const QString text =
        KtConverter
            ->ToDisplay(QStringLiteral("無法Create GetTSData取得Tessel 的簽核資料,可能後端未更新,"
                                       "請更新VazeruvI.exe!!"))
            .toText();
    KtConverter->MessageDialog(text, platform::mtWarning, platform::mbYes | platform::mbNo);
}

void TfrmVRFormat::loadSignOffLines() {
    if (m_signOffAhead)
        fetchSignOffAhead();
    const QStringList keys = CurrentKeyValues();
    if (keys.size() > 1) {
        const report::SignOffVoucher voucher =
            m_signOffIndex.lookUp(keys, DateKind, DateSeparator, platform::interfaceCodePage());
        const QList<platform::ReportImage*> pictures = signPictures();
        for (int i = 0; i < pictures.size(); ++i)
            pictures[i]->setPicture(voucher.pictures.value(i));
        for (const QString& line : voucher.log)
            runtime::WriteAlertLog(SignOffLog, line, QStringLiteral("D"));
        if (voucher.found) {
            SetSignInLines(voucher.lines);
            return;
        }
    }
    SetSignInLines(TypedSignInLines);
}
