// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>

#include <optional>
#include <sys/types.h>

// Writes a file whole, the way the kind of file named allows:
//
// - A regular file, or a name where nothing is yet, is replaced in one step:
//   the bytes go to a temporary file beside it (NAME.writing-XXXXXX), which
//   commit() renames over it, so a failure or a crash leaves the old
//   content. A link to a regular file stays a link; its target is replaced.
// - Anything else is written straight through, since renaming a file over
//   it would destroy it: a FIFO, a device, or one of the program's own open
//   descriptors named as /dev/stdout, /dev/fd/N or /proc/self/fd/N (a pipe,
//   a process substitution, a file redirected with >>), which keeps its
//   offset and append mode.
//
// A new file gets mode less the umask; a replaced file keeps its own
// permissions, within mode.
class WholeFileWriter : public QIODevice {
public:
    explicit WholeFileWriter(QString path, mode_t mode = 0666);
    // A temporary file not committed is removed.
    ~WholeFileWriter() override;

    // Only QIODevice::WriteOnly.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    // Finishes the file: the temporary file, synced, replaces the target;
    // false when that fails (the target is then as it was). A large file
    // replaced is let go on a short-lived thread, which frees its pages.
    bool commit();
    // Drops what was written to the temporary file; the target is left as
    // it was. (What went straight through can't be taken back.)
    void cancelWriting();
    void close() override { cancelWriting(); }

    // The number (errno) of the first failure, 0 when none.
    int error() const { return m_error; }

    // open(), write() and commit() in one: the error text, or nothing.
    static std::optional<QString> writeWhole(const QString& path, const QByteArray& bytes,
                                             mode_t mode = 0666);

    // Removes the temporary files that writers of path killed before their
    // commit() left beside it: only files named as this class names them,
    // regular and owned by this user. Call it only while nobody else can be
    // writing path (under the lock that guards it).
    static void removeLeftovers(const QString& path);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    bool openStraightThrough(int descriptor);
    bool openTemporary(const QString& target, const struct stat* existing);
    bool fail(int error);
    void closeDescriptor();
    void startWriteBack(qint64 written);

    QString m_path;
    mode_t m_mode;
    QString m_target;   // the file the temporary file replaces
    QString m_tempPath; // empty when writing straight through
    int m_fd = -1;
    int m_error = 0;
    static constexpr qint64 kWriteBackEvery = 8 << 20;
    qint64 m_synced = 0;   // bytes of the temporary file whose write-back was started
    qint64 m_unsynced = 0; // bytes written after those
};
