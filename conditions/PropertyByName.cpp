/*
 * Reads and writes component properties by name, so a caller need not know the component's class.
 * Getters and setters alike ask HasProp() first, which also covers a null component, and then
 * convert through QVariant. Getters fall back to an empty handler, an empty text or 0, and setters
 * swallow PropertyError, so a caller gets no sign that a write was skipped.
 */
#include "conditions/PropertyByName.h"

namespace conditions {

using platform::Component;
using platform::NotifyEvent;
using platform::PropertyError;

bool HasProp(const Component* c, const QString& name) {
    return c && c->hasProperty(name);
}

NotifyEvent GetMethodProp(const Component* c, const QString& name) {
    if (!HasProp(c, name))
        return {};
    const QVariant v = c->propertyValue(name);
    return v.canConvert<NotifyEvent>() ? v.value<NotifyEvent>() : NotifyEvent();
}

QString GetTextProp(const Component* c, const QString& name) {
    if (!HasProp(c, name))
        return {};
    const QVariant v = c->propertyValue(name);
    return v.canConvert<QString>() ? v.toString() : QString();
}

qint64 GetOrdProp(const Component* c, const QString& name) {
    if (!HasProp(c, name))
        return 0;
    bool ok = false;
    // ok tells whether the value converts: the text "12" reads as 12, while "abc" gives 0.
    const qint64 v = c->propertyValue(name).toLongLong(&ok);
    return ok ? v : 0;
}

void SetMethodProp(Component* c, const QString& name, const NotifyEvent& handler) {
    if (!HasProp(c, name))
        return;
    try {
        // An empty handler is written as an invalid QVariant, not as a NotifyEvent holding
        // nothing.
        c->setPropertyValue(name, handler ? QVariant::fromValue(handler) : QVariant());
    } catch (const PropertyError&) {
    }
}

void SetTextProp(Component* c, const QString& name, const QString& text) {
    if (!HasProp(c, name))
        return;
    try {
        c->setPropertyValue(name, text);
    } catch (const PropertyError&) {
    }
}

void SetOrdProp(Component* c, const QString& name, qint64 value) {
    if (!HasProp(c, name))
        return;
    try {
        c->setPropertyValue(name, value);
    } catch (const PropertyError&) {
    }
}

} // namespace conditions
