// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinktallyLog.h"

#include "DataFolder.h"
#include "LoadTally.h"
#include "LogFileLock.h"
#include "LogFormat.h"
#include "LogReader.h"
#include "RegularFile.h"
#include "WholeFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <future>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Logs from this size on are read in two parts at once.
constexpr qint64 kSplitFrom = 4 << 20;
// How often the progress hears of the second part while the first is done.
constexpr std::chrono::milliseconds kTellWhileWaiting(50);

std::optional<std::pair<quint64, quint64>> identityOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::pair<quint64, quint64>(info.st_dev, info.st_ino);
}

QString saveMessage(int number, const QString& description) {
    return QCoreApplication::translate("LinktallyLog", "Error # %1 (%2) saving log.")
        .arg(number)
        .arg(description);
}

// A save writes the new log.dat beside the old one and renames it, so a
// folder that takes no new file fails every save, whoever holds the lock.
LinktallyLog::SaveError readOnlyFolder(const QString& filePath) {
    const QString folder = QFileInfo(filePath).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
        return std::nullopt;
    if (errno != EROFS && errno != EACCES && errno != EPERM)
        return std::nullopt;
    return saveMessage(EACCES,
                       QCoreApplication::translate("LinktallyLog", "the folder %1 is read-only")
                           .arg(QDir::toNativeSeparators(folder)));
}

} // namespace

LinktallyLog::LinktallyLog(QString logPath)
    : m_path(std::move(logPath)) {}

QString LinktallyLog::defaultLogPath() {
    return DataFolder::filePath(QString::fromLatin1(LogFormat::kFileName));
}

void LinktallyLog::ensureLoaded() const {
    if (!m_loaded)
        loadEntries({});
}

void LinktallyLog::load(const LoadProgress& progress) const {
    if (!m_loaded)
        loadEntries(progress);
}

void LinktallyLog::loadEntries(const LoadProgress& progress) const {
    m_loaded = true;
    m_entries.clear();
    m_totalCost = m_totalTime = 0;
    m_keepFrom = 0;
    m_rawEntry = 0;
    m_rawEntryLength = 0;
    m_fileIdentity.reset();
    m_loadProblem.reset();

    // With the lock held no record is half-way through being appended.
    const LogFileLock lock(m_path, 2000);
    // A log.dat that is not a file (a FIFO, a link to a device) reads as
    // an unreadable one, at once: nothing waits for a FIFO's writer.
    QFile file;
    QString why;
    if (const RegularFile::Opened opened = RegularFile::openForReading(file, m_path, &why);
        opened != RegularFile::Opened::Yes) {
        if (opened == RegularFile::Opened::NotRegular)
            m_loadProblem =
                QCoreApplication::translate("LinktallyLog", "Unable to read the log %1: %2")
                    .arg(m_path, why);
        return;
    }
    m_fileIdentity = identityOf(m_path);
    const qint64 size = file.size();
    LoadTally tally(progress, size);

    // A large log is read in two parts at once, split at a marker: a marker
    // always starts a record, so the parts read exactly as the whole would.
    const qint64 split = size >= kSplitFrom && std::thread::hardware_concurrency() > 1
                             ? LogReader::markerAfter(file, size / 2)
                             : -1;
    file.close();
    if (split <= 0) {
        takeParts(loadPart(m_path, 0, -1, tally), Part());
        tally.finish();
        return;
    }
    Part second;
    std::exception_ptr failure;
    std::promise<void> secondRead;
    std::thread worker([&] {
        try {
            second = loadPart(m_path, split, -1, tally);
        } catch (...) {
            failure = std::current_exception();
        }
        secondRead.set_value();
    });
    Part first;
    try {
        first = loadPart(m_path, 0, split, tally);
    } catch (...) {
        worker.join();
        throw;
    }
    // The second part's progress is told from here.
    for (const std::future<void> done = secondRead.get_future();
         done.wait_for(kTellWhileWaiting) == std::future_status::timeout;)
        tally.tell();
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    // The first part ends at a marker: nothing in it is cut short by the end.
    first.rawOffset = -1;
    takeParts(std::move(first), std::move(second));
    tally.finish();
}

