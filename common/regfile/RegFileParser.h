// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegFileChange.h"

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// Reads the text of a "REGEDIT4" or "Windows Registry Editor Version 5.00"
// file: [key] and [-key] lines, "name"=value and @=value lines with
// "text", dword:, hex: and hex(N): data, "name"=- deletions, lines
// continued with a trailing "\" and ";" comments.
class RegFileParser {
    Q_DECLARE_TR_FUNCTIONS(RegFileParser)

public:
    using Apply = std::function<bool(const RegFileChange&)>;

    static constexpr char kRegedit4Header[] = "REGEDIT4";
    static constexpr char kVersion5Header[] = "Windows Registry Editor Version 5.00";
    // A key line makes every key on its path that is missing, each with its
    // whole path, so the lengths of the paths it makes (at least its own),
    // summed over the file, are what an import costs the store. Keys the
    // file named before are there already: an export names each key after
    // its parent and costs no more than its own size.
    static constexpr qint64 kMaxKeyVolume = 32 * 1024 * 1024;

    explicit RegFileParser(const QString& text);

    // Goes through the file from its start and hands every change to
    // apply. Stops with false at the first malformed line (errorLine() and
    // errorString() say where and what) or when apply returns false.
    bool parse(const Apply& apply);
    int errorLine() const { return m_errorLine; }
    QString errorString() const { return m_error; }

private:
    bool nextLine(QString& line);
    bool readHeader();
    bool parseLine(QStringView line, const Apply& apply);
    bool parseKeyLine(QStringView line, const Apply& apply);
    bool parseValueLine(QStringView line, const Apply& apply);
    bool parseData(QStringView data, RegFileChange& change);
    bool parseDword(QStringView digits, RegFileChange& change);
    bool parseHex(QStringView rest, RegFileChange& change);
    bool fail(const QString& what);
    qint64 keyLineCost(const RegKeyPath& key, bool deletion);

    QString m_text;
    qsizetype m_pos = 0;
    int m_nextLineNumber = 1;
    int m_lineNumber = 0; // first physical line of the line being read
    bool m_unicode = true;
    std::optional<RegKeyPath> m_key;
    qint64 m_keyVolume = 0;
    QSet<QString> m_namedKeys; // root and folded path of every key the file made so far
    int m_errorLine = 0;
    QString m_error;
};
