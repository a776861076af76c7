/*
 * Builds the log viewer's main window in code and keeps its entry list in step with the filter
 * controls. The constructor builds the widgets, applies the saved window placement, fills the
 * filters with defaults and then the saved values, wires the controls, and only then runs the
 * first refresh. Every filter change goes through DisplayLog: LogView refilters the log,
 * LogTableModel reloads from the view, the totals are redrawn, and logRefreshed tells an open
 * statistics window to recount. Deleting and editing map the selected rows back to log indexes and
 * refresh again. Closing offers to save a changed log, then stores the window placement and filter
 * values.
 */
#include "frmMain.h"

#include "WidgetNames.h"

#include "AboutBox.h"
#include "Dialogs.h"
#include "DisplayFormats.h"
#include "LogPrinter.h"
#include "LogTableModel.h"
#include "NumberText.h"
#include "ViewerText.h"
#include "WindowPlacement.h"
#include "frmExport.h"
#include "frmStatistics.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Column widths as a share of the list's width when the window opens; the
// comments take a whole width of their own.
constexpr double kColumnShares[kLogColumnCount] = {1.0 / 9,  1.0 / 25, 1.0 / 9, 1.0 / 9, 1.0 / 9,
                                                   1.0 / 12, 1.0 / 11, 1.0 / 9, 1.0};

// Saved filter values, each under "tallyscope\<name>".
const QString kConnection = QStringLiteral("Connection");
const QString kProfile = QStringLiteral("Profile");
const QString kCost = QStringLiteral("Cost");
const QString kShowFails = QStringLiteral("ShowFails");
const QString kShowSuccessfuls = QStringLiteral("ShowSuccessfuls");

using WidgetNames::named;

// NoInsert stops typed text from being added to the list; the typed value is still read through
// currentText, so a profile or date the list lacks can still be used as a filter.
QComboBox* editableCombo(const QString& name, QWidget* parent) {
    auto* combo = named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// A frame with a row of buttons, each given as its name and caption.
QWidget* buttonFrame(const QString& name, const QList<std::pair<QString, QString>>& buttons,
                     QWidget* parent) {
    auto* frame = named(new QWidget(parent), name);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& [buttonName, caption] : buttons)
        row->addWidget(named(new QPushButton(caption, frame), buttonName));
    return frame;
}

// Stored as "1" or "0"; applySavedFilters reads them back with ParseStoredNumber and treats
// anything but zero as ticked.
QString flagText(bool ticked) {
    return ticked ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// The order matters: saved filter values must come after the defaults to override them, and the
// signals are connected only after both, so filling the controls causes no refresh. m_settingUp
// still blocks DisplayLog until the single refresh at the end. m_view is built from m_log, which
// is declared first and so already exists.
frmMain::frmMain(QWidget* parent)
    : QWidget(parent)
    , m_view(m_log, ViewerSettings::FirstProfileCurrencySymbol()) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Linktally log viewer"));
    resize(900, 600);
    buildControls();
    applySavedPlacement();
    fillFilters();
    applySavedFilters();
    connectRefreshes();
    m_settingUp = false;
    DisplayLog();
}

