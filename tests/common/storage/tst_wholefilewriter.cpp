// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempDataFolder.h"
#include "WholeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

const char kReplaceAndExit[] = "--replace-and-exit";

// Bytes that differ from one position to the next, so that a block out of
// place or a stale page shows.
QByteArray patterned(qsizetype size, char seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + (i >> 12));
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Descriptors of this process that still name a file removed from path's folder.
QStringList openRemovedFilesIn(const QString& folder) {
    QStringList found;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& name : fds.entryList(QDir::AllEntries | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds.filePath(name));
        if (target.startsWith(folder) && target.endsWith(QStringLiteral(" (deleted)")))
            found.append(target);
    }
    return found;
}

QStringList leftovers(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.writing-*")}, QDir::AllEntries | QDir::Hidden);
}

// Sets or clears the file's immutable flag; false where the file system
// or the user's rights don't allow it.
bool setImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

class TestWholeFileWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void replacingLargeFileLeavesOnlyTheNewBytes_data();
    void replacingLargeFileLeavesOnlyTheNewBytes();
    void failedRenameKeepsWhatWasThere_data();
    void failedRenameKeepsWhatWasThere();
    void fifoPutInPlaceBeforeCommitDoesNotBlock();
    void programExitingRightAfterReplacingIsClean();

private:
    std::unique_ptr<TempDataFolder> m_folder;
};

void TestWholeFileWriter::replacingLargeFileLeavesOnlyTheNewBytes_data() {
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("file") << false;
    QTest::newRow("link to the file") << true;
}

// The old file's last descriptor is closed beside the caller: the new bytes
// must be in place at once, and nothing of the old file may stay open.
void TestWholeFileWriter::replacingLargeFileLeavesOnlyTheNewBytes() {
    QFETCH(bool, throughLink);
    const QString target = m_folder->file(QStringLiteral("export.txt"));
    QVERIFY(writeFile(target, patterned(24 << 20, 'a')));
    QString named = target;
    if (throughLink) {
        named = m_folder->file(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(target, named));
    }

    for (char seed : {'x', 'y', 'z'}) {
        const QByteArray bytes = patterned((24 << 20) + seed, seed);
        QCOMPARE(WholeFileWriter::writeWhole(named, bytes), std::nullopt);
        QCOMPARE(readFile(target), bytes);
    }
    QCOMPARE(QFileInfo(named).isSymLink(), throughLink);
    QCOMPARE(leftovers(m_folder->path()), QStringList());
    QTRY_COMPARE(openRemovedFilesIn(m_folder->path()), QStringList());
}

void TestWholeFileWriter::failedRenameKeepsWhatWasThere_data() {
    QTest::addColumn<bool>("immutable");
    QTest::newRow("a folder took the file's place") << false;
    QTest::newRow("the old file may not be replaced") << true;
}

void TestWholeFileWriter::failedRenameKeepsWhatWasThere() {
    QFETCH(bool, immutable);
    const QString target = m_folder->file(QStringLiteral("export.txt"));
    const QByteArray old = patterned(3 << 20, 'o');
    QVERIFY(writeFile(target, old));

    WholeFileWriter writer(target);
    QVERIFY(writer.open(QIODevice::WriteOnly));
    QCOMPARE(writer.write(patterned(5 << 20, 'n')), qint64(5 << 20));
    QString kept = target;
    if (immutable) {
        if (!setImmutable(target, true))
            QSKIP("This file system or user can't make a file immutable");
    } else {
        QVERIFY(QFile::remove(target));
        QVERIFY(QDir().mkpath(target + QStringLiteral("/inside")));
        kept = target + QStringLiteral("/inside/old.txt");
        QVERIFY(writeFile(kept, old));
    }

    const bool committed = writer.commit();
    if (immutable)
        setImmutable(target, false);
    QVERIFY(!committed);
    QVERIFY(writer.error() != 0);
    QVERIFY(!writer.errorString().isEmpty());
    QVERIFY(!writer.isOpen());
    QCOMPARE(readFile(kept), old);
    QCOMPARE(leftovers(m_folder->path()), QStringList());
    QCOMPARE(openRemovedFilesIn(m_folder->path()), QStringList());
}

// What a commit would replace is looked at again at the time: a FIFO there
// must neither be opened for reading (that waits for a writer) nor kept.
void TestWholeFileWriter::fifoPutInPlaceBeforeCommitDoesNotBlock() {
    const QString target = m_folder->file(QStringLiteral("export.txt"));
    QVERIFY(writeFile(target, "old"));
    WholeFileWriter writer(target);
    QVERIFY(writer.open(QIODevice::WriteOnly));
    QCOMPARE(writer.write("new"), qint64(3));
    QVERIFY(QFile::remove(target));
    QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);

    QVERIFY(writer.commit());
    QCOMPARE(readFile(target), QByteArray("new"));
}

// A program that replaces a file as its last act and returns from main at
// once must exit cleanly, the old file's close perhaps still under way.
void TestWholeFileWriter::programExitingRightAfterReplacingIsClean() {
    const QString target = m_folder->file(QStringLiteral("log.dat"));
    for (int run = 0; run < 3; ++run) {
        QVERIFY(writeFile(target, patterned(16 << 20, 'a')));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kReplaceAndExit), target});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(readFile(target), patterned(16 << 20, 'b'));
    }
}

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], kReplaceAndExit) == 0)
        return WholeFileWriter::writeWhole(QFile::decodeName(argv[2]), patterned(16 << 20, 'b'))
                   ? 1
                   : 0;
    QCoreApplication app(argc, argv);
    TestWholeFileWriter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wholefilewriter.moc"
