#pragma once

#include "platform/components/Component.h"
#include "platform/components/Event.h"

#include <QList>
#include <QString>

#include <functional>

namespace platform {
class Form;
class PopupMenu;
class Report;
} // namespace platform

namespace report {

// The choices of the kit's alignment and size dialogs, kept for the call that applies them.
struct AlignChoice {
    int horizontal = 0;
    int vertical = 0;
};
struct SizeChoice {
    int widthRule = 0;
    int width = 0;
    int heightRule = 0;
    int height = 0;
};

// Where reading or writing a style file failed.
struct StyleFileError {
    int line = 0;
    QString message;
};

// The run-time designer kit as a layout form drives it: a component of the layout that designs
// its report, shows the form's pop-up menu as its own and asks the form to load and to save the
// design. The kit that provides it registers a factory.
class TLayoutDesigner : public platform::Component {
public:
    using platform::Component::Component;

    virtual void setReport(platform::Report* report) = 0;
    virtual bool active() const = 0;
    virtual void setActive(bool on) = 0; // fires OnActiveChanged on a real change
    virtual void setPopupMenu(platform::PopupMenu* menu) = 0;
    virtual QList<platform::Component*> selection() const = 0;
    virtual void showInspector() = 0;
    virtual void alignToGrid() = 0;
    virtual void bringToFront() = 0;
    virtual void sendToBack() = 0;
    virtual bool execAlignDialog(AlignChoice& choice) = 0; // true when the user changed anything
    virtual void alignSelection(const AlignChoice& choice) = 0;
    virtual bool execSizeDialog(SizeChoice& choice) = 0;
    virtual void applySize(const SizeChoice& choice) = 0;

    platform::Event<TLayoutDesigner*> OnActiveChanged;
    platform::Event<TLayoutDesigner*, int& /*key*/, Qt::KeyboardModifiers> OnKeyDown;
    platform::Event<TLayoutDesigner*, bool& /*handled*/> OnLoadChanges;
    platform::Event<TLayoutDesigner*, bool& /*handled*/> OnSaveChanges;
};

using LayoutDesignerFactory = std::function<TLayoutDesigner*(platform::Form* owner)>;
void SetLayoutDesignerFactory(LayoutDesignerFactory factory);
// A designer owned by the form, or null when no kit is registered.
TLayoutDesigner* CreateLayoutDesigner(platform::Form* owner);

// The style storage: the changed properties of a layout's objects, written to and read from a file.
struct StyleStorage {
    std::function<bool(platform::Component* form, const QString& path, StyleFileError* error)> save;
    std::function<bool(platform::Component* form, const QString& path, StyleFileError* error)> load;
};
void SetStyleStorage(StyleStorage storage);
// False with the error filled in when no storage is registered or the storage failed.
bool SaveMyFormToFile(platform::Component* form, const QString& path, StyleFileError* error = nullptr);
bool LoadMyFormFromFile(platform::Component* form, const QString& path, StyleFileError* error = nullptr);

} // namespace report
