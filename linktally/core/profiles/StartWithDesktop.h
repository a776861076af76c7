// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

// "Run Linktally when I load Windows.": the run value "Linktally" under
// HKEY_CURRENT_USER holds the program's path when on and the empty text when
// off (it is never deleted), and the desktop session's autostart entry
// $XDG_CONFIG_HOME/autostart/linktally.desktop exists exactly when it is on.
namespace StartWithDesktop {

// The autostart entry could not be written or removed.
class AutostartError : public std::runtime_error {
public:
    explicit AutostartError(const QString& description)
        : std::runtime_error(description.toStdString())
        , m_description(description) {}
    QString description() const { return m_description; }

private:
    QString m_description;
};

// On when the run value, trimmed, is not empty.
bool isOn();

// Whether the autostart entry is really there: what the desktop session
// goes by, whatever the run value says.
bool entryExists();

// Where the package installs the program.
QString installedProgramPath();

// Writes the run value, then creates or removes the autostart entry. Raises
// RegistryError when the value can't be written (the entry is then left as
// it is) and AutostartError when the entry can't be written or removed.
void set(bool on, const QString& programPath);

// $XDG_CONFIG_HOME/autostart/linktally.desktop; ~/.config when
// XDG_CONFIG_HOME is unset, empty or not an absolute path.
QString autostartFilePath();

// The autostart entry that starts the program at programPath: the installed
// program by its name (found on the PATH, as the menu's entry does), any
// other copy (a build folder) by its path. TryExec names the same program,
// so that the session skips the entry once the program has gone.
QString desktopEntry(const QString& programPath);

// programPath as the Exec value of a desktop entry: quoted, with the
// characters that quoting and the value's own escapes reserve escaped.
QString execValue(const QString& programPath);

} // namespace StartWithDesktop
