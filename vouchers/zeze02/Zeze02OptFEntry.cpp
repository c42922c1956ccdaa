// The order type typed or looked up, the date lookups of the date panels, and what the mold-order
// layout is handed before output.
#include "vouchers/zeze02/Zeze02OptFPrivate.h"

#include "report/RecordFields.h"
#include "report/VRBaseFmtF.h"

#include "controls/SelectPnl.h"
#include "platform/components/Edit.h"
#include "platform/components/Label.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportText.h"

using platform::Variant;

namespace {

// The layout's fields that print amounts; a user without the amount right sees none of them.
const QStringList AmountFields = {"txtTA019", "txtTA015", "txtTA021", "txtTB006",  "txtTA020",
                                  "txtTA031", "txtTA032", "txtTA033", "txtTA031C", "txtTA020C"};

} // namespace

// Remembers the type on entry so that edtTA001Exit can tell whether it was changed.
void TfrmZeze02::edtTA001Enter(platform::Component*) {
    d->EnteredVoucherType = d->edtTA001->text();
}

// Clears the failure mark first, so a failure from an earlier exit does not linger. An empty type
// is accepted here and only loses its name; PutSystemData refuses it when the conditions are
// collected.
void TfrmZeze02::edtTA001Exit(platform::Component*) {
    SetCheckFailed(false);
    if (d->edtTA001->text().isEmpty()) {
        d->txtTA001->setCaption(QString());
        return;
    }
    // A type left as it was entered is not checked again.
    if (d->edtTA001->text() != d->EnteredVoucherType && !TA001Change()) {
        SetCheckFailed(true);
        d->edtTA001->setFocus();
        // TA001Change has emptied the edit and the name. If an accepted "A001" stayed remembered,
        // typing it again would count as unchanged, and its name would stay blank.
        d->EnteredVoucherType.clear();
    }
}

// Checks in two steps: the type must be found by CheckData, then its settings must load. Either
// failure empties both the edit and the name, but only the first shows a message here.
bool TfrmZeze02::TA001Change() {
    const QString type = d->edtTA001->text();
    Variant found;
    if (!CheckData(QStringLiteral("CMSMQ"), QStringLiteral("08"), false, found,
                   Variant(QList<Variant>{type}))) {
        ShowCodeMessage(QStringLiteral("E"), QStringLiteral("100007"), 0, {});
        d->edtTA001->setText(QString());
        d->txtTA001->setCaption(QString());
        return false;
    }
    Variant record;
    LoadVoucherType(type, false, record);
    // A result that is neither an array nor a non-empty scalar means that nothing was loaded.
    if (!record.isArray() && platform::ScalarText(record).isEmpty()) {
        d->edtTA001->setText(QString());
        d->txtTA001->setCaption(QString());
        return false;
    }
    d->txtTA001->setCaption(report::RecordText(record, 0));
    return true;
}

void TfrmZeze02::F2Pressed(int key, platform::Control* control) {
    TfrmVROpt::F2Pressed(key, control);
    if (control == d->edtTA001) {
        Variant result;
        OpenLookup(QStringLiteral("CMSMQ"), QStringLiteral("06"), result, QStringLiteral("QMDB7.2.0000"),
                   false, d->edtTA001->text(), Variant(QList<Variant>{QStringLiteral("F1")}));
        const Variant& rows = result.deref();
        // Without a first row that is itself an array, nothing was picked, and the typed type
        // stays as it is.
        if (!rows.isArray() || rows.count() == 0 || !rows.at(rows.lowBound()).isArray())
            return;
        const Variant row = rows.at(rows.lowBound());
        d->edtTA001->setText(report::RecordText(row, 0));
        // Taken over before the check, so leaving the edit afterwards does not check the same type
        // a second time.
        d->EnteredVoucherType = d->edtTA001->text();
        d->txtTA001->setCaption(report::RecordText(row, 1));
        // Loads the settings of the picked type and replaces the name from the lookup row with the
        // one from the loaded record; a refused type is emptied again.
        TA001Change();
        return;
    }
    for (controls::TSelectPanel* panel : {d->splTA003, d->splTA004}) {
        for (platform::Edit* edit :
             {static_cast<platform::Edit*>(panel->edBegin), static_cast<platform::Edit*>(panel->edFinal)}) {
            if (control != edit)
                continue;
            // Without a date picker there is no answer, and the typed date stays.
            const QString picked = PickDate(edit->text());
            if (!picked.isEmpty())
                edit->setText(picked);
            return;
        }
    }
}

// Components are looked up by name and cast, so one that the layout lacks, or that has another
// type, is skipped. value() gives an empty caption when the company has fewer lines.
void TfrmZeze02::PrepareLayout(TfrmVRBaseFmt* layout) {
    TfrmVROpt::PrepareLayout(layout);
    const QStringList& company = CompanyLines();
    if (auto* tel = qobject_cast<platform::ReportLabel*>(layout->findComponent(QStringLiteral("lblTEL"))))
        tel->setCaption(company.value(1));
    if (auto* fax = qobject_cast<platform::ReportLabel*>(layout->findComponent(QStringLiteral("lblFAX"))))
        fax->setCaption(company.value(2));
    // Tested after the telephone and fax captions, which are filled in whatever the user's rights.
    if (LookupRight8())
        return;
    // Each amount field keeps its place on the layout and only loses its link to the data.
    for (const QString& name : AmountFields)
        if (auto* field = qobject_cast<platform::ReportDBText*>(layout->findComponent(name)))
            field->setDataField(QString());
}
