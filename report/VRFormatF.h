#pragma once

#include "report/SignOffAnswer.h"
#include "report/VRBaseFmtF.h"
#include "report/VRLayoutOwner.h"
#include "report/VRVoucherLayout.h"

#include "platform/variant/Variant.h"

#include <QStringList>

namespace platform {
class ReportBand;
class ReportGroup;
class ReportImage;
class ReportLabel;
} // namespace platform

// The layout base of vouchers: documents printed one voucher after another, each on pages of its
// own in half-page style, with the company header, page n of m within the voucher, item numbers,
// notes, three sign-in lines, up to seven signature pictures and a "continued" mark. When the
// system uses electronic sign-off (Sys032) and the voucher type is registered for it, each
// voucher prints its signers, titles, sign-off dates and signatures in place of the typed
// sign-in lines. A concrete voucher adds its data fields and group expression.
class TfrmVRFormat : public TfrmVRBaseFmt, public TVRVoucherLayout {
    Q_OBJECT
public:
    explicit TfrmVRFormat(platform::Component* owner);
    ~TfrmVRFormat() override;

    // Bands and their controls
    platform::ReportGroup* QRGroup;
    platform::ReportLabel* lblCompany;
    platform::ReportLabel* lblVoucherName;
    platform::ReportLabel* lblCreateDate1;
    platform::ReportLabel* lblPageNo;
    platform::ReportLabel* lblTotalPage;
    platform::ReportBand* QRDetailBand;
    platform::ReportLabel* lblSeq;
    platform::ReportBand* QRGroupFooter;
    platform::ReportLabel* lblNoData;
    platform::ReportBand* GroupFooterChildBand;
    platform::ReportLabel* lblNote1;
    platform::ReportLabel* lblNote2;
    platform::ReportLabel* lblNote3;
    platform::ReportLabel* lblSignIn1;
    platform::ReportLabel* lblSignIn2;
    platform::ReportLabel* lblSignIn3;
    platform::ReportLabel* lblCreateDate2;
    platform::ReportLabel* lblNextPage;
    platform::ReportImage* SignPic1;
    platform::ReportImage* SignPic2;
    platform::ReportImage* SignPic3;
    platform::ReportImage* SignPic4;
    platform::ReportImage* SignPic5;
    platform::ReportImage* SignPic6;
    platform::ReportImage* SignPic7;

    // Set by the voucher option form before the output
    QString VoucherType;
    bool SignInEveryPage = false;
    bool NotesEveryPage = false;
    bool TotalsEveryPage = false;
    QStringList TypedSignInLines; // printed when no sign-off history is found

    // Whether the loaded layout style shows the labels
    bool DesignedSignIn1() const { return m_designedSignIn[0]; }
    bool DesignedSignIn2() const { return m_designedSignIn[1]; }
    bool DesignedSignIn3() const { return m_designedSignIn[2]; }
    bool DesignedNote1() const { return m_designedNote[0]; }
    bool DesignedNote2() const { return m_designedNote[1]; }
    bool DesignedNote3() const { return m_designedNote[2]; }
    bool DesignedNoData() const { return m_designedNoData; }
    bool DesignedNextPage() const { return m_designedNextPage; }

    // The state of the run
    const QStringList& SignInLines() const { return m_signInLines; }
    const QStringList& NoteLines() const { return m_noteLines; }
    // key=rows of each voucher of the run so far, counted as the voucher begins; a run that only
    // goes forward keeps the voucher under way alone
    const QStringList& GroupRowCounts() const { return m_groupRowCounts; }
    QString CurrentGroup() const { return m_currentGroup; }
    int PageInVoucher() const { return m_pageInVoucher; }
    int ItemNo() const { return m_itemNo; }
    int RowsPerPage() const { return m_rowsPerPage; }
    int VoucherPages() const { return m_voucherPages; }
    const platform::Variant& SignOffData() const { return m_signOffData; }
    bool SignOffEnabled() const { return m_signOffEnabled; }
    bool SignOffAllowed() const { return m_signOffAllowed; }

