// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpTopics.h"

#include "Translations.h"

#include <QFile>

// The pages live in this static library: register them before use.
static void registerHelpResources() {
    Q_INIT_RESOURCE(help);
}

namespace HelpTopics {

QList<int> numbers() {
    return {1000, 1002, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1016, 1017};
}

// The folder of the pages in the language shown ("de/" for "de" or "de_AT"),
// empty for the English ones or where that language has no page.
static QString languageFolder(int shown) {
    const QString language = Translations::language();
    for (const QString& candidate : {language, language.section(u'_', 0, 0)})
        if (!candidate.isEmpty() &&
            QFile::exists(QStringLiteral(":/help/%1/%2.html").arg(candidate).arg(shown)))
            return candidate + u'/';
    return QString();
}

QUrl page(int contextNumber) {
    static const bool registered = (registerHelpResources(), true);
    Q_UNUSED(registered);
    const int shown = numbers().contains(contextNumber) ? contextNumber : kContents;
    return QUrl(QStringLiteral("qrc:/help/%1%2.html").arg(languageFolder(shown)).arg(shown));
}

} // namespace HelpTopics
