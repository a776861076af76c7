<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AppState</name>
    <message>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Dienstag</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
</context>
<context>
    <name>CombinedLineSource</name>
    <message>
        <source>it is not among the connections last read</source>
        <translation>sie ist nicht unter den zuletzt gelesenen Verbindungen</translation>
    </message>
    <message>
        <source>Try again.</source>
        <translation>Versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>CumulativeProjection</name>
    <message>
        <source>No projection: the cumulative total was reset on %1, a day still to come.</source>
        <translation>Keine Hochrechnung: Die Gesamtsumme wurde am %1 zurückgesetzt, einem Tag, der noch bevorsteht.</translation>
    </message>
    <message>
        <source>%1 since the reset on %2. At that pace the cumulative total will be about %3 at the end of the month.</source>
        <translation>%1 seit dem Zurücksetzen am %2. Bei diesem Tempo beträgt die Gesamtsumme am Monatsende etwa %3.</translation>
    </message>
    <message>
        <source>The cumulative total runs since %1, before this month. At its pace since then a whole month costs about %2.</source>
        <translation>Die Gesamtsumme läuft seit dem %1, also seit einem früheren Monat. Bei ihrem bisherigen Tempo kostet ein ganzer Monat etwa %2.</translation>
    </message>
</context>
<context>
    <name>DesktopNotifications</name>
    <message>
        <source>Disconnect now</source>
        <translation>Jetzt trennen</translation>
    </message>
</context>
<context>
    <name>DetectConnection</name>
    <message>
        <source>Try again, or hang up with &quot;poff&quot; or in your network settings.</source>
        <translation>Versuchen Sie es erneut, oder trennen Sie die Verbindung mit „poff“ oder in Ihren Netzwerkeinstellungen.</translation>
    </message>
    <message>
        <source>Linktally could not hang up &quot;%1&quot;: %2.</source>
        <translation>Linktally konnte die Verbindung „%1“ nicht trennen: %2.</translation>
    </message>
    <message>
        <source>Linktally could not hang up: the dial-up connections could not be read just now. %1</source>
        <translation>Linktally konnte die Verbindung nicht trennen: Die Einwahlverbindungen konnten gerade nicht gelesen werden. %1</translation>
    </message>
    <message>
        <source>Linktally could not read all the dial-up connections just now, so some may still be up. %1</source>
        <translation>Linktally konnte gerade nicht alle Einwahlverbindungen lesen, daher können einige noch bestehen. %1</translation>
    </message>
</context>
<context>
    <name>Meter</name>
    <message>
        <source>You have spent more than %1</source>
        <translation>Sie haben mehr als %1 ausgegeben</translation>
    </message>
    <message>
        <source>You have spent longer than %1 on the internet</source>
        <translation>Sie waren länger als %1 im Internet</translation>
    </message>
    <message>
        <source>You have run out of ISP free time</source>
        <translation>Ihre Inklusivzeit beim Anbieter ist aufgebraucht</translation>
    </message>
    <message>
        <source>The time is now: %1. Do you want to change to the &quot;%2&quot; charge rate?</source>
        <translation>Es ist jetzt %1. Möchten Sie zum Tarif „%2“ wechseln?</translation>
    </message>
    <message>
        <source>Are you sure you went to reset your total for this session? (It will be retained in the cumulative total)</source>
        <translation>Möchten Sie die Summe dieser Sitzung wirklich zurücksetzen? (Sie bleibt in der Gesamtsumme erhalten)</translation>
    </message>
    <message>
        <source>Are you sure you went to reset your cumulative total? </source>
        <translation>Möchten Sie die Gesamtsumme wirklich zurücksetzen? </translation>
    </message>
    <message>
        <source>Do you want to also reset the total for this session?</source>
        <translation>Möchten Sie auch die Summe dieser Sitzung zurücksetzen?</translation>
    </message>
    <message>
        <source>The settings store %1 is busy: another program is writing to it. Linktally goes on timing and will save the totals as soon as the store is free.</source>
        <translation>Der Einstellungsspeicher %1 ist belegt: Ein anderes Programm schreibt gerade hinein. Linktally misst weiter und speichert die Summen, sobald der Speicher frei ist.</translation>
    </message>
    <message>
        <source>The totals can&apos;t be saved in the settings store %1 (is the disk full?). Linktally goes on timing and will save them as soon as it can.</source>
        <translation>Die Summen können nicht im Einstellungsspeicher %1 gespeichert werden (ist der Datenträger voll?). Linktally misst weiter und speichert sie, sobald es möglich ist.</translation>
    </message>
    <message>
        <source>What comments would you like to add to the log for this dial?</source>
        <translation>Welchen Kommentar möchten Sie für diese Einwahl ins Protokoll schreiben?</translation>
    </message>
    <message>
        <source>Linktally - Comments</source>
        <translation>Linktally - Kommentar</translation>
    </message>
    <message>
        <source>Unable to open log file</source>
        <translation>Die Protokolldatei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>The records not yet written were kept in %1 and will be added to the log when the next record is written.</source>
        <translation>Die noch nicht geschriebenen Datensätze wurden in %1 aufbewahrt und werden dem Protokoll hinzugefügt, wenn der nächste Datensatz geschrieben wird.</translation>
    </message>
    <message>
        <source>The records not yet written could not be kept and are lost.</source>
        <translation>Die noch nicht geschriebenen Datensätze konnten nicht aufbewahrt werden und sind verloren.</translation>
    </message>
    <message>
        <source>Unlimited</source>
        <translation>Unbegrenzt</translation>
    </message>
    <message>
        <source>n/a</source>
        <translation>k. A.</translation>
    </message>
