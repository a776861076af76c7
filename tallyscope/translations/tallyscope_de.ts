<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BackgroundWork</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>DaysGraph</name>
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
    <name>ExportDialog</name>
    <message>
        <source>Export log</source>
        <translation>Protokoll exportieren</translation>
    </message>
    <message>
        <source>Human readable format</source>
        <translation>Für Menschen lesbar</translation>
    </message>
    <message>
        <source>Machine readable format</source>
        <translation>Maschinenlesbar</translation>
    </message>
    <message>
        <source>Include totals</source>
        <translation>Summen einschließen</translation>
    </message>
    <message>
        <source>Include Comments</source>
        <translation>Kommentare einschließen</translation>
    </message>
    <message>
        <source>Comma delimited</source>
        <translation>Durch Komma getrennt</translation>
    </message>
    <message>
        <source>Tab delimited</source>
        <translation>Durch Tabulator getrennt</translation>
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
        <source>Exporting the log...</source>
        <translation>Das Protokoll wird exportiert...</translation>
    </message>
    <message>
        <source>Unable to create file.</source>
        <translation>Die Datei kann nicht angelegt werden.</translation>
    </message>
</context>
<context>
    <name>LogPrinter</name>
    <message>
        <source>Linktally log</source>
        <translation>Linktally-Protokoll</translation>
    </message>
    <message>
        <source>The printer could not be started.</source>
        <translation>Der Drucker konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The listing could not be sent to the printer.</source>
        <translation>Die Liste konnte nicht an den Drucker gesendet werden.</translation>
    </message>
    <message>
        <source>There is no printer to print on. Set up a printer and make it the default one, then print again.</source>
        <translation>Es gibt keinen Drucker. Richten Sie einen Drucker ein, machen Sie ihn zum Standarddrucker und drucken Sie dann erneut.</translation>
    </message>
    <message>
        <source>Printing the log...</source>
        <translation>Das Protokoll wird gedruckt...</translation>
    </message>
    <message>
        <source>Unable to print the log: %1</source>
        <translation>Das Protokoll kann nicht gedruckt werden: %1</translation>
    </message>
</context>
<context>
    <name>PrintingModule</name>
    <message>
        <source>%1 has no entry %2.</source>
        <translation>%1 hat keinen Einstiegspunkt %2.</translation>
    </message>
    <message>
        <source>Printing is not available: %1</source>
        <translation>Drucken ist nicht verfügbar: %1</translation>
    </message>
</context>
<context>
    <name>StatisticsWindow</name>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Per Day</source>
        <translation>Pro Tag</translation>
    </message>
    <message>
        <source>Per Month</source>
        <translation>Pro Monat</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Percent of usage for each day of week</source>
        <translation>Anteil der Nutzung je Wochentag in Prozent</translation>
    </message>
    <message>
        <source>Per Dial</source>
        <translation>Pro Einwahl</translation>
    </message>
    <message>
        <source>Total Dials:</source>
        <translation>Einwahlen gesamt:</translation>
    </message>
    <message>
        <source>Average Time:</source>
        <translation>Zeit im Schnitt:</translation>
    </message>
    <message>
        <source>Average Cost:</source>
        <translation>Kosten im Schnitt:</translation>
    </message>
    <message>
        <source>Failure rate:</source>
        <translation>Fehlerquote:</translation>
    </message>
    <message>
        <source>Average Dials:</source>
        <translation>Einwahlen im Schnitt:</translation>
    </message>
    <message>
        <source>This Month</source>
        <translation>Dieser Monat</translation>
    </message>
    <message>
        <source>Cost so far:</source>
        <translation>Kosten bisher:</translation>
    </message>
    <message>
        <source>Time so far:</source>
        <translation>Zeit bisher:</translation>
    </message>
    <message>
        <source>Cost by month end:</source>
        <translation>Kosten bis Monatsende:</translation>
    </message>
    <message>
        <source>Time by month end:</source>
        <translation>Zeit bis Monatsende:</translation>
    </message>
    <message>
        <source>Free time runs out:</source>
        <translation>Inklusivzeit endet:</translation>
    </message>
    <message>
        <source>Counting...</source>
        <translation>Wird gezählt...</translation>
    </message>
