#pragma once

#include "platform/components/Component.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace platform {

class Control;

// Raised for a class name the factory does not know.
class ClassNotFoundError : public std::runtime_error {
public:
    explicit ClassNotFoundError(const QString& className)
        : std::runtime_error(QStringLiteral("Class %1 not found").arg(className).toStdString()),
          m_className(className) {}
    const QString& className() const { return m_className; }

private:
    QString m_className;
};

// Makes components by class name ("TLabel", "TEdit", ...), as form resources name them. The
// standard controls are registered from the start; other folders add their own classes.
class ComponentFactory {
public:
    using Creator = std::function<Component*(Component* owner)>;

    static ComponentFactory& instance();

    void registerClass(const QString& className, Creator creator); // replaces an earlier one
    bool isRegistered(const QString& className) const;             // without regard to case
    QStringList classNames() const;

    // A new component owned by owner; raises ClassNotFoundError for an unknown name.
    Component* create(const QString& className, Component* owner) const;
    // A new control owned by owner and placed on parent; raises ClassNotFoundError for an unknown
    // name and PropertyError when the class is no control.
    Control* createControl(const QString& className, Component* owner, Control* parent) const;

private:
    ComponentFactory();
    QHash<QString, std::pair<QString, Creator>> m_creators; // upper-cased name -> (name, creator)
};

} // namespace platform
