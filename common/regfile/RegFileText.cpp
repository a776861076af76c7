// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegFileText.h"

#include "RegistryTypes.h"

#include <QStringDecoder>
#include <QtEndian>

#include <array>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five codes it
// leaves unassigned keep their Latin-1 (control) meaning.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(QByteArrayView bytes) {
    // Each byte becomes exactly one UTF-16 unit, so the size is known in advance.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (const char b : bytes) {
        const auto code = static_cast<unsigned char>(b);
        *to++ = QChar(code >= 0x80 && code < 0xA0 ? kWindows1252High[code - 0x80] : char16_t(code));
    }
    return out;
}

QString decodeUtf16(QByteArrayView bytes, QStringConverter::Encoding encoding) {
    // Stateless, so each call decodes its bytes without anything carried from an earlier call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder(bytes);
}

// An export saved without its byte order mark still starts with an ASCII
// letter followed by a zero byte.
bool looksLikeUtf16Le(const QByteArray& bytes) {
    return bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0';
}

} // namespace

namespace RegFileText {

bool isTextType(qint32 type) {
    return type == Registry::REG_SZ || type == Registry::REG_EXPAND_SZ ||
           type == Registry::REG_MULTI_SZ;
}

// Byte order marks are checked before the zero-byte guess; a UTF-8 mark is only stripped, so its
// bytes still fall back to Windows-1252 when they are not valid UTF-8.
QString decodeFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16BE);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return fromEightBit(bytes.mid(3));
    if (looksLikeUtf16Le(bytes))
        return decodeUtf16(bytes, QStringConverter::Utf16LE);
    return fromEightBit(bytes);
}

QString fromEightBit(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    // hasError() is read after the whole conversion, so one invalid sequence makes the entire text
    // Windows-1252, not just the bad bytes.
    return utf8.hasError() ? fromWindows1252(bytes) : text;
}

QByteArray utf8ToUtf16Le(const QByteArray& utf8) {
    const QString text = QString::fromUtf8(utf8);
    // size() counts UTF-16 units, two bytes each, so surrogate pairs and NUL characters are
    // carried whole.
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), out.data());
    return out;
}

QByteArray utf16LeToUtf8(const QByteArray& utf16) {
    // The parser refuses an odd byte count before it calls this.
    return decodeUtf16(utf16, QStringConverter::Utf16LE).toUtf8();
}

} // namespace RegFileText
