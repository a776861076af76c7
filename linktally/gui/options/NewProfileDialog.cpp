// SPDX-License-Identifier: GPL-3.0-or-later
#include "NewProfileDialog.h"

#include "ProfileMessages.h"
#include "ProfileWorkingCopy.h"
#include "RegistryError.h"
#include "UserPrompts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

NewProfileDialog::NewProfileDialog(ProfileWorkingCopy& profiles, int baseIndex,
                                   UserPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_profiles(profiles)
    , m_baseIndex(baseIndex)
    , m_prompts(prompts)
    , m_nameLabel(new QLabel(tr("Name:")))
    , m_nameEdit(new QLineEdit)
    , m_okButton(new QPushButton(tr("OK")))
    , m_cancelButton(new QPushButton(tr("Cancel"))) {
    // Fixed object names let each widget be looked up with findChild regardless of its translated
    // text.
    setObjectName(QStringLiteral("frmNewProfile"));
    setWindowTitle(tr("New Profile"));
    m_nameLabel->setObjectName(QStringLiteral("Label1"));
    m_nameEdit->setObjectName(QStringLiteral("txtName"));
    m_okButton->setObjectName(QStringLiteral("btnOK"));
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    m_okButton->setDefault(true);
    // The edit is at least as wide as 28 'x' characters in its own font, so a typical name shows
    // whole.
    m_nameEdit->setMinimumWidth(m_nameEdit->fontMetrics().horizontalAdvance(QString(28, u'x')));

    auto* layout = new QVBoxLayout(this);
    auto* name = new QHBoxLayout;
    name->addWidget(m_nameLabel);
    name->addWidget(m_nameEdit);
    layout->addLayout(name);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);
    // The size is fixed only after both rows are in the layout, because sizeHint depends on them;
    // the user then can't resize the dialog.
    setFixedSize(sizeHint());

    connect(m_okButton, &QPushButton::clicked, this, &NewProfileDialog::createProfile);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The trimmed name is written back into the edit so the user sees exactly what gets checked and
// stored: "  Home " becomes "Home".
void NewProfileDialog::createProfile() {
    const QString name = m_nameEdit->text().trimmed();
    m_nameEdit->setText(name);
    // On a rejected name the dialog stays open with the text in place for editing.
    if (!nameIsAcceptable(name))
        return;
    try {
        // addProfile may throw RegistryError; the user is then told and the dialog stays open, so
        // accept is only reached once the profile was added.
        m_profiles.addProfile(name, m_baseIndex);
    } catch (const RegistryError& error) {
        m_prompts.message(ProfileMessages::profileNotCreated(name, error), QString());
        return;
    }
    accept();
}

bool NewProfileDialog::nameIsAcceptable(const QString& name) {
    // Each NameProblem gets its own message and returns false; only None falls through to true.
    switch (m_profiles.checkNewName(name)) {
    case ProfileWorkingCopy::NameProblem::Empty:
        m_prompts.message(ProfileMessages::enterName(), QString());
        return false;
    case ProfileWorkingCopy::NameProblem::Duplicate:
        m_prompts.message(ProfileMessages::duplicateName(), QString());
        return false;
    case ProfileWorkingCopy::NameProblem::NotStorable:
        // storeProblem supplies the reason the name can't be stored, and that reason goes into the
        // message.
        m_prompts.message(ProfileMessages::nameNotStorable(ProfileWorkingCopy::storeProblem(name)),
                          QString());
        return false;
    case ProfileWorkingCopy::NameProblem::None:
        break;
    }
    return true;
}
