// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinktallyLog.h"
#include "ListRefresh.h"
#include "LogView.h"
#include "ReportPrompts.h"
#include "ViewerSettings.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class LogTableModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class AboutBox;
class StatisticsWindow;

// The viewer's main window: the list of log entries with its filter panel,
// totals and buttons. The filtering and the figures live in LogView; the
// window shows them and forwards what the user does.
class ViewerWindow : public QWidget {
    Q_OBJECT
public:
    explicit ViewerWindow(QWidget* parent = nullptr);
    // The log at logPath instead of the data folder's; its path in the title.
    explicit ViewerWindow(const QString& logPath, QWidget* parent = nullptr);
    ~ViewerWindow() override;

    LogView& view() { return m_view; }
    const LogView& view() const { return m_view; }

    // Refills the list from the filters, in the list's sort direction. With
    // a large log the list follows once the refresh has run beside the window.
    void displayLog();
    // True while a refresh runs beside the window.
    bool isRefreshing() const { return m_refresh.isBusy(); }
    void deleteSelectedEntry();
    void editComments();

Q_SIGNALS:
    // After every refresh of the list; the statistics follow it.
    void logRefreshed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void loadLargeLog();
    void buildControls();
    QWidget* buildFilterPanel();
    QWidget* buildTotals();
    QWidget* buildReportButtons();
    QWidget* buildWindowButtons();
    void connectRefreshes();
    void fillFilters();
    void applySavedFilters();
    void applySavedPlacement();
    QSize initialSize() const;
    int openingColumnWidth(LogColumn column) const;
    void saveSettings();
    LogFilter currentFilter() const;
    static QString nameFilter(const QComboBox* combo);
    static QString shownName(const QString& stored);
    Qt::SortOrder headerSortOrder() const;
    ListRefresh::Order listOrder() const;
    void showRefresh(const ListRefresh::Outcome& outcome);
    void showRows(const QList<qsizetype>& rows);
    void showTotals();
    void refreshBusyChanged(bool busy);
    void showRefreshUnderWay();
    void sortByColumn(int column);
    void showAbout();
    void showStatistics();
    void showExport();
    QList<qsizetype> selectedLogIndexes() const;
    void keepOneShowBoxTicked(QCheckBox* unticked, QCheckBox* other);
    bool askToSave();
    LinktallyLog::SaveError saveLog();

    LinktallyLog m_log;
    LogView m_view;
    ListRefresh m_refresh{m_view};
    // A refresh that runs past half a second says so where its totals go.
    QTimer m_refreshNotice{this};
    LogTableModel* m_model = nullptr;
    bool m_settingUp = true;
    bool m_refreshing = false;
    bool m_closing = false;
    bool m_columnsSized = false;
    LogOrder m_order = LogOrder::NewestFirst;
    LogColumn m_sortColumn = LogColumn::Date;
    QPointer<AboutBox> m_about;
    QPointer<StatisticsWindow> m_statistics;

    QTableView* logList = nullptr;
    QCheckBox* showSuccessfulCheck = nullptr;
    QCheckBox* showFailedCheck = nullptr;
    QComboBox* profileCombo = nullptr;
    QComboBox* connectionCombo = nullptr;
    QCheckBox* afterCheck = nullptr;
    QComboBox* afterCombo = nullptr;
    QCheckBox* beforeCheck = nullptr;
    QComboBox* beforeCombo = nullptr;
    QLineEdit* costEdit = nullptr;
    QLabel* totalTimeLabel = nullptr;
    QLabel* totalCostLabel = nullptr;
};
