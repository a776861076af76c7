// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>

// A text on the screen made from one or two figures, written again only
// when a figure or the unit changed: writing it costs more than the tick's
// arithmetic, and at rest the figures stay the same. Figures count as the
// same only when bit for bit the same (0 and -0 are told apart).
class FigureText {
public:
    static constexpr std::size_t kMaxFigures = 2;

    template <typename Write>
    const QString& of(std::initializer_list<double> figures, const QString& unit, Write&& write) {
        std::array<quint64, kMaxFigures> key{};
        std::transform(figures.begin(), figures.begin() + std::min(figures.size(), kMaxFigures),
                       key.begin(), [](double figure) { return std::bit_cast<quint64>(figure); });
        if (!m_written || key != m_key || unit != m_unit) {
            m_text = write();
            m_key = key;
            m_unit = unit;
            m_written = true;
        }
        return m_text;
    }
    // The next of() writes the text whatever its figures.
    void forget() { m_written = false; }

private:
    bool m_written = false;
    std::array<quint64, kMaxFigures> m_key{};
    QString m_unit;
    QString m_text;
};
