#pragma once

#include "platform/designer/StyleFileError.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

class Component;

// Layout styles: what a user changed in a layout's report bands and printed objects, stored per
// layout class and style (the text format is described in StyleFile.h). A change is a published
// property whose value differs from the form's baseline (StyleBaseline.h), the design of its
// class; a band's order of printed objects counts as well.

// Writes the changes of the form's objects to path (Windows-style paths are mapped) so that the
// file is either the old one or the new one, never a part of it. False, with the reason, when the
// file could not be written.
bool SaveMyFormToFile(Component* form, const QString& path, StyleFileError* error = nullptr);

// Applies a style file to the form. A file that cannot be read, is larger than the limit or is
// malformed changes nothing: false, with the line and the reason. Otherwise true; objects,
// properties and values the form does not take are left out and listed in error's skipped list.
bool LoadMyFormFromFile(Component* form, const QString& path, StyleFileError* error = nullptr);

// The same as text. changedOnly false describes every stored property of the objects.
QByteArray styleText(Component* form, const QList<Component*>& objects, bool changedOnly);
bool applyStyleText(Component* form, const QByteArray& text, StyleFileError* error = nullptr);

} // namespace platform
