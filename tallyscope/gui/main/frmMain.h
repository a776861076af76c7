#pragma once

#include "LinktallyLog.h"
#include "LogView.h"
#include "ReportPrompts.h"
#include "ViewerSettings.h"

#include <QPointer>
#include <QWidget>

class LogTableModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class AboutBox;
class frmStatistics;

// The viewer's main window: the list of log entries with its filter panel,
// totals and buttons. The filtering and the figures live in LogView; the
// window shows them and forwards what the user does.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    LogView& view() { return m_view; }
    const LogView& view() const { return m_view; }

    // Refills the list from the filters, in the list's sort direction.
    void DisplayLog();
    void DeleteSelectedEntry();
    void EditComments();

Q_SIGNALS:
    // After every refresh of the list; the statistics follow it.
    void logRefreshed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    QWidget* buildFilterPanel();
    QWidget* buildTotals();
    QWidget* buildButtons1();
    QWidget* buildButtons2();
    void connectRefreshes();
    void fillFilters();
    void applySavedFilters();
    void applySavedPlacement();
    void saveSettings();
    LogFilter currentFilter() const;
    int currentOrder() const { return m_descending ? 1 : 0; }
    void showShownEntries();
    void sortByColumn(int column);
    void showAbout();
    void showStatistics();
    void showExport();
    QList<qsizetype> selectedLogIndexes() const;
    void keepOneShowBoxTicked(QCheckBox* unticked, QCheckBox* other);
    bool askToSave();

    LinktallyLog m_log;
    LogView m_view;
    LogTableModel* m_model = nullptr;
    bool m_settingUp = true;
    bool m_refreshing = false;
    bool m_closing = false;
    bool m_columnsSized = false;
    bool m_descending = false; // ascending at start: newest entry first
    LogColumn m_sortColumn = LogColumn::Date;
    QPointer<AboutBox> m_about;
    QPointer<frmStatistics> m_statistics;

    QTableView* lstLogView = nullptr;
    QCheckBox* chkShowSuccessful = nullptr;
    QCheckBox* chkShowFailes = nullptr;
    QComboBox* cboProfile = nullptr;
    QComboBox* cboDunCon = nullptr;
    QCheckBox* chkAfter = nullptr;
    QComboBox* cboAfter = nullptr;
    QCheckBox* chkBefore = nullptr;
    QComboBox* cboBefore = nullptr;
    QLineEdit* txtCost = nullptr;
    QLabel* lblTotalTime = nullptr;
    QLabel* lblTotalCost = nullptr;
};
