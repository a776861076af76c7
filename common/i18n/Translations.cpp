// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

// The resource folder compiled into the program, where chosenLanguage looks for catalogs.
const QString kBuiltInFolder = QStringLiteral(":/i18n");

// Loaded once for the whole process; installed into each application object.
std::vector<std::unique_ptr<QTranslator>>& loaded() {
    // Function-local static, so the translators live for the whole process and stay valid after
    // install() hands them to the application.
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

void loadInto(const QString& fileName, const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    // A file that does not load is dropped, so loaded() holds only usable translators.
    if (translator->load(fileName, folder))
        loaded().push_back(std::move(translator));
}

QString& chosen() {
    static QString language;
    return language;
}

bool isEnglish(const QString& language) {
    // "en" and "en_GB" count as English; "eng" does not.
    return language == QLatin1String("en") || language.startsWith(QLatin1String("en_"));
}

} // namespace

namespace Translations {

QString chosenLanguage(const QStringList& uiLanguages, const QString& catalog) {
    for (QString language : uiLanguages) {
        // Preferences may come as "de-AT"; dashes become underscores to match the catalog file
        // names.
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        // "de_AT" falls back to "de" before the next preference is tried.
        for (QString candidate = language; !candidate.isEmpty();
             candidate = candidate.section(QLatin1Char('_'), 0, -2)) {
            // English at any level ends the search, so "en_US" listed before "de" keeps the
            // program in English.
            if (isEnglish(candidate))
                return {};
            // For catalog "linktally" and "de" this checks ":/i18n/linktally_de.qm".
            if (QFile::exists(
                    QStringLiteral("%1/%2_%3.qm").arg(kBuiltInFolder, catalog, candidate)))
                return candidate;
            // A candidate without '_' has no shorter form; the next preference is tried.
            if (!candidate.contains(QLatin1Char('_')))
                break;
        }
    }
    return {};
}

void load(const QStringList& catalogs) {
    // Only the last catalog decides the language; the others are then loaded for it where they
    // exist.
    loadLanguage(catalogs, catalogs.isEmpty()
                               ? QString()
                               : chosenLanguage(QLocale::system().uiLanguages(), catalogs.last()));
}

void loadLanguage(const QStringList& catalogs, const QString& language) {
    // Destroys the translators loaded before, so only the new language's remain.
    loaded().clear();
    chosen() = language;
    if (language.isEmpty())
        return;
    for (const QString& catalog : catalogs)
        loadInto(catalog + QLatin1Char('_') + language, kBuiltInFolder);
    // Qt's catalog comes from Qt's installed translations, loaded after the program's own.
    loadInto(QStringLiteral("qtbase_") + language,
             QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString language() {
    return chosen();
}

void install() {
    for (const auto& translator : loaded())
        QCoreApplication::installTranslator(translator.get());
}

QString text(const char* context, const char* sourceText) {
    // Once an application object exists, the translators it was given by install() are used.
    if (QCoreApplication::instance())
        return QCoreApplication::translate(context, sourceText);
    // Before that, they are tried in load order; the first non-empty translation wins, else the
    // source text is returned.
    for (const auto& translator : loaded()) {
        const QString translated = translator->translate(context, sourceText);
        if (!translated.isEmpty())
            return translated;
    }
    return QString::fromUtf8(sourceText);
}

} // namespace Translations
