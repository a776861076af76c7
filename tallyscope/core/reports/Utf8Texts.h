// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

#include <array>
#include <cstring>
#include <utility>

// The UTF-8 of many entries' texts, written into a byte buffer without a
// QByteArray per text. Each writes at most kMaxBytesPerUnit bytes per UTF-16
// unit of the text from `to` on and returns where it stopped. A name that many entries share (the
// reader gives every entry of one profile or connection the same QString data) is encoded once and
// kept, keyed by that data; other texts are encoded each time. Keys are only valid while the texts
// live, so one object serves one walk over a log that does not change meanwhile.
class Utf8Texts {
public:
    static constexpr qsizetype kMaxBytesPerUnit = 3;
    // A text that many entries share.
    char* writeShared(char* to, const QString& text);
    // A text seen once (a comment).
    static char* write(char* to, QStringView text);

    // Copies bytes to `to` and returns where it stopped; a few bytes (a
    // name, a date) are copied inline, without a call.
    static char* copyBytes(char* to, QByteArrayView bytes) {
        const char* from = bytes.data();
        const size_t size = size_t(bytes.size());
        if (size >= 8 && size <= 16) {
            // Two copies of eight that overlap in the middle.
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4 && size < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else if (size < 4) {
            for (size_t i = 0; i < size; ++i)
                to[i] = from[i];
        } else {
            std::memcpy(to, from, size);
        }
        return to + size;
    }

private:
    // Enough for the names of any real log; beyond it texts are encoded each time.
    static constexpr qsizetype kMaxKept = 1024;
    using Key = std::pair<const void*, qsizetype>;
    // The last few names written, looked at before the hash: a log's
    // entries mostly repeat a handful of profiles and connections.
    struct Recent {
        Key key{nullptr, 0};
        QByteArray bytes;
    };
    static constexpr size_t kRecent = 8;

    const QByteArray& kept(const QString& text, const Key& key);

    QHash<Key, QByteArray> m_kept;
    std::array<Recent, kRecent> m_recent;
    size_t m_nextRecent = 0;
};