</context>
<context>
    <name>MeterBus</name>
    <message>
        <source>there is no session bus (%1)</source>
        <translation>es gibt keinen Sitzungsbus (%1)</translation>
    </message>
    <message>
        <source>the object %1 is taken on the session bus</source>
        <translation>das Objekt %1 ist auf dem Sitzungsbus bereits vergeben</translation>
    </message>
    <message>
        <source>the name %1 can&apos;t be had on the session bus (%2)</source>
        <translation>der Name %1 ist auf dem Sitzungsbus nicht zu bekommen (%2)</translation>
    </message>
    <message>
        <source>the name %1 is held by another copy of Linktally on the session bus; this copy takes it over when that one ends</source>
        <translation>der Name %1 gehört auf dem Sitzungsbus einer anderen Linktally-Instanz; diese Instanz übernimmt ihn, wenn jene endet</translation>
    </message>
    <message>
        <source>Linktally detects connections by itself in this profile; timing can be started and stopped only in manual mode.</source>
        <translation>Linktally erkennt Verbindungen in diesem Profil selbst; die Zeitmessung lässt sich nur im manuellen Modus starten und stoppen.</translation>
    </message>
    <message>
        <source>Linktally is waiting for an answer in one of its windows; try again once it is closed.</source>
        <translation>Linktally wartet in einem seiner Fenster auf eine Antwort; versuchen Sie es erneut, sobald es geschlossen ist.</translation>
    </message>
</context>
<context>
    <name>MeterStatus</name>
    <message>
        <source>there are %1 profiles and no word names one of them: %2</source>
        <translation>es gibt %1 Profile, und kein Wort nennt eines davon: %2</translation>
    </message>
    <message>
        <source>Linktally is running with profile %1.
</source>
        <translation>Linktally läuft mit dem Profil %1.
</translation>
    </message>
    <message>
        <source>Linktally is not running; stored totals of profile %1.
</source>
        <translation>Linktally läuft nicht; gespeicherte Summen des Profils %1.
</translation>
    </message>
    <message>
        <source>Timing:           %1
</source>
        <translation>Zeitmessung:        %1
</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>Timing:           no
</source>
        <translation>Zeitmessung:        nein
</translation>
    </message>
    <message>
        <source>This session:     %1  %2
</source>
        <translation>Diese Sitzung:      %1  %2
</translation>
    </message>
    <message>
        <source>Cumulative total: %1  %2
</source>
        <translation>Gesamtsumme:        %1  %2
