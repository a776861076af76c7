// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Meter.h"

// Keeps tray clicks to a beep while one of the program's windows is open:
// from its construction until release() or its end, whichever comes first.
class TrayBlock {
public:
    explicit TrayBlock(Meter& meter)
        : m_meter(&meter) {
        meter.blockTray();
    }
    ~TrayBlock() { release(); }
    TrayBlock(const TrayBlock&) = delete;
    TrayBlock& operator=(const TrayBlock&) = delete;

    void release() {
        if (m_meter)
            m_meter->releaseTray();
        m_meter = nullptr;
    }

private:
    Meter* m_meter;
};