</context>
<context>
    <name>ViewerWindow</name>
    <message>
        <source>Linktally log viewer</source>
        <translation>Linktally-Protokollanzeige</translation>
    </message>
    <message>
        <source>Loading the log...</source>
        <translation>Das Protokoll wird geladen...</translation>
    </message>
    <message>
        <source>Only show log entries:</source>
        <translation>Nur Einträge zeigen:</translation>
    </message>
    <message>
        <source>Show successful dials</source>
        <translation>Erfolgreiche Einwahlen</translation>
    </message>
    <message>
        <source>Show failed dials</source>
        <translation>Fehlgeschlagene Einwahlen</translation>
    </message>
    <message>
        <source>For profile:</source>
        <translation>Für Profil:</translation>
    </message>
    <message>
        <source>Using connection:</source>
        <translation>Verbindung:</translation>
    </message>
    <message>
        <source>After:</source>
        <translation>Nach:</translation>
    </message>
    <message>
        <source>Before:</source>
        <translation>Vor:</translation>
    </message>
    <message>
        <source>Costing more than:</source>
        <translation>Teurer als:</translation>
    </message>
    <message>
        <source>Total time:</source>
        <translation>Gesamtzeit:</translation>
    </message>
    <message>
        <source>Total cost:</source>
        <translation>Gesamtkosten:</translation>
    </message>
    <message>
        <source>Export log</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Invalid date.</source>
        <translation>Ungültiges Datum.</translation>
    </message>
    <message>
        <source>Counting...</source>
        <translation>Wird gezählt...</translation>
    </message>
    <message>
        <source>Delete selected log entry?</source>
        <translation>Ausgewählten Protokolleintrag löschen?</translation>
    </message>
    <message>
        <source>Delete selected log entries?</source>
        <translation>Ausgewählte Protokolleinträge löschen?</translation>
    </message>
    <message>
        <source>Please enter comment for this log entry</source>
        <translation>Bitte geben Sie einen Kommentar zu diesem Protokolleintrag ein</translation>
    </message>
    <message>
        <source>Please enter comment for these log entries</source>
        <translation>Bitte geben Sie einen Kommentar zu diesen Protokolleinträgen ein</translation>
    </message>
    <message>
        <source>Save changes to log file?</source>
        <translation>Änderungen an der Protokolldatei speichern?</translation>
    </message>
    <message>
        <source>Saving the log...</source>
        <translation>Das Protokoll wird gespeichert...</translation>
    </message>
    <message>
        <source>The viewer&apos;s window and filter settings could not be saved: %1.</source>
        <translation>Die Fenster- und Filtereinstellungen der Protokollanzeige konnten nicht gespeichert werden: %1.</translation>
    </message>
    <message>
        <source>About Linktally log viewer</source>
        <translation>Über die Linktally-Protokollanzeige</translation>
    </message>
    <message>
        <source>A viewer/exporter/printer for Linktally&apos;s log file.</source>
        <translation>Zum Anzeigen, Exportieren und Drucken der Protokolldatei von Linktally.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Linktally log viewer: lists, filters and edits the log of connections kept by linktally. With --export it writes the log entries to a file instead, and with --report it adds them up by day, month or weekday, without a window.</source>
        <translation>Linktally-Protokollanzeige: listet, filtert und bearbeitet das Protokoll der Verbindungen, das linktally führt. Mit --export schreibt sie die Protokolleinträge stattdessen in eine Datei, und mit --report zählt sie sie nach Tag, Monat oder Wochentag zusammen, ohne Fenster.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>Show this log instead of log.dat in the data folder (saved back to it).</source>
        <translation>Dieses Protokoll statt log.dat im Datenordner zeigen (und dorthin zurückspeichern).</translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation>[DATEI]</translation>
    </message>
    <message>
        <source>--export and --report go one at a time</source>
        <translation>--export und --report gehen nur einzeln</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>--%1 needs --export or --report</source>
        <translation>--%1 braucht --export oder --report</translation>
    </message>
    <message>
        <source>%1: no such file</source>
        <translation>%1: Datei nicht vorhanden</translation>
    </message>
    <message>
        <source>tallyscope --export works without one</source>
        <translation>tallyscope --export kommt ohne aus</translation>
    </message>
</context>
</TS>
