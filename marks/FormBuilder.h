#pragma once

#include "platform/components/Button.h"
#include "platform/components/Control.h"

namespace marks {

// A named control owned by owner, drawn on parent at the given bounds.
template <class T>
T* makeControl(platform::Component* owner, platform::Control* parent, const QString& name, int left, int top,
               int width, int height) {
    auto* c = new T(owner);
    c->setName(name);
    c->setParentControl(parent);
    c->setBounds(left, top, width, height);
    return c;
}

// The OK and Cancel buttons of a small dialog, side by side ending at right.
inline void makeDialogButtons(platform::Control* form, int right, int top, platform::Button*& ok,
                              platform::Button*& cancel) {
    ok = makeControl<platform::Button>(form, form, QStringLiteral("btnOk"), right - 160, top, 75, 25);
    ok->setCaption(QStringLiteral("確定"));
    ok->setModalResult(platform::mrOk);
    ok->setDefault(true);
    cancel = makeControl<platform::Button>(form, form, QStringLiteral("btnCancel"), right - 75, top, 75, 25);
    cancel->setCaption(QStringLiteral("取消"));
    cancel->setModalResult(platform::mrCancel);
    cancel->setCancel(true);
}

} // namespace marks
