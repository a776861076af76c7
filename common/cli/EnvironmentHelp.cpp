// SPDX-License-Identifier: GPL-3.0-or-later
#include "EnvironmentHelp.h"

namespace EnvironmentHelp {

namespace {

// Where the meanings start, so that they line up under each other.
constexpr qsizetype kMeaningColumn = 32;

QString entry(const Variable& variable) {
    const QString indent(kMeaningColumn, u' ');
    QString name = QStringLiteral("  ") + variable.name;
    // A long name stands on a line of its own.
    name =
        name.size() < kMeaningColumn ? name.leftJustified(kMeaningColumn) : name + u'\n' + indent;
    QString meaning = variable.meaning;
    meaning.replace(u'\n', u'\n' + indent);
    return name + meaning + u'\n';
}

} // namespace

QString section(const QString& title, const QList<Variable>& variables) {
    QString text = u'\n' + title + QStringLiteral(":\n");
    for (const Variable& variable : variables)
        text += entry(variable);
    return text;
}

QList<Variable> dataFolder() {
    return {{QStringLiteral("LINKTALLY_HOME"),
             QStringLiteral("the data folder (settings store and log);\n"
                            "when unset, $XDG_DATA_HOME/linktally")},
            {QStringLiteral("XDG_DATA_HOME"),
             QStringLiteral("base of the data folder; default ~/.local/share")},
            {QStringLiteral("LINKTALLY_REGISTRY_READONLY=1"),
             QStringLiteral("open the settings store read-only")}};
}

QList<Variable> messageAids() {
    return {{QStringLiteral("LINKTALLY_AUTO_ANSWER=yes|no"),
             QStringLiteral("show no message or question: print each to\n"
                            "standard error and answer it yes (OK) or no")},
            {QStringLiteral("LINKTALLY_TELL_PROMPTS=1"),
             QStringLiteral("show them as usual, and print each one's text\n"
                            "to standard error as it opens")}};
}

QString manualPointer(const QString& program) {
    return QStringLiteral("\nThe manual page tells more: man %1\n").arg(program);
}

} // namespace EnvironmentHelp
