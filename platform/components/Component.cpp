/*
 * Keeps the ownership tree and gives access to properties by name. A component joins its owner's
 * list on construction and leaves it on destruction, and m_owner and the owner's m_components are
 * changed together so that they agree. Property calls go through the virtual properties(), so a
 * derived class's table is the one searched.
 */
#include "platform/components/Component.h"

namespace platform {

Component::Component(Component* owner) {
    if (owner)
        owner->insertComponent(this);
}

Component::~Component() {
    m_destroying = true;
    // Free what we own, last created first, as an owner does.
    while (!m_components.isEmpty()) {
        Component* c = m_components.takeLast();
        // Cleared before the delete, so that the child's destructor does not call back into this
        // list. The loop looks at the list afresh each time, as a delete may change it.
        c->m_owner = nullptr;
        delete c;
    }
    // Without this the owner would later delete this component a second time.
    if (m_owner)
        m_owner->removeComponent(this);
}

void Component::setName(const QString& name) {
    if (name == objectName())
        return;
    if (m_owner && !name.isEmpty()) {
        // Names are unique within an owner without regard to case: Edit1 blocks edit1. Changing
        // the case of a component's own name finds itself and passes.
        Component* other = m_owner->findComponent(name);
        if (other && other != this)
            throw PropertyError(QStringLiteral("A component named %1 already exists").arg(name));
    }
    setObjectName(name);
}

Component* Component::findComponent(const QString& name) const {
    if (name.isEmpty())
        return nullptr;
    for (Component* c : m_components) {
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

void Component::insertComponent(Component* c) {
    if (!c || c->m_owner == this)
        return;
    // A component has one owner at a time, so it leaves the old list before joining this one.
    if (c->m_owner)
        c->m_owner->removeComponent(c);
    c->m_owner = this;
    m_components.append(c);
}

// Gives up ownership without deleting. A component that is not on this list keeps its owner.
void Component::removeComponent(Component* c) {
    if (m_components.removeOne(c))
        c->m_owner = nullptr;
}

const PropertyTable& Component::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TComponent"));
        t.add(QStringLiteral("Name"), QStringLiteral("TComponentName"), &Component::name,
              &Component::setName);
        t.add(QStringLiteral("Tag"), QStringLiteral("Integer"), &Component::tag, &Component::setTag);
        return t;
    }();
    return table;
}

// An unknown name gives an empty string here, where propertyValue and setPropertyValue throw.
QString Component::propertyType(const QString& name) const {
    const PropertyInfo* p = properties().find(name);
    return p ? p->typeName : QString();
}

QVariant Component::propertyValue(const QString& name) const {
    const PropertyInfo* p = properties().find(name);
    if (!p)
        throw PropertyError(QStringLiteral("%1: unknown property \"%2\"").arg(className(), name));
    return p->get(*this);
}

void Component::setPropertyValue(const QString& name, const QVariant& value) {
    const PropertyInfo* p = properties().find(name);
    if (!p)
        throw PropertyError(QStringLiteral("%1: unknown property \"%2\"").arg(className(), name));
    if (!p->set)
        throw PropertyError(QStringLiteral("%1: property \"%2\" is read-only").arg(className(), name));
    p->set(*this, value);
}

// Lists each component directly before what it owns, depth first. The root itself is not in the
// result, and it must not be null.
QList<Component*> allComponents(const Component* root) {
    QList<Component*> out;
    for (Component* c : root->components()) {
        out.append(c);
        out.append(allComponents(c));
    }
    return out;
}

} // namespace platform
