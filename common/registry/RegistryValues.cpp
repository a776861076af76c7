// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegistryValues.h"

#include "NumberText.h"
#include "RegistryStore.h"

#include <QRegularExpression>
#include <QtEndian>

#include <utility>

using namespace Registry;

namespace {

// Only one trailing zero byte is dropped. Inner zeros, such as the separators of a REG_MULTI_SZ,
// stay in the text.
QString textOf(const QByteArray& data) {
    QByteArray bytes = data;
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

// Short data is padded with zeros to four bytes and read little-endian; extra bytes are ignored.
// For example, the bytes 01 02 give 0x0201 = 513.
qint32 dwordOf(const QByteArray& data) {
    QByteArray four = data.left(4);
    four.append(QByteArray(4 - four.size(), '\0'));
    return qFromLittleEndian<qint32>(four.constData());
}

// The terminating zero added here is the one textOf() strips again on reading.
QByteArray textBytes(const QString& text) {
    return text.toUtf8() + '\0';
}

// The root appears as a signed decimal, so HKEY_CURRENT_USER shows as -2147483647.
QString writeFailureDescription(qint32 root, const QString& keyPath, const QString& name,
                                const RegistryValue& value) {
    return RegistryValues::tr(
               "Failed to set registry value Key: '%1',Section: '%2',Key: '%3' to value: '%4'")
        .arg(QString::number(root), keyPath, name, value.toText());
}

// The type and bytes value is stored as by the rules of type; nothing when
// there is nothing to write. Raises for what can't be written.
std::optional<std::pair<qint32, QByteArray>> storedForm(const RegistryValue& value, qint32 type,
                                                        const QString& failure) {
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        // An integer written as text is formatted by NumberText::defaultNumberText rather than by
        // toText().
        const QString text = value.kind() == RegistryValue::Kind::Integer
                                 ? NumberText::defaultNumberText(value.toInteger())
                                 : value.toText();
        // The stored type follows the text, not the requested type: REG_EXPAND_SZ with no %name%
        // is stored as REG_SZ, and REG_SZ holding "%A%" is stored as REG_EXPAND_SZ.
        return std::pair{RegistryValues::textTypeFor(text), textBytes(text)};
    }
    case REG_BINARY:
        // Anything but bytes for REG_BINARY raises kErrKeyNotWritable with an empty description.
        if (value.kind() != RegistryValue::Kind::Bytes)
            throw RegistryError(kErrKeyNotWritable, {});
        return std::pair{REG_BINARY, value.toBytes()};
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        // A non-integer for a DWORD type writes nothing, and write() then returns without raising.
        if (value.kind() != RegistryValue::Kind::Integer)
            return std::nullopt;
        QByteArray data(4, '\0');
        qToLittleEndian<qint32>(value.toInteger(), data.data());
        // Both DWORD types are stored as little-endian REG_DWORD, so decode() sees
        // REG_DWORD_BIG_ENDIAN only in data written by other code.
        return std::pair{REG_DWORD, data};
    }
    default:
        // Every other type, REG_MULTI_SZ and REG_NONE among them, raises kErrWriteFailed.
        throw RegistryError(kErrWriteFailed, failure);
    }
}

} // namespace

// REG_EXPAND_SZ is expanded at read time, and unknown types come back as raw bytes.
RegistryValue RegistryValues::decode(qint32 type, const QByteArray& data) {
    switch (type) {
    case REG_SZ:
    case REG_MULTI_SZ:
        return textOf(data);
    case REG_EXPAND_SZ:
        return expandEnvironment(textOf(data));
    case REG_DWORD:
        return dwordOf(data);
    case REG_DWORD_BIG_ENDIAN:
        // The stored bytes 00 00 01 00 read as 0x00010000 and swap to 0x00000100, which is 256.
        return qbswap(dwordOf(data));
    default:
        return data;
    }
}

std::optional<RegistryValues::Found> RegistryValues::find(qint32 root, const QString& keyPath,
                                                          const QString& name) {
    const auto stored = RegistryStore::current().value(root, keyPath, name);
    if (!stored)
        return std::nullopt;
    return Found{decode(stored->type, stored->data), stored->type};
}

RegistryValue RegistryValues::read(qint32 root, const QString& keyPath, const QString& name,
                                   const RegistryValue& fallback) {
    const std::optional<Found> found = find(root, keyPath, name);
    return found ? found->value : fallback;
}

// A '%' followed by another at least two positions later selects REG_EXPAND_SZ. For example, "%A%"
// has first 0 and last 2, so it expands, while "%%" does not; "5% to 9%" also expands.
qint32 RegistryValues::textTypeFor(const QString& text) {
    const qsizetype first = text.indexOf(u'%');
    const qsizetype last = text.lastIndexOf(u'%');
    return first >= 0 && last - first >= 2 ? REG_EXPAND_SZ : REG_SZ;
}

// A variable that is not set is left as written, percent signs included. "%%" never matches,
// because the name needs at least one character.
QString RegistryValues::expandEnvironment(const QString& text) {
    static const QRegularExpression reference(QStringLiteral("%([^%]+)%"));
    QString out;
    qsizetype done = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        // This copies the text between the previous reference's end and this one's start.
        out += text.mid(done, match.capturedStart() - done);
        const QByteArray name = match.captured(1).toLocal8Bit();
        out += qEnvironmentVariableIsSet(name.constData()) ? qEnvironmentVariable(name.constData())
                                                           : match.captured(0);
        done = match.capturedEnd();
    }
    // This appends whatever follows the last reference.
    return out + text.mid(done);
}

void RegistryValues::write(qint32 root, const QString& keyPath, const QString& name,
                           const RegistryValue& value, qint32 type) {
    const QString failure = writeFailureDescription(root, keyPath, name, value);
    RegistryStore& store = RegistryStore::current();
    // The key is created before storedForm() runs, so a non-integer given for a DWORD type still
    // leaves the key in place.
    if (store.createKey(root, keyPath) != RegistryStore::WriteStatus::Ok)
        throw RegistryError(kErrKeyNotWritable, failure);
    const auto stored = storedForm(value, type, failure);
    if (!stored)
        return; // nothing to write
    const auto status = store.setValue(root, keyPath, name, stored->first, stored->second);
    if (status == RegistryStore::WriteStatus::KeyNotWritable)
        throw RegistryError(kErrKeyNotWritable, failure);
    // Busy and WriteFailed both raise kErrWriteFailed.
    if (status != RegistryStore::WriteStatus::Ok)
        throw RegistryError(kErrWriteFailed, failure);
}