</translation>
    </message>
    <message>
        <source>Rate:             %1
</source>
        <translation>Tarif:              %1
</translation>
    </message>
    <message>
        <source>Free time left:   %1
</source>
        <translation>Inklusivzeit übrig: %1
</translation>
    </message>
    <message>
        <source>Unlimited</source>
        <translation>Unbegrenzt</translation>
    </message>
    <message>
        <source>a copy runs in this session but did not answer: %1</source>
        <translation>eine Instanz läuft in dieser Sitzung, hat aber nicht geantwortet: %1</translation>
    </message>
</context>
<context>
    <name>NetworkManagerLineSource</name>
    <message>
        <source>NetworkManager did not deactivate it (%1: %2)</source>
        <translation>NetworkManager hat sie nicht deaktiviert (%1: %2)</translation>
    </message>
    <message>
        <source>NetworkManager could not be asked (no system bus)</source>
        <translation>NetworkManager war nicht erreichbar (kein Systembus)</translation>
    </message>
    <message>
        <source>Disconnect it in your network settings, where NetworkManager may ask for a password, or try again.</source>
        <translation>Trennen Sie sie in Ihren Netzwerkeinstellungen, wo NetworkManager eventuell nach einem Passwort fragt, oder versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>PppLineSource</name>
    <message>
        <source>the line is read from %1, where there is no process to stop</source>
        <translation>die Leitung wird aus %1 gelesen, wo es keinen Prozess zum Beenden gibt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names no process</source>
        <translation>„%1“ bezeichnet keinen Prozess</translation>
    </message>
    <message>
        <source>SIGTERM to its pppd (process %1) failed: %2</source>
        <translation>SIGTERM an ihren pppd (Prozess %1) ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>Hang it up with &quot;%1&quot; or in your network settings.</source>
        <translation>Trennen Sie sie mit „%1“ oder in Ihren Netzwerkeinstellungen.</translation>
    </message>
    <message>
        <source>its pppd (process %1) has already ended</source>
        <translation>ihr pppd (Prozess %1) ist bereits beendet</translation>
    </message>
    <message>
        <source>If the line is still up, try again, or hang it up with &quot;poff&quot; or in your network settings.</source>
        <translation>Falls die Leitung noch besteht, versuchen Sie es erneut, oder trennen Sie sie mit „poff“ oder in Ihren Netzwerkeinstellungen.</translation>
    </message>
    <message>
        <source>its pppd (process %1) belongs to %2, and Linktally may stop only a pppd of your own</source>
        <translation>ihr pppd (Prozess %1) gehört %2, und Linktally darf nur einen eigenen pppd beenden</translation>
    </message>
    <message>
        <source>Hang it up as that user or as root, for example with &quot;sudo %1&quot;, or in your network settings.</source>
        <translation>Trennen Sie sie als dieser Benutzer oder als root, zum Beispiel mit „sudo %1“, oder in Ihren Netzwerkeinstellungen.</translation>
    </message>
    <message>
        <source>another user</source>
        <translation>einem anderen Benutzer</translation>
    </message>
    <message>
        <source>user %1</source>
        <translation>Benutzer %1</translation>
    </message>
