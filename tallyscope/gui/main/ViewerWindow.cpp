// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewerWindow.h"

#include "WidgetNames.h"

#include "AboutBox.h"
#include "BackgroundWork.h"
#include "DayNumber.h"
#include "Dialogs.h"
#include "DisplayFormats.h"
#include "ElidedCellDelegate.h"
#include "ElidingLabel.h"
#include "ExportDialog.h"
#include "LogTableModel.h"
#include "NumberText.h"
#include "PrintingModule.h"
#include "StatisticsWindow.h"
#include "ViewerText.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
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
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Column widths as a share of the list's width when the window opens; the
// comments take a whole width of their own. A column is never narrower
// than its title and its usual values.
constexpr double kColumnShares[kLogColumnCount] = {1.0 / 9,  1.0 / 25, 1.0 / 9, 1.0 / 9, 1.0 / 9,
                                                   1.0 / 12, 1.0 / 11, 1.0 / 9, 1.0};

// The window's size as designed, when that is room enough for its controls.
constexpr QSize kDesignedSize(900, 600);

// From this size on, log.dat loads beside the window: about 50,000 entries.
constexpr qint64 kLoadBesideFromBytes = 5'000'000;

// Room in the filter drop-downs, in characters: a date, or a short name (a
// longer one scrolls as it is typed; the drop-down list shows it whole).
constexpr int kNameFilterLength = 12;

using WidgetNames::named;

// The name filter's word for every name, as stored.
const QString kAnyName = QStringLiteral("Any");

QComboBox* editableCombo(const QString& name, int characters, QWidget* parent) {
    auto* combo = named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(characters);
    return combo;
}

// The longest texts of a column that are usual enough to be shown whole
// when the window opens: a date of each weekday, the latest time, a
// duration and a cost of three digits.
QStringList usualTexts(LogColumn column, const LogView& view) {
    QStringList texts;
    switch (column) {
    case LogColumn::Date:
        for (int day = 0; day < 7; ++day)
            texts << LogView::dateCellText(DayNumber::fromDate(QDate(2000, 12, 25).addDays(day)));
        break;
    case LogColumn::TimeStarted:
    case LogColumn::TimeFinished:
        texts << ViewerText::timeText(DayNumber::fromTime(QTime(23, 59, 59)));
        break;
    case LogColumn::Duration:
        texts << DisplayFormats::formatDuration(99 * 3600 + 59 * 60 + 59);
        break;
    case LogColumn::Cost:
        texts << view.formatMoney(888.88, 0);
        break;
    default:
        break;
    }
    return texts;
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

QString flagText(bool ticked) {
    return ticked ? QStringLiteral("1") : QStringLiteral("0");
}

LinktallyLog::LoadProgress bytesReadTo(BackgroundWork::Progress& progress) {
    return [&progress](qint64 read, qint64 total) { progress.report(read, total); };
}

} // namespace

ViewerWindow::ViewerWindow(QWidget* parent)
    : ViewerWindow(LinktallyLog::defaultLogPath(), parent) {}

ViewerWindow::ViewerWindow(const QString& logPath, QWidget* parent)
    : QWidget(parent)
    , m_log(logPath)
    , m_view(m_log, ViewerSettings::firstProfileCurrencySymbol()) {
    setObjectName(QStringLiteral("frmMain"));
    const QString title = tr("Linktally log viewer");
    setWindowTitle(logPath == LinktallyLog::defaultLogPath()
                       ? title
                       : QStringLiteral("%1 - %2").arg(title, logPath));
    loadLargeLog();
    buildControls();
    resize(initialSize());
    applySavedPlacement();
    fillFilters();
    applySavedFilters();
    connectRefreshes();
    connect(&m_refresh, &ListRefresh::done, this, &ViewerWindow::showRefresh);
    m_refresh.setStatisticsWork([this] {
        return m_statistics ? m_statistics->figuresWork() : ListRefresh::StatisticsWork();
    });
    m_refreshNotice.setObjectName(QStringLiteral("refreshNotice"));
    m_refreshNotice.setSingleShot(true);
    m_refreshNotice.setInterval(500);
    connect(&m_refreshNotice, &QTimer::timeout, this, &ViewerWindow::showRefreshUnderWay);
    connect(&m_refresh, &ListRefresh::busyChanged, this, &ViewerWindow::refreshBusyChanged);
    m_settingUp = false;
    displayLog();
}

