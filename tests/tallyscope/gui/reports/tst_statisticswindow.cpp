// SPDX-License-Identifier: GPL-3.0-or-later
#include "DaysGraph.h"
#include "LocaleGuard.h"
#include "RegistryValues.h"
#include "ReportsFixture.h"
#include "StatisticsWindow.h"
#include "TempDataFolder.h"
#include "ViewerSettings.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using ReportsFixture::Row;

namespace {

// A missing label yields "<missing name>" rather than a crash, so a comparison fails and shows
// which name is gone.
QString labelText(const QWidget& window, const QString& name) {
    const QLabel* label = window.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
}

// Order matches the expected lists in the tests below.
const QStringList kValueLabels = {"lblTotalDials",          "lblAverageTimePerDial",
                                  "lblAverageCostPerDial",  "lblFailureRate",
                                  "lblAverageDialsPerDay",  "lblAverageTimePerDay",
                                  "lblAverageCostPerDay",   "lblAverageDialsPerMonth",
                                  "lblAverageTimePerMonth", "lblAverageCostPerMonth"};

const QStringList kMonthLabels = {"lblMonthCostSoFar", "lblMonthTimeSoFar", "lblMonthProjectedCost",
                                  "lblMonthProjectedTime", "lblFreeTimeRunsOut"};

QStringList texts(const QWidget& window, const QStringList& names) {
    QStringList texts;
    for (const QString& name : names)
        texts << labelText(window, name);
    return texts;
}

QStringList valueTexts(const QWidget& window) {
    return texts(window, kValueLabels);
}

} // namespace

class TestStatisticsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void graphData();
    void barsAfterAResize_data();
    void barsAfterAResize();
    void captionsAndTextsAtLoad();
    void reCalcFollowsTheRefresh();
    void thisMonthOnAFixedClock();
    void exitCloses();

private:
    std::unique_ptr<TempDataFolder> m_folder;
    LocaleGuard m_locale{QStringLiteral("en_GB")};
};

// Days are numbered 1 to 7, while layout().days counts from 0.
void TestStatisticsWindow::graphData() {
    DaysGraph graph;
    graph.setGraphData(3, 42.5);
    // A negative value is stored as 0.
    graph.setGraphData(4, -5);
    QCOMPARE(graph.graphData(3), 42.5);
    QCOMPARE(graph.graphData(4), 0.0);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, graph.graphData(0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, graph.graphData(8));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, graph.setGraphData(8, 1));
    // With only day 3 above zero, its share is 100.0%; day 4 shows 00.0%.
    QCOMPARE(graph.layout().days[2].amountText, QStringLiteral("100.0%"));
    QCOMPARE(graph.layout().days[3].amountText, QStringLiteral("00.0%"));
}

void TestStatisticsWindow::barsAfterAResize_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("labelPoints");
    QTest::newRow("wide") << QSize(640, 260) << 0.0;
    QTest::newRow("narrow and short") << QSize(430, 130) << 0.0;
    QTest::newRow("large day names") << QSize(600, 300) << 16.0;
}

