// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExportText.h"
#include "ReportPrompts.h"

#include <QDialog>

class LogView;
class QCheckBox;
class QRadioButton;

// "Export log": writes the entries the viewer shows to a file chosen in a
// Save As dialog, human-readable or delimited. Settings are not kept
// between openings.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    ExportDialog(const LogView& view, ReportPrompts prompts, QWidget* parent = nullptr);

    // The layout and contents the controls choose.
    ExportText::Options options() const;

private:
    void showLayoutChoice();
    void exportToFile();

    const LogView& m_view;
    ReportPrompts m_prompts;
    QRadioButton* humanFormatOption = nullptr;
    QRadioButton* machineFormatOption = nullptr;
    QCheckBox* totalsCheck = nullptr;
    QCheckBox* commentsCheck = nullptr;
    QRadioButton* commaOption = nullptr;
    QRadioButton* tabOption = nullptr;
};
