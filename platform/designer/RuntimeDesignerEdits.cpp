/*
 * Carries out the user's editing commands on the selected objects, whether called directly or
 * reached from a key through surfaceKey(). Commands that change the report first check the allowed
 * actions, then work on the selection, and call edited() only when something changed, so an idle
 * command does not mark the design modified. The selection holds guarded pointers and is filtered
 * on reading, as objects can vanish or leave the report between commands.
 */
#include "platform/designer/RuntimeDesigner_p.h"

#include "platform/designer/AlignDialog.h"
#include "platform/designer/SelectionEdits.h"
#include "platform/designer/SizeDialog.h"
#include "platform/designer/StyleStorage.h"

#include <QApplication>
#include <QClipboard>

namespace platform {

namespace {

// Virtual-key codes of letters equal their capital ASCII letters.
constexpr int kKeyC = 'C';
constexpr int kKeyV = 'V';

} // namespace

// Skips objects that were deleted or are no longer in the report. The stored list itself is not
// pruned, so code should read the selection through here.
QList<Component*> RuntimeDesigner::selection() const {
    QList<Component*> out;
    for (const QPointer<Component>& c : d->selection) {
        if (c && d->inReport(c))
            out << c;
    }
    return out;
}

// Duplicates and objects outside the report are dropped, the first occurrence keeping its place.
// The same objects in another order count as a new selection, because the lists are compared in
// order.
void RuntimeDesigner::select(const QList<Component*>& objects) {
    QList<QPointer<Component>> chosen;
    for (Component* c : objects) {
        if (d->inReport(c) && !chosen.contains(c))
            chosen << QPointer<Component>(c);
    }
    if (chosen == d->selection)
        return;
    d->selection = chosen;
    selectionChanged();
}

void RuntimeDesigner::alignToGrid() {
    if (allows(daMove) && alignControlsToGrid(d->selectedControls(), d->grid))
        edited();
}

void RuntimeDesigner::bringToFront() {
    if (allows(daEdit) && bringControlsToFront(d->selectedControls()))
        edited();
}

void RuntimeDesigner::sendToBack() {
    if (allows(daEdit) && sendControlsToBack(d->selectedControls()))
        edited();
}

void RuntimeDesigner::hideSelection() {
    setSelectionShown(false);
}

void RuntimeDesigner::showSelection() {
    setSelectionShown(true);
}

void RuntimeDesigner::setSelectionShown(bool shown) {
    if (!allows(daShow))
        return;
    bool changed = false;
    for (Component* c : selection()) {
        // Objects already in the wanted state are left alone, so hiding a hidden selection changes
        // nothing.
        if (c->propertyValue(QStringLiteral("Enabled")).toBool() != shown) {
            c->setPropertyValue(QStringLiteral("Enabled"), shown);
            changed = true;
        }
    }
    if (changed)
        edited();
}

// On Cancel choice stays untouched. On OK it is overwritten, but the answer is still false when
// the dialog was left at no change.
bool RuntimeDesigner::execAlignDialog(AlignChoice& choice) {
    AlignDialog dialog(choice);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.choice();
    return !choice.isNoChange();
}

void RuntimeDesigner::alignSelection(const AlignChoice& choice) {
    // Without a report the page width passed on is 0.
    const int width = d->report ? int(d->report->page().printablePixels().width()) : 0;
    if (allows(daMove) && alignControls(d->selectedControls(), choice, width))
        edited();
}

bool RuntimeDesigner::execSizeDialog(SizeChoice& choice) {
    SizeDialog dialog(choice);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.choice();
    return !choice.isNoChange();
}

void RuntimeDesigner::applySize(const SizeChoice& choice) {
    if (allows(daResize) && sizeControls(d->selectedControls(), choice))
        edited();
}

bool RuntimeDesigner::surfaceKey(int key, ShiftState shift) {
    // The handler gets key by reference, so the switch below acts on what it leaves there. The
    // modifiers are those of the original key press.
    OnKeyDown(this, key, shift);
    const bool withShift = shift & int(ShiftFlag::Shift);
    const bool withCtrl = shift & int(ShiftFlag::Ctrl);
    const bool withAlt = shift & int(ShiftFlag::Alt);
    switch (key) {
    case 0:
        // A key the handler set to 0 counts as used, so the caller does not process it further.
        return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        if (withCtrl || withAlt)
            return false;
        const int dx = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0;
        const int dy = key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
        bool changed = false;
        for (Component* c : selection()) {
            if (auto* rc = qobject_cast<ReportControl*>(c)) {
                // Keeps both sides at 1 pixel or more: at width 1, Shift+Left would give 0, so
                // that control is skipped while wider ones in the selection still shrink.
                if (withShift && allows(daResize) && rc->width() + dx >= 1 && rc->height() + dy >= 1) {
                    rc->setBounds(rc->left(), rc->top(), rc->width() + dx, rc->height() + dy);
                    changed = true;
                } else if (!withShift && allows(daMove)) {
                    rc->setBounds(rc->left() + dx, rc->top() + dy, rc->width(), rc->height());
                    changed = true;
                }
            } else if (auto* band = qobject_cast<ReportBand*>(c);
                       band && withShift && allows(daResize) && dy) {
                // Bands react only to Shift with Up or Down; plain arrows do not move them.
                band->setHeight(band->height() + dy);
                changed = true;
            }
        }
        if (changed)
            edited();
        // The arrow counts as used even when nothing moved.
        return true;
    }
    case VK_DELETE:
        hideSelection();
        return true;
    case VK_INSERT:
        showSelection();
        return true;
    case VK_F2: {
        const QList<Component*> sel = selection();
        auto* c = sel.size() == 1 ? qobject_cast<ReportControl*>(sel.first()) : nullptr;
        // Used only when exactly one report control is selected and the canvas starts the caption
        // edit.
        return c && d->canvas && d->canvas->editCaption(c);
    }
    case kKeyC:
        if (!withCtrl || withAlt)
            return false;
        copyToClipboard(withShift);
        return true;
    case kKeyV:
        if (!withCtrl || withAlt || withShift)
            return false;
        pasteFromClipboard();
        return true;
    default:
        return false;
    }
}

void RuntimeDesigner::copyToClipboard(bool namesOnly) const {
    const QList<Component*> sel = selection();
    if (sel.isEmpty() || !owner())
        return;
    QStringList names;
    for (const Component* c : sel)
        names << c->name();
    // Names go one to a line; otherwise the text is the style description, which
    // pasteFromClipboard() hands back as UTF-8 in the same way.
    QGuiApplication::clipboard()->setText(namesOnly ? names.join(u'\n')
                                                    : QString::fromUtf8(styleText(owner(), sel, false)));
}

void RuntimeDesigner::pasteFromClipboard() {
    if (!allows(daEdit) || !owner())
        return;
    const QString text = QGuiApplication::clipboard()->text();
    // Empty or unusable text gives a beep and leaves the modified flag alone.
    if (text.isEmpty() || !applyStyleText(owner(), text.toUtf8())) {
        QApplication::beep();
        return;
    }
    edited();
}

} // namespace platform