ViewerWindow::~ViewerWindow() {
    // The controls go first, while the log and its view still exist: a line
    // edit losing the focus as it goes still reports that editing finished.
    m_closing = true;
    m_refresh.finish();
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// A large log loads on a thread of its own, with its progress shown after
// half a second; a small one loads at its first use.
void ViewerWindow::loadLargeLog() {
    if (QFileInfo(m_log.logPath()).size() < kLoadBesideFromBytes)
        return;
    BackgroundWork::run(this, tr("Loading the log..."), BackgroundWork::Cancel::NotOffered,
                        [this](BackgroundWork::Progress& progress) {
                            progress.report(0, 0);
                            m_log.load(bytesReadTo(progress));
                        });
}

void ViewerWindow::buildControls() {
    m_model = new LogTableModel(m_view, this);
    logList = named(new QTableView(this), QStringLiteral("lstLogView"));
    logList->setItemDelegate(new ElidedCellDelegate(logList));
    logList->setSelectionBehavior(QAbstractItemView::SelectRows);
    logList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    logList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    logList->setShowGrid(false);
    logList->setWordWrap(false);
    logList->verticalHeader()->hide();
    logList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    logList->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    logList->horizontalHeader()->setSectionsClickable(true);
    logList->horizontalHeader()->setSortIndicatorShown(true);
    logList->horizontalHeader()->setStretchLastSection(false);
    // Titles from the left: the comments column is a whole list wide, and a centred title
    // would sit out of view.
    logList->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The columns come last: each change of the header above would measure
    // every title again.
    logList->setModel(m_model);
    logList->horizontalHeader()->setSortIndicator(int(LogColumn::Date), Qt::AscendingOrder);
    logList->installEventFilter(this);
    connect(logList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ViewerWindow::sortByColumn);
    connect(logList, &QTableView::doubleClicked, this, [this] { editComments(); });

    auto* bottom = new QGridLayout;
    bottom->addWidget(buildFilterPanel(), 0, 0, 1, 2);
    bottom->addWidget(buildTotals(), 0, 2, Qt::AlignRight | Qt::AlignTop);
    bottom->addWidget(buildReportButtons(), 1, 0, Qt::AlignLeft);
    bottom->addWidget(buildWindowButtons(), 1, 2, Qt::AlignRight);
    bottom->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logList, 1);
    layout->addLayout(bottom);
}

QWidget* ViewerWindow::buildFilterPanel() {
    auto* frame =
        named(new QGroupBox(tr("Only show log entries:"), this), QStringLiteral("Frame1"));
    showSuccessfulCheck = named(new QCheckBox(tr("Show successful dials"), frame),
                                QStringLiteral("chkShowSuccessful"));
    showFailedCheck =
        named(new QCheckBox(tr("Show failed dials"), frame), QStringLiteral("chkShowFailes"));
    showSuccessfulCheck->setChecked(true);
    showFailedCheck->setChecked(true);
    const int dateLength = int(ViewerText::dateText(QDate(2000, 12, 28)).size()) + 1;
    profileCombo = editableCombo(QStringLiteral("cboProfile"), kNameFilterLength, frame);
    connectionCombo = editableCombo(QStringLiteral("cboDunCon"), kNameFilterLength, frame);
    afterCheck = named(new QCheckBox(frame), QStringLiteral("chkAfter"));
    afterCombo = editableCombo(QStringLiteral("cboAfter"), dateLength, frame);
    beforeCheck = named(new QCheckBox(frame), QStringLiteral("chkBefore"));
    beforeCombo = editableCombo(QStringLiteral("cboBefore"), dateLength, frame);
    afterCombo->setEnabled(false);
    beforeCombo->setEnabled(false);
    costEdit = named(new QLineEdit(frame), QStringLiteral("txtCost"));

    auto* grid = new QGridLayout(frame);
    grid->addWidget(showSuccessfulCheck, 0, 0, 1, 2);
    grid->addWidget(showFailedCheck, 1, 0, 1, 2);
    grid->addWidget(new QLabel(tr("For profile:"), frame), 0, 2);
    grid->addWidget(profileCombo, 0, 3);
    grid->addWidget(new QLabel(tr("Using connection:"), frame), 1, 2);
    grid->addWidget(connectionCombo, 1, 3);
    grid->addWidget(afterCheck, 0, 4);
    grid->addWidget(new QLabel(tr("After:"), frame), 0, 5);
    grid->addWidget(afterCombo, 0, 6);
    grid->addWidget(beforeCheck, 1, 4);
    grid->addWidget(new QLabel(tr("Before:"), frame), 1, 5);
    grid->addWidget(beforeCombo, 1, 6);
    grid->addWidget(new QLabel(tr("Costing more than:"), frame), 2, 2);
    grid->addWidget(costEdit, 2, 3);
    grid->setColumnStretch(3, 1); // the names take what room is left
    return frame;
}

