// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DaysGraphLayout.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;

// A bar graph of how the connected time spreads over the days of the week:
// one bar per day with its share of the total above or inside it and the
// day's name below. Laid out in twips (DaysGraphLayout) and redrawn when
// created, resized and after every value set.
class DaysGraph : public QWidget {
    Q_OBJECT
public:
    explicit DaysGraph(QWidget* parent = nullptr);

    // The value of a day, 1 = Monday .. 7 = Sunday; any other index throws
    // std::out_of_range.
    double graphData(int index) const;
    // A negative value is stored as 0.
    void setGraphData(int index, double value);
    // Sets all seven values, [0] = Monday, and redraws once.
    void setValues(const std::array<double, 7>& values);
    // Point size of the seven day names.
    void setLabelFontSize(double points);

    void drawBars();
    // Where the last drawBars put everything, in twips.
    const DaysGraphLayout& layout() const { return m_layout; }
    double widthTwips() const;
    double heightTwips() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static size_t slot(int index);
    int amountLabelWidth(const QString& text) const;
    QRect toPixels(const QRectF& twips) const;
    void place(size_t day);

    std::array<double, 7> m_values{};
    std::array<QFrame*, 7> bars{};
    std::array<QLabel*, 7> amountLabels{};
    std::array<QLabel*, 7> dayLabels{};
    DaysGraphLayout m_layout;
};
