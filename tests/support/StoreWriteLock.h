// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

// Another program holding the settings store's write lock: the sqlite3
// shell in a transaction of its own (BEGIN IMMEDIATE), as an import or a
// second program saving settings holds it, until release() or the end of
// the object.
class StoreWriteLock {
public:
    StoreWriteLock() = default;
    ~StoreWriteLock() { release(); }
    StoreWriteLock(const StoreWriteLock&) = delete;
    StoreWriteLock& operator=(const StoreWriteLock&) = delete;

    static QString shell() { return QStandardPaths::findExecutable(QStringLiteral("sqlite3")); }

    // True once the lock is held (the shell has said so).
    bool hold(const QString& storePath) {
        m_shell.setProgram(shell());
        m_shell.setArguments({storePath});
        m_shell.start();
        if (!m_shell.waitForStarted(5000))
            return false;
        m_shell.write(".timeout 5000\nBEGIN IMMEDIATE;\nSELECT 'held';\n");
        while (m_shell.waitForReadyRead(10000)) {
            m_said += m_shell.readAllStandardOutput();
            if (m_said.contains("held"))
                return true;
        }
        return false;
    }
    // The shell is still there, in its transaction.
    bool isHeld() const { return m_shell.state() == QProcess::Running; }
    void release() {
        if (!isHeld())
            return;
        m_shell.write("COMMIT;\n.quit\n");
        m_shell.closeWriteChannel();
        if (!m_shell.waitForFinished(5000))
            m_shell.kill();
        m_shell.waitForFinished(5000);
    }

private:
    QProcess m_shell;
    QByteArray m_said;
};
