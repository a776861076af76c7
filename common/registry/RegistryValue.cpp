// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegistryValue.h"

// Bytes become comma-separated lowercase hex pairs, so the bytes 0x01 0xAB give "01,ab".
QString RegistryValue::toText() const {
    switch (kind()) {
    case Kind::Empty:
        return {};
    case Kind::Text:
        return std::get<QString>(m_value);
    case Kind::Integer:
        return QString::number(std::get<qint32>(m_value));
    case Kind::Bytes:
        return QString::fromLatin1(std::get<QByteArray>(m_value).toHex(','));
    }
    return {};
}

// Text is parsed as a decimal number by QString::toInt, so "12abc" or "" gives 0; bytes and empty
// also give 0.
qint32 RegistryValue::toInteger() const {
    switch (kind()) {
    case Kind::Integer:
        return std::get<qint32>(m_value);
    case Kind::Text:
        return std::get<QString>(m_value).toInt();
    default:
        return 0;
    }
}

// Text gives its UTF-8 bytes with no terminating zero; integers and empty give no bytes.
QByteArray RegistryValue::toBytes() const {
    switch (kind()) {
    case Kind::Bytes:
        return std::get<QByteArray>(m_value);
    case Kind::Text:
        return std::get<QString>(m_value).toUtf8();
    default:
        return {};
    }
}

// Empty and empty text count as equal; otherwise the kinds must match as well, so the integer 5
// differs from the text "5".
bool operator==(const RegistryValue& a, const RegistryValue& b) {
    const auto emptyText = [](const RegistryValue& v) {
        return v.isEmpty() || (v.kind() == RegistryValue::Kind::Text && v.toText().isEmpty());
    };
    if (emptyText(a) && emptyText(b))
        return true;
    return a.m_value == b.m_value;
}
