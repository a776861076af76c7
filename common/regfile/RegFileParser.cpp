// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegFileParser.h"

#include "RegFileText.h"
#include "RegistryNames.h"
#include "RegistryStore.h"
#include "RegistryTypes.h"

#include <QtEndian>

#include <algorithm>

using namespace Registry;

namespace {

constexpr qsizetype kExcerptLength = 40;

// A piece of a hostile line short enough to quote in a message.
QString excerpt(QStringView text) {
    // A 50-character text comes out as its first 40 characters followed by an ellipsis; 40 or
    // fewer come out whole.
    return text.size() > kExcerptLength ? text.left(kExcerptLength).toString() + u'…'
                                        : text.toString();
}

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool allHex(QStringView digits, qsizetype maxDigits) {
    // An empty view fails, so "dword:" with no digits is refused; with maxDigits 2, "1F" passes
    // and "100" fails.
    return !digits.isEmpty() && digits.size() <= maxDigits &&
           std::all_of(digits.begin(), digits.end(), isHexDigit);
}

QStringView beforeComment(QStringView text) {
    // Cuts at the first ";" anywhere and trims, so "1a ; note" gives "1a"; it is only used on
    // dword and hex data, which can't hold a ";".
    const qsizetype semicolon = text.indexOf(u';');
    return (semicolon < 0 ? text : text.left(semicolon)).trimmed();
}

// The text between the quotes at the start of rest, with \\ and \" undone;
// rest is left after the closing quote.
std::optional<QString> quotedText(QStringView& rest) {
    QString out;
    // Starts at 1 because callers only come here when rest[0] is the opening quote.
    for (qsizetype i = 1; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (c == u'"') {
            rest = rest.mid(i + 1);
            return out;
        }
        if (c == u'\\' && i + 1 < rest.size() && (rest[i + 1] == u'\\' || rest[i + 1] == u'"'))
            ++i;
        out += rest[i];
    }
    // rest is left unchanged when no closing quote is found.
    return std::nullopt;
}

bool onlyCommentLeft(QStringView rest) {
    rest = rest.trimmed();
    return rest.isEmpty() || rest.startsWith(u';');
}

} // namespace

RegFileParser::RegFileParser(const QString& text)
    : m_text(text) {
    // Some tools pad a file with NULs after its last line.
    while (m_text.endsWith(QChar(0)))
        m_text.chop(1);
}

bool RegFileParser::parse(const Apply& apply) {
    // All state is reset so that one parser can be run again from the start, as the importer does
    // for its check pass and its apply pass.
    m_pos = 0;
    m_nextLineNumber = 1;
    m_key.reset();
    m_keyVolume = 0;
    m_namedKeys.clear();
    m_error.clear();
    m_errorLine = 0;
    if (!readHeader())
        return false;
    QString line;
    while (nextLine(line)) {
        if (!parseLine(line, apply))
            return false;
    }
    return true;
}

// The next line with its continuations joined; comment lines don't continue.
bool RegFileParser::nextLine(QString& line) {
    line.clear();
    bool continued = false;
    while (m_pos < m_text.size()) {
        qsizetype end = m_text.indexOf(u'\n', m_pos);
        if (end < 0)
            end = m_text.size();
        QStringView physical = QStringView(m_text).mid(m_pos, end - m_pos);
        // When no newline is left, end is the text size, so m_pos goes one past it and the loop
        // ends.
        m_pos = end + 1;
        // The number is taken only from the first physical line, so an error in a continued line
        // names the line where it began.
        if (!continued)
            m_lineNumber = m_nextLineNumber;
        ++m_nextLineNumber;
        // trimmed() also drops the CR of a CR LF line end, so both line end styles read alike.
        physical = physical.trimmed();
        // Only a line that starts as a comment is exempt; a physical line that continues another
        // line is joined even when it starts with ";".
        const bool comment = !continued && physical.startsWith(u';');
        if (!comment && physical.endsWith(u'\\')) {
            line += physical.chopped(1);
            continued = true;
            continue;
        }
        line += physical;
        return true;
    }
    // A file whose last line ends in "\" still yields the text joined so far instead of losing it.
    return continued;
}