    // Kind 0 the voucher's title (kept when the text is empty), 1 the creation date as YYYYMMDD,
    // 2 the "no more rows" mark, 3 the "continued" mark.
    void SetHeaderText(int kind, const QString& text) override;
    // Up to three lines each; the labels of lines not given are emptied.
    void SetSignInLines(const QStringList& lines) override;
    void SetNotes(const QStringList& lines) override;
    void SetVoucherType(const QString& type) override { VoucherType = type; }
    void SetEveryPage(bool signIn, bool notes, bool totals) override {
        SignInEveryPage = signIn;
        NotesEveryPage = notes;
        TotalsEveryPage = totals;
    }
    void SetTypedSignInLines(const QStringList& lines) override { TypedSignInLines = lines; }
    // Asks the application server for the sign-off history of every voucher of the open data,
    // when sign-off applies to the report. A server that cannot answer is said in a warning and
    // the typed sign-in lines print.
    void FetchSignOffData() override;

    void InitData() override;
    void AddSendPage(const QString& table, const QString& field, const QString& condition,
                     const QString& receiverKey, const QString& mailAddress, const QString& faxNumber,
                     int page) override;

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    void QuickRep1BeforePrint(platform::Report* sender, bool& print) override;
    void QuickRep1StartPage(platform::Report* sender) override;
    // Band events; a concrete voucher runs these first and adds its own steps.
    virtual void QRGroupBeforePrint(platform::ReportBand* sender, bool& print);
    virtual void QRDetailBandBeforePrint(platform::ReportBand* sender, bool& print);
    virtual void QRGroupFooterBeforePrint(platform::ReportBand* sender, bool& print);
    void lblCreateDate1Print(platform::ReportControl* sender, QString& text);
    void DreamDesigner1LoadChanges(platform::RuntimeDesigner* designer, bool& handled);

    void SetSignOffAllowed(bool allowed) { m_signOffAllowed = allowed; }
    // The key values of the current record, one per part of the group expression.
    QStringList CurrentKeyValues() const;
    // The option form that owns the layout, as far as a layout may reach it.
    const report::TVRLayoutOwner& Owner() const { return m_ownerForm; }

private:
    void createHeader();
    void createDetail();
    void createFooter();
    QList<platform::ReportLabel*> signInLabels() const { return {lblSignIn1, lblSignIn2, lblSignIn3}; }
    QList<platform::ReportLabel*> noteLabels() const { return {lblNote1, lblNote2, lblNote3}; }
    QList<platform::ReportImage*> signPictures() const;
    void takeDesignedStates();
    int countVoucherRows(const QString& value);
    bool signOffApplies() const;
    bool voucherTypeSignsOff();
    void loadSignOffLines();
    void warnSignOffUnavailable();
    // Asks the server for the sign-off of the request; false (after the warning) when it fails.
    bool askSignOff(const QString& request);
    // Forward-only rows: the sign-off of the vouchers from the current record to the last held.
    void fetchSignOffAhead();

    report::TVRLayoutOwner m_ownerForm;
    bool m_designedSignIn[3] = {true, true, true};
    bool m_designedNote[3] = {true, true, true};
    bool m_designedNoData = true;
    bool m_designedNextPage = true;
    QStringList m_signInLines;
    QStringList m_noteLines;
    QStringList m_groupRowCounts;
    bool m_inGroup = false; // a voucher has begun in this run
    QString m_currentGroup;
    int m_pageInVoucher = 0;
    int m_itemNo = 0;
    int m_rowsPerPage = 1;
    int m_voucherPages = 0;
    platform::Variant m_signOffData;
    report::SignOffIndex m_signOffIndex; // of m_signOffData
    bool m_signOffEnabled = false;
    bool m_signOffAllowed = true;
    // Rows that arrive packet by packet are asked for as the run reaches them, a packet at a time.
    bool m_signOffAhead = false;
    int m_signOffAskedTo = 0; // the last record whose voucher was asked for
};
