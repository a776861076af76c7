/*
 * Mounts a file system over a folder when constructed and, only if that succeeded, detaches it
 * when destroyed. remount() changes the flags of the mount already there. The mount calls need
 * root.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/mount.h>

// A file system mounted over a folder for one test; root only.
class Mount {
public:
    Mount(const QString& target, const char* source, const char* type, unsigned long flags,
          const char* options)
        : m_target(QFile::encodeName(target)) {
        m_mounted = ::mount(source, m_target.constData(), type, flags, options) == 0;
    }
    ~Mount() {
        // MNT_DETACH takes the mount away at once even while something under the folder is still
        // open.
        if (m_mounted)
            ::umount2(m_target.constData(), MNT_DETACH);
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    bool isMounted() const { return m_mounted; }
    bool remount(unsigned long flags) {
        return ::mount(nullptr, m_target.constData(), nullptr, MS_REMOUNT | flags, nullptr) == 0;
    }

private:
    QByteArray m_target;
    bool m_mounted = false;
};
