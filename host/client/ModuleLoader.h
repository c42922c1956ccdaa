#pragma once

#include "module/DLLBaseCtrller.h"

#include <QString>

#include <memory>

namespace corvane {

// A print module loaded into the host: the shared object and its GetController entry.
class ModuleLoader {
public:
    ModuleLoader() = default;
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    // Loads the module; on failure returns false and says why in error().
    bool load(const QString& path);
    const QString& error() const { return m_error; }
    const QString& path() const { return m_path; }

    // A new controller from the module's GetController; null when the module gave none.
    std::unique_ptr<TDLLBaseController> createController() const;

    // The module beside the running program.
    static QString defaultModulePath();

private:
    GetControllerFunc m_getController = nullptr;
    QString m_path;
    QString m_error;
};

} // namespace corvane
