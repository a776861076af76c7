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
class frmNewProfile : public QDialog {
    Q_OBJECT
public:
    frmNewProfile(ProfileWorkingCopy& profiles, int baseIndex, UserPrompts& prompts,
                  QWidget* parent = nullptr);

    QLineEdit* txtName() const { return m_txtName; }
    QPushButton* btnOK() const { return m_btnOK; }
    QPushButton* btnCancel() const { return m_btnCancel; }

private:
    void btnOK_Click();
    bool nameIsAcceptable(const QString& name);

    ProfileWorkingCopy& m_profiles;
    int m_baseIndex;
    UserPrompts& m_prompts;
    QLabel* m_label1;
    QLineEdit* m_txtName;
    QPushButton* m_btnOK;
    QPushButton* m_btnCancel;
};
