// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/mount.h>

// A file system mounted over a folder for as long as the object lives, to
// give a test a full or read-only data folder. Needs root (CAP_SYS_ADMIN):
// a test checks mounted() and skips itself when it is false.
class MountOver {
public:
    MountOver(const QString& target, const char* source, const char* type, unsigned long flags,
              const char* options)
        : m_target(QFile::encodeName(target))
        , m_mounted(::mount(source, m_target.constData(), type, flags, options) == 0) {}
    ~MountOver() {
        if (m_mounted)
            ::umount2(m_target.constData(), MNT_DETACH);
    }
    MountOver(const MountOver&) = delete;
    MountOver& operator=(const MountOver&) = delete;

    bool mounted() const { return m_mounted; }
    // Of a bind mount: the folder stays readable and takes no writes.
    bool makeReadOnly() const {
        return ::mount(nullptr, m_target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                       nullptr) == 0;
    }

private:
    QByteArray m_target;
    bool m_mounted;
};
