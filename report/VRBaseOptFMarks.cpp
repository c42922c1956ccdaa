// The shipping-mark switch of a voucher form and the editor it opens.
#include "report/VRBaseOptFPrivate.h"

#include "marks/KtEpsF_01.h"
#include "marks/MarkEditorEntry.h"

void TfrmVRBaseOpt::SetShippingMarks(bool on, const QStringList& settings) {
    d->ShippingMarks = on;
    if (on && !d->MarkEditor)
        openShippingMarkEditor(settings);
}

bool TfrmVRBaseOpt::ShippingMarks() const {
    return d->ShippingMarks;
}

void TfrmVRBaseOpt::openShippingMarkEditor(const QStringList& settings) {
    d->MarkEditor = marks::OpenMarkEditor(this, settings);
}
