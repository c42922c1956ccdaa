/*
 * Builds a window that owns a code converter, registers it for capture and converts its texts on
 * request. The constructor creates the converter and then fires OnCreate itself, which runs
 * FormCreate and clears the Converted flag. ConvertOnce uses that flag to let the conversion
 * through a single time. The remaining methods pass dialogs, code pages and the service through to
 * the converter, which holds that state.
 */
#include "conversion/KTForm.h"

#include "capture/CaptureAddOn.h"
#include "platform/automation/AutomationObject.h"
#include "platform/components/FontSubstitutes.h"
#include "platform/components/MessageDialog.h"

#include <exception>

namespace conversion {

TKTForm::TKTForm(platform::Component* owner) : platform::Form(owner) {
    // The forms name Windows faces; map them to the installed CJK faces before anything is drawn.
    platform::installFontSubstitutes();

    setName(QStringLiteral("KTForm"));
    setCaption(QStringLiteral("KTForm"));
    setBounds(left(), top(), 400, 191);
    setColor(platform::clBtnFace);
    platform::Font font(QStringLiteral("細明體"), 9, platform::CHINESEBIG5_CHARSET);
    font.setHeight(-16);
    setFont(font);
    setKeyPreview(true);
    setPosition(platform::FormPosition::ScreenCenter);
    setShowHint(true);

    // Owned by the form, so it turns up among the form's components; ConvertForm skips itself
    // there.
    KtConverter = new TCodeConverter(this);
    KtConverter->setName(QStringLiteral("KtConverter"));
    KtConverter->setDesignType(dtClient);

    OnCreate = platform::NotifyEvent::bind(this, &TKTForm::FormCreate, QStringLiteral("FormCreate"));
    // Fires while the base constructor is still running, so a descendant's own members don't exist
    // yet when FormCreate is called.
    OnCreate(this);
}

void TKTForm::FormCreate(platform::Component*) {
    try {
        // A failed registration is reported in a dialog and goes no further: the form is still
        // constructed and the flag below is still cleared.
        capture::RegisterCaptureForm(this);
    } catch (const platform::AutomationError& e) {
        platform::messageDialog(QStringLiteral("PALVEN Call 'PalvenAdapterForm.init' Error[") + caption() +
                                    QStringLiteral("]:") + e.text(),
                                platform::mtCustom, platform::mbOK);
    } catch (const std::exception& e) {
        platform::messageDialog(QStringLiteral("PALVEN Call 'PalvenAdapterForm.init' Error[") + caption() +
                                    QStringLiteral("]:") + QString::fromUtf8(e.what()),
                                platform::mtCustom, platform::mbOK);
    }
    Converted = false;
}

void TKTForm::ConvertOnce() {
    if (Converted)
        return;
    // The service has to be set before the first call: without one ConvertForm returns at once,
    // yet the form counts as converted. If the conversion throws, the flag stays clear.
    KtConverter->ConvertForm(this, false);
    Converted = true;
}

int TKTForm::MessageDialog(const QString& text, int dialogType, int buttons) {
    return KtConverter->MessageDialog(text, dialogType, buttons);
}

QString TKTForm::GetSystemCodePage() const {
    return KtConverter->SystemCodePage;
}

QString TKTForm::GetUICodePage() const {
    return KtConverter->UICodePage;
}

quint8 TKTForm::GetUIConversion() const {
    return KtConverter->UIConversion;
}

platform::Variant TKTForm::GetConverterService() const {
    return KtConverter->Service;
}

void TKTForm::SetConverterService(const platform::Variant& service) {
    KtConverter->Service = service.deref();
}

const platform::PropertyTable& TKTForm::staticProperties() {
    static const platform::PropertyTable table(QStringLiteral("TKTForm"),
                                               &platform::Form::staticProperties());
    return table;
}

} // namespace conversion