frmMain::~frmMain() {
    // The controls go first, while the log and its view still exist: a line
    // edit losing the focus as it goes still reports that editing finished.
    m_closing = true;
    // m_closing makes any DisplayLog that this teardown triggers return at once. The about box and
    // statistics window are direct children too, so they go here and their QPointers become null.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void frmMain::buildControls() {
    // The model reads its rows from m_view, so it shows only what the view's last refresh left.
    m_model = new LogTableModel(m_view, this);
    lstLogView = named(new QTableView(this), QStringLiteral("lstLogView"));
    lstLogView->setModel(m_model);
    lstLogView->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstLogView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstLogView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstLogView->setShowGrid(false);
    lstLogView->setWordWrap(false);
    lstLogView->verticalHeader()->hide();
    lstLogView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one line of text plus four pixels, and word wrap is off, so long
    // comments stay on one line.
    lstLogView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    lstLogView->horizontalHeader()->setSectionsClickable(true);
    lstLogView->horizontalHeader()->setSortIndicatorShown(true);
    // The Date indicator starts ascending to match m_descending being false at start.
    lstLogView->horizontalHeader()->setSortIndicator(int(LogColumn::Date), Qt::AscendingOrder);
    lstLogView->horizontalHeader()->setStretchLastSection(false);
    // Titles from the left: the comments column is a whole list wide, and a centred title
    // would sit out of view.
    lstLogView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The filter catches the Delete key on the list; see eventFilter.
    lstLogView->installEventFilter(this);
    connect(lstLogView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmMain::sortByColumn);
    connect(lstLogView, &QTableView::doubleClicked, this, [this] { EditComments(); });

    auto* bottom = new QGridLayout;
    // The filter panel spans columns 0 and 1. Column 1 alone stretches, which pushes the totals
    // and the second row of buttons to the right edge.
    bottom->addWidget(buildFilterPanel(), 0, 0, 1, 2);
    bottom->addWidget(buildTotals(), 0, 2, Qt::AlignRight | Qt::AlignTop);
    bottom->addWidget(buildButtons1(), 1, 0, Qt::AlignLeft);
    bottom->addWidget(buildButtons2(), 1, 2, Qt::AlignRight);
    bottom->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstLogView, 1);
    layout->addLayout(bottom);
}

