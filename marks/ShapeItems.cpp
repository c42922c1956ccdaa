/*
 * Holds the fixed table of shapes and looks entries up by tag or by shape number.
 */
#include "marks/ShapeItems.h"

namespace marks {

namespace {
// Entries must stay in tag order, because shapeItem uses the tag as index.
const ShapeItem items[ShapeItemCount] = {
    {0, "長方形", 0, "長方形"},
    {1, "正方形", 1, "正方形"},
    {2, "圓形", 5, "圓形"},
    {3, "橢圓形", 4, "橢圓形"},
    {4, "菱形", 19, "菱形"},
    {5, "六角形", 21, "六角形"},
    {6, "八角形", 20, "八角形"},
    {7, "長方體", 50, "長方體"},
    {8, "三角形--向上", 10, "三角形--上"},
    {9, "三角形--向下", 12, "三角形--下"},
    {10, "三角形--向左", 11, "三角形--左"},
    {11, "三角形--向右", 9, "三角形--右"},
    {12, "水平線", 76, "直線--水平線"},
    {13, "垂直線", 77, "直線--垂直線"},
    {14, "斜線", 78, "直線--斜線"},
    {15, "反斜線", 79, "直線--反斜線"},
};
} // namespace

// A tag out of range gives the first entry.
const ShapeItem& shapeItem(int tag) {
    return tag >= 0 && tag < ShapeItemCount ? items[tag] : items[0];
}

// Shape number 19 gives tag 4; an unlisted number gives -1.
int shapeItemTag(int shapeNumber) {
    for (const ShapeItem& item : items)
        if (item.shapeNumber == shapeNumber)
            return item.tag;
    return -1;
}

} // namespace marks
