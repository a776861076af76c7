// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's load and save of log.dat on arbitrary bytes: a save must
// keep every entry with its dates, times and numbers exactly, and what one
// save writes must load and save again to the same bytes, so repeated
// edits never drift or lose records.

#include "FuzzInput.h"
#include "LinktallyLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString scratchLogPath() {
    // tmpfs where there is one: every save syncs the file.
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/lt-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/lt-fuzz-XXXXXX"));
    return dir.filePath(QStringLiteral("log.dat"));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    FuzzInput::check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(bytes) == bytes.size(),
                     "scratch log.dat not written");
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    FuzzInput::check(file.open(QIODevice::ReadOnly), "scratch log.dat not readable");
    return file.readAll();
}

// Every field of an entry that is not text. (Numbers compare by value: a
// "-0" in the file is written back as "0".)
bool sameFigures(const LogEntry& a, const LogEntry& b) {
    return a.hasDate == b.hasDate && a.dateStarted == b.dateStarted &&
           a.timeStarted == b.timeStarted && a.timeFinished == b.timeFinished &&
           a.duration == b.duration && a.cost == b.cost && a.failed == b.failed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = scratchLogPath();
    writeFile(path, FuzzInput::bytes(data, size));

    LinktallyLog loaded(path);
    const qsizetype count = loaded.entryCount();
    FuzzInput::check(!loaded.saveEntries(), "first save failed");
    const QByteArray saved = readFile(path);

    LinktallyLog reloaded(path);
    FuzzInput::check(reloaded.entryCount() == count, "a save changed the number of entries");
    for (qsizetype i = 1; i <= count; ++i)
        FuzzInput::check(sameFigures(loaded.entry(i), reloaded.entry(i)),
                         "a save changed an entry's figures");
    const double totalCost = reloaded.totalCost();
    FuzzInput::check(!reloaded.saveEntries(), "second save failed");
    FuzzInput::check(readFile(path) == saved, "a second save changed the file");
    FuzzInput::check(LinktallyLog(path).totalCost() == totalCost,
                     "a second save changed the total cost");
    return 0;
}
