// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// A null device (1, 3) made in folder when running as root, so that a
// program that replaced it with a file would harm nothing else; else the
// system's /dev/null.
inline QString testNullDevice(const QString& folder) {
    const QString own = folder + QStringLiteral("/null");
    if (::geteuid() == 0 &&
        ::mknod(QFile::encodeName(own).constData(), S_IFCHR | 0666, ::makedev(1, 3)) == 0)
        return own;
    return QStringLiteral("/dev/null");
}

// Where people send a program's output besides a regular file, set up in a
// test's folder: a FIFO with a reader on the other side, a null device,
// /dev/stdout redirected to a file with >> (earlier content there), and
// /dev/stdout into a pipe. After the program ran, received() is what
// arrived and unchanged() says the target is still what it was.
class ExportTarget {
public:
    enum Kind { Fifo, NullDevice, StdoutAppended, StdoutPipe };

    ExportTarget(Kind kind, const QString& folder)
        : m_kind(kind) {
        switch (kind) {
        case Fifo:
            m_path = folder + QStringLiteral("/fifo");
            m_ready = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
            if (m_ready) {
                m_reader.start(QStringLiteral("cat"), {m_path});
                m_ready = m_reader.waitForStarted();
            }
            break;
        case NullDevice:
            m_path = testNullDevice(folder);
            m_ready = true;
            break;
        case StdoutAppended: {
            m_path = QStringLiteral("/dev/stdout");
            m_file = folder + QStringLiteral("/stdout.txt");
            m_before = "earlier output\n";
            QFile file(m_file);
            m_ready = file.open(QIODevice::WriteOnly) && file.write(m_before) == m_before.size();
            break;
        }
        case StdoutPipe:
            m_path = QStringLiteral("/dev/stdout");
            m_ready = true;
            break;
        }
    }
    ~ExportTarget() {
        if (m_reader.state() != QProcess::NotRunning) {
            m_reader.kill();
            m_reader.waitForFinished(5000);
        }
    }
    ExportTarget(const ExportTarget&) = delete;
    ExportTarget& operator=(const ExportTarget&) = delete;

    bool ready() const { return m_ready; }
    // The file name to give the program.
    QString path() const { return m_path; }

    // Before the program starts: where its standard output goes.
    void prepare(QProcess& program) const {
        if (m_kind == StdoutAppended)
            program.setStandardOutputFile(m_file, QIODevice::Append);
    }

    // What the target holds once the program sent it bytes: for the file
    // behind >>, its earlier content first; nothing for a null device.
    QByteArray expected(const QByteArray& sent) const {
        return m_kind == NullDevice ? QByteArray() : m_before + sent;
    }

    // What arrived, given what the program wrote to its standard output.
    QByteArray received(const QByteArray& programOutput) {
        switch (m_kind) {
        case Fifo:
            // An event loop that ran meanwhile (a window's) may have seen it end already.
            return m_reader.state() == QProcess::NotRunning || m_reader.waitForFinished(20000)
                       ? m_reader.readAllStandardOutput()
                       : QByteArray("(the reader got no end)");
        case NullDevice:
            return {};
        case StdoutAppended: {
            QFile file(m_file);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        case StdoutPipe:
            return programOutput;
        }
        return {};
    }

    // The FIFO is still a FIFO, the device still the null device.
    bool unchanged() const {
        if (m_kind == Fifo)
            return isFifo(m_path);
        if (m_kind == NullDevice)
            return isNullDevice(m_path);
        return true;
    }

    static bool isFifo(const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    }
    static bool isNullDevice(const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode) &&
               info.st_rdev == ::makedev(1, 3);
    }

private:
    Kind m_kind;
    QString m_path;
    QString m_file; // behind /dev/stdout
    QByteArray m_before;
    QProcess m_reader;
    bool m_ready = false;
};
