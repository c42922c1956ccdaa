/*
 * Converts text and data between Big5 and GB by calling an outside service object, and picks
 * matching fonts. LoadCodePages reads code pages and conversion kinds from the client or server
 * settings, and the other methods act on them. Values go through ConvertValue and hostCall, plain
 * strings through Big5ToGB and GBToBig5. Without a service the conversions hand back their input
 * and ConvertFormExcept does nothing, while ApplyFont and MessageDialog do not need one.
 */
#include "conversion/CodeConverter.h"

#include "platform/automation/AutomationObject.h"
#include "platform/components/Form.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/PropertyHelpers.h"
#include "platform/system/CodePage.h"
#include "runtime/CorvaneIniC.h"
#include "runtime/CorvaneIniS.h"

namespace conversion {

namespace {

const QString kCodePage950 = QStringLiteral("950");
const QString kCodePage936 = QStringLiteral("936");
// Character code 3 joins the fields of one exclusion, so the fields may hold ordinary punctuation.
const QChar kEntrySeparator(3);

// 宋体 as a GB system names it: the GB2312 bytes CB CE CC E5.
QString songFaceInGB() {
    return platform::decodeCodePage(QByteArray("\xCB\xCE\xCC\xE5"), 936);
}

} // namespace

TCodeConverter::TCodeConverter(platform::Component* owner)
    : platform::Component(owner), SystemCodePage(kCodePage950), UICodePage(kCodePage950),
      DBCodePage(kCodePage950) {
    LoadCodePages();
}

TCodeConverter::~TCodeConverter() {
    Service = platform::Variant();
}

void TCodeConverter::setDesignType(TDesignType t) {
    // Setting the same type again reads nothing; to load the settings afresh, call LoadCodePages.
    if (t == m_designType)
        return;
    m_designType = t;
    LoadCodePages();
}

void TCodeConverter::LoadCodePages() {
    if (m_designType == dtServer) {
        const runtime::TCorvaneIniS ini;
        SystemCodePage = ini.SystemCodePage;
        UICodePage = ini.UICodePage;
        DBCodePage = ini.DBCodePage;
        UIConversion = ini.UIConversion;
        DBConversion = ini.DBConversion;
    } else {
        const runtime::TCorvaneIniC ini;
        SystemCodePage = ini.SystemCodePage;
        UICodePage = ini.UICodePage;
        DBCodePage = ini.DBCodePage;
        UIConversion = ini.UIConversion;
        DBConversion = ini.DBConversion;
    }
    // The controls count widths and order lists in the interface code page.
    platform::setInterfaceCodePage(UICodePage.toInt());
}

// Sends one argument to the service and returns its answer. It does not test for a service, so
// callers check hasService() first.
platform::Variant TCodeConverter::hostCall(const QString& name, const platform::Variant& argument) {
    platform::VariantArgs args{argument};
    return platform::invoke(Service.deref(), name, args);
}

// Returns the input unchanged when there is no service, the kind is not one of the two conversions
// or the value is null. Arrays of one or two dimensions are converted element by element; larger
// ones come back as they are.
platform::Variant TCodeConverter::ConvertValue(int kind, const platform::Variant& input) {
    const platform::Variant& value = input.deref();
    if (!hasService() || (kind != ckBig5ToGB && kind != ckGBToBig5) || platform::IsNullValue(value))
        return value;
    const QString call = kind == ckBig5ToGB ? QStringLiteral("BIG5toGB") : QStringLiteral("GBtoBig5");
    if (!value.isArray())
        return hostCall(call, value);

    platform::Variant result = value; // arrays copy on write: the caller's array stays as it was
    if (result.dimensions() == 1) {
        // Bounds are inclusive and need not start at 0: an array from 1 to 3 gives i = 1, 2, 3.
        for (int i = result.lowBound(1); i <= result.highBound(1); ++i) {
            const platform::Variant element = result.at(i);
            result[i] = element.deref().isArray() ? ConvertValue(kind, element) : hostCall(call, element);
        }
    } else if (result.dimensions() == 2) {
        // Each cell goes back through this method, so null cells stay null and nested arrays are
        // followed.
        for (int i = result.lowBound(1); i <= result.highBound(1); ++i)
            for (int j = result.lowBound(2); j <= result.highBound(2); ++j)
                result.element(i, j) = ConvertValue(kind, result.at(i, j));
    }
    return result;
}

// Works in the opposite direction to the one DBConversion names: with ckBig5ToGB the value goes
// from GB to Big5.
platform::Variant TCodeConverter::ToDatabase(const platform::Variant& value) {
    switch (DBConversion) {
    case ckBig5ToGB:
        return ConvertValue(ckGBToBig5, value);
    case ckGBToBig5:
        return ConvertValue(ckBig5ToGB, value);
    default:
        return value.deref();
    }
}

QString TCodeConverter::Big5ToGB(const QString& text) {
    if (text.isEmpty() || !hasService())
        return text;
    return hostCall(QStringLiteral("Big5ToGB"), text).toText();
}

QString TCodeConverter::GBToBig5(const QString& text) {
    if (text.isEmpty() || !hasService())
        return text;
    return hostCall(QStringLiteral("GBToBig5"), text).toText();
}

// The kind sets the charset, and the system code page sets the face name, because a font is named
// in its own language on a matching system and by its English name elsewhere. On a system that is
// neither 950 nor 936, the two conversions change only the charset.
void TCodeConverter::ApplyFont(int kind, platform::Font& font) const {
    const bool big5System = SystemCodePage == kCodePage950;
    const bool gbSystem = SystemCodePage == kCodePage936;
    switch (kind) {
    case ckBig5ToGB:
        if (big5System)
            font.setName(QStringLiteral("SimSun"));
        else if (gbSystem)
            font.setName(songFaceInGB());
        font.setCharset(platform::GB2312_CHARSET);
        break;
    case ckGBToBig5:
        if (big5System)
            font.setName(QStringLiteral("細明體"));
        else if (gbSystem)
            font.setName(QStringLiteral("MingLiU"));
        font.setCharset(platform::CHINESEBIG5_CHARSET);
        break;
    case ckFontsOnly:
        // A system on 950 keeps the face the font already has.
        if (gbSystem)
            font.setName(QStringLiteral("MingLiU"));
        font.setCharset(platform::CHINESEBIG5_CHARSET);
        break;
    case ckNone:
        font.setName(big5System ? QStringLiteral("細明體") : QStringLiteral("MingLiU"));
        font.setCharset(platform::CHINESEBIG5_CHARSET);
        break;
    default:
        break;
    }
}

// Flattens one exclusion into fields, going into nested arrays. "Edit1", null and an inner array
// of "A" and "B" give four fields, the second empty, so a null keeps its place. Arrays of more
// than one dimension add nothing.
void TCodeConverter::readExclusion(const platform::Variant& input, QStringList& fields) {
    const platform::Variant& element = input.deref();
    if (!element.isArray()) {
        fields.append(platform::IsNullValue(element) ? QString() : element.toText());
        return;
    }
    if (element.dimensions() != 1)
        return;
    for (int i = element.lowBound(1); i <= element.highBound(1); ++i)
        readExclusion(element.at(i), fields);
}

// Fills Exclusions from the input and then converts the form. An outer element becomes one entry:
// a pair "Edit1", "Caption" is stored as both joined by kEntrySeparator. A null input leaves the
// list empty.
void TCodeConverter::ConvertFormExcept(platform::Form* form, const platform::Variant& input) {
    if (!hasService())
        return;
    Exclusions.clear();
    const platform::Variant& exclusions = input.deref();
    if (exclusions.isArray() && exclusions.dimensions() == 1) {
        for (int i = exclusions.lowBound(1); i <= exclusions.highBound(1); ++i) {
            QStringList fields;
            readExclusion(exclusions.at(i), fields);
            PendingEntry = fields.join(kEntrySeparator);
            Exclusions.append(PendingEntry);
        }
        PendingEntry.clear();
    } else if (!platform::IsNullValue(exclusions) && !exclusions.isArray()) {
        Exclusions.append(exclusions.toText()); // a single name passed without an array
    }
    ConvertForm(form, true);
}

int TCodeConverter::MessageDialog(const QString& text, int dialogType, int buttons) {
    if (text.isEmpty())
        return 0;
    QString shown = text;
    // A GB interface or system widens the dialog's text by six trailing blanks.
    if (UICodePage == kCodePage936 || SystemCodePage == kCodePage936)
        shown += QStringLiteral("      ");

    platform::MessageDialogOptions options;
    // qobject_cast gives null when the owner is missing or not a form, and the dialog then gets no
    // caption or parent here.
    auto* form = qobject_cast<platform::Form*>(owner());
    if (form) {
        // A minimized form is restored first, so that the dialog does not belong to a window that
        // is out of sight.
        if (form->windowState() == platform::WindowState::Minimized)
            form->setWindowState(platform::WindowState::Normal);
        options.caption = form->caption();
        options.parent = form->widget();
    }
    platform::Font font;
    ApplyFont(UIConversion, font);
    options.font = font;
    options.stayOnTop = true;
    return platform::messageDialog(shown, platform::DialogType(dialogType), buttons, options);
}

const platform::PropertyTable& TCodeConverter::staticProperties() {
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t(QStringLiteral("TCodeConverter"), &platform::Component::staticProperties());
        // Setting DesignType by name goes through setDesignType, so a changed value reloads the
        // settings.
        platform::addEnum(t, QStringLiteral("DesignType"), QStringLiteral("TDesignType"),
                          &TCodeConverter::designType, &TCodeConverter::setDesignType,
                          QStringList{QStringLiteral("dtClient"), QStringLiteral("dtServer")});
        return t;
    }();
    return table;
}

} // namespace conversion
