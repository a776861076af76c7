<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AlarmWindow</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AlarmWindowLayout</name>
    <message>
        <source>Linktally Alarm</source>
        <translation>Linktally-Alarm</translation>
    </message>
</context>
<context>
    <name>AutoSelectDialog</name>
    <message>
        <source>Automatically switch to this charge rate between the days:</source>
        <translation>Automatisch zu diesem Tarif wechseln zwischen den Tagen:</translation>
    </message>
    <message>
        <source>and</source>
        <translation>und</translation>
    </message>
    <message>
        <source>And before:</source>
        <translation>Und vor:</translation>
    </message>
    <message>
        <source>O-Clock and after</source>
        <translation>Uhr und nach</translation>
    </message>
    <message>
        <source>O-Clock</source>
        <translation>Uhr</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Edit Auto Select for %1</source>
        <translation>Tarifzeiten für %1</translation>
    </message>
    <message>
        <source>The rule could not be saved (error #%1: %2).</source>
        <translation>Die Regel konnte nicht gespeichert werden (Fehler Nr. %1: %2).</translation>
    </message>
    <message>
        <source>Please enter an hour from 0 to 23 in both hour boxes.</source>
        <translation>Bitte geben Sie in beiden Stundenfeldern eine Stunde von 0 bis 23 ein.</translation>
    </message>
</context>
<context>
    <name>Calculator</name>
    <message>
        <source>Include ISP charges</source>
        <translation>Anbietergebühren einrechnen</translation>
    </message>
    <message>
        <source>Linktally Calculator</source>
        <translation>Linktally-Rechner</translation>
    </message>
    <message>
        <source>Time ..................</source>
        <translation>Zeit ..................</translation>
    </message>
    <message>
        <source>Rate.....................................</source>
        <translation>Tarif...................................</translation>
    </message>
    <message>
        <source>Result  = </source>
        <translation>Ergebnis  = </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DisconnectAlarmWindow</name>
    <message>
        <source>Linktally will disconnect you from the Internet in</source>
        <translation>Linktally trennt Ihre Internetverbindung in</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Don&apos;t ever automatically disconnect</source>
        <translation>Nie automatisch trennen</translation>
    </message>
    <message>
        <source>Disconnect Now</source>
        <translation>Jetzt trennen</translation>
    </message>
    <message>
        <source>Don&apos;t Disconnect</source>
        <translation>Nicht trennen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>FreeTimeDialog</name>
    <message>
        <source>Set ISP Free Time Left</source>
        <translation>Verbleibende Inklusivzeit festlegen</translation>
    </message>
    <message>
        <source>This form is useful if you have been surfing without Linktally or when you use Linktally for the first time.</source>
        <translation>Dieses Fenster ist nützlich, wenn Sie ohne Linktally im Internet waren oder Linktally zum ersten Mal verwenden.</translation>
    </message>
    <message>
        <source>Set free time left for this month to:</source>
        <translation>Verbleibende Inklusivzeit dieses Monats:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Linktally Help</source>
        <translation>Linktally-Hilfe</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>LogViewer</name>
    <message>
        <source>Unable to run log viewer. Try starting it from the start menu.</source>
        <translation>Die Protokollanzeige kann nicht gestartet werden. Starten Sie sie über das Startmenü.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>About Linktally</source>
        <translation>Über Linktally</translation>
    </message>
    <message>
        <source>Keep track of how much money and time you spend on the Internet.,</source>
        <translation>Behalten Sie im Blick, wie viel Geld und Zeit Sie im Internet verbringen.</translation>
    </message>
    <message>
        <source>Minimises the window: this desktop has no system tray to hide it in.</source>
        <translation>Minimiert das Fenster: Diese Arbeitsumgebung hat keinen Infobereich, in dem es sich verbergen könnte.</translation>
    </message>
</context>
<context>
    <name>MainWindowControls</name>
    <message>
        <source>This session</source>
        <translation>Diese Sitzung</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Zeit:</translation>
    </message>
    <message>
        <source>Money:</source>
        <translation>Betrag:</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Cumulative total</source>
        <translation>Gesamtsumme</translation>
    </message>
    <message>
        <source>Last reset:</source>
        <translation>Zurückgesetzt:</translation>
    </message>
    <message>
        <source>Phone charges</source>
        <translation>Telefongebühren</translation>
    </message>
    <message>
        <source>Charge rate:</source>
        <translation>Tarif:</translation>
    </message>
    <message>
        <source>Cost per minute:</source>
        <translation>Kosten pro Minute:</translation>
    </message>
    <message>
        <source>ISP charges</source>
        <translation>Anbietergebühren</translation>
    </message>
    <message>
        <source>Free time left:</source>
        <translation>Inklusivzeit übrig:</translation>
    </message>
    <message>
        <source>Cost per hour:</source>
        <translation>Kosten pro Stunde:</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Current Profile:</source>
        <translation>Aktuelles Profil:</translation>
    </message>
    <message>
        <source>Change Profile</source>
        <translation>Profil wechseln</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>View Log</source>
        <translation>Protokoll anzeigen</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Calculator</source>
        <translation>Rechner</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>NewProfileDialog</name>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>New Profile</source>
        <translation>Neues Profil</translation>
    </message>
</context>
<context>
    <name>OptionsControls</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>When the program is started.</source>
        <translation>Wenn das Programm gestartet wird.</translation>
    </message>
    <message>
        <source>When you connect to the internet.</source>
        <translation>Wenn Sie sich mit dem Internet verbinden.</translation>
    </message>
    <message>
        <source>Automatically hide to the system tray:</source>
        <translation>Automatisch in den Infobereich ausblenden:</translation>
    </message>
    <message>
        <source>Currency Letter:</source>
        <translation>Währungszeichen:</translation>
    </message>
    <message>
        <source>Start Linktally when I log in.</source>
        <translation>Linktally bei der Anmeldung starten.</translation>
    </message>
    <message>
        <source>Automatically detect connection and start timing.</source>
        <translation>Verbindung automatisch erkennen und Zeitmessung starten.</translation>
    </message>
    <message>
        <source>Automatically start timing when I start to connect.</source>
        <translation>Zeitmessung automatisch beim Verbindungsaufbau starten.</translation>
    </message>
    <message>
        <source>Automatically start timing only when I am properly connected.</source>
        <translation>Zeitmessung automatisch erst bei bestehender Verbindung starten.</translation>
    </message>
    <message>
        <source>Compatibility mode: time from the dial on, and log no failed dials.</source>
        <translation>Kompatibilitätsmodus: ab der Einwahl messen, keine fehlgeschlagenen Einwahlen protokollieren.</translation>
    </message>
    <message>
        <source>Edit Auto Select</source>
        <translation>Tarifzeiten</translation>
    </message>
    <message>
        <source>Costs</source>
        <translation>kostet</translation>
    </message>
    <message>
        <source>Per Minute</source>
        <translation>pro Minute</translation>
    </message>
    <message>
        <source>Ask me before automatically changing the charge rate.</source>
        <translation>Vor dem automatischen Tarifwechsel nachfragen.</translation>
    </message>
    <message>
        <source>Minimum charge:</source>
        <translation>Mindestgebühr:</translation>
    </message>
    <message>
        <source>Failed dials cost:</source>
        <translation>Fehlgeschlagene Einwahl kostet:</translation>
    </message>
    <message>
        <source>Unlimited free time</source>
        <translation>Unbegrenzte Inklusivzeit</translation>
    </message>
    <message>
        <source>Set free time left</source>
        <translation>Verbleibende Inklusivzeit festlegen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Free time ..................................</source>
        <translation>Inklusivzeit .............................</translation>
    </message>
    <message>
        <source>hours per month</source>
        <translation>Stunden pro Monat</translation>
    </message>
    <message>
        <source>Cost Per Hour (After free time) ......</source>
        <translation>Kosten pro Stunde (nach Inklusivzeit) ..</translation>
    </message>
    <message>
        <source>Reset day ..................................</source>
        <translation>Rücksetztag ...............................</translation>
    </message>
    <message>
        <source>Warn me when my</source>
        <translation>Warnen, wenn</translation>
    </message>
    <message>
        <source>Warn me when I run out of ISP free time</source>
        <translation>Warnen, wenn die Inklusivzeit aufgebraucht ist</translation>
    </message>
    <message>
        <source>Automatically disconnect from the Internet in</source>
        <translation>Internetverbindung automatisch trennen nach</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>total exceeds the </source>
        <translation>überschreitet bei </translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Log all Internet time.</source>
        <translation>Alle Internetzeit protokollieren.</translation>
    </message>
    <message>
        <source>Log failed dials.</source>
        <translation>Fehlgeschlagene Einwahlen protokollieren.</translation>
    </message>
    <message>
        <source> Add comments to log file.</source>
        <translation> Kommentare zur Protokolldatei hinzufügen.</translation>
    </message>
    <message>
        <source>View Log</source>
        <translation>Protokoll anzeigen</translation>
    </message>
    <message>
        <source>Time spent</source>
        <translation>Verbrauchte Zeit</translation>
    </message>
    <message>
        <source>Money spent</source>
        <translation>Ausgegebener Betrag</translation>
    </message>
    <message>
        <source>This session</source>
        <translation>Diese Sitzung</translation>
    </message>
    <message>
        <source>Cumulative total</source>
        <translation>Gesamtsumme</translation>
    </message>
    <message>
        <source>In TaskBar display:</source>
        <translation>In der Taskleiste zeigen:</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Bezogen auf:</translation>
    </message>
    <message>
        <source>New Profile</source>
        <translation>Neues Profil</translation>
    </message>
    <message>
        <source>Delete Profile</source>
        <translation>Profil löschen</translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <source>Some settings could not be saved (%1). They are in use now, but Linktally will have forgotten them the next time it starts.</source>
        <translation>Einige Einstellungen konnten nicht gespeichert werden (%1). Sie gelten jetzt, aber Linktally hat sie beim nächsten Start vergessen.</translation>
    </message>
    <message>
        <source>Linktally Options</source>
        <translation>Linktally-Optionen</translation>
    </message>
    <message>
        <source>This Session</source>
        <translation>Diese Sitzung</translation>
    </message>
    <message>
        <source>Cumulative</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>Kosten</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
</context>
<context>
    <name>OptionsPages</name>
    <message>
        <source>Misc</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Misc options</source>
        <translation>Allgemeine Optionen</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Settings for automatic connection detection</source>
        <translation>Einstellungen der automatischen Verbindungserkennung</translation>
    </message>
    <message>
        <source>Phone Charges</source>
        <translation>Telefongebühren</translation>
    </message>
    <message>
        <source>Set Telephone charges</source>
        <translation>Telefongebühren festlegen</translation>
    </message>
    <message>
        <source>ISP charges</source>
        <translation>Anbietergebühren</translation>
    </message>
    <message>
        <source>Set ISP (Internet Service Provider) charges</source>
        <translation>Gebühren des Anbieters (Internetanbieter) festlegen</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Set when alarm should go off</source>
        <translation>Festlegen, wann der Alarm ausgelöst wird</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Setup log</source>
        <translation>Protokoll einrichten</translation>
    </message>
    <message>
        <source>TaskBar</source>
        <translation>Taskleiste</translation>
    </message>
    <message>
        <source>Set options for TaskBar display</source>
        <translation>Optionen der Taskleistenanzeige festlegen</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Options for multiple profiles</source>
        <translation>Optionen für mehrere Profile</translation>
    </message>
</context>
<context>
    <name>OptionsSaver</name>
    <message>
        <source>error #%1: %2</source>
        <translation>Fehler Nr. %1: %2</translation>
    </message>
</context>
<context>
    <name>ProfileChooser</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Linktally - Select Profile</source>
        <translation>Linktally - Profil wählen</translation>
    </message>
</context>
<context>
    <name>ProgramStart</name>
    <message>
        <source>scripts and panels can&apos;t reach this copy: %1</source>
        <translation>Skripte und Leisten erreichen diese Instanz nicht: %1</translation>
    </message>
</context>
<context>
    <name>SplashWindow</name>
    <message>
        <source>Keep track of how much money and time you spend on the Internet.

Version %1</source>
        <translation>Behalten Sie im Blick, wie viel Geld und Zeit Sie im Internet verbringen.

Version %1</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Show Main Window</source>
        <translation>Hauptfenster anzeigen</translation>
    </message>
    <message>
        <source>View Log</source>
        <translation>Protokoll anzeigen</translation>
    </message>
    <message>
        <source>Change Current Profile</source>
        <translation>Aktuelles Profil wechseln</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
</context>
</TS>