// Every bar stands on one baseline 50 twips above the day names, the
// tallest reaches 50 twips below the top, and a share sits above a bar no
// taller than its label and in the middle of a taller one.
void TestStatisticsWindow::barsAfterAResize() {
    QFETCH(QSize, size);
    QFETCH(double, labelPoints);
    DaysGraph graph;
    // Sized small and filled before the final resize, so the layout is checked after a resize
    // rather than as first built.
    graph.resize(200, 100);
    if (labelPoints > 0)
        graph.setLabelFontSize(labelPoints);
    // Total 48700 s; day 4's 36000 s is the tallest bar and 36000 / 48700 rounds to 73.9%.
    const double values[7] = {3600, 7200, 0, 36000, 100, 1800, 0};
    for (int i = 1; i <= 7; ++i)
        graph.setGraphData(i, values[i - 1]);
    graph.resize(size);
    graph.show();
    QVERIFY(QTest::qWaitForWindowExposed(&graph));

    const DaysGraphLayout& layout = graph.layout();
    const double height = graph.heightTwips();
    const double dayLabelHeight = layout.days[0].dayLabel.height();
    const double amountHeight = layout.days[0].amountLabel.height();
    // Height in twips is pixels × 1440 / dpi; 260 px at 96 dpi gives 3900 twips.
    QCOMPARE(height, size.height() * 1440.0 / graph.logicalDpiY());
    // A 100-twip left margin, then seven slots each a bar plus a 100-twip gap. At 96 dpi and 640
    // px: (9600 − 100) / 7 − 100 ≈ 1257 twips.
    const double barWidth = (graph.widthTwips() - 100) / 7 - 100;
    for (size_t i = 0; i < 7; ++i) {
        const DaysGraphLayout::Day& day = layout.days[i];
        QCOMPARE(day.bar.left(), 100 + double(i) * (barWidth + 100));
        QCOMPARE(day.bar.width(), barWidth);
        QCOMPARE(day.dayLabel.left(), day.bar.left());
        QCOMPARE(day.amountLabel.left(), day.bar.left());
        QCOMPARE(day.dayLabel.bottom(), height);
        QCOMPARE(day.bar.bottom(), day.dayLabel.top() - 50);
        if (day.bar.height() <= amountHeight)
            QCOMPARE(day.amountLabel.bottom(), day.bar.top() - 50);
        else
            QCOMPARE(day.amountLabel.center().y(), day.bar.center().y());
    }
    // The tallest bar's top is 50 twips below the top edge.
    QCOMPARE(layout.days[3].bar.top(), 50.0);
    QVERIFY(layout.days[3].bar.height() > amountHeight); // the share inside
    // Day 5's 100 s makes a bar shorter than its share label, so the label goes above it.
    QVERIFY(layout.days[4].bar.height() < amountHeight); // the share above
    QCOMPARE(layout.days[3].amountText, QStringLiteral("73.9%"));
    // The day-name height is the label's size hint converted to twips.
    QCOMPARE(dayLabelHeight, graph.findChild<QLabel*>("lblDay(0)")->sizeHint().height() * 1440.0 /
                                 graph.logicalDpiY());

    // On screen: the bars share one bottom edge, the day names line the bottom.
    const int baseline = graph.findChild<QFrame*>("boxBar(3)")->geometry().bottom();
    for (int i : {0, 1, 4, 5})
        QCOMPARE(graph.findChild<QFrame*>(QStringLiteral("boxBar(%1)").arg(i))->geometry().bottom(),
                 baseline);
    // The day names end within the last two pixel rows, allowing for rounding from twips.
    QVERIFY(graph.findChild<QLabel*>("lblDay(6)")->geometry().bottom() <= size.height() - 1);
    QVERIFY(graph.findChild<QLabel*>("lblDay(6)")->geometry().bottom() >= size.height() - 2);
}

void TestStatisticsWindow::captionsAndTextsAtLoad() {
    // An empty log shows zeros in every figure and "No dials this month".
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), {});
    StatisticsWindow window(shown.view);
    QCOMPARE(window.windowTitle(), QStringLiteral("Statistics"));
    QCOMPARE(valueTexts(window), (QStringList{"0", "00:00:00", "$00.00", "0%", "0", "00:00:00",
                                              "$00.00", "0", "00:00:00", "$00.00"}));
    QStringList frames;
    for (const QGroupBox* box : window.findChildren<QGroupBox*>())
        frames << box->title();
    QCOMPARE(frames, (QStringList{"Per Dial", "Per Day", "Per Month", "This Month"}));
    QCOMPARE(texts(window, kMonthLabels),
             (QStringList{"$00.00", "00:00:00", "$00.00", "00:00:00", "No dials this month"}));
    QStringList captions;
    // Labels without object names are the fixed captions.
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->objectName().isEmpty())
            captions << label->text();
    for (const char* caption :
         {"Total Dials:", "Average Time:", "Average Cost:", "Failure rate:", "Average Dials:",
          "Percent of usage for each day of week", "Cost so far:", "Time so far:",
          "Cost by month end:", "Time by month end:", "Free time runs out:"})
        QVERIFY2(captions.contains(caption), caption);
    QStringList days;
    for (int i = 0; i < 7; ++i)
        days << labelText(window, QStringLiteral("lblDay(%1)").arg(i));
    QCOMPARE(days, (QStringList{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
                                "Sunday"}));
}