LinktallyLog::Part LinktallyLog::loadPart(const QString& path, qint64 from, qint64 to,
                                          LoadTally& tally) {
    Part part;
    QFile file;
    if (RegularFile::openForReading(file, path) != RegularFile::Opened::Yes || !file.seek(from))
        return part;
    // Untouched reserved memory costs nothing; no record is shorter than 60 bytes.
    part.entries.reserve(size_t(((to < 0 ? file.size() : to) - from) / 60 + 1));
    LogReader reader(file, from, to);
    LogReader::Record record;
    qint64 tallied = from;
    for (;;) {
        if (reader.offset() - tallied >= LoadTally::kStep) {
            tally.add(reader.offset() - tallied);
            tallied = reader.offset();
        }
        Slot& slot = part.entries.emplace_back();
        if (!reader.next(slot, record)) {
            part.entries.pop_back();
            break;
        }
        slot.inTotals = record.complete;
        if (record.complete) {
            part.cost += slot.cost;
            part.time += slot.duration;
        }
        if (record.cutShortByEnd) {
            part.rawOffset = record.offset;
            part.rawLength = record.length;
        }
    }
    part.end = reader.offset();
    return part;
}

void LinktallyLog::takeParts(Part&& first, Part&& second) const {
    const Part& last = second.end > 0 ? second : first;
    m_entries.append(std::move(first.entries));
    m_entries.append(std::move(second.entries));
    m_totalCost = first.cost + second.cost;
    m_totalTime = first.time + second.time;
    m_keepFrom = last.end;
    if (last.rawOffset >= 0) {
        m_rawEntry = qsizetype(m_entries.size());
        m_rawEntryLength = last.rawLength;
        m_keepFrom = last.rawOffset;
    }
}

const LinktallyLog::Slot& LinktallyLog::slot(qsizetype index) const {
    ensureLoaded();
    if (index < 1 || index > qsizetype(m_entries.size()))
        throw std::out_of_range("log entry index out of range");
    return m_entries[size_t(index - 1)];
}

LinktallyLog::Slot& LinktallyLog::slot(qsizetype index) {
    return const_cast<Slot&>(std::as_const(*this).slot(index));
}

const LogEntry& LinktallyLog::entry(qsizetype index) const {
    return slot(index);
}
QString LinktallyLog::comments(qsizetype index) const {
    return entry(index).comments;
}
QString LinktallyLog::connectionName(qsizetype index) const {
    return entry(index).connectionName;
}
QString LinktallyLog::profile(qsizetype index) const {
    return entry(index).profile;
}
double LinktallyLog::cost(qsizetype index) const {
    return entry(index).cost;
}
double LinktallyLog::duration(qsizetype index) const {
    return entry(index).duration;
}
double LinktallyLog::timeFinished(qsizetype index) const {
    return entry(index).timeFinished;
}
double LinktallyLog::timeStarted(qsizetype index) const {
    return entry(index).timeStarted;
}
double LinktallyLog::dateStarted(qsizetype index) const {
    return entry(index).dateStarted;
}
bool LinktallyLog::failed(qsizetype index) const {
    return entry(index).failed;
}

std::optional<QString> LinktallyLog::loadProblem() const {
    ensureLoaded();
    return m_loadProblem;
}

qsizetype LinktallyLog::entryCount() const {
    ensureLoaded();
    return qsizetype(m_entries.size());
}

double LinktallyLog::totalCost() const {
    ensureLoaded();
    return m_totalCost;
}

double LinktallyLog::totalTime() const {
    ensureLoaded();
    return m_totalTime;
}

void LinktallyLog::setComments(qsizetype index, const QString& comments) {
    slot(index).comments = comments;
    if (index == m_rawEntry)
        forgetRawEntry();
}

// The entry that was still waiting for its comment line is now written in
// full by a save, so its bytes in the file are no longer kept.
void LinktallyLog::forgetRawEntry() {
    m_keepFrom += m_rawEntryLength;
    m_rawEntry = 0;
    m_rawEntryLength = 0;
}

void LinktallyLog::deleteEntry(qsizetype index) {
    deleteEntries({index});
}

void LinktallyLog::deleteEntries(const QList<qsizetype>& indexes) {
    ensureLoaded();
    const qsizetype count = qsizetype(m_entries.size());
    std::vector<size_t> doomed; // counted from 0
    for (qsizetype index : indexes)
        if (index >= 1 && index <= count)
            doomed.push_back(size_t(index - 1));
    if (doomed.empty())
        return;
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());

    if (m_rawEntry != 0) {
        const size_t raw = size_t(m_rawEntry - 1);
        if (std::binary_search(doomed.begin(), doomed.end(), raw))
            forgetRawEntry();
        else
            m_rawEntry -= std::lower_bound(doomed.begin(), doomed.end(), raw) - doomed.begin();
    }
    m_entries.erase(doomed);
    recomputeTotals();
}

