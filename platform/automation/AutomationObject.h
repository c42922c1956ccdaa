#pragma once

#include "platform/variant/Variant.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace platform {

// An error raised by, or while calling, a late-bound object. Carries the text the callee gave.
class AutomationError : public std::runtime_error {
public:
    explicit AutomationError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

using VariantArgs = QList<Variant>;

// A late-bound object: operations and properties are reached by name at run time.
// Arguments are passed in a list the callee may write to; a caller that wants an argument back
// by reference reads it from the list afterwards (or passes Variant::reference(target)).
class AutomationObject : public std::enable_shared_from_this<AutomationObject> {
public:
    virtual ~AutomationObject() = default;

    virtual Variant call(const QString& name, VariantArgs& args) = 0;
    virtual Variant property(const QString& name) = 0;
    virtual void setProperty(const QString& name, const Variant& value) = 0;
    virtual bool hasMember(const QString& name) const = 0;

    Variant call(const QString& name) {
        VariantArgs none;
        return call(name, none);
    }
    Variant call(const QString& name, std::initializer_list<Variant> args) {
        VariantArgs list(args);
        return call(name, list);
    }
};

using AutomationPtr = std::shared_ptr<AutomationObject>;

// An automation object whose members are entries of a name table (case-insensitive, as the
// automation interface treats names). Derived classes register their members in the constructor.
class DispatchObject : public AutomationObject {
public:
    using Method = std::function<Variant(VariantArgs&)>;
    using Getter = std::function<Variant()>;
    using Setter = std::function<void(const Variant&)>;

    Variant call(const QString& name, VariantArgs& args) override;
    Variant property(const QString& name) override;
    void setProperty(const QString& name, const Variant& value) override;
    bool hasMember(const QString& name) const override;
    using AutomationObject::call;

protected:
    explicit DispatchObject(QString className) : m_className(std::move(className)) {}
    void addMethod(const QString& name, Method method);
    void addProperty(const QString& name, Getter getter, Setter setter = {});
    const QString& className() const { return m_className; }

private:
    struct PropertyEntry {
        Getter get;
        Setter set;
    };
    QString m_className;
    QHash<QString, Method> m_methods;
    QHash<QString, PropertyEntry> m_properties;
};

// Raises the error a caller sees when an argument is missing.
const Variant& argAt(const VariantArgs& args, int index, const QString& operation);

// Calls a member of the object held in a variant; raises AutomationError when it holds none.
Variant invoke(const Variant& object, const QString& name, VariantArgs& args);
Variant invoke(const Variant& object, const QString& name, std::initializer_list<Variant> args = {});

} // namespace platform