QWidget* frmMain::buildFilterPanel() {
    auto* frame = named(new QGroupBox(QStringLiteral("Only show log entries:"), this),
                        QStringLiteral("Frame1"));
    // Both show boxes start ticked; applySavedFilters may untick one, but never both.
    chkShowSuccessful = named(new QCheckBox(QStringLiteral("Show successful dials"), frame),
                              QStringLiteral("chkShowSuccessful"));
    chkShowFailes = named(new QCheckBox(QStringLiteral("Show failed dials"), frame),
                          QStringLiteral("chkShowFailes"));
    chkShowSuccessful->setChecked(true);
    chkShowFailes->setChecked(true);
    cboProfile = editableCombo(QStringLiteral("cboProfile"), frame);
    cboDunCon = editableCombo(QStringLiteral("cboDunCon"), frame);
    chkAfter = named(new QCheckBox(frame), QStringLiteral("chkAfter"));
    cboAfter = editableCombo(QStringLiteral("cboAfter"), frame);
    chkBefore = named(new QCheckBox(frame), QStringLiteral("chkBefore"));
    cboBefore = editableCombo(QStringLiteral("cboBefore"), frame);
    // The date drop-downs stay disabled until their tick box is ticked; the handlers in
    // connectRefreshes enable them.
    cboAfter->setEnabled(false);
    cboBefore->setEnabled(false);
    txtCost = named(new QLineEdit(frame), QStringLiteral("txtCost"));

    auto* grid = new QGridLayout(frame);
    grid->addWidget(chkShowSuccessful, 0, 0, 1, 2);
    grid->addWidget(chkShowFailes, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("For profile:"), frame), 0, 2);
    grid->addWidget(cboProfile, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Using connection:"), frame), 1, 2);
    grid->addWidget(cboDunCon, 1, 3);
    grid->addWidget(chkAfter, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("After:"), frame), 0, 5);
    grid->addWidget(cboAfter, 0, 6);
    grid->addWidget(chkBefore, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Before:"), frame), 1, 5);
    grid->addWidget(cboBefore, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Costing more than:"), frame), 2, 2);
    grid->addWidget(txtCost, 2, 3);
    return frame;
}

QWidget* frmMain::buildTotals() {
    auto* frame = named(new QGroupBox(this), QStringLiteral("frmTotals"));
    lblTotalTime = named(new QLabel(frame), QStringLiteral("lblTotalTime"));
    lblTotalCost = named(new QLabel(frame), QStringLiteral("lblTotalCost"));
    auto* form = new QFormLayout(frame);
    form->addRow(QStringLiteral("Total time:"), lblTotalTime);
    form->addRow(QStringLiteral("Total cost:"), lblTotalCost);
    return frame;
}

QWidget* frmMain::buildButtons1() {
    QWidget* frame = buttonFrame(QStringLiteral("frmButtons1"),
                                 {{QStringLiteral("cmdExport"), QStringLiteral("Export log")},
                                  {QStringLiteral("cmdStatistics"), QStringLiteral("Statistics")},
                                  {QStringLiteral("cmdPrint"), QStringLiteral("Print")}},
                                 this);
    connect(frame->findChild<QPushButton*>(QStringLiteral("cmdExport")), &QPushButton::clicked,
            this, &frmMain::showExport);
    connect(frame->findChild<QPushButton*>(QStringLiteral("cmdStatistics")), &QPushButton::clicked,
            this, &frmMain::showStatistics);
    connect(frame->findChild<QPushButton*>(QStringLiteral("cmdPrint")), &QPushButton::clicked, this,
            [this] { LogPrinter::PrintToDefaultPrinter(this, m_view, ReportPrompts::system()); });
    return frame;
}

QWidget* frmMain::buildButtons2() {
    QWidget* frame = buttonFrame(QStringLiteral("frmButtons2"),
                                 {{QStringLiteral("cmdAbout"), QStringLiteral("About")},
                                  {QStringLiteral("Command3"), QStringLiteral("Exit")}},
                                 this);
    connect(frame->findChild<QPushButton*>(QStringLiteral("cmdAbout")), &QPushButton::clicked, this,
            &frmMain::showAbout);
    // "Command3" is the Exit button; close() goes through closeEvent, so the save question still
    // comes first.
    connect(frame->findChild<QPushButton*>(QStringLiteral("Command3")), &QPushButton::clicked, this,
            &QWidget::close);
    return frame;
}

void frmMain::connectRefreshes() {
    // activated covers a choice from the drop-down list; editingFinished covers typed text once
    // Enter is pressed or the focus leaves. eventFilter swallows Enter on the combo so the typed
    // text does not refresh twice.
    for (QComboBox* combo : {cboProfile, cboDunCon, cboAfter, cboBefore}) {
        combo->installEventFilter(this);
        connect(combo, &QComboBox::activated, this, &frmMain::DisplayLog);
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this, &frmMain::DisplayLog);
    }
    // The cost filter refreshes on every keystroke, not only when editing ends.
    connect(txtCost, &QLineEdit::textChanged, this, &frmMain::DisplayLog);
    // clicked fires only for the user's clicks, not for setChecked, so keepOneShowBoxTicked
    // ticking the other box starts no second refresh.
    connect(chkShowSuccessful, &QCheckBox::clicked, this,
            [this] { keepOneShowBoxTicked(chkShowSuccessful, chkShowFailes); });
    connect(chkShowFailes, &QCheckBox::clicked, this,
            [this] { keepOneShowBoxTicked(chkShowFailes, chkShowSuccessful); });
    // Ticking enables the date drop-down and unticking disables it; either way the list refreshes,
    // because LogView reads the tick state as part of the filter.
    connect(chkAfter, &QCheckBox::clicked, this, [this](bool ticked) {
        cboAfter->setEnabled(ticked);
        DisplayLog();
    });
    connect(chkBefore, &QCheckBox::clicked, this, [this](bool ticked) {
        cboBefore->setEnabled(ticked);
        DisplayLog();
    });
}

// Unticking one of the two show boxes ticks the other, so that some
// entries can always be shown.
void frmMain::keepOneShowBoxTicked(QCheckBox* changed, QCheckBox* other) {
    // Worked example: with only "Show failed dials" ticked, unticking it ticks "Show successful
    // dials", and the refresh shows the successful entries.
    if (!changed->isChecked())
        other->setChecked(true);
    DisplayLog();
}

