#pragma once

#include "platform/components/Component.h"
#include "platform/components/Event.h"

#include <QString>

namespace conditions {

// Published properties read and written by name. A missing component or property reads as an
// empty handler, an empty text or 0, and a write to one is skipped; so is a value the property
// does not take.
bool HasProp(const platform::Component* c, const QString& name);
platform::NotifyEvent GetMethodProp(const platform::Component* c, const QString& name);
QString GetTextProp(const platform::Component* c, const QString& name);
qint64 GetOrdProp(const platform::Component* c, const QString& name);
void SetMethodProp(platform::Component* c, const QString& name, const platform::NotifyEvent& handler);
void SetTextProp(platform::Component* c, const QString& name, const QString& text);
void SetOrdProp(platform::Component* c, const QString& name, qint64 value);

} // namespace conditions
