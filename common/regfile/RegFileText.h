// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The character encodings .reg files use: files in UTF-16 (with a byte order
// mark) or 8-bit (UTF-8, else Windows-1252), and the bytes of text values,
// which a version 5 file writes as UTF-16LE while the store keeps UTF-8.
namespace RegFileText {

// REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ: the types whose bytes are text.
bool isTextType(qint32 type);

// The text of a whole file, by its byte order mark, else by its bytes.
QString decodeFile(const QByteArray& bytes);

// 8-bit text: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString fromEightBit(const QByteArray& bytes);

// Text bytes converted as a whole, NUL characters included.
QByteArray utf8ToUtf16Le(const QByteArray& utf8);
QByteArray utf16LeToUtf8(const QByteArray& utf16); // call with an even size

} // namespace RegFileText
