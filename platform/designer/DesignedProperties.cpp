/*
 * Settles which objects and properties of a form can be designed, and holds the shared rules for
 * comparing values, naming font styles and ordering a band's controls. Objects, properties and
 * styles are matched by name without regard to case. The property lists hold pointers to the
 * PropertyInfo entries, not copies of them.
 */
#include "platform/designer/DesignedProperties.h"

#include "platform/components/Font.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportControl.h"

#include <optional>

namespace platform {

namespace {

struct StyleName {
    int bit;
    const char* name;
};
// The order here is the order in which fontStyleNames lists styles: underline and bold together
// give Bold, Underline.
constexpr StyleName kFontStyles[] = {
    {fsBold, "Bold"}, {fsItalic, "Italic"}, {fsUnderline, "Underline"}, {fsStrikeOut, "StrikeOut"}};

// Goes by the type the variant holds; nullopt keeps a property of another type out of the
// designer.
std::optional<ValueKind> kindOf(const QVariant& v) {
    const QMetaType t = v.metaType();
    if (t == QMetaType::fromType<int>())
        return ValueKind::Integer;
    if (t == QMetaType::fromType<bool>())
        return ValueKind::Boolean;
    if (t == QMetaType::fromType<QString>())
        return ValueKind::Text;
    if (t == QMetaType::fromType<QStringList>())
        return ValueKind::TextList;
    if (t == QMetaType::fromType<Font>())
        return ValueKind::Font;
    return std::nullopt;
}

} // namespace

bool isDesignable(const Component* object) {
    return qobject_cast<const ReportBand*>(object) || qobject_cast<const ReportControl*>(object);
}

QList<Component*> designableObjects(const Component* form) {
    QList<Component*> out;
    for (Component* c : allComponents(form)) {
        // Objects are looked up by name, so one without a name could not be found again.
        if (isDesignable(c) && !c->name().isEmpty())
            out << c;
    }
    return out;
}

Component* findDesignable(const Component* form, const QString& name) {
    for (Component* c : designableObjects(form)) {
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

bool isEventProperty(const PropertyInfo& info) {
    return info.typeName.endsWith(QStringLiteral("Event"));
}

QList<DesignedProperty> designedProperties(const Component* object) {
    QList<DesignedProperty> out;
    for (const PropertyInfo* p : object->properties().all()) {
        if (!p->set || isEventProperty(*p) ||
            p->name.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0)
            continue;
        // The kind is read off the object's current value, so every property that passes the test
        // above has its getter called.
        if (const std::optional<ValueKind> kind = kindOf(p->get(*object)))
            out << DesignedProperty{p, *kind};
    }
    return out;
}

// The answer points into list, so the caller must keep that list alive while using it; never pass
// a temporary and hold on to the result.
const DesignedProperty* findDesigned(const QList<DesignedProperty>& list, const QString& name) {
    for (const DesignedProperty& p : list) {
        if (p.info->name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

bool sameValue(ValueKind kind, const QVariant& a, const QVariant& b) {
    // Both sides are converted to the kind first, so a variant holding the text 5 equals one
    // holding the number 5 as Integer.
    switch (kind) {
    case ValueKind::Integer:
        return a.toInt() == b.toInt();
    case ValueKind::Boolean:
        return a.toBool() == b.toBool();
    case ValueKind::Text:
        return a.toString() == b.toString();
    case ValueKind::TextList:
        return a.toStringList() == b.toStringList();
    case ValueKind::Font:
        return a.value<Font>() == b.value<Font>();
    }
    return false;
}

QStringList fontStyleNames(int style) {
    QStringList out;
    for (const StyleName& s : kFontStyles) {
        if (style & s.bit)
            out << QString::fromLatin1(s.name);
    }
    return out;
}

// An empty list gives 0, the plain style, and a repeated name does no harm. One unknown name fails
// the whole list with -1; unknown may be null.
int fontStyleOf(const QStringList& names, QString* unknown) {
    int style = 0;
    for (const QString& n : names) {
        const auto it = std::find_if(std::begin(kFontStyles), std::end(kFontStyles), [&](const StyleName& s) {
            return n.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0;
        });
        if (it == std::end(kFontStyles)) {
            if (unknown)
                *unknown = n;
            return -1;
        }
        style |= it->bit;
    }
    return style;
}

QStringList controlOrder(const ReportBand* band) {
    QStringList out;
    for (const ReportControl* c : band->controls()) {
        if (!c->name().isEmpty())
            out << c->name();
    }
    return out;
}

// Every control of the band has to be in order: with A, B, C on the band, passing only B, A would
// leave C at the back.
void setControlOrder(ReportBand* band, const QList<ReportControl*>& order) {
    // A control joins the end of its band's list when it is put on the band again.
    for (ReportControl* c : order) {
        c->setBand(nullptr);
        c->setBand(band);
    }
}

QStringList applyControlOrder(ReportBand* band, const QStringList& names) {
    // A working copy of the band's list; what is left in it after the loop are the controls no
    // name asked for.
    QList<ReportControl*> rest = band->controls();
    QList<ReportControl*> order;
    QStringList unknown;
    for (const QString& name : names) {
        auto it = std::find_if(rest.begin(), rest.end(), [&](const ReportControl* c) {
            return c->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it == rest.end()) {
            unknown << name;
            continue;
        }
        order << *it;
        // Taking the match out keeps each control in the result once, so a name given twice is
        // reported as unknown the second time unless another control shares it. With A, B, C, D on
        // the band, the names C, X, A give C, A, B, D and answer X.
        rest.erase(it);
    }
    setControlOrder(band, order + rest);
    return unknown;
}

} // namespace platform
