#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

#include <utility>

// The UTF-8 of many entries' texts, written into a byte buffer without a
// QByteArray per text. A name that many entries share (the reader gives
// every entry of one profile or connection the same QString data) is
// encoded once and kept, keyed by that data; other texts are encoded each
// time. Keys are only valid while the texts live, so one object serves
// one walk over a log that does not change meanwhile.
class Utf8Texts {
public:
    // Appends the shared text's UTF-8 to out.
    void appendShared(QByteArray& out, const QString& text);
    // Appends a text seen once (a comment) to out.
    static void append(QByteArray& out, QStringView text);

private:
    // Enough for the names of any real log; beyond it texts are encoded each time.
    static constexpr qsizetype kMaxKept = 1024;
    QHash<std::pair<const void*, qsizetype>, QByteArray> m_kept;
};
