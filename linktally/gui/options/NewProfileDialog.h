// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class ProfileWorkingCopy;
class QLabel;
class QLineEdit;
class QPushButton;
class UserPrompts;

// "New Profile": asks for the name of a profile to add to the options
// dialog's working copy of the list. The new profile inherits the settings
// of the profile at baseIndex (1-based; 0: none, it starts from the
// defaults). Its key with the value Base is written at once, even when the
// options dialog is cancelled later.
class NewProfileDialog : public QDialog {
    Q_OBJECT
public:
    NewProfileDialog(ProfileWorkingCopy& profiles, int baseIndex, UserPrompts& prompts,
                     QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_nameEdit; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    void createProfile();
    bool nameIsAcceptable(const QString& name);

    ProfileWorkingCopy& m_profiles;
    int m_baseIndex;
    UserPrompts& m_prompts;
    QLabel* m_nameLabel;
    QLineEdit* m_nameEdit;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};
