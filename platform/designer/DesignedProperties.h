#pragma once

#include "platform/components/Component.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace platform {

class ReportBand;
class ReportControl;

// The kinds of published values the designer edits and a style file stores.
enum class ValueKind { Integer, Boolean, Text, TextList, Font };

struct DesignedProperty {
    const PropertyInfo* info = nullptr;
    ValueKind kind = ValueKind::Integer;
};

// Objects a layout is designed in: the report's bands and printed objects.
bool isDesignable(const Component* object);
// The named designable objects the form owns at any depth, in owned-list order.
QList<Component*> designableObjects(const Component* form);
// The designable object of that name (without regard to case), or none.
Component* findDesignable(const Component* form, const QString& name);

// Event handlers are published under type names that end in "Event".
bool isEventProperty(const PropertyInfo& info);

// The properties of an object a style keeps: writable, not the name, not an event, and of a
// kind above. Listed in the order of the class's property table.
QList<DesignedProperty> designedProperties(const Component* object);
const DesignedProperty* findDesigned(const QList<DesignedProperty>& list, const QString& name);

bool sameValue(ValueKind kind, const QVariant& a, const QVariant& b);

// Font styles by name: Bold, Italic, Underline, StrikeOut (without regard to case when read).
QStringList fontStyleNames(int style);
// The style bits of the names; -1, with the first unknown name in unknown, when one is not a style.
int fontStyleOf(const QStringList& names, QString* unknown);

// The names of a band's named printed objects from back to front (the order they print in).
QStringList controlOrder(const ReportBand* band);
// Puts the band's printed objects in that order (the list holds each of them once).
void setControlOrder(ReportBand* band, const QList<ReportControl*>& order);
// Puts the named objects of the band in that order, followed (in front) by the others in their
// current order; answers the names that are not objects of the band.
QStringList applyControlOrder(ReportBand* band, const QStringList& names);

} // namespace platform
