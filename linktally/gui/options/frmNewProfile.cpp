/*
 * Asks for the name of a new profile and adds it to the working copy of the profile list, passing
 * on the base index it was given. OK trims the name, checks it and adds the profile, closing only
 * when both succeed. Any problem is shown through the prompts and leaves the dialog open to try
 * again. Cancel closes without adding.
 */
#include "frmNewProfile.h"

#include "ProfileMessages.h"
#include "ProfileWorkingCopy.h"
#include "RegistryError.h"
#include "UserPrompts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmNewProfile::frmNewProfile(ProfileWorkingCopy& profiles, int baseIndex, UserPrompts& prompts,
                             QWidget* parent)
    : QDialog(parent)
    , m_profiles(profiles)
    , m_baseIndex(baseIndex)
    , m_prompts(prompts)
    , m_label1(new QLabel(QStringLiteral("Name:")))
    , m_txtName(new QLineEdit)
    , m_btnOK(new QPushButton(QStringLiteral("OK")))
    , m_btnCancel(new QPushButton(QStringLiteral("Cancel"))) {
    setObjectName(QStringLiteral("frmNewProfile"));
    setWindowTitle(QStringLiteral("New Profile"));
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnOK->setDefault(true);
    // Makes the box wide enough for 28 "x" characters in its own font.
    m_txtName->setMinimumWidth(m_txtName->fontMetrics().horizontalAdvance(QString(28, u'x')));

    auto* layout = new QVBoxLayout(this);
    auto* name = new QHBoxLayout;
    name->addWidget(m_label1);
    name->addWidget(m_txtName);
    layout->addLayout(name);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    layout->addLayout(buttons);
    // Fixed at the layout's natural size once every widget is in place.
    setFixedSize(sizeHint());

    connect(m_btnOK, &QPushButton::clicked, this, &frmNewProfile::btnOK_Click);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmNewProfile::btnOK_Click() {
    const QString name = m_txtName->text().trimmed();
    // The trimmed name is put back in the box, so what the user sees is what was checked.
    m_txtName->setText(name);
    if (!nameIsAcceptable(name))
        return;
    try {
        m_profiles.addProfile(name, m_baseIndex);
    } catch (const RegistryError& error) {
        m_prompts.message(ProfileMessages::profileNotCreated(name, error), QString());
        return;
    }
    accept();
}

bool frmNewProfile::nameIsAcceptable(const QString& name) {
    // Each problem gets its own message and returns false; only NameProblem::None lets the name
    // through.
    switch (m_profiles.checkNewName(name)) {
    case ProfileWorkingCopy::NameProblem::Empty:
        m_prompts.message(ProfileMessages::enterName(), QString());
        return false;
    case ProfileWorkingCopy::NameProblem::Duplicate:
        m_prompts.message(ProfileMessages::duplicateName(), QString());
        return false;
    case ProfileWorkingCopy::NameProblem::NotStorable:
        m_prompts.message(ProfileMessages::nameNotStorable(ProfileWorkingCopy::storeProblem(name)),
                          QString());
        return false;
    case ProfileWorkingCopy::NameProblem::None:
        break;
    }
    return true;
}
