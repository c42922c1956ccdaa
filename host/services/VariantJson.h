#pragma once

#include "platform/variant/Variant.h"

#include <QString>

namespace host::VariantJson {

// Stores saved condition values: texts, numbers, Booleans, empty and null values and
// one-dimensional arrays of them (nested to any depth) as JSON text, and reads them back with
// the same zero-based bounds. Other values (objects, two-dimensional arrays) raise VariantError.
QString encode(const platform::Variant& value);
platform::Variant decode(const QString& json);

} // namespace host::VariantJson
