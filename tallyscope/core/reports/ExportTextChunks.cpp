// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportTextChunks.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Block = ExportTextChunks::Block;

// More threads than this gain nothing: the caller alone writes every block.
constexpr int kMostHelpers = 3;
// Blocks in flight per thread: one being made, one made and waiting to be written.
constexpr qsizetype kBlocksPerThread = 2;

qsizetype chunkCount(qsizetype lines) {
    return (lines + ExportTextChunks::kChunkLines - 1) / ExportTextChunks::kChunkLines;
}
qsizetype chunkStart(qsizetype chunk, qsizetype lines) {
    return std::min(chunk * ExportTextChunks::kChunkLines, lines);
}

// The chunks shared by the threads: which is to be made next, which is to be
// written next, and a ring of blocks where chunk c is made into block
// c % blocks.size() once chunk c - blocks.size() is written.
class SharedChunks {
public:
    SharedChunks(qsizetype lines, int threads)
        : m_lines(lines)
        , m_chunks(chunkCount(lines))
        , m_blocks(size_t(threads * kBlocksPerThread))
        , m_made(m_blocks.size(), false) {}

    // A helper's work: make chunks until none is left or the run stops.
    void help(int thread, const ExportTextChunks::Make& make) {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stop || !chunksLeft() || blockFree(); });
            if (m_stop || !chunksLeft())
                return;
            if (!makeNext(lock, thread, make))
                return;
        }
    }

    // The caller's work: write each chunk as soon as it is made, and make
    // one itself while the next to write is still being made.
    bool writeAll(const ExportTextChunks::Make& make, const ExportTextChunks::Write& write,
                  const ExportTextChunks::Tell& tell) {
        std::unique_lock lock(m_mutex);
        while (m_written < m_chunks) {
            if (m_failure)
                return false;
            const size_t slot = size_t(m_written % qsizetype(m_blocks.size()));
            if (m_made[slot]) {
                lock.unlock();
                const qsizetype writtenLines = chunkStart(m_written + 1, m_lines);
                const bool goOn =
                    write(m_blocks[slot].view()) && (writtenLines == m_lines || tell(writtenLines));
                lock.lock();
                if (!goOn)
                    return false;
                m_made[slot] = false;
                ++m_written;
                m_changed.notify_all();
            } else if (chunksLeft() && blockFree()) {
                if (!makeNext(lock, 0, make))
                    return false;
            } else {
                m_changed.wait(lock);
            }
        }
        return true;
    }

    // Ends the helpers' work after their present chunk.
    void stop() {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        m_changed.notify_all();
    }
    std::exception_ptr failure() const { return m_failure; }

private:
    bool chunksLeft() const { return m_next < m_chunks; }
    bool blockFree() const { return m_next < m_written + qsizetype(m_blocks.size()); }

    // Makes the next chunk with the lock let go meanwhile; false (the run
    // stopped) when make threw.
    bool makeNext(std::unique_lock<std::mutex>& lock, int thread,
                  const ExportTextChunks::Make& make) {
        const qsizetype chunk = m_next++;
        const size_t slot = size_t(chunk % qsizetype(m_blocks.size()));
        Block& block = m_blocks[slot];
        lock.unlock();
        std::exception_ptr failure;
        try {
            block.size = 0;
            make(thread, chunkStart(chunk, m_lines), chunkStart(chunk + 1, m_lines), block);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure) {
            m_failure = failure;
            m_stop = true;
        } else {
            m_made[slot] = true;
        }
        m_changed.notify_all();
        return !failure;
    }

    const qsizetype m_lines;
    const qsizetype m_chunks;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Block> m_blocks;
    std::vector<bool> m_made; // by block: made and not yet written
    qsizetype m_next = 0;     // the next chunk to make
    qsizetype m_written = 0;  // chunks written
    bool m_stop = false;
    std::exception_ptr m_failure;
};

// Starts up to `count` threads running work(thread number from 1); as many
// as the system grants: the caller's thread can make every chunk alone.
template <typename Work>
void startHelpers(std::vector<std::thread>& started, int count, const Work& work) {
    try {
        for (int thread = 1; thread <= count; ++thread)
            started.emplace_back(work, thread);
    } catch (const std::system_error&) {
    }
}

} // namespace

int ExportTextChunks::helpersForThisMachine() {
    return std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, kMostHelpers);
}

bool ExportTextChunks::run(qsizetype lines, int helpers, const Make& make, const Write& write,
                           const Tell& tell) {
    helpers = int(std::min<qsizetype>(helpers, chunkCount(lines) - 1));
    SharedChunks chunks(lines, 1 + std::max(helpers, 0));
    std::vector<std::thread> started;
    bool done = false;
    try {
        startHelpers(started, helpers, [&chunks, &make](int thread) { chunks.help(thread, make); });
        done = chunks.writeAll(make, write, tell);
    } catch (...) {
        chunks.stop();
        for (std::thread& helper : started)
            helper.join();
        throw;
    }
    chunks.stop();
    for (std::thread& helper : started)
        helper.join();
    if (chunks.failure())
        std::rethrow_exception(chunks.failure());
    return done;
}
