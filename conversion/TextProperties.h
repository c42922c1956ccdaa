#pragma once

#include <QString>

namespace platform {
class Component;
}

namespace conversion {

// The text of the component's published text property of that name; empty when the component or
// the property is missing or the property does not hold a text.
QString GetTextProperty(const platform::Component* component, const QString& name);

// Sets the text property; does nothing in the cases where GetTextProperty reads empty.
void SetTextProperty(platform::Component* component, const QString& name, const QString& text);

// True when the component publishes a property of that name whose type name is typeName
// (compared without regard to case).
bool HasPropertyOfType(const platform::Component* component, const QString& name, const QString& typeName);

} // namespace conversion