void frmMain::fillFilters() {
    const QDate today = QDate::currentDate();
    // The Before list runs from today back 30 days, newest first (31 dates); the After list holds
    // the same dates oldest first.
    for (int back = 0; back <= 30; ++back)
        cboBefore->addItem(ViewerText::DateText(today.addDays(-back)));
    cboBefore->setCurrentText(ViewerText::DateText(today));
    for (int back = 30; back >= 0; --back)
        cboAfter->addItem(ViewerText::DateText(today.addDays(-back)));
    // The After date defaults to the same day one month back, which need not be one of the listed
    // dates; an editable combo shows it anyway.
    cboAfter->setCurrentText(ViewerText::DateText(today.addMonths(-1)));

    // "Any" is the first item and the default for both profile and connection; LogView gets it as
    // plain text like any other name.
    cboProfile->addItem(QStringLiteral("Any"));
    cboProfile->addItems(ViewerSettings::ProfileNames());
    cboProfile->setCurrentText(QStringLiteral("Any"));
    cboDunCon->addItem(QStringLiteral("Any"));
    cboDunCon->addItems(m_view.ConnectionNames());
    cboDunCon->setCurrentText(QStringLiteral("Any"));
    // The cost filter starts as zero, written in the view's money format.
    txtCost->setText(m_view.FormatMoney(0, 0));
}

void frmMain::applySavedFilters() {
    // Each saved value is applied only if stored; a missing one leaves the default from
    // fillFilters.
    if (auto text = ViewerSettings::value(kConnection))
        cboDunCon->setCurrentText(*text);
    if (auto text = ViewerSettings::value(kProfile))
        cboProfile->setCurrentText(*text);
    if (auto text = ViewerSettings::value(kCost))
        txtCost->setText(*text);
    if (auto text = ViewerSettings::value(kShowFails))
        chkShowFailes->setChecked(NumberText::ParseStoredNumber(*text) != 0);
    if (auto text = ViewerSettings::value(kShowSuccessfuls))
        chkShowSuccessful->setChecked(NumberText::ParseStoredNumber(*text) != 0);
    // Saved values of 0 for both show boxes would hide every entry, so the successful box is
    // ticked again.
    if (!chkShowFailes->isChecked() && !chkShowSuccessful->isChecked())
        chkShowSuccessful->setChecked(true);
}

void frmMain::applySavedPlacement() {
    // The keys map in order to top, height, left and width. When apply refuses the stored values,
    // the 900 by 600 size from the constructor stays.
    WindowPlacement::apply(*this, {ViewerSettings::twips(QStringLiteral("WindY")),
                                   ViewerSettings::twips(QStringLiteral("WindHeight")),
                                   ViewerSettings::twips(QStringLiteral("WindX")),
                                   ViewerSettings::twips(QStringLiteral("WindWidth"))});
}

void frmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The viewport's width is known only once the window is shown, so the shares are applied at
    // the first show alone; later shows, such as after a minimise, keep any widths the user set.
    if (m_columnsSized)
        return;
    m_columnsSized = true;
    const int width = lstLogView->viewport()->width();
    for (int column = 0; column < kLogColumnCount; ++column)
        lstLogView->setColumnWidth(column, int(width * kColumnShares[column]));
    // An empty list alone would not say why: log.dat is not a file.
    if (const std::optional<QString> problem = m_log.LoadProblem())
        QTimer::singleShot(0, this, [this, text = *problem] {
            Dialogs::message(this, text, QMessageBox::Warning);
        });
}

LogFilter frmMain::currentFilter() const {
    // The filter holds the raw texts of the controls; LogView parses the dates and the cost and
    // reports a date it cannot read.
    LogFilter filter;
    filter.showSuccessful = chkShowSuccessful->isChecked();
    filter.showFailed = chkShowFailes->isChecked();
    filter.profile = cboProfile->currentText();
    filter.connection = cboDunCon->currentText();
    filter.cost = txtCost->text();
    filter.afterTicked = chkAfter->isChecked();
    filter.after = cboAfter->currentText();
    filter.beforeTicked = chkBefore->isChecked();
    filter.before = cboBefore->currentText();
    return filter;
}

