#pragma once

#include <QString>
#include <QTemporaryDir>

namespace platform {

// A folder of this process alone (mode 0700) below base, named stem-PID-XXXXXX, removed with all
// it holds when the object goes. What a process of the same stem left behind when it was killed or
// crashed is removed when the next such folder is made (only folders of this user whose process no
// longer runs).
class PrivateRunFolder {
public:
    PrivateRunFolder(const QString& base, const QString& stem);
    PrivateRunFolder(const PrivateRunFolder&) = delete;
    PrivateRunFolder& operator=(const PrivateRunFolder&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString errorString() const { return m_dir.errorString(); }

private:
    QTemporaryDir m_dir;
};

// Removes the stem-PID-* folders below base whose process is gone; answers how many.
int removeAbandonedRunFolders(const QString& base, const QString& stem);

} // namespace platform
