// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OptionsControls.h"
#include "ProfileWorkingCopy.h"
#include "ShownNumbers.h"

#include <QDialog>

#include <functional>

class Meter;
class QKeyEvent;
class UserPrompts;
struct AppState;

// "Linktally Options": the settings of the profile in use on eight tabbed pages, and
// the profile list. Shows the in-memory settings when it opens; OK copies
// every control back, writes the profile's key and the profile list, and
// closes; Cancel (or the close box) closes and changes nothing. Open it
// with show(): it does not block the main window.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    // Shows a help topic by its context number.
    using HelpViewer = std::function<void(int topic)>;

    // state: the profile list, the profile in use and its settings (state.
    // Profile, written through state.settings); meter: refilled after OK and
    // blocked from tray clicks while New Profile is open; prompts: the
    // program's messages and questions.
    OptionsDialog(AppState& state, Meter& meter, UserPrompts& prompts, HelpViewer showHelp,
                  QWidget* parent = nullptr);

    // Enables or disables the ISP page's free time, cost, reset day and
    // their labels, and "Set free time left".
    void setIspChargesEnabled(bool enabled);
    // Refills profileList from the working copy of the profile list.
    void showProfileList();
    // Enables or disables the choice of detection mode.
    void setDetectionModeEnabled(bool enabled);

    // The topic F1 and "Help" show: the chosen tab's, until someone (the
    // auto-select editor) sets another.
    int helpTopic() const { return m_helpTopic; }
    void setHelpTopic(int topic) { m_helpTopic = topic; }
    void showHelp(int topic) const;

    const OptionsControls& controls() const { return m_c; }
    const ProfileWorkingCopy& profiles() const { return m_profiles; }

Q_SIGNALS:
    // After OK, for the main window's Start/Stop button and the tray's
    // mStartStop: disabled and captioned "Auto" under automatic detection,
    // else enabled and captioned "Stop" or "Start".
    void startStopChanged(bool enabled, const QString& caption);
    // "Set free time left": show the free-time window and return when it
    // has closed.
    void freeTimeLeftRequested();
    // "Edit Auto Select" of rate 1 to 5: show the auto-select editor for
    // that rate and return when it has closed.
    void autoSelectRequested(int rate);

protected:
    // Keys reach the dialog before its controls: Ctrl+Tab and F1.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSettings();
    void showFlags();
    void showCharges();
    void showAlarm();
    void showDisplay();
    void showIspCharges();
    void showDetectionMode();
    void centreOnScreen();
    void connectReactions();

    void useHelpTopicOfPage(int page);
    void showAlarmLimitBox();
    void viewLog();
    void newProfile();
    void deleteProfile();
    void saveAndClose();
    bool handleKey(const QKeyEvent* key);
    int selectedProfilePosition() const;
    QString money(double amount, int extra) const;
    void showMoney(QLineEdit* box, double amount, int extra);

    AppState& m_state;
    Meter& m_meter;
    UserPrompts& m_prompts;
    HelpViewer m_showHelp;
    OptionsControls m_c;
    ProfileWorkingCopy m_profiles;
    ShownNumbers m_shown;
    QString m_openingSymbol;
    int m_helpTopic = 0;
};
