// SPDX-License-Identifier: GPL-3.0-or-later
// The log.dat reader on arbitrary bytes. The first byte picks how many
// bytes the device hands out per read, so lines also cross the reader's
// refills, and where the file is split for a read in two parts; the rest
// is the file.

#include "FuzzInput.h"
#include "LogReader.h"

#include <QBuffer>

#include <cmath>
#include <vector>

namespace {

// A buffer that gives at most `chunk` bytes per read, as a pipe or a slow
// disk may.
class TrickleBuffer : public QBuffer {
public:
    explicit TrickleBuffer(qint64 chunk)
        : m_chunk(chunk) {}

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        return QBuffer::readData(data, qMin(maxSize, m_chunk));
    }

private:
    qint64 m_chunk;
};

struct Read {
    LogEntry entry;
    LogReader::Record record;
};

bool finiteFields(const LogEntry& e) {
    return std::isfinite(e.dateStarted) && std::isfinite(e.timeStarted) &&
           std::isfinite(e.timeFinished) && std::isfinite(e.duration) && std::isfinite(e.cost);
}

bool sameEntry(const LogEntry& a, const LogEntry& b) {
    return a.dateStarted == b.dateStarted && a.timeStarted == b.timeStarted &&
           a.timeFinished == b.timeFinished && a.duration == b.duration && a.cost == b.cost &&
           a.profile == b.profile && a.connectionName == b.connectionName &&
           a.comments == b.comments && a.failed == b.failed;
}

// The records of [from, to) of the device, checked one by one.
void readRecords(QIODevice& device, qint64 from, qint64 to, std::vector<Read>& into) {
    const qint64 end = to < 0 ? device.size() : to;
    FuzzInput::check(device.seek(from), "seek");
    LogReader reader(device, from, to);
    qint64 previousEnd = from;
    for (Read read; reader.next(read.entry, read.record); read = Read()) {
        const LogReader::Record& r = read.record;
        FuzzInput::check(r.offset >= previousEnd, "records overlap");
        FuzzInput::check(r.length > 0 && r.offset + r.length <= end, "record outside its part");
        FuzzInput::check(finiteFields(read.entry), "a field that is not finite");
        FuzzInput::check(!r.cutShortByEnd || !r.complete, "a record cut short counts as complete");
        previousEnd = r.offset + r.length;
        into.push_back(std::move(read));
    }
    FuzzInput::check(reader.offset() <= end, "reader beyond the end of its part");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    TrickleBuffer device(1 + data[0] % 64);
    device.setData(FuzzInput::bytes(data + 1, size - 1));
    device.open(QIODevice::ReadOnly);

    std::vector<Read> whole;
    readRecords(device, 0, -1, whole);

    // Read in two parts split at a marker, the file gives the same records.
    const qint64 split = LogReader::markerAfter(device, device.size() * data[0] / 255);
    if (split <= 0)
        return 0;
    std::vector<Read> parts;
    readRecords(device, 0, split, parts);
    readRecords(device, split, -1, parts);
    FuzzInput::check(parts.size() == whole.size(), "a split read gives another number of records");
    for (size_t i = 0; i < whole.size(); ++i) {
        FuzzInput::check(parts[i].record.offset == whole[i].record.offset,
                         "a split read moves a record");
        FuzzInput::check(parts[i].record.complete == whole[i].record.complete,
                         "a split read changes a record's totals");
        FuzzInput::check(sameEntry(parts[i].entry, whole[i].entry),
                         "a split read changes a record");
    }
    return 0;
}
