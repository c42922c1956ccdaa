/*
 * Keeps one replaceable designer factory and one pair of style save and load functions for the
 * whole program, and forwards calls to them. Until they are registered, creating a designer gives
 * null and saving or loading returns false.
 */
#include "report/VRDesignKit.h"

namespace report {

namespace {

// A local static is built on first use, so registration works even from another file's static
// initialiser.
LayoutDesignerFactory& designerFactory() {
    static LayoutDesignerFactory factory;
    return factory;
}

StyleStorage& styleStorage() {
    static StyleStorage storage;
    return storage;
}

bool runStorage(const std::function<bool(platform::Component*, const QString&, StyleFileError*)>& fn,
                platform::Component* form, const QString& path, StyleFileError* error) {
    if (!fn) {
        if (error)
            *error = {0, QStringLiteral("No layout style storage is installed")};
        return false;
    }
    return fn(form, path, error);
}

} // namespace

void SetLayoutDesignerFactory(LayoutDesignerFactory factory) {
    designerFactory() = std::move(factory);
}

TLayoutDesigner* CreateLayoutDesigner(platform::Form* owner) {
    return designerFactory() ? designerFactory()(owner) : nullptr;
}

void SetStyleStorage(StyleStorage storage) {
    styleStorage() = std::move(storage);
}

bool SaveMyFormToFile(platform::Component* form, const QString& path, StyleFileError* error) {
    return runStorage(styleStorage().save, form, path, error);
}

bool LoadMyFormFromFile(platform::Component* form, const QString& path, StyleFileError* error) {
    return runStorage(styleStorage().load, form, path, error);
}

} // namespace report
