/*
 * Reads and writes one registry value through RegistryStore::current(), turning stored bytes into
 * a RegistryValue and back. Value() looks the value up by root, key path and name, records its
 * stored type in m_valueType and decodes the bytes, so a read before a write makes setValue()
 * encode by the type that was found. setValue() first makes sure the key exists, then encodes by
 * m_valueType and stores. Text is kept as UTF-8 with one trailing NUL and DWORDs as four
 * little-endian bytes. A failed write raises RegistryError with a text naming the root, key path
 * and value.
 */
#include "cRegistry.h"

#include "NumberText.h"
#include "RegistryStore.h"

#include <QRegularExpression>
#include <QtEndian>

using namespace Registry;

namespace {

// Drops only the one trailing NUL that textBytes() adds; any other bytes are kept.
QString textOf(const QByteArray& data) {
    QByteArray bytes = data;
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

// Shorter data is padded with zeros and bytes past the fourth are ignored: a single byte 2A gives
// 2A 00 00 00, which is 42.
qint32 dwordOf(const QByteArray& data) {
    QByteArray four = data.left(4);
    four.append(QByteArray(4 - four.size(), '\0'));
    return qFromLittleEndian<qint32>(four.constData());
}

QByteArray textBytes(const QString& text) {
    return text.toUtf8() + '\0';
}

} // namespace

// REG_MULTI_SZ comes back as a single text, REG_EXPAND_SZ is expanded as it is read, and every
// type not listed comes back as its raw bytes.
RegistryValue cRegistry::decode(qint32 type, const QByteArray& data) {
    switch (type) {
    case REG_SZ:
    case REG_MULTI_SZ:
        return textOf(data);
    case REG_EXPAND_SZ:
        return expandEnvironment(textOf(data));
    case REG_DWORD:
        return dwordOf(data);
    case REG_DWORD_BIG_ENDIAN:
        // The bytes are first read little-endian and then swapped, so 00 00 00 2A reads as
        // 0x2A000000 and swaps to 42.
        return qbswap(dwordOf(data));
    default:
        return data;
    }
}

// When nothing is found, m_default is returned and m_valueType keeps whatever it held before.
RegistryValue cRegistry::Value() {
    const auto stored = RegistryStore::current().value(m_classKey, m_sectionKey, m_valueKey);
    if (!stored)
        return m_default;
    m_valueType = stored->type;
    return decode(stored->type, stored->data);
}

// "%A%" has its signs at 0 and 2, a gap of 2, so it gives REG_EXPAND_SZ. "%%" (gap 1) and "50%"
// (first equals last) both give REG_SZ. Only the first and last "%" are looked at.
qint32 cRegistry::textTypeFor(const QString& text) {
    const qsizetype first = text.indexOf(u'%');
    const qsizetype last = text.lastIndexOf(u'%');
    return first >= 0 && last - first >= 2 ? REG_EXPAND_SZ : REG_SZ;
}

// Matches never overlap and each needs a non-empty name, so "%A%B%" expands only "%A%" and copies
// "B%" as it is.
QString cRegistry::expandEnvironment(const QString& text) {
    static const QRegularExpression reference(QStringLiteral("%([^%]+)%"));
    QString out;
    qsizetype done = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        // Copies the text that lies between the end of the previous match and the start of this
        // one.
        out += text.mid(done, match.capturedStart() - done);
        const QByteArray name = match.captured(1).toLocal8Bit();
        out += qEnvironmentVariableIsSet(name.constData()) ? qEnvironmentVariable(name.constData())
                                                           : match.captured(0);
        done = match.capturedEnd();
    }
    return out + text.mid(done);
}

QString cRegistry::writeFailureDescription(const RegistryValue& value) const {
    return QStringLiteral(
               "Failed to set registry value Key: '%1',Section: '%2',Key: '%3' to value: '%4'")
        .arg(QString::number(m_classKey), m_sectionKey, m_valueKey, value.toText());
}

// The key is created before the type is checked, so a write that then raises or writes nothing may
// still leave a new, empty key behind.
void cRegistry::setValue(const RegistryValue& vValue) {
    RegistryStore& store = RegistryStore::current();
    if (store.createKey(m_classKey, m_sectionKey) != RegistryStore::WriteStatus::Ok)
        throw RegistryError(kErrKeyNotWritable, writeFailureDescription(vValue));

    qint32 type = REG_NONE;
    QByteArray data;
    switch (m_valueType) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        // The stored type is chosen again from the final text, so a value typed REG_SZ whose text
        // is "%HOME%/x" is stored as REG_EXPAND_SZ.
        const QString text = vValue.kind() == RegistryValue::Kind::Integer
                                 ? NumberText::DefaultNumberText(vValue.toInteger())
                                 : vValue.toText();
        type = textTypeFor(text);
        data = textBytes(text);
        break;
    }
    case REG_BINARY:
        if (vValue.kind() != RegistryValue::Kind::Bytes)
            throw RegistryError(kErrKeyNotWritable, {});
        type = REG_BINARY;
        data = vValue.toBytes();
        break;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        if (vValue.kind() != RegistryValue::Kind::Integer)
            return; // nothing to write
        // Both DWORD kinds are stored little-endian as REG_DWORD, so a value read as
        // REG_DWORD_BIG_ENDIAN is written back as REG_DWORD.
        type = REG_DWORD;
        data.resize(4);
        qToLittleEndian<qint32>(vValue.toInteger(), data.data());
        break;
    }
    default:
        throw RegistryError(kErrWriteFailed, writeFailureDescription(vValue));
    }
    // KeyNotWritable maps to kErrKeyNotWritable, and any other status that is not Ok maps to
    // kErrWriteFailed.
    const auto status = store.setValue(m_classKey, m_sectionKey, m_valueKey, type, data);
    if (status == RegistryStore::WriteStatus::KeyNotWritable)
        throw RegistryError(kErrKeyNotWritable, writeFailureDescription(vValue));
    if (status != RegistryStore::WriteStatus::Ok)
        throw RegistryError(kErrWriteFailed, writeFailureDescription(vValue));
}
