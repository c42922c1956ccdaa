/*
 * Finds the members of late-bound objects by name at run time. A DispatchObject keeps methods and
 * properties in two tables, filled by addMethod and addProperty; call, property and setProperty
 * look a name up there and run the stored function. The free invoke functions start from a
 * Variant, take the object out of it and pass the call on. An unknown name, a missing argument or
 * a variant without an object ends in an AutomationError.
 */
#include "platform/automation/AutomationObject.h"

namespace platform {

namespace {
// Registration and lookup both go through here, which is what makes names case-insensitive. "Open"
// and "OPEN" share one entry, and adding the second replaces the first.
QString key(const QString& name) {
    return name.toLower();
}
} // namespace

void DispatchObject::addMethod(const QString& name, Method method) {
    m_methods.insert(key(name), std::move(method));
}

void DispatchObject::addProperty(const QString& name, Getter getter, Setter setter) {
    m_properties.insert(key(name), PropertyEntry{std::move(getter), std::move(setter)});
}

bool DispatchObject::hasMember(const QString& name) const {
    return m_methods.contains(key(name)) || m_properties.contains(key(name));
}

Variant DispatchObject::call(const QString& name, VariantArgs& args) {
    auto it = m_methods.constFind(key(name));
    // Methods come first, so in a call a method hides a property of the same name; property()
    // still reaches the property.
    if (it != m_methods.constEnd())
        return (*it)(args);
    // A property read with no arguments is a call too, as late binding allows.
    auto p = m_properties.constFind(key(name));
    if (p != m_properties.constEnd() && args.isEmpty() && p->get)
        return p->get();
    throw AutomationError(QStringLiteral("%1: unknown name \"%2\"").arg(m_className, name));
}

Variant DispatchObject::property(const QString& name) {
    auto p = m_properties.constFind(key(name));
    if (p == m_properties.constEnd() || !p->get)
        throw AutomationError(QStringLiteral("%1: unknown property \"%2\"").arg(m_className, name));
    return p->get();
}

void DispatchObject::setProperty(const QString& name, const Variant& value) {
    auto p = m_properties.constFind(key(name));
    if (p == m_properties.constEnd())
        throw AutomationError(QStringLiteral("%1: unknown property \"%2\"").arg(m_className, name));
    if (!p->set)
        throw AutomationError(QStringLiteral("%1: property \"%2\" is read-only").arg(m_className, name));
    p->set(value);
}

const Variant& argAt(const VariantArgs& args, int index, const QString& operation) {
    // The index counts from 0 but the message from 1: a missing index 0 is reported as argument 1.
    if (index < 0 || index >= args.size())
        throw AutomationError(QStringLiteral("%1: missing argument %2").arg(operation).arg(index + 1));
    return args[index].deref();
}

Variant invoke(const Variant& object, const QString& name, VariantArgs& args) {
    AutomationPtr target;
    try {
        // The conversion error is swallowed so that a variant of the wrong type and one holding a
        // null object end in the same AutomationError below.
        target = object.toObject();
    } catch (const VariantError&) {
    }
    if (!target)
        throw AutomationError(
            QStringLiteral("Variant does not reference an automation object (calling \"%1\")").arg(name));
    return target->call(name, args);
}

Variant invoke(const Variant& object, const QString& name, std::initializer_list<Variant> args) {
    // The list lives only for this call, so anything the callee writes into it is lost. Use the
    // overload taking VariantArgs to read arguments back.
    VariantArgs list(args);
    return invoke(object, name, list);
}

} // namespace platform
