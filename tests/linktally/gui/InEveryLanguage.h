// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Translations.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

// A main() for the windows' tests that runs every test of TestObject twice:
// in English, the program's own language, then again with the program's
// German catalogs loaded, so each window is made with its German texts.
#define LT_TEST_MAIN_IN_EVERY_LANGUAGE(TestObject)                                                 \
    int main(int argc, char** argv) {                                                              \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        const int english = QTest::qExec(&test, argc, argv);                                       \
        std::puts("Again in German:");                                                             \
        Translations::loadLanguage({QStringLiteral("common"), QStringLiteral("linktally-core"),    \
                                    QStringLiteral("linktally")},                                  \
                                   QStringLiteral("de"));                                          \
        Translations::install();                                                                   \
        const int german = QTest::qExec(&test, argc, argv);                                        \
        return english + german;                                                                   \
    }
