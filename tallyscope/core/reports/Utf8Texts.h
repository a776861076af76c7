// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

#include <array>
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
