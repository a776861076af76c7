// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegFileExporter.h"

#include "RegFileParser.h"
#include "RegFileText.h"
#include "RegistryNames.h"
#include "RegistryTypes.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

using namespace Registry;

namespace {

// .reg files end every line in CR LF.
const QLatin1String kLineEnd("\r\n");
// Hex lines are folded before exceeding this width.
constexpr qsizetype kFoldColumn = 80;
constexpr qsizetype kShownNameLength = 300; // of a name a message quotes

QString quoted(const QString& text) {
    QString out = text;
    out.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return u'"' + out + u'"';
}

QString nameField(const QString& name) {
    // "@" stands for the key's default value, whose name is empty.
    return name.isEmpty() ? QStringLiteral("@") : quoted(name);
}

// A REG_SZ a quoted string carries unchanged: UTF-8 ending in its one NUL,
// with no other NUL and no line break.
std::optional<QString> plainText(const QByteArray& data) {
    // Without the terminating NUL a value cannot be a quoted string and is written in hex.
    if (!data.endsWith('\0'))
        return std::nullopt;
    // A stateless decoder reports invalid UTF-8 through hasError(), which also sends the value to
    // hex.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(QByteArrayView(data).chopped(1));
    if (utf8.hasError() || RegistryNames::holdsLineBreak(text))
        return std::nullopt;
    return text;
}

QString hexTypeField(qint32 type) {
    if (type == REG_BINARY)
        return QStringLiteral("hex:");
    // Other types give their number in lowercase hex: type 7 gives "hex(7):". The unsigned cast
    // keeps a negative type from printing with a sign.
    return QStringLiteral("hex(%1):").arg(quint32(type), 0, 16);
}

// Bytes as "xx," pairs, folded before column 80 with a trailing "\" and
// the next line indented by two blanks.
QString foldedHex(QString line, const QByteArray& bytes) {
    QString out;
    // Keeps a line from folding before its first byte even when the head alone is long.
    bool lineHasBytes = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool last = i + 1 == bytes.size();
        QString token = QStringLiteral("%1").arg(quint8(bytes[i]), 2, 16, QLatin1Char('0'));
        if (!last)
            token += u',';
        // The +1 reserves room for the "\" that follows a non-last token: a line of 78 plus "ab,"
        // makes 82 and folds. Empty data gives just the head, as "@=hex:".
        if (lineHasBytes && line.size() + token.size() + (last ? 0 : 1) > kFoldColumn) {
            out += line + u'\\' + kLineEnd;
            line = QStringLiteral("  ");
        }
        line += token;
        lineHasBytes = true;
    }
    return out + line;
}

// One value as its line, folded with "\" continuations when long.
QString valueLine(const RegistryStore::StoredValue& value) {
    const QString head = nameField(value.name) + u'=';
    // A REG_SZ that plainText rejects falls through to the hex form.
    if (value.type == REG_SZ) {
        if (const auto text = plainText(value.data))
            return head + quoted(*text);
    }
    // Only exactly four bytes take the dword form, read little-endian: 01 00 00 00 gives
    // "dword:00000001". Other sizes are written as hex(4).
    if (value.type == REG_DWORD && value.data.size() == 4)
        return head + QStringLiteral("dword:%1")
                          .arg(qFromLittleEndian<quint32>(value.data.constData()), 8, 16,
                               QLatin1Char('0'));
    // Text types stored as UTF-8 are converted to UTF-16LE bytes before being written as hex.
    const QByteArray bytes =
        RegFileText::isTextType(value.type) ? RegFileText::utf8ToUtf16Le(value.data) : value.data;
    return foldedHex(head + hexTypeField(value.type), bytes);
}

} // namespace

std::optional<QString> RegFileExporter::exportText(const QList<RegKeyPath>& trees) {
    // Cleared so a successful export leaves no error behind.
    m_error.clear();
    // No trees asked for means the whole HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER.
    const QList<RegKeyPath> wanted =
        trees.isEmpty() ? QList<RegKeyPath>{{HKEY_LOCAL_MACHINE, {}}, {HKEY_CURRENT_USER, {}}}
                        : trees;
    QString out = QLatin1String(RegFileParser::kVersion5Header) + kLineEnd + kLineEnd;
    // all_of stops at the first tree that fails; the export then returns nullopt and the text
    // built so far is discarded.
    const bool written = m_store.readTogether([&] {
        return std::all_of(wanted.cbegin(), wanted.cend(),
                           [&](const RegKeyPath& tree) { return writeTree(tree, out); });
    });
    if (!written)
        return std::nullopt;
    return out;
}

bool RegFileExporter::writeTree(const RegKeyPath& tree, QString& out) {
    if (!m_store.keyExists(tree.root, tree.path)) {
        m_error = tr("the key %1 does not exist").arg(tree.toString());
        return false;
    }
    // Depth first without recursion: keys may nest deeper than a stack allows.
    QList<RegKeyPath> pending{{tree.root, m_store.keySpelling(tree.root, tree.path)}};
    while (!pending.isEmpty()) {
        // takeLast makes the list a stack: each section is written before its subkeys, and a
        // subtree is finished before its next sibling.
        const RegKeyPath key = pending.takeLast();
        if (!writeSection(key, out))
            return false;
        const QStringList children = m_store.subKeys(key.root, key.path);
        // Children are pushed in reverse so they pop in subKeys order: A, B, C are pushed as C, B,
        // A and A comes out first.
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            pending.append({key.root, key.isRoot() ? *child : key.path + u'\\' + *child});
    }
    return true;
}

bool RegFileExporter::writeSection(const RegKeyPath& key, QString& out) {
    // The message quotes the key with its whitespace collapsed and cut to 300 characters.
    if (const QString problem = key.problem(); !problem.isEmpty()) {
        m_error = tr("the key %1 can't be written to a .reg file: %2")
                      .arg(key.toString().simplified().left(kShownNameLength), problem);
        return false;
    }
    const QList<RegistryStore::StoredValue> values = m_store.values(key.root, key.path);
    // A root has no section of its own unless values sit directly on it.
    if (key.isRoot() && values.isEmpty())
        return true;
    out += u'[' + key.toString() + u']' + kLineEnd;
    for (const RegistryStore::StoredValue& value : values) {
        // One value whose name can't be written fails the whole export.
        if (const QString problem = RegistryNames::valueNameProblem(value.name);
            !problem.isEmpty()) {
            m_error =
                tr("the value \"%1\" of %2 can't be written to a .reg file: %3")
                    .arg(value.name.simplified().left(kShownNameLength), key.toString(), problem);
            return false;
        }
        out += valueLine(value) + kLineEnd;
    }
    // Each section ends with a blank line.
    out += kLineEnd;
    return true;
}
