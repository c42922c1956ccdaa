/*
 * The layout below turns each call it gets from the option form into one line of text, and the
 * option form is set up so that it works with this layout class. A query starts in BuildQuery,
 * which fills the select, from and where texts from orderType or from a voucher key, and ends in
 * ComposeQuery, which joins the three. The recorded lines live in one list outside both classes,
 * so they outlast any layout or form and pile up until a caller clears them.
 */
#pragma once

// A voucher option form over the demo installation's mold orders, with a voucher layout that
// records what the form hands it.

#include "ReportOptionFixture.h"

#include "report/VROptF.h"
#include "report/VRVoucherLayout.h"

#include "controls/BtChkBox.h"
#include "platform/components/Edit.h"
#include "platform/components/GroupBox.h"

// What voucher layouts were handed, in order, one line per call.
inline QStringList& voucherLayoutCalls() {
    // The static inside an inline function gives one list for all source files that include this
    // header. It is returned by reference so that a test can clear it before the calls it wants to
    // look at.
    static QStringList calls;
    return calls;
}

class TfrmVoucherLinesFmt : public TfrmOrderLinesFmt, public TVRVoucherLayout {
public:
    explicit TfrmVoucherLinesFmt(platform::Component* owner) : TfrmOrderLinesFmt(owner) {
        setName(QStringLiteral("frmVoucherLinesFmt"));
    }

    void SetVoucherType(const QString& type) override { note(QStringLiteral("VoucherType ") + type); }
    void FetchSignOffData() override { note(QStringLiteral("FetchSignOffData")); }
    void SetHeaderText(int kind, const QString& text) override {
        // The number is filled in first and the text last, so a percent sign within the text is
        // not taken for a placeholder.
        note(QStringLiteral("Header %1 %2").arg(kind).arg(text));
    }
    void SetEveryPage(bool signIn, bool notes, bool totals) override {
        // The flags are written as digits: true, false, true is recorded as "EveryPage 1 0 1".
        note(QStringLiteral("EveryPage %1 %2 %3").arg(signIn).arg(notes).arg(totals));
    }
    // The lines are joined with a bar so that a call stays one entry; an empty list leaves just
    // "Notes " with its trailing blank.
    void SetNotes(const QStringList& lines) override { note(QStringLiteral("Notes ") + lines.join(u'|')); }
    void SetSignInLines(const QStringList& lines) override {
        note(QStringLiteral("SignIn ") + lines.join(u'|'));
    }
    void SetTypedSignInLines(const QStringList& lines) override {
        note(QStringLiteral("Typed ") + lines.join(u'|'));
    }

    static const platform::PropertyTable& staticProperties() {
        // Built on the first call and linked to the parent's table, so the inherited properties
        // are reachable through it.
        static const platform::PropertyTable table(QStringLiteral("TfrmVoucherLinesFmt"),
                                                   &TfrmOrderLinesFmt::staticProperties());
        return table;
    }
    const platform::PropertyTable& properties() const override { return staticProperties(); }

private:
    static void note(const QString& call) { voucherLayoutCalls() << call; }
};

// The voucher form of mold orders (voucher kind F1): mode 0 prints the orders of `orderType`,
// mode 1 the order of a voucher key.
class TfrmVoucherOpt : public TfrmVROpt {
public:
    TfrmVoucherOpt() : TfrmVROpt(nullptr) { setName(QStringLiteral("frmZezVouchers")); }

    QString orderType = QStringLiteral("A1");

    platform::Variant openParams() const {
        return platform::Variant(QList<platform::Variant>{"KT", "SDTest", "SDTest", 0});
    }

    using TfrmBaseGene::edPrintDate;
    using TfrmBaseGene::pgOption;
    using TfrmBaseGene::tsOption2;
    using TfrmVRBaseOpt::cboFormStyleName;
    using TfrmVROpt::ByVoucherKey;
    using TfrmVROpt::chkNoteEPPrint;
    using TfrmVROpt::chkSignInEPPrint;
    using TfrmVROpt::chkTotalPrint;
    using TfrmVROpt::edtNote;
    using TfrmVROpt::edtNoteID;
    using TfrmVROpt::edtSignIn;
    using TfrmVROpt::edtSignInID;
    using TfrmVROpt::grpNote;
    using TfrmVROpt::grpSignIn;
    using TfrmVROpt::LoadNote;
    using TfrmVROpt::LoadSignIn;
    using TfrmVROpt::LoadVoucherType;
    using TfrmVROpt::VoucherTitle;

protected:
    void LoadSystemOptions() override {
        TfrmVROpt::LoadSystemOptions();
        // Set after the inherited options are loaded, so that loading them cannot overwrite these
        // three choices.
        SetLayoutClass(TVRLayoutClass::of<TfrmVoucherLinesFmt>());
        SetVoucherKind(QStringLiteral("F1"));
        SetMainTable(QStringLiteral("MTMTA"));
    }
    void BuildQuery(int mode, const platform::Variant& values, platform::Variant&) override {
        // orderType is read here and not earlier, so a test may change it up to the moment the
        // query is built. A key is read from the array's own lower bound, whatever that is: A1 and
        // 0001 give WHERE TA001 = 'A1' AND TA002 = '0001'.
        SetSelectText(QStringLiteral("TA001, TA002, TA025"));
        SetFromText(QStringLiteral("$$MTMTA"));
        if (mode == 1)
            SetWhereText(
                QStringLiteral("WHERE TA001 = '%1' AND TA002 = '%2'")
                    .arg(values.at(values.lowBound()).toText(), values.at(values.lowBound() + 1).toText()));
        else
            SetWhereText(QStringLiteral("WHERE TA001 = '%1'").arg(orderType));
    }
    void ComposeQuery(platform::Variant& query) override {
        TfrmVROpt::ComposeQuery(query);
        // The inherited step still runs, but its query is replaced by the three texts in this
        // order.
        query = SelectText() + FromText() + WhereText();
    }
};
