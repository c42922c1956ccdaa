#pragma once

#include "platform/components/Event.h"
#include "platform/components/PropertyTable.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

namespace platform {

// The root of everything a form holds. The owner decides lifetime and the order of its owned list
// (creation order); a component freed by its owner frees what it owns.
class Component : public QObject {
    Q_OBJECT
public:
    explicit Component(Component* owner = nullptr);
    ~Component() override;

    QString name() const { return objectName(); }
    void setName(const QString& name);

    Component* owner() const { return m_owner; }
    // Components owned by this one, in the order they were created (or inserted).
    QList<Component*> components() const { return m_components; }
    int componentCount() const { return int(m_components.size()); }
    Component* component(int index) const { return m_components.value(index); }
    Component* findComponent(const QString& name) const; // case-insensitive, direct children only
    void insertComponent(Component* c);
    void removeComponent(Component* c);

    // Published properties by name. Unknown names raise PropertyError.
    static const PropertyTable& staticProperties();
    virtual const PropertyTable& properties() const { return staticProperties(); }
    QString className() const { return properties().className(); }
    bool inheritsFrom(const QString& className) const { return properties().inheritsFrom(className); }

    bool hasProperty(const QString& name) const { return properties().find(name) != nullptr; }
    QString propertyType(const QString& name) const;
    QVariant propertyValue(const QString& name) const;
    void setPropertyValue(const QString& name, const QVariant& value);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    bool isDestroying() const { return m_destroying; }

protected:
    void markDestroying() { m_destroying = true; }

private:
    Component* m_owner = nullptr;
    QList<Component*> m_components;
    int m_tag = 0;
    bool m_destroying = false;
};

// The component, and every component it owns at any depth, in owned-list order.
QList<Component*> allComponents(const Component* root);

} // namespace platform
