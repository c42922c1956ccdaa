#pragma once

namespace platform {

// What a user may do to a layout in the designer.
enum DesignAction {
    daSelect = 1 << 0,
    daMove = 1 << 1,
    daResize = 1 << 2,
    daShow = 1 << 3, // hide and show objects
    daEdit = 1 << 4, // captions, fonts and the inspector's other values
    daAll = daSelect | daMove | daResize | daShow | daEdit,
};

// How the alignment dialog lines the selection up; each direction on its own. Positions are
// those within each object's band; the first selected object is the one the others follow.
enum class HorizontalAlign { NoChange, LeftSides, Centers, RightSides, SpaceEqually, CenterInBand };
enum class VerticalAlign { NoChange, Tops, Centers, Bottoms, SpaceEqually, CenterInBand };

struct AlignChoice {
    HorizontalAlign horizontal = HorizontalAlign::NoChange;
    VerticalAlign vertical = VerticalAlign::NoChange;
    bool isNoChange() const {
        return horizontal == HorizontalAlign::NoChange && vertical == VerticalAlign::NoChange;
    }
};

// How the size dialog sizes the selection; each dimension on its own.
enum class SizeRule { NoChange, ShrinkToSmallest, GrowToLargest, Value };

struct SizeChoice {
    SizeRule widthRule = SizeRule::NoChange;
    int width = 0; // used with SizeRule::Value
    SizeRule heightRule = SizeRule::NoChange;
    int height = 0;
    bool isNoChange() const { return widthRule == SizeRule::NoChange && heightRule == SizeRule::NoChange; }
};

} // namespace platform