bool RegFileParser::readHeader() {
    QString line;
    while (nextLine(line)) {
        // Blank lines before the header are skipped; any other first line fails.
        if (line.isEmpty())
            continue;
        if (line == QLatin1String(kRegedit4Header)) {
            m_unicode = false;
            return true;
        }
        if (line == QLatin1String(kVersion5Header)) {
            m_unicode = true;
            return true;
        }
        break;
    }
    m_lineNumber = qMax(m_lineNumber, 1);
    return fail(tr("not a registry file: the first line must be \"%1\" or \"%2\"")
                    .arg(QLatin1String(kVersion5Header), QLatin1String(kRegedit4Header)));
}

bool RegFileParser::parseLine(QStringView line, const Apply& apply) {
    if (line.isEmpty() || line.startsWith(u';'))
        return true;
    // NULs padding the file's end were chopped in the constructor; any other NUL fails the line,
    // whatever it holds.
    if (line.contains(QChar(0)))
        return fail(tr("the line holds a NUL character"));
    if (line.startsWith(u'['))
        return parseKeyLine(line, apply);
    return parseValueLine(line, apply);
}

bool RegFileParser::parseKeyLine(QStringView line, const Apply& apply) {
    // A key name may hold "]", so the last one closes it.
    const qsizetype close = line.lastIndexOf(u']');
    if (close < 0)
        return fail(tr("a key line without its closing \"]\""));
    // Only blanks or a comment may follow the "]", so "[HKCU\A] ; note" is accepted.
    if (!onlyCommentLeft(line.mid(close + 1)))
        return fail(tr("unexpected text after the key: \"%1\"").arg(excerpt(line.mid(close + 1))));
    QStringView name = line.mid(1, close - 1);
    const bool deletion = name.startsWith(u'-');
    if (deletion)
        name = name.mid(1);
    const std::optional<RegKeyPath> key = RegKeyPath::parse(name.toString());
    if (!key)
        return fail(tr("the key \"%1\" is not below HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER")
                        .arg(excerpt(name)));
    if (const QString problem = key->problem(); !problem.isEmpty())
        return fail(problem);
    if (deletion && key->isRoot())
        return fail(tr("a root key can't be deleted"));
    // Counted before the change is handed on, so an oversized file fails at the line that passes
    // the limit.
    m_keyVolume += keyLineCost(*key, deletion);
    if (m_keyVolume > kMaxKeyVolume)
        return fail(tr("the file names more and longer keys than one import may create"));
    // After a [-key] line there is no current key, so value lines fail until the next [key] line.
    m_key = deletion ? std::nullopt : key;
    RegFileChange change;
    change.kind = deletion ? RegFileChange::Kind::DeleteKey : RegFileChange::Kind::CreateKey;
    change.key = *key;
    return apply(change);
}

bool RegFileParser::parseValueLine(QStringView line, const Apply& apply) {
    if (!m_key)
        return fail(tr("a value without a [key] line before it"));
    RegFileChange change;
    change.kind = RegFileChange::Kind::SetValue;
    change.key = *m_key;
    QStringView rest = line;
    // "@" names the key's default value, whose name stays empty.
    if (rest.startsWith(u'@')) {
        rest = rest.mid(1);
    } else if (rest.startsWith(u'"')) {
        const std::optional<QString> name = quotedText(rest);
        if (!name)
            return fail(tr("a value name without its closing quote"));
        change.name = *name;
        if (const QString problem = RegistryNames::valueNameProblem(change.name);
            !problem.isEmpty())
            return fail(problem);
    } else {
        return fail(tr("\"%1\" is not a [key], a \"name\"=value or a comment").arg(excerpt(rest)));
    }
    rest = rest.trimmed();
    if (!rest.startsWith(u'='))
        return fail(tr("\"=\" expected after the value name"));
    // apply is called only when the data parsed.
    return parseData(rest.mid(1).trimmed(), change) && apply(change);
}

bool RegFileParser::parseData(QStringView data, RegFileChange& change) {
    // Only a "-" with nothing but a comment after it deletes; "-5" goes on and fails as unknown
    // data.
    if (data.startsWith(u'-') && onlyCommentLeft(data.mid(1))) {
        change.kind = RegFileChange::Kind::DeleteValue;
        return true;
    }
    if (data.startsWith(u'"')) {
        const std::optional<QString> text = quotedText(data);
        if (!text)
            return fail(tr("a text without its closing quote"));
        if (!onlyCommentLeft(data))
            return fail(tr("unexpected text after the closing quote: \"%1\"").arg(excerpt(data)));
        change.type = REG_SZ;
        // A quoted text is stored as UTF-8 with one terminating NUL: "ab" becomes the three bytes
        // 61 62 00.
        change.data = text->toUtf8() + '\0';
        return true;
    }
    if (data.startsWith(u"dword:", Qt::CaseInsensitive))
        return parseDword(beforeComment(data.mid(6)), change);
    if (data.startsWith(u"hex", Qt::CaseInsensitive))
        return parseHex(data.mid(3), change);
    return fail(tr("unknown value data \"%1\"").arg(excerpt(data)));
}

