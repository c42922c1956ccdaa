#pragma once

#include "platform/components/Component.h"
#include "platform/components/Font.h"
#include "platform/variant/Variant.h"

#include <QStringList>

namespace platform {
class Form;
class ListView;
} // namespace platform

namespace conversion {

// Which installation's settings give the code pages.
enum TDesignType { dtClient = 0, dtServer = 1 };

// Conversion kinds, the values of UIConversion and DBConversion.
enum ConversionKind : quint8 { ckNone = 0, ckBig5ToGB = 1, ckGBToBig5 = 2, ckFontsOnly = 3 };

// Turns a form's texts and fonts, and single values, between the Big5 and GB code pages. The
// conversion itself is asked of the host's conversion service (Service); without it every
// conversion answers its input.
class TCodeConverter : public platform::Component {
    Q_OBJECT
public:
    explicit TCodeConverter(platform::Component* owner = nullptr);
    ~TCodeConverter() override;

    TDesignType designType() const { return m_designType; }
    // Switching the configuration reads the code pages again from the other settings file.
    void setDesignType(TDesignType t);

    void LoadCodePages();

    platform::Variant ConvertValue(int kind, const platform::Variant& value);
    platform::Variant ToDisplay(const platform::Variant& value) { return ConvertValue(UIConversion, value); }
    platform::Variant FromDatabase(const platform::Variant& value) {
        return ConvertValue(DBConversion, value);
    }
    platform::Variant ToDatabase(const platform::Variant& value);
    QString Big5ToGB(const QString& text);
    QString GBToBig5(const QString& text);

    void ApplyFont(int kind, platform::Font& font) const;

    void ConvertForm(platform::Form* form, bool useExclusions);
    void ConvertFormExcept(platform::Form* form, const platform::Variant& exclusions);

    int MessageDialog(const QString& text, int dialogType, int buttons);

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

    platform::Variant Service;
    QString SystemCodePage;
    QString UICodePage;
    QString DBCodePage;
    quint8 UIConversion = 0;
    quint8 DBConversion = 0;
    QStringList Exclusions;
    QString PendingEntry;

private:
    bool hasService() const { return Service.deref().isObject(); }
    platform::Variant hostCall(const QString& name, const platform::Variant& argument);
    void readExclusion(const platform::Variant& element, QStringList& fields);

    // The caption step and the property steps of ConvertForm.
    void ConvertFormCaption(platform::Form* form);
    void ConvertCaption(int kind, platform::Component* c);
    void ConvertHint(int kind, platform::Component* c);
    void ConvertFont(int kind, platform::Component* c);
    void ConvertTitleFont(int kind, platform::Component* c);
    void ConvertItems(int kind, platform::Component* c);
    void ConvertLines(int kind, platform::Component* c);
    void ConvertText(int kind, platform::Component* c);
    void ConvertStyle(int kind, platform::Component* c);
    void ConvertPanels(int kind, platform::Component* c);

    void convertTextProperty(int kind, platform::Component* c, const QString& name);
    void convertFontProperty(int kind, platform::Component* c, const QString& name);
    void convertStringsProperty(int kind, platform::Component* c, const QString& name, bool keepIndex);
    void convertExcluded(platform::Component* c, const QString& entry);
    void convertAll(platform::Component* c);
    void applyClassRules(platform::Component* c);
    void convertListView(platform::ListView* view);
    void convertSelectPanel(platform::Component* panel);
    void convertScreenFonts();

    TDesignType m_designType = dtClient;
};

} // namespace conversion
