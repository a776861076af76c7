// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowSystem.h"

#include "Translations.h"

#include <QCoreApplication>

namespace WindowSystem {

namespace {

// Platforms that draw without a window system of the desktop.
bool isDisplayless(const QString& platform) {
    // Built once on first use; names are matched exactly, so case counts, and any display-less
    // entry anywhere in a list is enough.
    static const QStringList displayless = {
        QStringLiteral("offscreen"),   QStringLiteral("minimal"), QStringLiteral("minimalegl"),
        QStringLiteral("eglfs"),       QStringLiteral("linuxfb"), QStringLiteral("vnc"),
        QStringLiteral("vkkhrdisplay")};
    // "name:options"; a list "a;b" is tried in order.
    for (const QString& entry : platform.split(u';', Qt::SkipEmptyParts)) {
        // Only the name before the first ':' counts: "xcb;offscreen:fontengine=freetype" is true
        // at its second entry. An empty platform splits into no entries and gives false.
        if (displayless.contains(entry.section(u':', 0, 0).trimmed()))
            return true;
    }
    return false;
}

// The value of a toolkit option ("-name value", "--name value" or
// "-name=value"); empty when it is not given. Options end at "--".
QString toolkitOption(const QStringList& arguments, const QString& name) {
    // The loop runs on after a match, so the last occurrence of the option wins.
    QString value;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--"))
            break;
        QString option = argument;
        // "--platform" is cut to "-platform", so both spellings are compared alike.
        if (option.startsWith(QStringLiteral("--")))
            option.remove(0, 1);
        // A "-platform" that is the last word has no value and is skipped; otherwise the value is
        // consumed, so it is never read as an option itself.
        if (option == u'-' + name && i + 1 < arguments.size())
            value = arguments[++i];
        else if (option.startsWith(u'-' + name + u'='))
            value = option.section(u'=', 1);
    }
    return value;
}

} // namespace

bool hasDisplay(const QStringList& arguments, const QProcessEnvironment& environment) {
    // The command line takes precedence over QT_QPA_PLATFORM.
    QString platform = toolkitOption(arguments, QStringLiteral("platform"));
    if (platform.isEmpty())
        platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    // A display-less platform needs no window system, so it counts as a display even when neither
    // variable is set.
    if (isDisplayless(platform))
        return true;
    // Only emptiness is checked; the display's value itself is never examined.
    return !toolkitOption(arguments, QStringLiteral("display")).isEmpty() ||
           !environment.value(QStringLiteral("DISPLAY")).isEmpty() ||
           !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

QString noDisplayText(const QString& program, const QString& hint) {
    // Translations::text is used because this runs before the toolkit, and so before any
    // application object, exists.
    const QString problem = Translations::text(
        "WindowSystem",
        QT_TRANSLATE_NOOP("WindowSystem",
                          "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"));
    QString text = program + QStringLiteral(": ") + problem;
    if (!hint.isEmpty())
        text += QStringLiteral("; ") + hint;
    return text + u'\n';
}

} // namespace WindowSystem