QWidget* ViewerWindow::buildTotals() {
    auto* frame = named(new QGroupBox(this), QStringLiteral("frmTotals"));
    totalTimeLabel = named(new ElidingLabel(frame), QStringLiteral("lblTotalTime"));
    totalCostLabel = named(new ElidingLabel(frame), QStringLiteral("lblTotalCost"));
    auto* form = new QFormLayout(frame);
    form->addRow(tr("Total time:"), totalTimeLabel);
    form->addRow(tr("Total cost:"), totalCostLabel);
    return frame;
}

QWidget* ViewerWindow::buildReportButtons() {
    QWidget* frame = buttonFrame(QStringLiteral("frmButtons1"),
                                 {{QStringLiteral("cmdExport"), tr("Export log")},
                                  {QStringLiteral("cmdStatistics"), tr("Statistics")},
                                  {QStringLiteral("cmdPrint"), tr("Print")}},
                                 this);
    connect(frame->findChild<QPushButton*>(QStringLiteral("cmdExport")), &QPushButton::clicked,
            this, &ViewerWindow::showExport);
    connect(frame->findChild<QPushButton*>(QStringLiteral("cmdStatistics")), &QPushButton::clicked,
            this, &ViewerWindow::showStatistics);
    connect(frame->findChild<QPushButton*>(QStringLiteral("cmdPrint")), &QPushButton::clicked, this,
            [this] {
                m_refresh.finish();
                PrintingModule::program().print(this, m_view, ReportPrompts::system());
            });
    return frame;
}

QWidget* ViewerWindow::buildWindowButtons() {
    QWidget* frame = buttonFrame(
        QStringLiteral("frmButtons2"),
        {{QStringLiteral("cmdAbout"), tr("About")}, {QStringLiteral("Command3"), tr("Exit")}},
        this);
    connect(frame->findChild<QPushButton*>(QStringLiteral("cmdAbout")), &QPushButton::clicked, this,
            &ViewerWindow::showAbout);
    connect(frame->findChild<QPushButton*>(QStringLiteral("Command3")), &QPushButton::clicked, this,
            &QWidget::close);
    return frame;
}

void ViewerWindow::connectRefreshes() {
    for (QComboBox* combo : {profileCombo, connectionCombo, afterCombo, beforeCombo}) {
        combo->installEventFilter(this);
        connect(combo, &QComboBox::activated, this, &ViewerWindow::displayLog);
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this, &ViewerWindow::displayLog);
    }
    connect(costEdit, &QLineEdit::textChanged, this, &ViewerWindow::displayLog);
    connect(showSuccessfulCheck, &QCheckBox::clicked, this,
            [this] { keepOneShowBoxTicked(showSuccessfulCheck, showFailedCheck); });
    connect(showFailedCheck, &QCheckBox::clicked, this,
            [this] { keepOneShowBoxTicked(showFailedCheck, showSuccessfulCheck); });
    connect(afterCheck, &QCheckBox::clicked, this, [this](bool ticked) {
        afterCombo->setEnabled(ticked);
        displayLog();
    });
    connect(beforeCheck, &QCheckBox::clicked, this, [this](bool ticked) {
        beforeCombo->setEnabled(ticked);
        displayLog();
    });
}

// Unticking one of the two show boxes ticks the other, so that some
// entries can always be shown.
void ViewerWindow::keepOneShowBoxTicked(QCheckBox* changed, QCheckBox* other) {
    if (!changed->isChecked())
        other->setChecked(true);
    displayLog();
}

void ViewerWindow::fillFilters() {
    const QDate today = QDate::currentDate();
    QStringList lastMonth; // today first
    for (int back = 0; back <= 30; ++back)
        lastMonth << ViewerText::dateText(today.addDays(-back));
    beforeCombo->addItems(lastMonth);
    beforeCombo->setCurrentText(lastMonth.first());
    std::reverse(lastMonth.begin(), lastMonth.end());
    afterCombo->addItems(lastMonth);
    afterCombo->setCurrentText(ViewerText::dateText(today.addMonths(-1)));

    profileCombo->addItem(tr("Any"));
    profileCombo->addItems(ViewerSettings::profileNames());
    profileCombo->setCurrentText(tr("Any"));
    connectionCombo->addItem(tr("Any"));
    connectionCombo->addItems(m_view.connectionNames());
    connectionCombo->setCurrentText(tr("Any"));
    costEdit->setText(m_view.formatMoney(0, 0));
}

