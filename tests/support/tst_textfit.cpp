// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Each value makes window() build one small window. Fitting must give no fault, and so must
// ElidedCellWithToolTip, whose cell may elide because its tooltip holds the whole text. Every
// other case must give exactly the one fault its row in findsWhatIsCut_data describes.
enum class Case {
    Fitting,
    CutLabel,
    ShortWrappedLabel,
    CutCheckBox,
    CutButton,
    CutGroupBoxTitle,
    CutHeader,
    ElidedCell,
    ElidedCellWithToolTip,
    LabelOutsideItsParent,
    WiderThanTheScreen,
};

// A table of one row: "Date" and "Failed".
QTableView* table(QWidget* parent, const QString& cell, bool toolTip) {
    // The model is parented to the window so that it is deleted with it, because a view does not
    // take ownership of the model it is given.
    auto* model = new QStandardItemModel(1, 2, parent);
    model->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Failed")});
    auto* item = new QStandardItem(cell);
    // A tooltip equal to the whole cell text is the one condition under which an elided cell is
    // not reported.
    if (toolTip)
        item->setToolTip(cell);
    model->setItem(0, 0, item);
    auto* view = new QTableView(parent);
    // Fault lines use this name: "lstLogView: ..." for a cell, and "QHeaderView in lstLogView:
    // ..." for the unnamed header, which is named by its class and its nearest named parent.
    view->setObjectName(QStringLiteral("lstLogView"));
    view->setModel(model);
    return view;
}

// The name is set and the same pointer is returned, so a control can be built, named and added in
// one expression; fault lines begin with this name.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A window laid out by its layout, with one control given a size too small for it.
std::unique_ptr<QWidget> window(Case which) {
    // The window's own name is the one the too-wide-window fault carries ("frmTest: 'window...").
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("frmTest"));
    auto* layout = new QVBoxLayout(window.get());
    const QString longText = QStringLiteral("Cost per minute");
    switch (which) {
    // Every control here gets the size its layout gives it, and the word-wrapped label gets the
    // height its width needs, so TextFit must report nothing.
    case Case::Fitting: {
        layout->addWidget(named(new QLabel(QStringLiteral("Last reset:")), "lblLastReset"));
        auto* wrapped = named(new QLabel(longText + QStringLiteral(" of the line in use")), "lbl");
        wrapped->setWordWrap(true);
        layout->addWidget(wrapped);
        auto* box = named(new QGroupBox(QStringLiteral("Only show log entries:")), "Frame1");
        (new QVBoxLayout(box))->addWidget(new QCheckBox(QStringLiteral("Show failed dials")));
        layout->addWidget(box);
        layout->addWidget(new QPushButton(QStringLiteral("Change Profile")));
        QTableView* view = table(window.get(), QStringLiteral("20/03/2000 (Mon)"), false);
        // This widens the date column to its text so that the cell is not elided; this case gives
        // its cell no tooltip, so an elided cell would be a fault.
        view->resizeColumnsToContents();
        layout->addWidget(view);
        break;
    }
    case Case::CutLabel:
        layout->addWidget(named(new QLabel(QStringLiteral("Last reset:")), "lblLastReset"));
        // findChild returns the window's only label. Its fixed 30 px is less than its size hint,
        // and cutLabelSaysByHowMuch expects exactly "has 30 px".
        window->findChild<QLabel*>()->setFixedWidth(30);
        break;
    case Case::ShortWrappedLabel: {
        auto* label = named(new QLabel(longText + QStringLiteral(" of the line in use")), "lbl");
        label->setWordWrap(true);
        // A width of 60 px forces the text onto several lines, but the height allows only one. The
        // fault is therefore about height, as the row's "px of height" pattern expects.
        label->setFixedSize(60, label->fontMetrics().height());
        layout->addWidget(label);
        break;
    }
    case Case::CutCheckBox:
        layout->addWidget(named(new QCheckBox(QStringLiteral("Show failed dials")), "chkFailed"));
        // A width of 60 px leaves too little room for the text beside the check indicator.
        window->findChild<QCheckBox*>()->setFixedWidth(60);
        break;
    case Case::CutButton:
        layout->addWidget(named(new QPushButton(QStringLiteral("Change Profile")), "cmdChange"));
        window->findChild<QPushButton*>()->setFixedWidth(50);
        break;
    case Case::CutGroupBoxTitle: {
        auto* box = named(new QGroupBox(QStringLiteral("Only show log entries:")), "Frame1");
        // The box has no layout and no children, so its title against the fixed 60 px width is the
        // only thing that can fail.
        box->setFixedWidth(60);
        layout->addWidget(box);
        break;
    }
    case Case::CutHeader:
    case Case::ElidedCell:
    case Case::ElidedCellWithToolTip: {
        QTableView* view = table(window.get(), QStringLiteral("20/03/2000 (Mon)"),
                                 which == Case::ElidedCellWithToolTip);
        view->resizeColumnsToContents();
        // CutHeader squeezes column 1 to 12 px so that the "Failed" header title is cut. The other
        // two cases squeeze column 0 to 40 px so that the date cell elides, which is accepted only
        // when the cell has its tooltip.
        if (which == Case::CutHeader)
            view->setColumnWidth(1, 12);
        else
            view->setColumnWidth(0, 40);
        layout->addWidget(view);
        break;
    }
    case Case::LabelOutsideItsParent: {
        auto* panel = named(new QWidget, "picPanel");
        // The panel is 80 px wide and the label starts at x = 70, so the panel clips the label to
        // 80 - 70 = 10 px, the "has 10 px" of the expected fault.
        panel->setFixedSize(80, 40);
        auto* label = named(new QLabel(QStringLiteral("Cost"), panel), "lblCost");
        label->setGeometry(70, 0, 60, 20); // its own rect is room enough, the panel's is not
        layout->addWidget(panel);
        break;
    }
    case Case::WiderThanTheScreen:
        // The minimum width is 10 px more than the primary screen's available width, so the window
        // cannot fit its screen.
        window->setMinimumWidth(QApplication::primaryScreen()->availableGeometry().width() + 10);
        break;
    }
    return window;
}

} // namespace

