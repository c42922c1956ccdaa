/*
 * Records the property values of a form's designable objects, and the control order of its bands,
 * then answers lookups from that record. The record is a direct child of the form, which is how
 * of() finds it again. The first call fixes the values, so it has to come before any edit that
 * should count as a change.
 */
#include "platform/designer/StyleBaseline.h"

#include "platform/components/Component.h"
#include "platform/designer/DesignedProperties.h"
#include "platform/report/ReportBand.h"

namespace platform {

StyleBaseline::StyleBaseline(Component* form) {
    setParent(form); // a plain child object: freed with the form, never in its component list
    for (Component* object : designableObjects(form)) {
        ObjectState state;
        // Names are lowered here and in the lookups, so the two must change together.
        for (const DesignedProperty& p : designedProperties(object))
            state.values.insert(p.info->name.toLower(), p.info->get(*object));
        if (auto* band = qobject_cast<ReportBand*>(object))
            state.order = platform::controlOrder(band);
        m_objects.insert(object->name().toLower(), state);
    }
}

const StyleBaseline& StyleBaseline::of(Component* form) {
    if (auto* existing = form->findChild<StyleBaseline*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new StyleBaseline(form);
}

bool StyleBaseline::contains(const QString& object) const {
    return m_objects.contains(object.toLower());
}

QVariant StyleBaseline::value(const QString& object, const QString& property) const {
    auto it = m_objects.constFind(object.toLower());
    return it == m_objects.constEnd() ? QVariant() : it->values.value(property.toLower());
}

// An object that was not recorded gives an empty list, as does one that is not a band.
QStringList StyleBaseline::controlOrder(const QString& band) const {
    return m_objects.value(band.toLower()).order;
}

} // namespace platform
