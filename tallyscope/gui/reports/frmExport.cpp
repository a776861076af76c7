/*
 * Shows a dialog for exporting the log the viewer shows: a human- or machine-readable layout,
 * whether totals and comments go in, and a comma or tab delimiter. The widgets are read only when
 * OK is pressed. options() turns them into ExportText::Options, ExportText builds and encodes the
 * text from the view, and the prompts handed in ask for a file name and report a failed save.
 * Cancelling the Save As rejects the dialog, a failed save keeps it open, and a good save accepts
 * it.
 */
#include "frmExport.h"

#include "WidgetNames.h"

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
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    // The button group, owned by the box, keeps the two options exclusive of each other.
    auto* group = new QButtonGroup(box);
    for (QRadioButton* option : {first, second}) {
        group->addButton(option);
        column->addWidget(option);
    }
    first->setChecked(true);
    return box;
}

} // namespace

frmExport::frmExport(const LogView& view, ReportPrompts prompts, QWidget* parent)
    : QDialog(parent)
    , m_view(view)
    , m_prompts(std::move(prompts)) {
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Export log"));

    optHuman = named(new QRadioButton(QStringLiteral("Human readable format"), this),
                     QStringLiteral("optHumanMachine(0)"));
    optMachine = named(new QRadioButton(QStringLiteral("Machine readable format"), this),
                       QStringLiteral("optHumanMachine(1)"));
    chkTotals =
        named(new QCheckBox(QStringLiteral("Include totals"), this), QStringLiteral("chkTotals"));
    chkComments = named(new QCheckBox(QStringLiteral("Include Comments"), this),
                        QStringLiteral("chkComments"));
    optComma = named(new QRadioButton(QStringLiteral("Comma delimited"), this),
                     QStringLiteral("optCommaTab(0)"));
    optTab = named(new QRadioButton(QStringLiteral("Tab delimited"), this),
                   QStringLiteral("optCommaTab(1)"));
    auto* ok = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    auto* cancel =
        named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    ok->setDefault(true);

    auto* format = new QGroupBox(this);
    auto* formatColumn = new QVBoxLayout(format);
    formatColumn->addWidget(choice(optHuman, optMachine, format));
    formatColumn->addWidget(chkTotals);
    formatColumn->addWidget(chkComments);
    auto* delimiter = new QGroupBox(this);
    (new QVBoxLayout(delimiter))->addWidget(choice(optComma, optTab, delimiter));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(format);
    layout->addWidget(delimiter);
    layout->addLayout(buttons);

    // toggled fires on both checking and unchecking, so picking the machine layout updates the
    // enabled options too; the call at the end sets their first state.
    connect(optHuman, &QRadioButton::toggled, this, &frmExport::showLayoutChoice);
    connect(ok, &QPushButton::clicked, this, &frmExport::exportToFile);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    showLayoutChoice();
}

// Totals belong to the human-readable layout, delimiters to the other.
void frmExport::showLayoutChoice() {
    const bool human = optHuman->isChecked();
    chkTotals->setEnabled(human);
    optComma->setEnabled(!human);
    optTab->setEnabled(!human);
}

ExportText::Options frmExport::options() const {
    ExportText::Options options;
    options.layout =
        optHuman->isChecked() ? ExportText::Layout::Human : ExportText::Layout::Machine;
    // A totals box left checked while disabled counts only in the human layout.
    options.totals = chkTotals->isChecked() && options.layout == ExportText::Layout::Human;
    options.comments = chkComments->isChecked();
    options.delimiter =
        optComma->isChecked() ? ExportText::Delimiter::Comma : ExportText::Delimiter::Tab;
    return options;
}

void frmExport::exportToFile() {
    // The bytes are built before the prompt, from the options as they stand when OK is pressed.
    const QByteArray bytes = ExportText::FileBytes(ExportText::Build(m_view, options()));
    const std::optional<QString> file = m_prompts.saveFileName(this);
    // A cancelled Save As is the user changing their mind, not a failure.
    if (!file) {
        reject();
        return;
    }
    // When Save returns true the warning is shown and the dialog stays open, so the user can pick
    // another file; otherwise the dialog is accepted.
    if (ExportText::Save(*file, bytes)) {
        m_prompts.message(this, QStringLiteral("Unable to create file."), QMessageBox::Warning);
        return;
    }
    accept();
}
