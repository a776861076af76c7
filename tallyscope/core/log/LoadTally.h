// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

// The bytes a load has read, summed over the threads it runs on. The
// progress hears of them every few megabytes, on the thread that asked for
// the load only, so whoever listens needs no lock.
class LoadTally {
public:
    using Progress = std::function<void(qint64 bytesRead, qint64 bytesTotal)>;
    static constexpr qint64 kStep = 4 << 20;

    LoadTally(const Progress& progress, qint64 total)
        : m_progress(progress)
        , m_total(total) {}

    // Counts bytes a part read since it last said; from any thread.
    void add(qint64 bytes) {
        m_read.fetch_add(bytes, std::memory_order_relaxed);
        if (std::this_thread::get_id() == m_caller)
            tell();
    }
    // Tells the bytes read so far, if more than told before; on the asking thread.
    void tell() {
        const qint64 read = std::min(m_read.load(std::memory_order_relaxed), m_total);
        if (m_progress && read > m_told) {
            m_told = read;
            m_progress(read, m_total);
        }
    }
    // Tells that the whole file was read; on the asking thread.
    void finish() {
        m_read.store(m_total);
        m_told = -1;
        tell();
    }

private:
    const Progress& m_progress;
    const qint64 m_total;
    const std::thread::id m_caller = std::this_thread::get_id();
    std::atomic<qint64> m_read{0};
    qint64 m_told = -1;
};
