// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

// The VALUE words of "set" in the store's form for a --type:
// sz and expand_sz UTF-8 text with its NUL; multi_sz the items (several
// words, or lines of one word) each with its NUL and one more NUL at the
// end; dword decimal or 0x hex as 4 bytes little-endian; binary hex bytes.
class ValueArguments {
    Q_DECLARE_TR_FUNCTIONS(ValueArguments)

public:
    // Nothing when the type is unknown; typeNames() lists the known ones.
    static std::optional<qint32> typeCode(const QString& typeName);
    static QString typeNames();

    // Nothing when the words don't fit the type; error() says why.
    std::optional<QByteArray> encode(qint32 type, const QStringList& words);
    QString error() const { return m_error; }

private:
    std::optional<QByteArray> dword(const QString& word);
    std::optional<QByteArray> binary(const QString& word);
    static QByteArray multiText(const QStringList& words);

    QString m_error;
};
