#include "host/client/ModuleLoader.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <dlfcn.h>

namespace corvane {

ModuleLoader::~ModuleLoader() {
    // The module stays mapped: Qt keeps type data registered by it until the process ends.
}

QString ModuleLoader::defaultModulePath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Zeze02Z.so");
}

bool ModuleLoader::load(const QString& path) {
    m_path = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo::exists(m_path)) {
        m_error = QStringLiteral("module %1 does not exist").arg(m_path);
        return false;
    }
    m_handle = dlopen(QFile::encodeName(m_path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        m_error = QStringLiteral("cannot load module %1: %2").arg(m_path, QString::fromLocal8Bit(dlerror()));
        return false;
    }
    m_getController = reinterpret_cast<GetControllerFunc>(dlsym(m_handle, "GetController"));
    if (!m_getController) {
        m_error = QStringLiteral("module %1 has no GetController entry").arg(m_path);
        m_handle = nullptr;
        return false;
    }
    return true;
}

std::unique_ptr<TDLLBaseController> ModuleLoader::createController() const {
    if (!m_getController)
        return nullptr;
    return std::unique_ptr<TDLLBaseController>(m_getController());
}

} // namespace corvane