void ViewerWindow::applySavedFilters() {
    if (auto text = ViewerSettings::value(ViewerSettings::kConnectionFilter))
        connectionCombo->setCurrentText(shownName(*text));
    if (auto text = ViewerSettings::value(ViewerSettings::kProfileFilter))
        profileCombo->setCurrentText(shownName(*text));
    if (auto text = ViewerSettings::value(ViewerSettings::kCostFilter))
        costEdit->setText(*text);
    if (auto text = ViewerSettings::value(ViewerSettings::kShowFailed))
        showFailedCheck->setChecked(NumberText::parseStoredNumber(*text) != 0);
    if (auto text = ViewerSettings::value(ViewerSettings::kShowSuccessful))
        showSuccessfulCheck->setChecked(NumberText::parseStoredNumber(*text) != 0);
    if (!showFailedCheck->isChecked() && !showSuccessfulCheck->isChecked())
        showSuccessfulCheck->setChecked(true);
}

void ViewerWindow::applySavedPlacement() {
    WindowPlacement::apply(*this, {ViewerSettings::twips(ViewerSettings::kWindowTop),
                                   ViewerSettings::twips(ViewerSettings::kWindowHeight),
                                   ViewerSettings::twips(ViewerSettings::kWindowLeft),
                                   ViewerSettings::twips(ViewerSettings::kWindowWidth)});
}

// The designed size, or what the controls need at the user's font, within
// the screen.
QSize ViewerWindow::initialSize() const {
    const QSize wanted = kDesignedSize.expandedTo(sizeHint());
    const QScreen* shownOn = screen();
    return shownOn ? wanted.boundedTo(shownOn->availableGeometry().size()) : wanted;
}

// The column's share of the list, but room for its title and usual values.
int ViewerWindow::openingColumnWidth(LogColumn column) const {
    int width = int(logList->viewport()->width() * kColumnShares[int(column)]);
    width = std::max(width, logList->horizontalHeader()->sectionSizeHint(int(column)));
    for (const QString& text : usualTexts(column, m_view)) {
        const int needed = int(std::ceil(QFontMetricsF(logList->font()).horizontalAdvance(text)));
        width = std::max(width, needed + (width - ElidedCellDelegate::textRoom(logList, width)));
    }
    return width;
}

void ViewerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_columnsSized)
        return;
    m_columnsSized = true;
    for (int column = 0; column < kLogColumnCount; ++column)
        logList->setColumnWidth(column, openingColumnWidth(LogColumn(column)));
    // An empty list alone would not say why: log.dat is not a file.
    if (const std::optional<QString> problem = m_log.loadProblem())
        QTimer::singleShot(0, this, [this, text = *problem] {
            Dialogs::message(this, text, QMessageBox::Warning);
        });
}

// "Any" is filtered by and stored in English, whatever the language shown:
// the word shown (in any letter case) stands for it.
QString ViewerWindow::nameFilter(const QComboBox* combo) {
    const QString text = combo->currentText();
    const QString shownAny = tr("Any");
    if (shownAny != kAnyName && text.compare(shownAny, Qt::CaseInsensitive) == 0)
        return kAnyName;
    return text;
}

QString ViewerWindow::shownName(const QString& stored) {
    return stored == kAnyName ? tr("Any") : stored;
}

LogFilter ViewerWindow::currentFilter() const {
    LogFilter filter;
    filter.showSuccessful = showSuccessfulCheck->isChecked();
    filter.showFailed = showFailedCheck->isChecked();
    filter.profile = nameFilter(profileCombo);
    filter.connection = nameFilter(connectionCombo);
    filter.cost = costEdit->text();
    filter.afterTicked = afterCheck->isChecked();
    filter.after = afterCombo->currentText();
    filter.beforeTicked = beforeCheck->isChecked();
    filter.before = beforeCombo->currentText();
    return filter;
}

void ViewerWindow::displayLog() {
    // The "Invalid date." box moves the focus, which would refresh again.
    if (m_settingUp || m_refreshing || m_closing)
        return;
    m_refresh.refresh(currentFilter(), listOrder());
}

