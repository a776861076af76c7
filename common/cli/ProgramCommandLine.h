// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstdio>

// The command line of every Linktally program, read by QCommandLineParser
// under the same rules: long options only ("-abc" is one option, not three),
// "--" ends the options, -h/--help and -v/--version answer on standard output
// with status 0 (even on a line with other faults), and a bad line is
// reported on standard error as "PROGRAM: what" and "Try 'PROGRAM --help'."
// with status 2.
class ProgramCommandLine {
public:
    enum ExitStatus { Done = 0, Failed = 1, BadArguments = 2 };
    enum class Request { Run, Help, Version, BadArguments };

    explicit ProgramCommandLine(QString program);

    // Where a program adds its own options before parse().
    QCommandLineParser& parser() { return m_parser; }
    const QCommandLineParser& parser() const { return m_parser; }

    // Adds a program's option; one that takes a value must come this way
    // when numbers are words.
    void addOption(const QCommandLineOption& option);
    // Accepts the options QApplication takes itself (-platform, -session,
    // -style, ...), hidden from the help, so that a desktop session or a
    // user can pass them; except: the names a program declares itself.
    void acceptToolkitOptions(const QStringList& except = {});
    // Words of the form "-5" are words, not options (for numbers).
    void setNumbersAreWords(bool numbersAreWords) { m_numbersAreWords = numbersAreWords; }

    // arguments: without the program name.
    Request parse(const QStringList& arguments);

    // The words that are no options, in order, without the "--".
    QStringList words() const { return m_parser.positionalArguments(); }
    // Why the line is bad ("unknown option --x", ...); empty when it is not.
    QString error() const { return m_error; }

    // QCommandLineParser's help text, naming the program.
    QString optionsHelp() const;
    // "PROGRAM VERSION" and a line end.
    static QString versionText(const QString& program);

    // Prints what the request asks for and says how the run ends: help
    // (helpText, or optionsHelp() when it is empty), the version or the error.
    int answer(Request request, const QString& helpText, std::FILE* out, std::FILE* err) const;
    // "PROGRAM: message" and the pointer to --help, as lines.
    static QString badArgumentsText(const QString& program, const QString& message);
    // badArgumentsText() on err; BadArguments.
    static int reportBadArguments(const QString& program, const QString& message, std::FILE* err);

private:
    QStringList withNumbersAsWords(const QStringList& arguments) const;
    QString unknownOptionWord(const QStringList& arguments) const;

    QString m_program;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QStringList m_valueOptionNames;
    bool m_numbersAreWords = false;
    bool m_toolkitOptions = false;
    QString m_error;
};
