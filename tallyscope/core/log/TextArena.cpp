// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextArena.h"

#include "LogText.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Widens ASCII bytes into UTF-16 units; false, with `to` partly written, when
// a byte is not ASCII.
bool widenAscii(const char* from, qsizetype count, char16_t* to) {
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; count - i >= 16; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        if (_mm_movemask_epi8(bytes) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 8), _mm_unpackhi_epi8(bytes, zero));
    }
#endif
    unsigned high = 0;
    for (; i < count; ++i) {
        const unsigned char byte = static_cast<unsigned char>(from[i]);
        high |= byte;
        to[i] = char16_t(byte);
    }
    return high < 0x80;
}

} // namespace

QString TextArena::text(QByteArrayView bytes) {
    const qsizetype size = bytes.size();
    if (size == 0 || size > kLongest)
        return LogText::decode(bytes);
    // Room for the text and the 0 after it.
    if (m_block.freeSpaceAtEnd() < size + 1) {
        QString block(kBlockUnits - 1, Qt::Uninitialized);
        m_block = std::move(block.data_ptr());
        m_block.size = 0;
    }
    char16_t* const start = m_block.end();
    if (!widenAscii(bytes.data(), size, start))
        return LogText::decode(bytes);
    start[size] = u'\0';
    m_block.size += size + 1;
    // A second owner of the block, as a copy of a QString would be.
    m_block.d_ptr()->ref();
    return QString(QString::DataPointer(m_block.d_ptr(), start, size));
}
