#pragma once

#include <QString>

namespace marks {

// The shapes offered by the menu and the shape chooser: tag, name, the mark shape control's shape
// number, and the chooser button's hint.
struct ShapeItem {
    int tag;
    const char* name;
    int shapeNumber;
    const char* hint;
};

constexpr int ShapeItemCount = 16;
const ShapeItem& shapeItem(int tag); // tags out of range give the rectangle
// The tag of a shape number; -1 for a number no item has.
int shapeItemTag(int shapeNumber);

} // namespace marks
