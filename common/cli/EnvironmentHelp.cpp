// SPDX-License-Identifier: GPL-3.0-or-later
#include "EnvironmentHelp.h"

#include "Translations.h"

#include <QCoreApplication>

namespace EnvironmentHelp {

namespace {

// Looks the text up under the EnvironmentHelp context, the one each QT_TRANSLATE_NOOP below
// records it under, so the catalog finds it.
QString translated(const char* sourceText) {
    return Translations::text("EnvironmentHelp", sourceText);
}

// Where the meanings start, so that they line up under each other.
constexpr qsizetype kMeaningColumn = 32;

// Names up to 29 characters, after the two-space indent, are padded to column 32 and share a line
// with their meaning; e.g. "LINKTALLY_REGISTRY_READONLY=1" is 29 characters, reaches 31 and gets
// one space. A longer name makes size() reach 32, so its meaning starts on the next line after 32
// spaces.
QString entry(const Variable& variable) {
    const QString indent(kMeaningColumn, u' ');
    QString name = QStringLiteral("  ") + variable.name;
    // A long name stands on a line of its own.
    name =
        name.size() < kMeaningColumn ? name.leftJustified(kMeaningColumn) : name + u'\n' + indent;
    QString meaning = variable.meaning;
    // Each line break gets the 32-space indent after it, so continuation lines start under the
    // first.
    meaning.replace(u'\n', u'\n' + indent);
    return name + meaning + u'\n';
}

} // namespace

QString section(const QString& title, const QList<Variable>& variables) {
    // The leading newline sets the section apart from the help text before it.
    QString text = u'\n' + title + QStringLiteral(":\n");
    for (const Variable& variable : variables)
        text += entry(variable);
    return text;
}

QString section(const QList<Variable>& variables) {
    // The marker only records the title for the catalog; the lookup happens on each call.
    return section(translated(QT_TRANSLATE_NOOP("EnvironmentHelp", "Environment")), variables);
}

QList<Variable> dataFolder() {
    return {
        {QStringLiteral("LINKTALLY_HOME"),
         translated(QT_TRANSLATE_NOOP("EnvironmentHelp",
                                      "the data folder (settings store and log);\n"
                                      "when unset, $XDG_DATA_HOME/linktally"))},
        {QStringLiteral("XDG_DATA_HOME"),
         translated(QT_TRANSLATE_NOOP("EnvironmentHelp",
                                      "base of the data folder; default ~/.local/share"))},
        {QStringLiteral("LINKTALLY_REGISTRY_READONLY=1"),
         translated(QT_TRANSLATE_NOOP("EnvironmentHelp", "open the settings store read-only"))}};
}

QList<Variable> messageAids() {
    return {{QStringLiteral("LINKTALLY_AUTO_ANSWER=yes|no"),
             translated(QT_TRANSLATE_NOOP("EnvironmentHelp",
                                          "show no message or question: print each to\n"
                                          "standard error and answer it yes (OK) or no"))},
            {QStringLiteral("LINKTALLY_TELL_PROMPTS=1"),
             translated(QT_TRANSLATE_NOOP("EnvironmentHelp",
                                          "show them as usual, and print each one's text\n"
                                          "to standard error as it opens"))}};
}

// The program name fills %1 after translation, so each translation must keep the placeholder.
QString manualPointer(const QString& program) {
    return u'\n' +
           translated(QT_TRANSLATE_NOOP("EnvironmentHelp", "The manual page tells more: man %1"))
               .arg(program) +
           u'\n';
}

} // namespace EnvironmentHelp