ListRefresh::Order ViewerWindow::listOrder() const {
    return {m_order, m_sortColumn, headerSortOrder()};
}

void ViewerWindow::showRefresh(const ListRefresh::Outcome& outcome) {
    if (m_closing)
        return;
    const QScopedValueRollback<bool> guard(m_refreshing, true);
    if (outcome.rows)
        showRows(*outcome.rows);
    if (outcome.refresh != LogView::Refresh::Done) {
        QComboBox* invalid =
            outcome.refresh == LogView::Refresh::InvalidBefore ? beforeCombo : afterCombo;
        // The statistics that waited for this refresh show the last good one's.
        if (m_statistics && m_statistics->isCounting())
            m_statistics->reCalc();
        Dialogs::message(this, tr("Invalid date."), QMessageBox::Warning);
        invalid->setFocus();
        return;
    }
    if (outcome.statistics && m_statistics)
        m_statistics->showFigures(*outcome.statistics);
    Q_EMIT logRefreshed();
}

// Puts the rows and the figures of the view's last refresh on screen.
void ViewerWindow::showRows(const QList<qsizetype>& rows) {
    m_model->setRows(rows);
    showTotals();
}

void ViewerWindow::showTotals() {
    totalTimeLabel->setText(DisplayFormats::formatDuration(m_view.shownTime()));
    totalCostLabel->setText(m_view.formatMoney(m_view.shownCost(), 0));
}

// While a refresh runs beside the window the list shows a busy cursor; one
// that takes longer than a moment also says so in place of the totals, which
// belong to the filters before it. When it ends the totals are the view's.
void ViewerWindow::refreshBusyChanged(bool busy) {
    if (busy) {
        logList->viewport()->setCursor(Qt::BusyCursor);
        m_refreshNotice.start();
        return;
    }
    logList->viewport()->unsetCursor();
    m_refreshNotice.stop();
    if (!m_closing)
        showTotals();
}

void ViewerWindow::showRefreshUnderWay() {
    if (!m_refresh.isBusy())
        return;
    const QString notice = tr("Counting...");
    totalTimeLabel->setText(notice);
    totalCostLabel->setText(notice);
}

// The header shows ascending while the list walks the log newest first, as
// it does at start; a column other than "Date" sorts its text that way.
Qt::SortOrder ViewerWindow::headerSortOrder() const {
    return m_order == LogOrder::NewestFirst ? Qt::AscendingOrder : Qt::DescendingOrder;
}

// A click on "Date" lists the entries newest or oldest first; a click on
// any other column sorts the rows by that column's text. Each click turns
// the direction round.
void ViewerWindow::sortByColumn(int column) {
    m_order = m_order == LogOrder::NewestFirst ? LogOrder::OldestFirst : LogOrder::NewestFirst;
    m_sortColumn = LogColumn(column);
    const Qt::SortOrder order = headerSortOrder();
    logList->horizontalHeader()->setSortIndicator(column, order);
    if (m_sortColumn == LogColumn::Date) {
        displayLog();
        return;
    }
    // The rows to sort are those a refresh under way will show.
    m_refresh.finish();
    m_refresh.sortRows(m_model->rows(), listOrder());
}

QList<qsizetype> ViewerWindow::selectedLogIndexes() const {
    QModelIndexList rows = logList->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<qsizetype> indexes;
    for (const QModelIndex& row : rows)
        indexes << m_model->logIndex(row.row());
    return indexes;
}

