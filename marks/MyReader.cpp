/*
 * Names the properties stored in each list of a mark file and reads such a file under the limits
 * of a drawing. The name lists are static, so callers may keep the references they get. While a
 * list is applied, each property passes through applyProperty, which looks its name up in one
 * table of ranges and stops the reading if the number lies outside. The head of an entity is read
 * as a bare list and checked on its own, since no component exists for it yet.
 */
#include "marks/MyReader.h"

#include "marks/MarkTypes.h"

namespace marks {

using namespace platform;

namespace MarkLists {
const QStringList& PageGeometry() {
    static const QStringList l{"Width", "Height"};
    return l;
}
const QStringList& PageSetup() {
    static const QStringList l{"Color", "Orientation", "PageSize"};
    return l;
}
const QStringList& ScaleUnit() {
    static const QStringList l{"ItemIndex"};
    return l;
}
const QStringList& RulerList() {
    static const QStringList l{"Caption", "UnitSize", "Divisions"};
    return l;
}
const QStringList& EditorPage() {
    static const QStringList l{"PageWidth", "PageHeight"};
    return l;
}
const QStringList& EditorStyle() {
    static const QStringList l{"ShapeType", "PenStyle", "LineWidth", "LineColor", "FillColor", "Gradient",
                               "Filled",    "FontName", "FontSize",  "FontStyle", "FontColor"};
    return l;
}
const QStringList& EditorCount() {
    // The range of "Tag" below caps this count at 2000, so a damaged count stops the reading here,
    // before the entities that follow it.
    static const QStringList l{"Tag"};
    return l;
}
} // namespace MarkLists

namespace {

// Both ends are allowed values: a LineWidth of 1 or 5 passes, 0 or 6 does not.
struct Range {
    const char* name;
    double low;
    double high;
};

// What a drawing can hold; a number outside is a damaged or hostile file.
const Range ranges[] = {
    {"Left", -20000, 20000},
    {"Top", -20000, 20000},
    {"Width", 0, TMyReader::MaxExtent},
    {"Height", 0, TMyReader::MaxExtent},
    {"ObjCenterPoint_X", -40000, 40000},
    {"ObjCenterPoint_Y", -40000, 40000},
    {"ShapeType", 0, 1000},
    {"PageWidth", 0.1, 500},
    {"PageHeight", 0.1, 500},
    {"UnitSize", 1, 1000},
    {"Divisions", 1, 100},
    {"LineWidth", 1, 5},
    {"FontSize", 1, 1000},
    {"FontStyle", 0, 15},
    {"ItemIndex", 0, 1},
    {"Orientation", 0, 1},
    {"PageSize", 0, 65535},
    {"Tag", 0, TMyReader::MaxEntities},
};

} // namespace

TMyReader::TMyReader(QByteArray data) : PropertyListReader(std::move(data)) {}

int TMyReader::readEntityHead() {
    // Taken before the list is read, so that a malformed head is reported where it starts.
    const qint64 at = position();
    const std::vector<StreamProperty> head = readList();
    if (head.size() != 1 || head[0].name.compare(QLatin1String("ObjStyle"), Qt::CaseInsensitive) != 0 ||
        head[0].value.kind != StreamValue::Integer)
        fail(QStringLiteral("An entity must start with its kind"), at);
    const qint64 style = head[0].value.integer;
    // Kinds 0 to 2 pass; a 3 is reported at the offset of the property itself.
    if (style < osShape || style > osDbLabel)
        fail(QStringLiteral("Unknown entity kind %1").arg(style), head[0].offset);
    return int(style);
}

void TMyReader::applyProperty(Component& target, const StreamProperty& p) {
    checkRange(target, p);
    PropertyListReader::applyProperty(target, p);
}

void TMyReader::checkRange(const Component& target, const StreamProperty& p) const {
    // The match is by name alone, whatever the class of the target. A name without an entry passes
    // unchecked, so a new numeric property needs its own line in the table.
    for (const Range& r : ranges) {
        if (p.name.compare(QLatin1String(r.name), Qt::CaseInsensitive) != 0)
            continue;
        const bool number = p.value.kind == StreamValue::Integer || p.value.kind == StreamValue::Double;
        const double v = p.value.kind == StreamValue::Double ? p.value.real : double(p.value.integer);
        if (number && (v < r.low || v > r.high))
            fail(QStringLiteral("%1 of %2 is %3, outside %4 to %5")
                     .arg(p.name, target.name(),
                          p.value.kind == StreamValue::Integer ? QString::number(p.value.integer)
                                                               : QString::number(v, 'g', 15))
                     .arg(r.low)
                     .arg(r.high),
                 p.offset);
    }
}

} // namespace marks
