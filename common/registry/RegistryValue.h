// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

// A value read from or written to the registry store: empty, text, a 32-bit
// integer or a byte sequence. An empty value equals the empty text.
class RegistryValue {
public:
    enum class Kind { Empty, Text, Integer, Bytes };

    RegistryValue() = default;
    RegistryValue(const QString& text)
        : m_value(text) {}
    RegistryValue(const char* text)
        : m_value(QString::fromUtf8(text)) {}
    RegistryValue(qint32 number)
        : m_value(number) {}
    RegistryValue(const QByteArray& bytes)
        : m_value(bytes) {}

    Kind kind() const { return Kind(m_value.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }

    // The value as text: text as it stands, an integer in decimal, bytes as
    // hex digits, empty as the empty text.
    QString toText() const;
    qint32 toInteger() const;
    QByteArray toBytes() const;

    friend bool operator==(const RegistryValue& a, const RegistryValue& b);

private:
    std::variant<std::monostate, QString, qint32, QByteArray> m_value;
};
