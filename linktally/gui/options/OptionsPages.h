// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    {"Misc", "Misc options", 1005},
    {"Auto", "Settings for automatic connection detection", 1017},
    {"Phone Charges", "Set Telephone charges", 1006},
    {"ISP charges", "Set ISP (Internet Service Provider) charges", 1007},
    {"Alarm", "Set when alarm should go off", 1008},
    {"Log", "Setup log", 1009},
    {"TaskBar", "Set options for TaskBar display", 1010},
    {"Profiles", "Options for multiple profiles", 1011},
}};

} // namespace OptionsPages
