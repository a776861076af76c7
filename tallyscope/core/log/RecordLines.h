// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QtAlgorithms>

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The lines of one record found in a single sweep over bytes already read:
// up to kMaxLines lines that each end with LF (or CR LF, the CR not being
// part of the line). A line with no LF among the bytes is not counted.
class RecordLines {
public:
    static constexpr int kMaxLines = 10;

    // Finds the lines at the start of bytes, at most kMaxLines.
    explicit RecordLines(QByteArrayView bytes) {
        const char* const begin = bytes.data();
        const char* const end = begin + bytes.size();
        for (const char* p = begin; p < end && m_count < kMaxLines; p += kChunk) {
            for (quint64 newlines = newlinesAt(p, end); newlines && m_count < kMaxLines;
                 newlines &= newlines - 1)
                m_ends[m_count++] = p + qCountTrailingZeroBits(newlines);
        }
        m_begin = begin;
    }

    int count() const { return m_count; }
    // Line i (below count()) without its line end.
    QByteArrayView line(int i) const {
        const char* first = i == 0 ? m_begin : m_ends[i - 1] + 1;
        const char* last = m_ends[i];
        if (last > first && last[-1] == '\r')
            --last;
        return QByteArrayView(first, last - first);
    }
    // Bytes from the first line's start to the end of line i, its LF included.
    qsizetype lengthThrough(int i) const { return m_ends[i] + 1 - m_begin; }

    // The bytes looked at in one step.
    static constexpr qsizetype kChunk = 64;

    // A bit for each LF among the kChunk bytes at p (fewer at the end), the
    // first byte lowest.
    static quint64 newlinesAt(const char* p, const char* end) {
#ifdef __SSE2__
        if (end - p >= kChunk) {
            const __m128i lf = _mm_set1_epi8('\n');
            auto newlinesIn16 = [&](int k) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
                return quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))) << (16 * k);
            };
            return newlinesIn16(0) | newlinesIn16(1) | newlinesIn16(2) | newlinesIn16(3);
        }
#endif
        quint64 mask = 0;
        const qsizetype n = std::min<qsizetype>(end - p, kChunk);
        for (qsizetype k = 0; k < n; ++k)
            mask |= quint64(p[k] == '\n') << k;
        return mask;
    }

private:
    const char* m_begin = nullptr;
    const char* m_ends[kMaxLines] = {}; // each line's LF
    int m_count = 0;
};
