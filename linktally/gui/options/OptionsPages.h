// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

#include <array>

// The tabs of the options dialog in order: caption, tooltip and the help
// topic shown while the tab is chosen.
namespace OptionsPages {

struct Page {
    const char* caption;
    const char* tooltip;
    int helpTopic;
};

inline constexpr std::array<Page, 8> kPages{{
    {QT_TRANSLATE_NOOP("OptionsPages", "Misc"), QT_TRANSLATE_NOOP("OptionsPages", "Misc options"),
     1005},
    {QT_TRANSLATE_NOOP("OptionsPages", "Auto"),
     QT_TRANSLATE_NOOP("OptionsPages", "Settings for automatic connection detection"), 1017},
    {QT_TRANSLATE_NOOP("OptionsPages", "Phone Charges"),
     QT_TRANSLATE_NOOP("OptionsPages", "Set Telephone charges"), 1006},
    {QT_TRANSLATE_NOOP("OptionsPages", "ISP charges"),
     QT_TRANSLATE_NOOP("OptionsPages", "Set ISP (Internet Service Provider) charges"), 1007},
    {QT_TRANSLATE_NOOP("OptionsPages", "Alarm"),
     QT_TRANSLATE_NOOP("OptionsPages", "Set when alarm should go off"), 1008},
    {QT_TRANSLATE_NOOP("OptionsPages", "Log"), QT_TRANSLATE_NOOP("OptionsPages", "Setup log"),
     1009},
    {QT_TRANSLATE_NOOP("OptionsPages", "TaskBar"),
     QT_TRANSLATE_NOOP("OptionsPages", "Set options for TaskBar display"), 1010},
    {QT_TRANSLATE_NOOP("OptionsPages", "Profiles"),
     QT_TRANSLATE_NOOP("OptionsPages", "Options for multiple profiles"), 1011},
}};

// A page's caption or tooltip in the language shown.
inline QString shown(const char* text) {
    return QCoreApplication::translate("OptionsPages", text);
}

} // namespace OptionsPages
