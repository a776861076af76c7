#include "Utf8Texts.h"

void Utf8Texts::appendShared(QByteArray& out, const QString& text) {
    if (text.isEmpty())
        return;
    const std::pair<const void*, qsizetype> key(text.constData(), text.size());
    auto known = m_kept.constFind(key);
    if (known != m_kept.cend()) {
        out += *known;
        return;
    }
    if (m_kept.size() < kMaxKept)
        out += *m_kept.insert(key, text.toUtf8());
    else
        append(out, text);
}

// ASCII, by far the most usual, is copied byte for byte; any other text
// goes through Qt's encoder, so the bytes are always toUtf8()'s.
void Utf8Texts::append(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* to = out.data() + start;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            out.resize(start);
            out += text.toUtf8();
            return;
        }
        *to++ = char(c.unicode());
    }
}
