#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>

namespace platform {

class Component;

// Raised for an unknown property name or a value of the wrong type.
class PropertyError : public std::runtime_error {
public:
    explicit PropertyError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

struct PropertyInfo {
    QString name;
    QString typeName; // the published type: "string", "TCaption", "TFont", "TStrings", "TNotifyEvent", ...
    std::function<QVariant(const Component&)> get;
    std::function<void(Component&, const QVariant&)> set; // empty for read-only properties
};

// The published properties of one class, with its base class's table behind it.
// Names are matched without regard to case, as the forms write them.
class PropertyTable {
public:
    explicit PropertyTable(QString className, const PropertyTable* base = nullptr)
        : m_className(std::move(className)), m_base(base) {}

    const QString& className() const { return m_className; }
    const PropertyTable* base() const { return m_base; }

    // Registers a property of class C with value type T.
    template <class C, class T>
    PropertyTable& add(const QString& name, const QString& typeName, T (C::*getter)() const,
                       void (C::*setter)(T) = nullptr) {
        return addRaw(
            name, typeName,
            [getter](const Component& c) {
                return QVariant::fromValue(T((static_cast<const C&>(c).*getter)()));
            },
            setter ? std::function<void(Component&, const QVariant&)>(
                         [setter, name](Component& c, const QVariant& v) {
                             (static_cast<C&>(c).*setter)(convert<T>(v, name));
                         })
                   : nullptr);
    }
    template <class C, class T>
    PropertyTable& add(const QString& name, const QString& typeName, T (C::*getter)() const,
                       void (C::*setter)(const T&)) {
        return addRaw(
            name, typeName,
            [getter](const Component& c) {
                return QVariant::fromValue(T((static_cast<const C&>(c).*getter)()));
            },
            [setter, name](Component& c, const QVariant& v) {
                (static_cast<C&>(c).*setter)(convert<T>(v, name));
            });
    }
    // An event property bound to a public member of type E.
    template <class C, class E>
    PropertyTable& addEvent(const QString& name, const QString& typeName, E C::*member) {
        return addRaw(
            name, typeName,
            [member](const Component& c) { return QVariant::fromValue(static_cast<const C&>(c).*member); },
            [member, name](Component& c, const QVariant& v) {
                static_cast<C&>(c).*member = v.isValid() ? convert<E>(v, name) : E();
            });
    }

    // A reference to another component (a focus control, a pop-up menu); empty or null clears it.
    template <class C, class T>
    PropertyTable& addObject(const QString& name, const QString& typeName, T* (C::*getter)() const,
                             void (C::*setter)(T*)) {
        return addRaw(
            name, typeName,
            [getter](const Component& c) {
                return QVariant::fromValue(static_cast<QObject*>((static_cast<const C&>(c).*getter)()));
            },
            [setter, name](Component& c, const QVariant& v) {
                T* target = nullptr;
                if (v.isValid() && !v.isNull()) {
                    target = qobject_cast<T*>(v.value<QObject*>());
                    if (!target)
                        throw PropertyError(QStringLiteral("Invalid value for property \"%1\"").arg(name));
                }
                (static_cast<C&>(c).*setter)(target);
            });
    }

    PropertyTable& addRaw(const QString& name, const QString& typeName,
                          std::function<QVariant(const Component&)> get,
                          std::function<void(Component&, const QVariant&)> set);

    const PropertyInfo* find(const QString& name) const; // searches the base tables too
    QList<const PropertyInfo*> all() const;              // base first, each name once
    bool inheritsFrom(const QString& className) const;   // this class or one of its bases

private:
    template <class T> static T convert(const QVariant& v, const QString& name) {
        if (v.canConvert<T>())
            return v.value<T>();
        throw PropertyError(QStringLiteral("Invalid value for property \"%1\"").arg(name));
    }

    QString m_className;
    const PropertyTable* m_base;
    QList<PropertyInfo> m_entries;
};

} // namespace platform
