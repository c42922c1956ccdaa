#include "host/client/ModuleLoader.h"

#include "platform/system/DynamicLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace corvane {

namespace {

// Loaded modules stay mapped until the process ends: Qt keeps type data registered by them. The
// list itself is never destroyed, so nothing unloads them on the way out.
QList<platform::DynamicLibrary*>& loadedModules() {
    static auto* modules = new QList<platform::DynamicLibrary*>;
    return *modules;
}

} // namespace

ModuleLoader::~ModuleLoader() = default;

QString ModuleLoader::defaultModulePath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Zeze02Z.so");
}

bool ModuleLoader::load(const QString& path) {
    m_path = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo::exists(m_path)) {
        m_error = QStringLiteral("module %1 does not exist").arg(m_path);
        return false;
    }
    auto library = std::make_unique<platform::DynamicLibrary>();
    if (!library->load(m_path)) {
        m_error = QStringLiteral("cannot load module %1: %2").arg(m_path, library->errorText());
        return false;
    }
    m_getController = library->function<GetControllerFunc>("GetController");
    if (!m_getController) {
        m_error = QStringLiteral("module %1 has no GetController entry").arg(m_path);
        return false;
    }
    loadedModules().append(library.release());
    return true;
}

std::unique_ptr<TDLLBaseController> ModuleLoader::createController() const {
    if (!m_getController)
        return nullptr;
    return std::unique_ptr<TDLLBaseController>(m_getController());
}

} // namespace corvane