void TestStatisticsWindow::reCalcFollowsTheRefresh() {
    // 2000-03-15 is a Wednesday.
    ReportsFixture::ShownLog shown(
        m_folder->file("log.dat"),
        {{QDate(2000, 3, 15), 2400, 0.84}, {QDate(2000, 3, 16), 600, 1, "Work"}});
    // The lowercase filter still selects the Default dial, as the one-dial figures show.
    LogFilter onlyDefault;
    onlyDefault.profile = QStringLiteral("default");
    shown.view.displayLog(onlyDefault);
    StatisticsWindow window(shown.view);
    // The log ends on the 16th: two days.
    const QStringList oneDial = {"1",        "00:40:00", "$00.84", "00.0%",    "0.5",
                                 "00:20:00", "$00.42",   "15.0",   "10:00:00", "$12.60"};
    // One dial of 2400 s over two days: 0.5 dials, 00:20:00 and $00.42 a day. A 30-day month gives
    // 15.0 dials, 10:00:00 and $12.60.
    QCOMPARE(valueTexts(window), oneDial);
    QCOMPARE(window.graph()->graphData(3), 2400.0);
    QCOMPARE(window.graph()->layout().days[2].amountText, QStringLiteral("100.0%"));

    LogFilter nobody;
    nobody.profile = QStringLiteral("nobody");
    // A filter that matches no dial leaves the previous figures and graph in place after reCalc.
    shown.view.displayLog(nobody);
    window.reCalc();
    QCOMPARE(valueTexts(window), oneDial);
    QCOMPARE(window.graph()->graphData(3), 2400.0);

    shown.view.displayLog(LogFilter());
    window.reCalc();
    QCOMPARE(labelText(window, "lblTotalDials"), QStringLiteral("2"));
    // Unfiltered, Thursday holds the Work dial's 600 s and Wednesday's share is 2400 / 3000 =
    // 80.0%.
    QCOMPARE(window.graph()->graphData(4), 600.0);
    QCOMPARE(window.graph()->layout().days[2].amountText, QStringLiteral("80.0%"));
}

// The month's figures on a fixed "now", with the free time linktally keeps
// for the profile in the store, following the viewer's filter.
void TestStatisticsWindow::thisMonthOnAFixedClock() {
    // Limited time with 3600 s free per month for the Default profile's ISP.
    const QString isp = ViewerSettings::programKey() + "Default\\ISP Charges";
    for (const auto& [name, text] :
         {std::pair{"UnlimitedTime", "False"}, std::pair{"FreeTimePerMonth", "3600"}})
        RegistryValues::write(Registry::HKEY_LOCAL_MACHINE, isp, name, text, Registry::REG_SZ);
    // 30 minutes in ten days of December's 31, and a dial of another
    // profile.
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"),
                                   {{QDate(2026, 12, 2), 600, 1},
                                    {QDate(2026, 12, 5), 1200, 2.10},
                                    {QDate(2026, 12, 6), 60, 0.5, "Work"}});
    StatisticsWindow window(shown.view);
    // reCalc takes "now" from this function: the start of day 11, so ten of 31 days have passed.
    window.setClock([] { return QDateTime(QDate(2026, 12, 11), QTime(0, 0)); });
    window.reCalc();
    // All profiles: $3.60 and 1860 s so far; × 3.1 gives $11.16 and 5766 s (01:36:06). The
    // free-time date needs a single profile.
    QCOMPARE(texts(window, kMonthLabels), (QStringList{"$03.60", "00:31:00", "$11.16", "01:36:06",
                                                       "Several profiles: filter one"}));

    LogFilter onlyDefault;
    onlyDefault.profile = QStringLiteral("Default");
    shown.view.displayLog(onlyDefault);
    window.reCalc();
    // Default only: $3.10 and 1800 s give $9.61 and 01:33:00. At 180 s a day, 3600 s lasts 20 days
    // from the start of the month.
    QCOMPARE(texts(window, kMonthLabels),
             (QStringList{"$03.10", "00:30:00", "$09.61", "01:33:00", "21/12/2026 00:00"}));

    // linktally changes the profile's free time while the window is open.
    RegistryValues::write(Registry::HKEY_LOCAL_MACHINE, isp, "FreeTimePerMonth", "2400",
                          Registry::REG_SZ);
    // reCalc rereads the free time: 2400 s / 180 s a day is 13⅓ days, ending at 08:00 on day 14.
    window.reCalc();
    QCOMPARE(labelText(window, "lblFreeTimeRunsOut"), QStringLiteral("14/12/2026 08:00"));
}

void TestStatisticsWindow::exitCloses() {
    ReportsFixture::ShownLog shown(m_folder->file("log.dat"), {});
    StatisticsWindow window(shown.view);
    window.show();
    // Command1 is the window's exit button; clicking it hides the window.
    QTest::mouseClick(window.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestStatisticsWindow)
#include "tst_statisticswindow.moc"
