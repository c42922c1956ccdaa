#pragma once

#include "platform/components/ComponentStream.h"

namespace marks {

// The property lists of a mark file, in the order they are written and read:
//   the page (PageGeometry, PageSetup), rgScaleUnit (ScaleUnit), rlHort and rlVert (RulerList),
//   the editor (EditorPage, EditorStyle), the editor again (EditorCount: Tag = the number n of
//   entities), then n times: EntityHead (ObjStyle) and the entity's own lists (StoredLists).
namespace MarkLists {
const QStringList& PageGeometry();
const QStringList& PageSetup();
const QStringList& ScaleUnit();
const QStringList& RulerList();
const QStringList& EditorPage();
const QStringList& EditorStyle();
const QStringList& EditorCount();
} // namespace MarkLists

// Reads mark files: the component stream with the limits of a drawing, and every number checked
// against the range a drawing can have before it reaches a component.
class TMyReader : public platform::PropertyListReader {
public:
    static constexpr int MaxEntities = 2000;
    // The largest width or height of an entity, in pixels.
    static constexpr int MaxExtent = 20000;

    explicit TMyReader(QByteArray data);

    // The kind of the next entity, from its head list.
    int readEntityHead();

protected:
    void applyProperty(platform::Component& target, const platform::StreamProperty& property) override;
    // Stops with a StreamError when a number lies outside what a drawing can hold.
    void checkRange(const platform::Component& target, const platform::StreamProperty& property) const;
};

} // namespace marks
