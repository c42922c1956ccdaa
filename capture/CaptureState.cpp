/*
 * Holds the add-on's one state object, created on first use, and the functions that read or reset
 * it.
 */
#include "capture/CaptureAddOn.h"
#include "capture/CaptureMessages.h"
#include "capture/CaptureState_p.h"

#include "platform/components/MessageDialog.h"

namespace capture {

namespace detail {

CaptureState& state() {
    static CaptureState s;
    return s;
}

} // namespace detail

using detail::state;

void showCaptureMessage(const QString& text) {
    platform::messageDialog(text, platform::mtCustom, platform::mbOK);
}

// CaptureUsed is left as it is, so a new set of windows does not allow a second capture.
void ReleaseCapture() {
    detail::CaptureState& s = state();
    s.FormList.reset();
    s.FormKeys.reset();
    s.Pending.clear();
    // Windows opened after this one start a set of their own rather than meeting no lists.
    s.FirstRegistration = true;
}

QList<platform::Form*> RegisteredForms() {
    // Also drops destroyed windows, so the pointers below are not null and match RegisteredKeys
    // index by index.
    detail::completePendingRegistrations();
    QList<platform::Form*> forms;
    if (state().FormList) {
        for (const QPointer<platform::Form>& f : *state().FormList)
            forms.append(f.data());
    }
    return forms;
}

QStringList RegisteredKeys() {
    detail::completePendingRegistrations();
    return state().FormKeys.value_or(QStringList());
}

bool HasFormList() {
    return state().FormList.has_value();
}

bool CaptureUsed() {
    return state().CaptureUsed;
}

} // namespace capture
