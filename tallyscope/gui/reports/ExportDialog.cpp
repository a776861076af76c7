// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportDialog.h"

#include "WidgetNames.h"

#include "BackgroundWork.h"
#include "LogView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using WidgetNames::named;

// Two options of one choice, the first selected.
QWidget* choice(QRadioButton* first, QRadioButton* second, QWidget* parent) {
    // The box holds one pair without margins; the group owned by the box keeps the pair exclusive
    // apart from the other pair.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(box);
    for (QRadioButton* option : {first, second}) {
        group->addButton(option);
        column->addWidget(option);
    }
    // Human readable and comma delimited are selected at the start of each opening.
    first->setChecked(true);
    return box;
}

} // namespace

ExportDialog::ExportDialog(const LogView& view, ReportPrompts prompts, QWidget* parent)
    : QDialog(parent)
    , m_view(view)
    , m_prompts(std::move(prompts)) {
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(tr("Export log"));

    humanFormatOption = named(new QRadioButton(tr("Human readable format"), this),
                              QStringLiteral("optHumanMachine(0)"));
    machineFormatOption = named(new QRadioButton(tr("Machine readable format"), this),
                                QStringLiteral("optHumanMachine(1)"));
    totalsCheck = named(new QCheckBox(tr("Include totals"), this), QStringLiteral("chkTotals"));
    commentsCheck =
        named(new QCheckBox(tr("Include Comments"), this), QStringLiteral("chkComments"));
    commaOption =
        named(new QRadioButton(tr("Comma delimited"), this), QStringLiteral("optCommaTab(0)"));
    tabOption =
        named(new QRadioButton(tr("Tab delimited"), this), QStringLiteral("optCommaTab(1)"));
    auto* ok = named(new QPushButton(tr("OK"), this), QStringLiteral("cmdOK"));
    auto* cancel = named(new QPushButton(tr("Cancel"), this), QStringLiteral("cmdCancel"));
    // Enter presses OK.
    ok->setDefault(true);

    auto* format = new QGroupBox(this);
    auto* formatColumn = new QVBoxLayout(format);
    formatColumn->addWidget(choice(humanFormatOption, machineFormatOption, format));
    formatColumn->addWidget(totalsCheck);
    formatColumn->addWidget(commentsCheck);
    auto* delimiter = new QGroupBox(this);
    (new QVBoxLayout(delimiter))->addWidget(choice(commaOption, tabOption, delimiter));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(format);
    layout->addWidget(delimiter);
    layout->addLayout(buttons);

    // toggled fires when the human option is checked and when it is cleared, so one connection
    // follows both choices.
    connect(humanFormatOption, &QRadioButton::toggled, this, &ExportDialog::showLayoutChoice);
    connect(ok, &QPushButton::clicked, this, &ExportDialog::exportToFile);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Called once so the start state matches the default: totals on, delimiters off.
    showLayoutChoice();
}

// Totals belong to the human-readable layout, delimiters to the other.
void ExportDialog::showLayoutChoice() {
    const bool human = humanFormatOption->isChecked();
    totalsCheck->setEnabled(human);
    commaOption->setEnabled(!human);
    tabOption->setEnabled(!human);
}

ExportText::Options ExportDialog::options() const {
    ExportText::Options options;
    options.layout =
        humanFormatOption->isChecked() ? ExportText::Layout::Human : ExportText::Layout::Machine;
    // A disabled Totals box keeps its check, so the machine layout drops totals here.
    options.totals = totalsCheck->isChecked() && options.layout == ExportText::Layout::Human;
    options.comments = commentsCheck->isChecked();
    // The delimiter is filled in for either layout.
    options.delimiter =
        commaOption->isChecked() ? ExportText::Delimiter::Comma : ExportText::Delimiter::Tab;
    return options;
}

void ExportDialog::exportToFile() {
    // No name means the Save As dialog was cancelled.
    const std::optional<QString> file = m_prompts.saveFileName(this);
    // A cancelled Save As is the user changing their mind, not a failure.
    if (!file) {
        reject();
        return;
    }
    // The export runs beside the window, which paints meanwhile; a long one
    // shows its progress after half a second and can be cancelled, which
    // leaves no file.
    std::optional<QString> failure;
    // Options are read on the GUI thread before the work starts; the worker sees only this copy.
    const ExportText::Options chosen = options();
    BackgroundWork::run(this, tr("Exporting the log..."), BackgroundWork::Cancel::Offered,
                        [&](BackgroundWork::Progress& progress) {
                            // The worker writes failure, which is read only after run has
                            // returned.
                            failure = ExportText::save(*file, m_view, chosen,
                                                       [&](qsizetype written, qsizetype total) {
                                                           progress.report(written, total);
                                                           return !progress.cancelled();
                                                       });
                        });
    if (failure && failure->isEmpty())
        return; // cancelled: the dialog stays for another try
    if (failure) {
        // The reason given by save is not shown; every failure gets this same text.
        m_prompts.message(this, tr("Unable to create file."), QMessageBox::Warning);
        return;
    }
    // Success closes the dialog as accepted.
    accept();
}
