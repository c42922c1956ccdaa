#pragma once

#include "platform/components/Component.h"
#include "platform/components/Event.h"
#include "platform/designer/DesignChoices.h"

#include <QList>
#include <QRect>

#include <memory>

class QWidget;

namespace platform {

class PopupMenu;
class Report;
class RuntimeDesigner;

using DesignerNotifyEvent = Event<RuntimeDesigner*>;
// The key as a virtual-key code; a handler that changes it changes what the designer does with it
// (0, or a code the designer has no use for, does nothing).
using DesignerKeyEvent = Event<RuntimeDesigner*, int& /*key*/, ShiftState>;
// Asks the owner to load the design; the owner sets handled when it did.
using DesignerChangesEvent = Event<RuntimeDesigner*, bool& /*handled*/>;
// Asks the owner to store the design; the owner sets handled when it answered the request, and
// failed when the design could not be stored, so that design goes on with the changes kept.
using DesignerSaveEvent = Event<RuntimeDesigner*, bool& /*handled*/, bool& /*failed*/>;

// A run-time designer of a layout window's report. While active it lays a design surface over its
// owner form that shows the report's page with its bands and printed objects, and lets the user:
//  - select: a click, Shift+click to add or take away, a rubber band dragged over empty space;
//    a click on empty space in a band selects the band;
//  - move objects by dragging them, or with the arrow keys by one pixel;
//  - resize with the eight handles of a single selected object (a band with its bottom handle),
//    or with Shift+arrows by one pixel; dragging snaps to the grid when snapToGrid is on;
//  - hide (Delete) and show (Insert) objects: a hidden object has Enabled false and is drawn
//    hatched, so it can still be selected and shown again;
//  - edit a caption in place (double click or F2, Enter keeps it, Escape drops it), and any stored
//    property, fonts among them, in the property panel;
//  - copy the selection's description (Ctrl+C) or names (Ctrl+Shift+C) to the clipboard, and
//    apply a copied description to the objects of the same names (Ctrl+V).
// The right mouse button opens the designer's pop-up menu. Every key reaches OnKeyDown first.
// The start and stop hot keys (Ctrl+F12 by default) switch the designer on and off from anywhere
// in the owner's window.
//
// Soon after it is created (through a posted message, so an owner that lets pending messages run
// gets the request then) the designer takes the form's style baseline and asks its owner to load
// the stored design. Switching the designer off asks the owner to store the changes, when there
// are any. An owner that leaves a request unhandled gets the designer's own storage: the style
// file storageFile, when storesChanges is on and a file is named. When the changes could not be
// stored the designer stays on, still modified, so the user can try again or leave without
// storing; closing the window is refused then as well.
class RuntimeDesigner : public Component {
    Q_OBJECT
public:
    explicit RuntimeDesigner(Component* owner); // owner: the layout form
    ~RuntimeDesigner() override;

    Report* report() const;
    void setReport(Report* report);

    bool active() const;
    void setActive(bool on); // shows the owner form; fires OnActiveChanged on a real change

    PopupMenu* popupMenu() const;
    void setPopupMenu(PopupMenu* menu); // not owned

    int allowedActions() const; // DesignAction bits, all by default
    void setAllowedActions(int actions);
    bool snapToGrid() const;
    void setSnapToGrid(bool on);
    int gridSize() const; // pixels, 2 to 64; 8 by default
    void setGridSize(int pixels);
    bool showHints() const; // name, class and place of the object under the mouse
    void setShowHints(bool on);
    bool showComponentCaptions() const;
    void setShowComponentCaptions(bool on);
    bool inspectorShowsEvents() const; // false: event handlers are not listed
    void setInspectorShowsEvents(bool on);
    bool showInspectorOnStart() const;
    void setShowInspectorOnStart(bool on);
    int startHotKey() const; // a shortcut value: virtual key plus scShift, scCtrl, scAlt
    void setStartHotKey(int shortCut);
    int stopHotKey() const;
    void setStopHotKey(int shortCut);
    bool storesChanges() const;
    void setStoresChanges(bool on);
    QString storageFile() const;
    void setStorageFile(const QString& path);
    // Whether the user changed anything since the design was last loaded or stored.
    bool modified() const;

    QList<Component*> selection() const; // in the order selected
    void select(const QList<Component*>& objects);

    void showInspector();
    void alignToGrid();
    void bringToFront();
    void sendToBack();
    void hideSelection();
    void showSelection();
    bool execAlignDialog(AlignChoice& choice); // true when the user chose an alignment
    void alignSelection(const AlignChoice& choice);
    bool execSizeDialog(SizeChoice& choice); // true when the user chose a size rule
    void applySize(const SizeChoice& choice);

    // The design surface while active, and where an object is drawn on it.
    QWidget* surface() const;
    QRect designRect(const Component* object) const;
    QWidget* inspector() const; // null until shown

    DesignerNotifyEvent OnActiveChanged;
    DesignerKeyEvent OnKeyDown;
    DesignerChangesEvent OnLoadChanges;
    DesignerSaveEvent OnSaveChanges;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class DesignCanvas;
    friend class PropertyPanel;
    struct Private;

    void deliverLoadRequest();
    bool askToSave(); // false when the changes could not be stored
    // After every change the user makes: marks the design modified and shows the change.
    void edited();
    void selectionChanged();
    void setSelectionShown(bool shown); // a hidden object has Enabled false
    // A key on the design surface; true when the designer used it.
    bool surfaceKey(int key, ShiftState shift);
    bool allows(DesignAction action) const;
    bool isHotKey(int key, ShiftState shift, int shortCut) const;
    void copyToClipboard(bool namesOnly) const;
    void pasteFromClipboard();

    std::unique_ptr<Private> d;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::DesignerNotifyEvent)
Q_DECLARE_METATYPE(platform::DesignerKeyEvent)
Q_DECLARE_METATYPE(platform::DesignerChangesEvent)
Q_DECLARE_METATYPE(platform::DesignerSaveEvent)
