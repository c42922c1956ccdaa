// The shipping-mark switch of a voucher form and the editor it opens.
#include "report/VRBaseOptFPrivate.h"

void TfrmVRBaseOpt::SetShippingMarks(bool on, const QStringList& settings) {
    d->ShippingMarks = on;
    if (on && !d->MarkEditor)
        openShippingMarkEditor(settings);
}

bool TfrmVRBaseOpt::ShippingMarks() const {
    return d->ShippingMarks;
}

void TfrmVRBaseOpt::openShippingMarkEditor(const QStringList&) {
    throw report::LayoutError(QStringLiteral("The shipping-mark editor is not part of this program."));
}
