/*
 * Reads and writes component properties by name through the component's property table. Reading
 * and writing share one lookup that accepts text properties only, so callers can try a name on any
 * component. The type check goes by the declared type name instead.
 */
#include "conversion/TextProperties.h"

#include "platform/components/Component.h"

namespace conversion {

namespace {

// A text property is one whose getter answers a QString; fonts, lists and events are not.
const platform::PropertyInfo* textProperty(const platform::Component* component, const QString& name) {
    if (!component || name.isEmpty())
        return nullptr;
    const platform::PropertyInfo* info = component->properties().find(name);
    if (!info || !info->get)
        return nullptr;
    // The type is known only from a value, so the getter runs here, and GetTextProperty runs it a
    // second time for the text.
    if (info->get(*component).metaType() != QMetaType::fromType<QString>())
        return nullptr;
    return info;
}

} // namespace

QString GetTextProperty(const platform::Component* component, const QString& name) {
    const platform::PropertyInfo* info = textProperty(component, name);
    return info ? info->get(*component).toString() : QString();
}

void SetTextProperty(platform::Component* component, const QString& name, const QString& text) {
    const platform::PropertyInfo* info = textProperty(component, name);
    // A text property without a setter is read-only and is silently left as it is.
    if (info && info->set)
        info->set(*component, QVariant(text));
}

bool HasPropertyOfType(const platform::Component* component, const QString& name, const QString& typeName) {
    if (!component || name.isEmpty())
        return false;
    const platform::PropertyInfo* info = component->properties().find(name);
    return info && info->typeName.compare(typeName, Qt::CaseInsensitive) == 0;
}

} // namespace conversion