bool RegFileParser::parseDword(QStringView digits, RegFileChange& change) {
    if (!allHex(digits, 8))
        return fail(tr("a dword needs 1 to 8 hex digits, not \"%1\"").arg(excerpt(digits)));
    // At most 8 hex digits always fit in 32 bits; "00000102" is stored as the bytes 02 01 00 00.
    const quint32 number = digits.toUInt(nullptr, 16);
    change.type = REG_DWORD;
    change.data.resize(4);
    qToLittleEndian(number, change.data.data());
    return true;
}

bool RegFileParser::parseHex(QStringView rest, RegFileChange& change) {
    change.type = REG_BINARY;
    if (rest.startsWith(u'(')) {
        const qsizetype close = rest.indexOf(u')');
        // With no ")" the type is an empty view, which allHex refuses.
        const QStringView type = close < 0 ? QStringView() : rest.mid(1, close - 1);
        if (!allHex(type, 8))
            return fail(tr("a value type \"hex(N)\" needs N in hex digits"));
        change.type = qint32(type.toUInt(nullptr, 16));
        rest = rest.mid(close + 1);
    }
    if (!rest.startsWith(u':'))
        return fail(tr("\":\" expected after \"hex\""));
    QStringView list = beforeComment(rest.mid(1));
    // One trailing comma is dropped, as left by a list that ended a continued line.
    if (list.endsWith(u','))
        list.chop(1);
    QByteArray bytes;
    // Each byte is written as two digits and a comma, so about a third of the characters.
    bytes.reserve(list.size() / 3 + 1);
    if (!list.isEmpty()) {
        for (QStringView token : list.tokenize(u',')) {
            token = token.trimmed();
            if (!allHex(token, 2))
                return fail(tr("\"%1\" is not a hex byte").arg(excerpt(token)));
            bytes.append(char(token.toUInt(nullptr, 16)));
        }
    }
    // Bytes of other types are kept as written; text bytes become UTF-8, read as 8-bit text in a
    // REGEDIT4 file and as UTF-16LE in a version 5 file, so 41,00,00,00 in a version 5 file is
    // stored as 41 00.
    if (!RegFileText::isTextType(change.type)) {
        change.data = bytes;
    } else if (!m_unicode) {
        change.data = RegFileText::fromEightBit(bytes).toUtf8();
    } else if (bytes.size() % 2 != 0) {
        return fail(
            tr("the UTF-16 text of a hex(%1) value has an odd number of bytes").arg(change.type));
    } else {
        change.data = RegFileText::utf16LeToUtf8(bytes);
    }
    return true;
}

qint64 RegFileParser::keyLineCost(const RegKeyPath& key, bool deletion) {
    if (deletion) {
        // Keys below it are gone; which, the file alone can't tell.
        m_namedKeys.clear();
        return key.path.size();
    }
    // Keys are compared by root number and folded path, the way the store compares them.
    const QString named = QString::number(key.root) + u'\\' + RegistryStore::fold(key.path);
    qint64 made = 0;
    // For a first [HKCU\A\B] the loop adds root\a\b, root\a and the root alone, summing their
    // lengths; a later [HKCU\A\C] stops at root\a, already known, and adds only root\a\c.
    for (qsizetype end = named.size(); end > 0; end = named.lastIndexOf(u'\\', end - 1)) {
        const QString partial = named.left(end);
        if (m_namedKeys.contains(partial))
            break;
        made += partial.size();
        m_namedKeys.insert(partial);
    }
    // A key named again adds nothing to the set but still costs its own path length.
    return qMax<qint64>(made, key.path.size());
}

bool RegFileParser::fail(const QString& what) {
    // Every check returns through here, so the error always carries the line being read and the
    // caller can return its false directly.
    m_errorLine = m_lineNumber;
    m_error = what;
    return false;
}
