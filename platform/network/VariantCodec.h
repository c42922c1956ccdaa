#pragma once

#include "platform/variant/Variant.h"

#include <QByteArray>
#include <QDataStream>

namespace platform {

// Variants as bytes for the wire: a tag byte per value, then its payload in QDataStream's form of
// one fixed version, so both ends read what the other wrote whatever Qt each runs.
//   empty, null; integer (qint64); Boolean; float (double); date-time (day number, double);
//   text (QString); bytes (QByteArray); array (dimensions, bounds, elements in row-major order).
// Objects and references have no form on the wire: a reference travels as its value; an object
// cannot be sent.
namespace VariantCodec {

inline constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;
inline constexpr int MaxDepth = 32;

// Raises NetworkError for an object inside the value.
QByteArray encode(const Variant& value);
// Raises NetworkError for bytes that are no complete value, hold more than one, nest deeper than
// MaxDepth or announce more elements than the bytes can hold.
Variant decode(const QByteArray& bytes);
// As decode, and also raises when the value would take more than `memoryBudget` bytes in memory
// (elements, texts and byte strings counted as they are held), so a peer cannot make this side
// hold more than a bound of its choosing.
Variant decode(const QByteArray& bytes, qint64 memoryBudget);

} // namespace VariantCodec
} // namespace platform
