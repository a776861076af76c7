// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueArguments.h"

#include "RegistryTypes.h"

#include <QRegularExpression>
#include <QtEndian>

#include <array>
#include <utility>

using namespace Registry;

namespace {

// typeNames() lists the types in this order: sz|expand_sz|multi_sz|dword|binary.
const std::array<std::pair<const char*, qint32>, 5> kTypes{{{"sz", REG_SZ},
                                                            {"expand_sz", REG_EXPAND_SZ},
                                                            {"multi_sz", REG_MULTI_SZ},
                                                            {"dword", REG_DWORD},
                                                            {"binary", REG_BINARY}}};

} // namespace

std::optional<qint32> ValueArguments::typeCode(const QString& typeName) {
    for (const auto& [name, code] : kTypes) {
        // The comparison ignores case, so DWORD and Dword both match.
        if (typeName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return code;
    }
    return std::nullopt;
}

QString ValueArguments::typeNames() {
    QStringList names;
    for (const auto& type : kTypes)
        names.append(QLatin1String(type.first));
    return names.join(u'|');
}

std::optional<QByteArray> ValueArguments::encode(qint32 type, const QStringList& words) {
    // Cleared on every call, so error() describes only the latest encode.
    m_error.clear();
    if (type == REG_MULTI_SZ)
        return multiText(words);
    // Every type except multi_sz needs exactly one VALUE word.
    if (words.size() != 1) {
        m_error = tr("only multi_sz takes more than one VALUE");
        return std::nullopt;
    }
    if (type == REG_DWORD)
        return dword(words.first());
    if (type == REG_BINARY)
        return binary(words.first());
    // sz and expand_sz become UTF-8 bytes plus one NUL, so "ab" becomes 61 62 00.
    return words.first().toUtf8() + '\0';
}

std::optional<QByteArray> ValueArguments::dword(const QString& word) {
    bool ok = false;
    // Surrounding spaces are ignored, and a 0x prefix in either case switches to base 16.
    const QString digits = word.trimmed();
    const qint64 number = digits.startsWith(u"0x", Qt::CaseInsensitive)
                              ? digits.mid(2).toLongLong(&ok, 16)
                              : digits.toLongLong(&ok, 10);
    // The range admits negative and full unsigned values alike, and both are stored as the same 32
    // bits. So -1 and 0xffffffff both become ff ff ff ff, and 0x10 becomes 10 00 00 00.
    if (!ok || number < std::numeric_limits<qint32>::min() ||
        number > std::numeric_limits<quint32>::max()) {
        m_error = tr("a dword is a whole number from -2147483648 to 4294967295 "
                     "or 0x and up to 8 hex digits, not \"%1\"")
                      .arg(word);
        return std::nullopt;
    }
    QByteArray data(4, Qt::Uninitialized);
    qToLittleEndian(quint32(number), data.data());
    return data;
}

std::optional<QByteArray> ValueArguments::binary(const QString& word) {
    static const QRegularExpression separators(QStringLiteral("[\\s,:]"));
    static const QRegularExpression hexDigits(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    QString digits = word;
    // Whitespace, commas and colons are dropped first, so "01,ff", "01:ff" and "01 ff" all give
    // the bytes 01 ff. An odd digit count fails, and an empty word gives no bytes.
    digits.remove(separators);
    if (!hexDigits.match(digits).hasMatch()) {
        m_error =
            tr("binary data is pairs of hex digits (e.g. 01,ff or 01ff), not \"%1\"").arg(word);
        return std::nullopt;
    }
    return QByteArray::fromHex(digits.toLatin1());
}

// Windows multi-strings have no empty items: an empty one would end the list.
QByteArray ValueArguments::multiText(const QStringList& words) {
    QByteArray data;
    for (const QString& word : words) {
        // Words ["a", "b\nc"] give a NUL b NUL c NUL NUL. Blank lines are skipped, and no items at
        // all leave just the final NUL.
        for (const QString& item : word.split(u'\n', Qt::SkipEmptyParts))
            data += item.toUtf8() + '\0';
    }
    return data + '\0';
}