void frmMain::DisplayLog() {
    // The "Invalid date." box moves the focus, which would refresh again.
    if (m_settingUp || m_refreshing || m_closing)
        return;
    // The rollback resets m_refreshing on every return, including the early one after an invalid
    // date.
    const QScopedValueRollback<bool> guard(m_refreshing, true);
    const LogView::Refresh result = m_view.DisplayLog(currentFilter(), currentOrder());
    if (result != LogView::Refresh::Done) {
        // Any result other than Done and InvalidBefore is taken as a bad After date. The list and
        // totals are not reloaded, so they keep the previous refresh, and logRefreshed is not
        // sent.
        QComboBox* invalid = result == LogView::Refresh::InvalidBefore ? cboBefore : cboAfter;
        Dialogs::message(this, QStringLiteral("Invalid date."), QMessageBox::Warning);
        invalid->setFocus();
        return;
    }
    showShownEntries();
    Q_EMIT logRefreshed();
}

// Puts the figures of the view's last refresh on screen.
void frmMain::showShownEntries() {
    // LogView returns entries in log order or reverse log order only, so a text sort on another
    // column is applied again after every reload.
    m_model->reload();
    if (m_sortColumn != LogColumn::Date)
        m_model->sortByText(m_sortColumn, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    lblTotalTime->setText(DisplayFormats::FormatDuration(m_view.ShownTime()));
    lblTotalCost->setText(m_view.FormatMoney(m_view.ShownCost(), 0));
}

// A click on "Date" lists the entries in log order or reverse log order; a
// click on any other column sorts the rows by that column's text. Each
// click turns the direction round.
void frmMain::sortByColumn(int column) {
    // The direction turns round even when the column changes: after a descending Date list, a
    // click on another column sorts it ascending.
    m_descending = !m_descending;
    m_sortColumn = LogColumn(column);
    const Qt::SortOrder order = m_descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    lstLogView->horizontalHeader()->setSortIndicator(column, order);
    // Date order comes from LogView itself, so it needs a full refilter; other columns only
    // re-sort the rows the model already has.
    if (m_sortColumn == LogColumn::Date)
        DisplayLog();
    else
        m_model->sortByText(m_sortColumn, order);
}

QList<qsizetype> frmMain::selectedLogIndexes() const {
    // Selected rows come in the order they were picked; sorting them by row puts the log indexes
    // in list order, so the first index is the top selected row.
    QModelIndexList rows = lstLogView->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<qsizetype> indexes;
    for (const QModelIndex& row : rows)
        indexes << m_model->logIndex(row.row());
    return indexes;
}

void frmMain::DeleteSelectedEntry() {
    QList<qsizetype> indexes = selectedLogIndexes();
    if (indexes.isEmpty())
        return;
    // Sorted again by log index, as list order and log order differ when the list is sorted by
    // text or in reverse.
    std::sort(indexes.begin(), indexes.end());
    const QString question = indexes.size() == 1 ? QStringLiteral("Delete selected log entry?")
                                                 : QStringLiteral("Delete selected log entries?");
    if (Dialogs::question(this, question, QString(), QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    m_view.DeleteEntries(indexes);
    // Should the refresh stop at a bad date, the list still shows what is left.
    showShownEntries();
    DisplayLog();
}

void frmMain::EditComments() {
    const QList<qsizetype> indexes = selectedLogIndexes();
    if (indexes.isEmpty())
        return;
    const QString prompt = indexes.size() == 1
                               ? QStringLiteral("Please enter comment for this log entry")
                               : QStringLiteral("Please enter comment for these log entries");
    const std::optional<QString> comment =
        Dialogs::inputText(this, prompt, QString(), m_log.Comments(indexes.first()));
    if (!comment)
        return; // cancelled: the comments stay as they are
    m_view.SetComments(indexes, *comment);
    DisplayLog();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // The Delete key is caught on release and consumed, so the list does not also handle it.
    if (watched == lstLogView && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelectedEntry();
        return true;
    }
    // The line edit of a drop-down has already finished editing on Enter;
    // passed on to the drop-down, the key would make it finish a second time.
    if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// True when the window may close: the user saved or dropped the changes.
bool frmMain::askToSave() {
    // With no changes the window may close without any question.
    if (!m_view.LogChanged())
        return true;
    const QMessageBox::StandardButton answer =
        Dialogs::question(this, QStringLiteral("Save changes to log file?"), QString(),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No)
        return true;
    // Cancel, or closing the question box without an answer, keeps the window open.
    if (answer != QMessageBox::Yes)
        return false;
    if (const LinktallyLog::SaveError error = m_log.saveEntries()) {
        // The changes are still here: the user can try again or close without saving.
        Dialogs::message(this, *error, QMessageBox::Critical);
        return false;
    }
    return true;
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!askToSave()) {
        event->ignore();
        return;
    }
    // Settings are written only once the close is accepted, so a cancelled close leaves the stored
    // placement and filters as they were.
    saveSettings();
    // The QPointers are null if those windows were never opened or have been deleted, so only open
    // ones are closed.
    if (m_about)
        m_about->close();
    if (m_statistics)
        m_statistics->close();
    event->accept();
}

void frmMain::saveSettings() {
    ViewerSettings settings;
    const WindowPlacement::Twips placement = WindowPlacement::read(*this);
    // read fills all four values, so dereferencing them here is sound.
    settings.setValue(QStringLiteral("WindY"), QString::number(*placement.top));
    settings.setValue(QStringLiteral("WindHeight"), QString::number(*placement.height));
    settings.setValue(QStringLiteral("WindX"), QString::number(*placement.left));
    settings.setValue(QStringLiteral("WindWidth"), QString::number(*placement.width));
    settings.setValue(kConnection, cboDunCon->currentText());
    settings.setValue(kProfile, cboProfile->currentText());
    settings.setValue(kCost, txtCost->text());
    settings.setValue(kShowFails, flagText(chkShowFailes->isChecked()));
    settings.setValue(kShowSuccessfuls, flagText(chkShowSuccessful->isChecked()));
    // The write failure is checked once after all values are set, so a single warning covers every
    // setting that failed.
    if (!settings.writeFailure().isEmpty())
        Dialogs::message(
            this,
            QStringLiteral("The viewer's window and filter settings could not be saved: ") +
                settings.writeFailure() + u'.',
            QMessageBox::Warning);
}

void frmMain::showAbout() {
    // The about box is made once and reused; the QPointer turns null if it is deleted, and the
    // next click builds a new one.
    if (!m_about)
        m_about = new AboutBox(
            {QStringLiteral("About Linktally log viewer"), QStringLiteral("Linktally log viewer"),
             QStringLiteral("A viewer/exporter/printer for Linktally's log file."),
             QStringLiteral(LINKTALLY_VERSION), QIcon()},
            this);
    m_about->show();
    m_about->raise();
}

// The statistics follow every refresh of the list while the window is open;
// "Exit" unloads it and the next click loads it again.
void frmMain::showStatistics() {
    if (!m_statistics) {
        // WA_DeleteOnClose deletes the window when it is closed, which nulls the QPointer. A new
        // window gets its own logRefreshed connection, so each instance is connected once.
        m_statistics = new frmStatistics(m_view, this);
        m_statistics->setAttribute(Qt::WA_DeleteOnClose);
        connect(this, &frmMain::logRefreshed, m_statistics, &frmStatistics::ReCalc);
    }
    m_statistics->show();
    m_statistics->raise();
}

void frmMain::showExport() {
    // The export dialog is modal and lives on the stack, so it is destroyed when exec returns.
    frmExport dialog(m_view, ReportPrompts::system(), this);
    dialog.exec();
}
