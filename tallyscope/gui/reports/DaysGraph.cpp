// SPDX-License-Identifier: GPL-3.0-or-later
#include "DaysGraph.h"

#include "Twips.h"

#include <QFrame>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Day names are only marked for translation here and looked up with tr when the labels are made;
// index 0 is Monday.
const char* const kDayNames[7] = {
    QT_TRANSLATE_NOOP("DaysGraph", "Monday"),    QT_TRANSLATE_NOOP("DaysGraph", "Tuesday"),
    QT_TRANSLATE_NOOP("DaysGraph", "Wednesday"), QT_TRANSLATE_NOOP("DaysGraph", "Thursday"),
    QT_TRANSLATE_NOOP("DaysGraph", "Friday"),    QT_TRANSLATE_NOOP("DaysGraph", "Saturday"),
    QT_TRANSLATE_NOOP("DaysGraph", "Sunday")};

// The graph's size as designed, and the least it was designed to shrink to.
constexpr QSize kDesignedSize(560, 200);
constexpr QSize kDesignedMinimum(420, 120);

// For example arrayName("boxBar", 2) gives "boxBar(2)", with indexes counted from 0.
QString arrayName(const char* control, size_t i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(control)).arg(i);
}

} // namespace

DaysGraph::DaysGraph(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("DaysGraph"));
    QPalette barColours = palette();
    barColours.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    // Bars fill with the highlight colour and their box line uses the same colour darkened by
    // factor 130.
    barColours.setColor(QPalette::WindowText, palette().color(QPalette::Highlight).darker(130));
    for (size_t i = 0; i < 7; ++i) {
        bars[i] = new QFrame(this);
        bars[i]->setObjectName(arrayName("boxBar", i));
        bars[i]->setFrameShape(QFrame::Box);
        bars[i]->setPalette(barColours);
        bars[i]->setAutoFillBackground(true);
        dayLabels[i] = new QLabel(tr(kDayNames[i]), this);
        dayLabels[i]->setObjectName(arrayName("lblDay", i));
        dayLabels[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        amountLabels[i] = new QLabel(this);
        amountLabels[i]->setObjectName(arrayName("lblAmount", i));
        amountLabels[i]->setAlignment(Qt::AlignCenter);
    }
    // Laying out at once gives the children geometry before the first show or resize.
    drawBars();
}

size_t DaysGraph::slot(int index) {
    // Maps 1..7 to 0..6: slot(1) is 0 and slot(7) is 6.
    if (index < 1 || index > 7)
        throw std::out_of_range("DaysGraph: day index outside 1..7");
    return size_t(index - 1);
}

double DaysGraph::graphData(int index) const {
    return m_values[slot(index)];
}

void DaysGraph::setGraphData(int index, double value) {
    // NaN is stored as 0 like a negative value, so -3 and NaN both become 0.
    m_values[slot(index)] = value < 0 || std::isnan(value) ? 0 : value;
    drawBars();
}

void DaysGraph::setValues(const std::array<double, 7>& values) {
    for (size_t i = 0; i < 7; ++i)
        m_values[i] = values[i] < 0 || std::isnan(values[i]) ? 0 : values[i];
    drawBars();
}

void DaysGraph::setLabelFontSize(double points) {
    // The negated test also turns away NaN and zero; only the day names change, and the share
    // labels keep their font.
    if (!(points > 0))
        return;
    for (QLabel* label : dayLabels) {
        QFont font = label->font();
        font.setPointSizeF(points);
        label->setFont(font);
    }
    // A new font size changes the label heights, so the layout is done again.
    drawBars();
}

double DaysGraph::widthTwips() const {
    return width() * Twips::perPixel(this);
}
double DaysGraph::heightTwips() const {
    return height() * Twips::perPixel(this);
}

// Edges are rounded one by one, so that what meets in twips meets on screen.
QRect DaysGraph::toPixels(const QRectF& twips) const {
    const auto x = [this](double t) { return int(std::lround(t / Twips::perPixel(this))); };
    const auto y = [this](double t) { return int(std::lround(t / Twips::perPixel(this))); };
    const QRectF r = twips.normalized();
    // QRect takes inclusive corners, hence the -1: at 15 twips per pixel, a bar from 0 to 150
    // twips covers pixels 0..9, and a neighbour starting at 150 begins at pixel 10.
    return QRect(QPoint(x(r.left()), y(r.top())), QPoint(x(r.right()) - 1, y(r.bottom()) - 1));
}

void DaysGraph::drawBars() {
    // As tall as the labels ask to be, so that no line of text is cut.
    const double dayLabelHeight = dayLabels[0]->sizeHint().height() * Twips::perPixel(this);
    const double amountLabelHeight = amountLabels[0]->sizeHint().height() * Twips::perPixel(this);
    m_layout = DaysGraphLayout::compute(m_values, widthTwips(), heightTwips(), dayLabelHeight,
                                        amountLabelHeight);
    for (size_t i = 0; i < 7; ++i)
        place(i);
}

void DaysGraph::place(size_t i) {
    const DaysGraphLayout::Day& day = m_layout.days[i];
    bars[i]->setGeometry(toPixels(day.bar));
    // A bar with no height or width is hidden so its box line is not drawn.
    bars[i]->setVisible(day.bar.height() > 0 && day.bar.width() > 0);
    dayLabels[i]->setGeometry(toPixels(day.dayLabel));
    amountLabels[i]->setGeometry(toPixels(day.amountLabel));
    amountLabels[i]->setText(day.amountText);
    // Written inside the bar, the share takes the bar's text colour.
    const bool inside = day.amountLabel.top() >= day.bar.top();
    amountLabels[i]->setForegroundRole(inside ? QPalette::HighlightedText : QPalette::WindowText);
    // Raising keeps the share above its bar in stacking order, so the bar does not cover it.
    amountLabels[i]->raise();
}

// Each bar as wide as the widest day name or share, with the layout's
// margins between them; room for a share above a bar two lines tall.
QSize DaysGraph::minimumSizeHint() const {
    // "100.0%" serves as the widest share text.
    int barWidth = amountLabelWidth(QStringLiteral("100.0%"));
    for (const QLabel* label : dayLabels)
        barWidth = std::max(barWidth, label->sizeHint().width());
    const double perPixel = Twips::perPixel(this);
    // kMargin is in twips and is turned into pixels; for a bar 60 wide and a margin of 8, the
    // width is 7 × 68 + 8 = 484.
    const double margin = DaysGraphLayout::kMargin / perPixel;
    const int width = int(std::ceil(7 * (barWidth + margin) + margin));
    const double gaps = (2 * DaysGraphLayout::kGap + DaysGraphLayout::kMargin) / perPixel;
    const int height = int(std::ceil(dayLabels[0]->sizeHint().height() +
                                     3 * amountLabels[0]->sizeHint().height() + gaps));
    // The result never drops below 420 by 120.
    return QSize(width, height).expandedTo(kDesignedMinimum);
}

QSize DaysGraph::sizeHint() const {
    // At least the designed 560 by 200, or more when the labels need it.
    return minimumSizeHint().expandedTo(kDesignedSize);
}

int DaysGraph::amountLabelWidth(const QString& text) const {
    return amountLabels[0]->fontMetrics().horizontalAdvance(text) + 2 * amountLabels[0]->margin();
}

void DaysGraph::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every resize lays everything out again in twips from the new size.
    drawBars();
}
