/*
 * Switches design on and off over the owner form and carries the design's state from loading to
 * storing. A posted request loads the design once, or activation does so if it comes first;
 * activation then lays the canvas over the form's window. User changes pass through edited(),
 * which sets the modified flag that switching off tests before it asks for storing. A refused save
 * leaves the designer active, so callers of setActive must look at active() afterwards. An
 * application-wide event filter feeds hot keys, resizing and closing into the same path.
 */
#include "platform/designer/RuntimeDesigner_p.h"

#include "platform/components/MessageDialog.h"

#include "platform/designer/StyleBaseline.h"
#include "platform/designer/StyleStorage.h"

#include <QApplication>
#include <QKeyEvent>

namespace platform {

namespace {

// Registered with Qt at start-up, so the number cannot clash with another event type registered in
// the program.
const QEvent::Type kLoadRequest = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

RuntimeDesigner::RuntimeDesigner(Component* owner) : Component(owner), d(std::make_unique<Private>()) {
    d->form = qobject_cast<Form*>(owner);
    // The hot keys work wherever the focus is in the window; resizing and closing it concern the
    // surface too.
    qApp->installEventFilter(this);
    // Posted rather than called, because the owner can connect its handlers and set the storage
    // properties only after this constructor has returned. Qt takes ownership of the event.
    QCoreApplication::postEvent(this, new QEvent(kLoadRequest));
}

// The canvas and the property panel were both given a pointer to this designer, so they are
// destroyed before it.
RuntimeDesigner::~RuntimeDesigner() {
    qApp->removeEventFilter(this);
    delete d->surface.data();
    delete d->inspector.data();
}

Report* RuntimeDesigner::report() const {
    return d->report;
}

void RuntimeDesigner::setReport(Report* report) {
    if (report == d->report)
        return;
    // The selection belongs to the old report, so it is emptied directly and selectionChanged()
    // then brings the panel up to date. The modified flag stays as it was.
    d->report = report;
    d->selection.clear();
    if (d->canvas) {
        d->canvas->relayout();
        d->canvas->update();
    }
    selectionChanged();
}

bool RuntimeDesigner::active() const {
    return d->active;
}

// Can return without switching: on when there is no form or no window, off when the changes could
// not be stored. OnActiveChanged fires in neither case.
void RuntimeDesigner::setActive(bool on) {
    if (on == d->active)
        return;
    if (on) {
        if (!d->form || !d->form->widget())
            return;
        // Loads now if the posted request has not arrived yet; that request then finds nothing
        // pending. Loading later, during design, would clear the modified flag and lose track of
        // the user's edits.
        deliverLoadRequest();
        // A design is worked on in its window: it is shown even when the load request hid it.
        if (!d->form->isVisible())
            d->form->show();
        QWidget* window = d->form->widget();
        auto* area = new QScrollArea(window);
        area->setObjectName(QStringLiteral("DesignSurface"));
        area->setBackgroundRole(QPalette::Dark);
        // The surface is a plain child of the window, outside any layout, so it is sized by hand
        // here and again in eventFilter() on each resize.
        area->setGeometry(window->rect());
        auto* canvas = new DesignCanvas(this, area);
        area->setWidget(canvas);
        d->surface = area;
        d->canvas = canvas;
        area->show();
        area->raise();
        canvas->setFocus();
        // Must be set before showInspector(), which does nothing while the designer is inactive.
        d->active = true;
        if (d->inspectorOnStart)
            showInspector();
    } else {
        // A caption still being edited is finished before the modified flag is read, so a change
        // it makes is counted in the decision to save.
        if (d->canvas)
            d->canvas->finishEditing();
        if (d->modified && !askToSave()) {
            // The changes stay in design, in the window the save request may have hidden.
            if (d->form && !d->form->isVisible())
                d->form->show();
            if (d->canvas)
                d->canvas->setFocus();
            return;
        }
        // From here the switch can no longer be refused. The selection is emptied without
        // selectionChanged(), since the canvas goes and the panel is hidden.
        d->active = false;
        d->selection.clear();
        if (d->surface) {
            // Not deleted on the spot: the hot key that ends design may still be on its way.
            d->surface->hide();
            d->surface->deleteLater();
        }
        // Cleared at once although the widgets live until the deferred delete runs: the other
        // methods take a non-null canvas to mean there is a surface to lay out and repaint.
        d->surface = nullptr;
        d->canvas = nullptr;
        // Hidden, not deleted, so the next design session uses the same panel again.
        if (d->inspector)
            d->inspector->hide();
    }
    // Fires after all state is in place, so a handler sees the new active() and, when switched on,
    // a ready surface.
    OnActiveChanged(this);
}

PopupMenu* RuntimeDesigner::popupMenu() const {
    return d->popupMenu;
}

void RuntimeDesigner::setPopupMenu(PopupMenu* menu) {
    d->popupMenu = menu;
}

int RuntimeDesigner::allowedActions() const {
    return d->actions;
}

void RuntimeDesigner::setAllowedActions(int actions) {
    // Bits outside daAll are dropped, so reading the property back can give less than was set.
    d->actions = actions & daAll;
}

bool RuntimeDesigner::snapToGrid() const {
    return d->snap;
}

void RuntimeDesigner::setSnapToGrid(bool on) {
    d->snap = on;
    if (d->canvas)
        d->canvas->update();
}

int RuntimeDesigner::gridSize() const {
    return d->grid;
}

void RuntimeDesigner::setGridSize(int pixels) {
    // Out-of-range values are pulled to the nearest limit, not refused: 1 becomes 2 and 100
    // becomes 64.
    d->grid = std::clamp(pixels, 2, 64);
    if (d->canvas)
        d->canvas->update();
}

bool RuntimeDesigner::showHints() const {
    return d->hints;
}

void RuntimeDesigner::setShowHints(bool on) {
    d->hints = on;
}

bool RuntimeDesigner::showComponentCaptions() const {
    return d->captions;
}

void RuntimeDesigner::setShowComponentCaptions(bool on) {
    d->captions = on;
    if (d->canvas)
        d->canvas->update();
}

bool RuntimeDesigner::inspectorShowsEvents() const {
    return d->inspectorEvents;
}

void RuntimeDesigner::setInspectorShowsEvents(bool on) {
    d->inspectorEvents = on;
    if (d->inspector)
        d->inspector->refresh();
}

bool RuntimeDesigner::showInspectorOnStart() const {
    return d->inspectorOnStart;
}

void RuntimeDesigner::setShowInspectorOnStart(bool on) {
    d->inspectorOnStart = on;
}

int RuntimeDesigner::startHotKey() const {
    return d->startKey;
}

void RuntimeDesigner::setStartHotKey(int shortCut) {
    d->startKey = shortCut;
}

int RuntimeDesigner::stopHotKey() const {
    return d->stopKey;
}

void RuntimeDesigner::setStopHotKey(int shortCut) {
    d->stopKey = shortCut;
}

bool RuntimeDesigner::storesChanges() const {
    return d->stores;
}

void RuntimeDesigner::setStoresChanges(bool on) {
    d->stores = on;
}

QString RuntimeDesigner::storageFile() const {
    return d->storageFile;
}

void RuntimeDesigner::setStorageFile(const QString& path) {
    d->storageFile = path;
}

bool RuntimeDesigner::modified() const {
    return d->modified;
}

void RuntimeDesigner::selectionChanged() {
    if (d->canvas)
        d->canvas->update();
    if (d->inspector)
        d->inspector->refresh();
}

// The canvas is laid out again because an edit can move or resize objects. The panel is refreshed
// only once the current event is done, while selectionChanged() refreshes it at once.
void RuntimeDesigner::edited() {
    d->modified = true;
    if (d->canvas) {
        d->canvas->relayout();
        d->canvas->update();
    }
    if (d->inspector)
        d->inspector->scheduleRefresh();
}

bool RuntimeDesigner::allows(DesignAction action) const {
    return d->actions & action;
}

void RuntimeDesigner::showInspector() {
    if (!d->active)
        return;
    // Created on first use and then kept for the life of the designer, across design sessions.
    if (!d->inspector)
        d->inspector = new PropertyPanel(this);
    d->inspector->refresh();
    d->inspector->show();
    d->inspector->raise();
}

QWidget* RuntimeDesigner::surface() const {
    return d->canvas;
}

QRect RuntimeDesigner::designRect(const Component* object) const {
    if (!d->canvas)
        return {};
    // Laid out first, so the rectangle fits the objects' present bounds even when they were
    // changed without edited(). Without a canvas the result is an empty rectangle.
    d->canvas->relayout();
    return d->canvas->geometry().objectRect(object);
}

QWidget* RuntimeDesigner::inspector() const {
    return d->inspector;
}

void RuntimeDesigner::deliverLoadRequest() {
    if (!d->loadPending)
        return;
    // Cleared before the handler runs: a handler that switches the designer on comes back here
    // through setActive() and must not start a second load.
    d->loadPending = false;
    Component* form = owner();
    if (!form)
        return;
    // Taken before any stored design is applied, so that the baseline holds the form as it stood
    // before loading.
    StyleBaseline::of(form);
    bool handled = false;
    OnLoadChanges(this, handled);
    if (!handled && d->stores && !d->storageFile.isEmpty())
        LoadMyFormFromFile(form, d->storageFile);
    // What loading changed is not the user's work, so it must not lead to a save request when
    // design ends.
    d->modified = false;
    if (d->canvas)
        d->canvas->update();
}

// When the handler leaves the request unhandled and the designer's own storage is used, the result
// of that save replaces whatever the handler put in failed. With no handler and no storage file
// nothing is written, yet the answer is true and the modified flag is cleared, so design can end.
bool RuntimeDesigner::askToSave() {
    bool handled = false;
    bool failed = false;
    OnSaveChanges(this, handled, failed);
    if (!handled && d->stores && !d->storageFile.isEmpty() && owner()) {
        StyleFileError error;
        failed = !SaveMyFormToFile(owner(), d->storageFile, &error);
        if (failed) {
            MessageDialogOptions options;
            options.parent = d->form ? d->form->widget() : nullptr;
            messageDialog(QStringLiteral("The layout style could not be saved to %1: %2")
                              .arg(d->storageFile, error.message),
                          mtError, mbOK, options);
        }
    }
    if (failed)
        return false;
    d->modified = false;
    return true;
}

// The low byte of shortCut is the virtual key and the flags above it are the modifiers; 0 means no
// hot key. Modifiers must match exactly: F12 with scCtrl answers to Ctrl+F12, but not to F12 alone
// or Ctrl+Shift+F12. Other bits in shift are ignored.
bool RuntimeDesigner::isHotKey(int key, ShiftState shift, int shortCut) const {
    if (shortCut == 0 || key != (shortCut & 0xFF))
        return false;
    ShiftState wanted = 0;
    if (shortCut & scShift)
        wanted |= int(ShiftFlag::Shift);
    if (shortCut & scCtrl)
        wanted |= int(ShiftFlag::Ctrl);
    if (shortCut & scAlt)
        wanted |= int(ShiftFlag::Alt);
    const ShiftState mods = int(ShiftFlag::Shift) | int(ShiftFlag::Ctrl) | int(ShiftFlag::Alt);
    return (shift & mods) == wanted;
}

bool RuntimeDesigner::event(QEvent* e) {
    if (e->type() == kLoadRequest) {
        deliverLoadRequest();
        return true;
    }
    return Component::event(e);
}

// Installed on the application, so it sees the events of every object in the program and must
// narrow them down itself. Returning false lets an event go on to its receiver; true swallows it.
bool RuntimeDesigner::eventFilter(QObject* watched, QEvent* e) {
    QWidget* window = d->form ? d->form->widget() : nullptr;
    if (!window)
        return false;
    switch (e->type()) {
    case QEvent::KeyPress: {
        if (!watched->isWidgetType())
            break;
        // Compares the top-level window of the receiver, so the key works from any child widget,
        // and from the property panel when that is a window of its own.
        QWidget* w = static_cast<QWidget*>(watched)->window();
        if (w != window && w != d->inspector)
            break;
        auto* ke = static_cast<QKeyEvent*>(e);
        const int key = virtualKeyFromQt(ke->key());
        const ShiftState shift = shiftFromQt(ke->modifiers());
        // Only the key for the present state is tested, so start and stop may share one shortcut,
        // which then toggles. The key is swallowed even when setActive() refuses the switch.
        if (isHotKey(key, shift, d->active ? d->stopKey : d->startKey)) {
            setActive(!d->active);
            return true;
        }
        break;
    }
    case QEvent::Resize:
        if (watched == window && d->surface)
            d->surface->setGeometry(window->rect());
        break;
    case QEvent::Close:
        // Closing the window ends design first, so the changes are offered for storing; changes
        // that could not be stored keep the window open.
        if (watched == window && d->active) {
            setActive(false);
            // Still active means the save failed. The event is ignored and also kept from the
            // window, whose own close handling could otherwise accept it.
            if (d->active) {
                e->ignore();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return false;
}

// Built on the first call and shared by all designers afterwards. It is chained to the table of
// Component, so inherited properties are found through it as well.
const PropertyTable& RuntimeDesigner::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TRuntimeDesigner"), &Component::staticProperties());
        using R = RuntimeDesigner;
        t.add(QStringLiteral("Active"), QStringLiteral("Boolean"), &R::active, &R::setActive);
        t.add(QStringLiteral("AllowedActions"), QStringLiteral("TDesignActions"), &R::allowedActions,
              &R::setAllowedActions);
        t.add(QStringLiteral("SnapToGrid"), QStringLiteral("Boolean"), &R::snapToGrid, &R::setSnapToGrid);
        t.add(QStringLiteral("GridSize"), QStringLiteral("Integer"), &R::gridSize, &R::setGridSize);
        t.add(QStringLiteral("ShowHints"), QStringLiteral("Boolean"), &R::showHints, &R::setShowHints);
        t.add(QStringLiteral("ShowComponentCaptions"), QStringLiteral("Boolean"), &R::showComponentCaptions,
              &R::setShowComponentCaptions);
        t.add(QStringLiteral("InspectorShowsEvents"), QStringLiteral("Boolean"), &R::inspectorShowsEvents,
              &R::setInspectorShowsEvents);
        t.add(QStringLiteral("ShowInspectorOnStart"), QStringLiteral("Boolean"), &R::showInspectorOnStart,
              &R::setShowInspectorOnStart);
        t.add(QStringLiteral("StartHotKey"), QStringLiteral("TShortCut"), &R::startHotKey,
              &R::setStartHotKey);
        t.add(QStringLiteral("StopHotKey"), QStringLiteral("TShortCut"), &R::stopHotKey, &R::setStopHotKey);
        t.add(QStringLiteral("StoresChanges"), QStringLiteral("Boolean"), &R::storesChanges,
              &R::setStoresChanges);
        t.add(QStringLiteral("StorageFile"), QStringLiteral("string"), &R::storageFile, &R::setStorageFile);
        t.addObject(QStringLiteral("PopupMenu"), QStringLiteral("TPopupMenu"), &R::popupMenu,
                    &R::setPopupMenu);
        t.addEvent(QStringLiteral("OnActiveChanged"), QStringLiteral("TNotifyEvent"), &R::OnActiveChanged);
        t.addEvent(QStringLiteral("OnKeyDown"), QStringLiteral("TDesignerKeyEvent"), &R::OnKeyDown);
        t.addEvent(QStringLiteral("OnLoadChanges"), QStringLiteral("TDesignerChangesEvent"),
                   &R::OnLoadChanges);
        t.addEvent(QStringLiteral("OnSaveChanges"), QStringLiteral("TDesignerSaveEvent"), &R::OnSaveChanges);
        return t;
    }();
    return table;
}

} // namespace platform