</context>
<context>
    <name>ProfileMessages</name>
    <message>
        <source>You must enter a name.</source>
        <translation>Sie müssen einen Namen eingeben.</translation>
    </message>
    <message>
        <source>There is already a profile with that name.</source>
        <translation>Es gibt bereits ein Profil mit diesem Namen.</translation>
    </message>
    <message>
        <source>That name can&apos;t be used for a profile: %1. A profile name can have at most %2 characters (between any two &quot;\&quot;), and no line break.</source>
        <translation>Dieser Name kann nicht für ein Profil verwendet werden: %1. Ein Profilname darf höchstens %2 Zeichen (zwischen zwei „\“) und keinen Zeilenumbruch enthalten.</translation>
    </message>
    <message>
        <source>Delete profile?</source>
        <translation>Profil löschen?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>The profile &quot;%1&quot; is the one in use, so it can&apos;t be deleted. Change to another profile first, then delete this one.</source>
        <translation>Das Profil „%1“ wird gerade verwendet und kann daher nicht gelöscht werden. Wechseln Sie zuerst zu einem anderen Profil und löschen Sie dann dieses.</translation>
    </message>
    <message>
        <source>The profile &quot;%1&quot; could not be created (error #%2: %3). The profile list is unchanged.</source>
        <translation>Das Profil „%1“ konnte nicht angelegt werden (Fehler #%2: %3). Die Profilliste ist unverändert.</translation>
    </message>
</context>
<context>
    <name>ProfileSettingsLoader</name>
    <message>
        <source>The totals kept in %1 at the last exit can&apos;t be written to the settings store %2 yet; Linktally goes on from them and writes them with its next save.</source>
        <translation>Die beim letzten Beenden in %1 aufbewahrten Summen können noch nicht in den Einstellungsspeicher %2 geschrieben werden; Linktally macht mit ihnen weiter und schreibt sie beim nächsten Speichern.</translation>
    </message>
</context>
<context>
    <name>ProgramOptions</name>
    <message>
        <source>--json goes with --status</source>
        <translation>--json gehört zu --status</translation>
    </message>
    <message>
        <source>the autostart entry&apos;s base; default ~/.config</source>
        <translation>Basis des Autostart-Eintrags; Vorgabe ~/.config</translation>
    </message>
    <message>
        <source>how the line is watched; auto (the default)
uses NetworkManager when it runs on the
system bus</source>
        <translation>wie die Leitung beobachtet wird; auto (die
Vorgabe) nutzt NetworkManager, wenn er auf
dem Systembus läuft</translation>
    </message>
    <message>
        <source>keep the start-up logo up N ms, not 2000</source>
        <translation>das Startlogo N ms lang zeigen, statt 2000</translation>
    </message>
    <message>
        <source>save the totals every N s while timing, not 60</source>
        <translation>Summen beim Messen alle N s speichern, statt 60</translation>
    </message>
    <message>
        <source>Usage: linktally [--] [PROFILE]
       linktally --status [--json] [--] [PROFILE]
Times dial-up connections and keeps their cost, from an icon in the tray.

  PROFILE        use the profile of that name (letter case and surrounding
                 blanks don&apos;t matter); without it, or when no word names a
                 profile, the program asks which profile to use
  --             end of options: a PROFILE after it may start with &quot;-&quot;
  --status       print the figures of the copy running in this session (asked
                 over the session bus), or when none runs the stored totals
                 of the profile a start would use; needs no display
  --json         with --status: print them as one JSON object
  -h, --help     show this text and end
  -v, --version  show the version and end

Settings and log live in the data folder. Only one copy runs at a time.
</source>
        <translation>Aufruf: linktally [--] [PROFIL]
        linktally --status [--json] [--] [PROFIL]
Misst die Dauer von Einwahlverbindungen und hält ihre Kosten fest, von einem
Symbol im Infobereich aus.

  PROFIL         das Profil dieses Namens verwenden (Groß-/Kleinschreibung und
                 Leerzeichen davor und danach zählen nicht); ohne PROFIL, oder
                 wenn kein Wort ein Profil nennt, fragt das Programm nach dem
                 Profil
  --             Ende der Optionen: ein PROFIL danach darf mit „-“ beginnen
  --status       die Zahlen der in dieser Sitzung laufenden Instanz ausgeben
                 (über den Sitzungsbus erfragt), oder wenn keine läuft, die
                 gespeicherten Summen des Profils, das ein Start verwenden
                 würde; braucht keine Anzeige
  --json         mit --status: als ein JSON-Objekt ausgeben
  -h, --help     diesen Text zeigen und beenden
  -v, --version  die Version zeigen und beenden

Einstellungen und Protokoll liegen im Datenordner. Es läuft immer nur eine
Instanz zugleich.
</translation>
    </message>
    <message>
        <source>Testing aids (environment)</source>
        <translation>Testhilfen (Umgebung)</translation>
    </message>
</context>
<context>
    <name>StartWithDesktop</name>
    <message>
        <source>The folder of %1 can&apos;t be created.</source>
        <translation>Der Ordner von %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>%1 can&apos;t be written: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 can&apos;t be removed: %2</source>
        <translation>%1 kann nicht entfernt werden: %2</translation>
    </message>
</context>
<context>
    <name>StartupMessages</name>
    <message>
        <source>%1 Please report this at %2</source>
        <translation>%1 Bitte melden Sie dies unter %2</translation>
    </message>
    <message>
        <source>There has been an error # %1 (%2) while starting.</source>
        <translation>Beim Start ist der Fehler # %1 (%2) aufgetreten.</translation>
    </message>
    <message>
        <source>There has been an error #%1 while loading the main window.</source>
        <translation>Beim Laden des Hauptfensters ist der Fehler #%1 aufgetreten.</translation>
    </message>
    <message>
        <source>Error #%1 in profile switch code.</source>
        <translation>Fehler #%1 beim Wechseln des Profils.</translation>
    </message>
    <message>
        <source>ERROR: Profile not selected.</source>
        <translation>FEHLER: Kein Profil ausgewählt.</translation>
    </message>
    <message>
        <source>Linktally is already running for this user, but it did not answer the request to show its window.</source>
        <translation>Linktally läuft für diesen Benutzer bereits, hat aber auf die Bitte, sein Fenster zu zeigen, nicht geantwortet.</translation>
    </message>
    <message>
        <source>If you close Linktally it will no longer be able to time Internet connections. Do you want to close Linktally?</source>
        <translation>Wenn Sie Linktally schließen, kann es die Dauer von Internetverbindungen nicht mehr messen. Möchten Sie Linktally schließen?</translation>
    </message>
    <message>
        <source>Close Linktally?</source>
        <translation>Linktally schließen?</translation>
    </message>
    <message>
        <source>The data folder %1 can&apos;t be created, so Linktally can&apos;t keep its settings.</source>
        <translation>Der Datenordner %1 kann nicht angelegt werden, daher kann Linktally seine Einstellungen nicht speichern.</translation>
    </message>
    <message>
        <source>The data folder %1 is read-only. Linktally must write its settings and its log of connections there, so it can&apos;t start. Make the folder writable, or set LINKTALLY_HOME to a writable folder.</source>
        <translation>Der Datenordner %1 ist schreibgeschützt. Linktally muss dort seine Einstellungen und sein Verbindungsprotokoll schreiben und kann daher nicht starten. Machen Sie den Ordner beschreibbar, oder setzen Sie LINKTALLY_HOME auf einen beschreibbaren Ordner.</translation>
    </message>
    <message>
        <source>Linktally can&apos;t use its lock file (%1), so it can&apos;t make sure it runs only once.</source>
        <translation>Linktally kann seine Sperrdatei (%1) nicht verwenden und daher nicht sicherstellen, dass es nur einmal läuft.</translation>
    </message>
    <message>
        <source>There has been an error #%1 (%2) while saving the totals.</source>
        <translation>Beim Speichern der Summen ist der Fehler #%1 (%2) aufgetreten.</translation>
    </message>
    <message>
        <source>%1 Linktally will now close.</source>
        <translation>%1 Linktally wird jetzt beendet.</translation>
    </message>
</context>
<context>
    <name>StoredForms</name>
    <message>
        <source>Overflow</source>
        <translation>Überlauf</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Typen unverträglich</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>Fehler %1</translation>
    </message>
</context>
<context>
    <name>UnloadSave</name>
    <message>
        <source>The settings store %1 is busy or can&apos;t be written; the totals were kept in %2 and will be saved at the next start</source>
        <translation>Der Einstellungsspeicher %1 ist belegt oder nicht beschreibbar; die Summen wurden in %2 aufbewahrt und werden beim nächsten Start gespeichert</translation>
    </message>
    <message>
        <source>The settings store %1 is busy or can&apos;t be written, and the totals could not be kept beside it</source>
        <translation>Der Einstellungsspeicher %1 ist belegt oder nicht beschreibbar, und die Summen konnten nicht daneben aufbewahrt werden</translation>
    </message>
</context>
</TS>
