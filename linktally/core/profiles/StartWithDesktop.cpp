// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartWithDesktop.h"

#include "NewFolders.h"
#include "RegistryTypes.h"
#include "Settings.h"
#include "SettingsPaths.h"
#include "WholeFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace StartWithDesktop {

namespace {

// The run value is written as a REG_SZ under HKEY_CURRENT_USER, and set() passes the empty text
// for off, so the value is overwritten rather than deleted. A RegistryError from the write goes
// out to set()'s caller.
void writeRunValue(const QString& text) {
    writeRegistryValue(SettingsPaths::runKey(), SettingsPaths::runValueName(), Registry::REG_SZ,
                       text, Registry::HKEY_CURRENT_USER);
}

// The folder is created with mode 0755 before the file is written whole as UTF-8 with mode 0644.
// Either failure becomes an AutostartError that names the entry's path.
void writeAutostartEntry(const QString& programPath) {
    // The session runs whatever the entry says: nobody else may change it.
    const QString path = autostartFilePath();
    if (!NewFolders::create(QFileInfo(path).path(), 0755))
        throw AutostartError(
            QCoreApplication::translate("StartWithDesktop", "The folder of %1 can't be created.")
                .arg(path));
    // writeWhole gives back an error text on failure and nothing on success.
    if (const std::optional<QString> error =
            WholeFileWriter::writeWhole(path, desktopEntry(programPath).toUtf8(), 0644))
        throw AutostartError(
            QCoreApplication::translate("StartWithDesktop", "%1 can't be written: %2")
                .arg(path, *error));
}

// A plain string value of a desktop entry: \ and line breaks escaped.
QString stringValue(const QString& text) {
    QString value = text;
    // The backslash is doubled first. Doing it after the other escapes would double the
    // backslashes they add, turning a line break into \\\\n instead of \\n.
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\n', QStringLiteral("\\n"));
    value.replace(u'\r', QStringLiteral("\\r"));
    value.replace(u'\t', QStringLiteral("\\t"));
    return value;
}

// A missing file counts as already removed, so turning the option off twice raises nothing. Only a
// failed remove of an existing file throws, with QFile's error text.
void removeAutostartEntry() {
    QFile file(autostartFilePath());
    if (file.exists() && !file.remove())
        throw AutostartError(
            QCoreApplication::translate("StartWithDesktop", "%1 can't be removed: %2")
                .arg(file.fileName(), file.errorString()));
}

} // namespace

// isFile() is used, so a folder standing at the entry's path counts as no entry.
bool entryExists() {
    return QFileInfo(autostartFilePath()).isFile();
}

QString installedProgramPath() {
    return QStringLiteral(LINKTALLY_INSTALLED_PROGRAM);
}

// The value is trimmed first, so a run value of only spaces reads as off.
bool isOn() {
    return !readRegistryValue(SettingsPaths::runKey(), SettingsPaths::runValueName(),
                              Registry::HKEY_CURRENT_USER)
                .toText()
                .trimmed()
                .isEmpty();
}

// The run value goes first. If it can't be written, the exception leaves before the autostart
// entry is changed. When on, programPath is both the run value and the entry's target.
void set(bool on, const QString& programPath) {
    writeRunValue(on ? programPath : QString());
    if (on)
        writeAutostartEntry(programPath);
    else
        removeAutostartEntry();
}

// An absolute XDG_CONFIG_HOME of /tmp/cfg gives /tmp/cfg/autostart/linktally.desktop. A relative
// one such as cfg falls back to the home folder's .config.
QString autostartFilePath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/linktally.desktop");
}

QString execValue(const QString& programPath) {
    // Inside double quotes the Exec key reserves " ` $ and \, and "%"
    // starts a field code; then the value itself escapes \ and line breaks.
    QString quoted;
    // Example: /opt/a"b%c becomes /opt/a\"b%%c inside the quotes. stringValue then doubles that
    // backslash, giving "/opt/a\\"b%%c".
    for (const QChar c : programPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        // A lone % would begin a field code such as %f, so it is written as %%.
        quoted += c == u'%' ? QStringLiteral("%%") : QString(c);
    }
    return stringValue(u'"' + quoted + u'"');
}

namespace {

// The installed path itself, or a link to it or from it (/bin and /usr/bin).
bool isInstalledProgram(const QString& programPath) {
    // Cleaned absolute paths are compared first, without touching the disk. Canonical paths
    // resolve links but are empty for missing files, so they are compared only when the installed
    // program exists.
    const QFileInfo program(programPath);
    const QFileInfo installed(installedProgramPath());
    if (QDir::cleanPath(program.absoluteFilePath()) == QDir::cleanPath(installed.filePath()))
        return true;
    return installed.exists() && program.canonicalFilePath() == installed.canonicalFilePath();
}

} // namespace

// For the installed program, TryExec and Exec are both its bare file name. Any other copy gets its
// path: escaped as a plain string for TryExec, and quoted for Exec.
QString desktopEntry(const QString& programPath) {
    const bool installed = isInstalledProgram(programPath);
    const QString program = QFileInfo(installedProgramPath()).fileName();
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Linktally\n"
               "Comment=Time dial-up and metered connections and keep their cost from the tray\n"
               "TryExec=%1\n"
               "Exec=%2\n"
               "Icon=io.github.linktally.Linktally\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n")
        .arg(installed ? program : stringValue(programPath),
             installed ? program : execValue(programPath));
}

} // namespace StartWithDesktop