// Summed afresh rather than by subtraction, so an emptied log totals
// exactly 0 and rounding never drifts.
void LinktallyLog::recomputeTotals() const {
    m_totalCost = m_totalTime = 0;
    m_entries.forEach([this](const Slot& s) {
        if (!s.inTotals)
            return;
        m_totalCost += s.cost;
        m_totalTime += s.duration;
    });
}

LinktallyLog::SaveError LinktallyLog::checkSameFile() const {
    const auto now = identityOf(m_path);
    if (m_fileIdentity && now && *now != *m_fileIdentity)
        return saveMessage(
            QFileDevice::UnspecifiedError,
            QCoreApplication::translate(
                "LinktallyLog", "log.dat was replaced by another program after it was loaded"));
    if (m_fileIdentity && now && QFileInfo(m_path).size() < m_keepFrom + m_rawEntryLength)
        return saveMessage(
            QFileDevice::UnspecifiedError,
            QCoreApplication::translate(
                "LinktallyLog", "log.dat was shortened by another program after it was loaded"));
    return std::nullopt;
}

// What the file holds beyond the entries in memory: records appended since
// the load (and the raw entry, if any).
QByteArray LinktallyLog::keptBytes() const {
    QFile file;
    if (RegularFile::openForReading(file, m_path) != RegularFile::Opened::Yes ||
        !file.seek(m_keepFrom))
        return {};
    return file.readAll();
}

namespace {

// What a save will have written once done, judged from the records so far.
qint64 estimatedTotal(qint64 written, size_t recordsDone, size_t recordsLeft, qint64 keptSize) {
    const qint64 perRecord = recordsDone > 0 ? written / qint64(recordsDone) : 0;
    return std::max<qint64>(1, written + perRecord * qint64(recordsLeft) + keptSize);
}

} // namespace

// Writes the entries held and then the kept bytes in blocks of about 1 MB.
bool LinktallyLog::writeEntries(QIODevice& out, const QByteArray& kept,
                                const SaveProgress& progress, qint64& written) const {
    constexpr qsizetype kBlock = 1 << 20;
    QByteArray block;
    block.reserve(kBlock + 4096);
    written = 0;
    const size_t count = m_entries.size();
    auto flush = [&](size_t recordsDone) {
        if (block.isEmpty())
            return true;
        if (out.write(block) != block.size())
            return false;
        written += block.size();
        block.clear();
        if (progress && recordsDone < count)
            progress(written,
                     estimatedTotal(written, recordsDone, count - recordsDone, kept.size()));
        return true;
    };
    for (size_t i = 0; i < count; ++i) {
        if (qsizetype(i + 1) == m_rawEntry)
            continue;
        LogFormat::appendRecord(block, m_entries[i]);
        if (block.size() >= kBlock && !flush(i + 1))
            return false;
    }
    if (!flush(count))
        return false;
    const qint64 entryBytes = written;
    for (qsizetype at = 0; at < kept.size(); at += kBlock) {
        const qsizetype length = std::min(kBlock, kept.size() - at);
        if (out.write(kept.constData() + at, length) != length)
            return false;
        written += length;
        if (progress && at + length < kept.size())
            progress(written, entryBytes + kept.size());
    }
    if (progress && written > 0)
        progress(written, written);
    return true;
}

LinktallyLog::SaveError LinktallyLog::saveEntries(const SaveProgress& progress) {
    ensureLoaded();
    if (SaveError error = readOnlyFolder(m_path))
        return error;
    const LogFileLock lock(m_path);
    if (!lock.isLocked())
        return saveMessage(
            QFileDevice::TimeOutError,
            QCoreApplication::translate("LinktallyLog", "log.dat is locked by another program"));
    // Renaming the new log over a FIFO or a device would destroy it, and
    // writing into one would lose the entries.
    if (const std::optional<QString> kind = RegularFile::otherKind(m_path))
        return saveMessage(
            QFileDevice::OpenError,
            QCoreApplication::translate("LinktallyLog", "log.dat is %1, not a file").arg(*kind));
    if (SaveError error = checkSameFile())
        return error;
    const QByteArray kept = keptBytes();
    // What an earlier save that was killed left behind; no save runs now.
    WholeFileWriter::removeLeftovers(m_path);

    WholeFileWriter out(m_path, 0600);
    if (!out.open(QIODevice::WriteOnly))
        return saveMessage(out.error(), out.errorString());
    qint64 written = 0;
    if (!writeEntries(out, kept, progress, written)) {
        const SaveError error = saveMessage(out.error(), out.errorString());
        out.cancelWriting();
        return error;
    }
    if (!out.commit())
        return saveMessage(out.error(), out.errorString());

    m_keepFrom = written - kept.size();
    m_fileIdentity = identityOf(m_path);
    return std::nullopt;
}