// QTest::addColumn<Case> and QFETCH can carry the enum only once it is a declared metatype.
Q_DECLARE_METATYPE(Case)

class TestTextFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsWhatIsCut_data();
    void findsWhatIsCut();
    void cutLabelSaysByHowMuch();
};

void TestTextFit::findsWhatIsCut_data() {
    QTest::addColumn<Case>("which");
    // findsWhatIsCut anchors the pattern with "^" and matches it as a regular expression. That is
    // why rows escape parentheses and use \d+ for pixel counts that depend on the font.
    QTest::addColumn<QString>("fault"); // a pattern; empty: everything fits
    QTest::newRow("fitting") << Case::Fitting << QString();
    QTest::newRow("cut label") << Case::CutLabel << "lblLastReset: 'Last reset:' needs";
    QTest::newRow("wrapped label too short")
        << Case::ShortWrappedLabel
        << "lbl: 'Cost per minute of the line in use' needs \\d+ px of "
           "height, has";
    QTest::newRow("check box") << Case::CutCheckBox << "chkFailed: 'Show failed dials' needs";
    QTest::newRow("button") << Case::CutButton << "cmdChange: 'Change Profile' needs";
    QTest::newRow("group box title")
        << Case::CutGroupBoxTitle << "Frame1: 'Only show log entries:' needs";
    QTest::newRow("header") << Case::CutHeader << "QHeaderView in lstLogView: 'Failed' needs";
    QTest::newRow("elided cell") << Case::ElidedCell << "lstLogView: '20/03/2000 \\(Mon\\)' needs";
    QTest::newRow("elided cell with its tooltip") << Case::ElidedCellWithToolTip << QString();
    QTest::newRow("label outside its parent")
        << Case::LabelOutsideItsParent << "lblCost: 'Cost' needs \\d+ px, has 10 px";
    QTest::newRow("wider than the screen") << Case::WiderThanTheScreen << "frmTest: 'window";
}

void TestTextFit::findsWhatIsCut() {
    QFETCH(Case, which);
    QFETCH(QString, fault);
    const std::unique_ptr<QWidget> shown = window(which);
    shown->show();
    // Measuring waits until the window is exposed, so the geometry that is checked is the shown
    // one.
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const QStringList faults = TextFit::faults(shown.get());
    if (fault.isEmpty()) {
        QCOMPARE(faults, QStringList());
        return;
    }
    // Exactly one fault is required, so a second control that is also cut makes the row fail.
    QCOMPARE(faults.size(), 1);
    // On a mismatch, the actual fault line is printed.
    QVERIFY2(QRegularExpression(QStringLiteral("^") + fault).match(faults[0]).hasMatch(),
             qPrintable(faults[0]));
}

void TestTextFit::cutLabelSaysByHowMuch() {
    const std::unique_ptr<QWidget> shown = window(Case::CutLabel);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const QLabel* label = shown->findChild<QLabel*>();
    // The label's size hint width is the "needs" figure that the fault line must report, given
    // here without a pattern.
    const int needs = label->sizeHint().width(); // what its layout would give it
    QCOMPARE(TextFit::faults(shown.get()),
             QStringList{
                 QStringLiteral("lblLastReset: 'Last reset:' needs %1 px, has 30 px").arg(needs)});
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
