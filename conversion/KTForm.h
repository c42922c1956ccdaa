#pragma once

#include "conversion/CodeConverter.h"
#include "platform/components/Form.h"

namespace conversion {

// The base form of the module's windows: it owns the converter KtConverter, converts its texts
// and fonts once on demand and offers the converter's dialog and code pages to its descendants.
class TKTForm : public platform::Form {
    Q_OBJECT
public:
    explicit TKTForm(platform::Component* owner = nullptr);

    TCodeConverter* KtConverter = nullptr;
    bool Converted = false;

    void FormCreate(platform::Component* sender);
    void ConvertOnce();

    int MessageDialog(const QString& text, int dialogType, int buttons);
    QString GetSystemCodePage() const;
    QString GetUICodePage() const;
    quint8 GetUIConversion() const;
    platform::Variant GetConverterService() const;
    void SetConverterService(const platform::Variant& service);

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }
};

} // namespace conversion