void ViewerWindow::deleteSelectedEntry() {
    m_refresh.finish();
    QList<qsizetype> indexes = selectedLogIndexes();
    if (indexes.isEmpty())
        return;
    std::sort(indexes.begin(), indexes.end());
    const QString question =
        indexes.size() == 1 ? tr("Delete selected log entry?") : tr("Delete selected log entries?");
    if (Dialogs::question(this, question, QString(), QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    m_view.deleteEntries(indexes);
    // The list must not name an entry that is gone while the refresh runs;
    // should the refresh stop at a bad date, it still shows what is left.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    m_model->dropDeleted(indexes);
    m_refresh.refresh(currentFilter(), listOrder(), true);
}

void ViewerWindow::editComments() {
    m_refresh.finish();
    const QList<qsizetype> indexes = selectedLogIndexes();
    if (indexes.isEmpty())
        return;
    const QString prompt = indexes.size() == 1 ? tr("Please enter comment for this log entry")
                                               : tr("Please enter comment for these log entries");
    const std::optional<QString> comment =
        Dialogs::inputText(this, prompt, QString(), m_log.comments(indexes.first()));
    if (!comment)
        return; // cancelled: the comments stay as they are
    m_view.setComments(indexes, *comment);
    displayLog();
}

bool ViewerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == logList && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteSelectedEntry();
        return true;
    }
    // Enter in a filter drop-down refreshes the list. The key reaches the
    // drop-down (the focus proxy of its line edit); it refreshes here, once,
    // and goes no further, so that the drop-down does not refresh again by
    // picking the matching item.
    if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            displayLog();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// True when the window may close: the user saved or dropped the changes.
bool ViewerWindow::askToSave() {
    m_refresh.finish();
    if (!m_view.logChanged())
        return true;
    const QMessageBox::StandardButton answer =
        Dialogs::question(this, tr("Save changes to log file?"), QString(),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes)
        return false;
    if (const LinktallyLog::SaveError error = saveLog()) {
        // The changes are still here: the user can try again or close without saving.
        Dialogs::message(this, *error, QMessageBox::Critical);
        return false;
    }
    return true;
}

// The save runs beside the window, which paints meanwhile and shows its
// progress once it takes more than half a second.
LinktallyLog::SaveError ViewerWindow::saveLog() {
    LinktallyLog::SaveError error;
    BackgroundWork::run(this, tr("Saving the log..."), BackgroundWork::Cancel::NotOffered,
                        [&](BackgroundWork::Progress& progress) {
                            error = m_log.saveEntries([&](qint64 written, qint64 total) {
                                progress.report(written, total);
                            });
                        });
    return error;
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    if (!askToSave()) {
        event->ignore();
        return;
    }
    saveSettings();
    if (m_about)
        m_about->close();
    if (m_statistics)
        m_statistics->close();
    event->accept();
}

void ViewerWindow::saveSettings() {
    ViewerSettings settings;
    const WindowPlacement::Twips placement = WindowPlacement::read(*this);
    settings.setValue(ViewerSettings::kWindowTop, QString::number(*placement.top));
    settings.setValue(ViewerSettings::kWindowHeight, QString::number(*placement.height));
    settings.setValue(ViewerSettings::kWindowLeft, QString::number(*placement.left));
    settings.setValue(ViewerSettings::kWindowWidth, QString::number(*placement.width));
    settings.setValue(ViewerSettings::kConnectionFilter, nameFilter(connectionCombo));
    settings.setValue(ViewerSettings::kProfileFilter, nameFilter(profileCombo));
    settings.setValue(ViewerSettings::kCostFilter, costEdit->text());
    settings.setValue(ViewerSettings::kShowFailed, flagText(showFailedCheck->isChecked()));
    settings.setValue(ViewerSettings::kShowSuccessful, flagText(showSuccessfulCheck->isChecked()));
    if (!settings.writeFailure().isEmpty())
        Dialogs::message(this,
                         tr("The viewer's window and filter settings could not be saved: %1.")
                             .arg(settings.writeFailure()),
                         QMessageBox::Warning);
}

void ViewerWindow::showAbout() {
    if (!m_about)
        m_about = new AboutBox({tr("About Linktally log viewer"), tr("Linktally log viewer"),
                                tr("A viewer/exporter/printer for Linktally's log file."),
                                QStringLiteral(LINKTALLY_VERSION), QIcon()},
                               this);
    m_about->show();
    m_about->raise();
}

// The statistics follow every refresh of the list while the window is open,
// worked out within the refresh; "Exit" unloads it and the next click loads
// it again. Over a large log the first figures, too, come with a refresh
// beside the window, which shows "Counting..." until then.
void ViewerWindow::showStatistics() {
    if (!m_statistics) {
        const bool large = m_view.log().entryCount() >= ListRefresh::kBackgroundFrom;
        if (!large)
            m_refresh.finish();
        m_statistics = new StatisticsWindow(m_view, this,
                                            large ? StatisticsWindow::Opening::WhileCounting
                                                  : StatisticsWindow::Opening::WithFigures);
        m_statistics->setAttribute(Qt::WA_DeleteOnClose);
        if (large)
            displayLog();
    }
    m_statistics->show();
    m_statistics->raise();
}

void ViewerWindow::showExport() {
    m_refresh.finish();
    ExportDialog dialog(m_view, ReportPrompts::system(), this);
    dialog.exec();
}
