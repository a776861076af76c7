// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The programs speak the system's language where a catalog for it is built
// in (:/i18n/<catalog>_<language>.qm), and English, their own, otherwise.
// Qt's own texts (standard dialogs and buttons) follow from its catalogs.
namespace Translations {

// Finds the catalogs for the system's language. Needs no application object,
// so command-line texts are translated before one exists.
void load(const QStringList& catalogs);

// The language load() chose ("de"), empty for English.
QString language();

// Loads the catalogs of one language ("de"; empty for English) whatever the
// system's; what was loaded before is dropped. Windows made afterwards show it.
void loadLanguage(const QStringList& catalogs, const QString& language);

// Hands what load() found to the application object, once it exists.
void install();

// The language to show from a preference list (QLocale::uiLanguages()), as
// in "de" or "de_AT"; empty for English, or when no catalog has any of them.
QString chosenLanguage(const QStringList& uiLanguages, const QString& catalog);

// A text marked with QT_TRANSLATE_NOOP, translated also while there is no
// application object yet.
QString text(const char* context, const char* sourceText);

} // namespace Translations
