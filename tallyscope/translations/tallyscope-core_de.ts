<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ExportCommand</name>
    <message>
        <source>no such file</source>
        <translation>Datei nicht vorhanden</translation>
    </message>
    <message>
        <source>cannot read the log %1: %2</source>
        <translation>Protokoll %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Export the log entries to &lt;file&gt; (- for standard output) and end, without opening a window. The options below choose what is exported.</source>
        <translation>Die Protokolleinträge nach &lt;Datei&gt; exportieren (- für die Standardausgabe) und beenden, ohne ein Fenster zu öffnen. Die folgenden Optionen bestimmen, was exportiert wird.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Layout of the export: human (default), comma or tab (delimited lines) or csv (RFC 4180, for spreadsheets). Of the report: text (default), json or csv.</source>
        <translation>Aufbau des Exports: human (Standard), comma oder tab (getrennte Zeilen) oder csv (RFC 4180, für Tabellenkalkulationen). Des Berichts: text (Standard), json oder csv.</translation>
    </message>
    <message>
        <source>form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Start with the total time and cost (human layout only: refused with comma, tab or csv).</source>
        <translation>Mit der Gesamtzeit und den Gesamtkosten beginnen (nur im Aufbau human; mit comma, tab oder csv abgelehnt).</translation>
    </message>
    <message>
        <source>Include the comments.</source>
        <translation>Die Kommentare mit ausgeben.</translation>
    </message>
    <message>
        <source>Only entries of this profile (any letter case; Any or All: every profile).</source>
        <translation>Nur Einträge dieses Profils (Groß-/Kleinschreibung egal; Any oder All: jedes Profil).</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Only entries of this connection (any letter case; Any or All: every connection).</source>
        <translation>Nur Einträge dieser Verbindung (Groß-/Kleinschreibung egal; Any oder All: jede Verbindung).</translation>
    </message>
    <message>
        <source>Only entries started on or after this date (yyyy-mm-dd or the system&apos;s short date).</source>
        <translation>Nur Einträge, die an oder nach diesem Datum begannen (yyyy-mm-dd oder das kurze Datum des Systems).</translation>
    </message>
    <message>
        <source>date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Only entries started on or before this date.</source>
        <translation>Nur Einträge, die an oder vor diesem Datum begannen.</translation>
    </message>
    <message>
        <source>Only entries costing more than this amount (a point as decimal separator).</source>
        <translation>Nur Einträge, die mehr als diesen Betrag kosten (Punkt als Dezimaltrennzeichen).</translation>
    </message>
    <message>
        <source>amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Leave out successful dials.</source>
        <translation>Erfolgreiche Einwahlen auslassen.</translation>
    </message>
    <message>
        <source>Leave out failed dials.</source>
        <translation>Fehlgeschlagene Einwahlen auslassen.</translation>
    </message>
    <message>
        <source>Newest entry first (default: oldest first, the order of the log).</source>
        <translation>Neuester Eintrag zuerst (Standard: ältester zuerst, die Reihenfolge des Protokolls).</translation>
    </message>
    <message>
        <source>Read this log file instead of log.dat in the data folder.</source>
        <translation>Diese Protokolldatei statt log.dat im Datenordner lesen.</translation>
    </message>
    <message>
        <source>path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>--export needs a file name (- for standard output)</source>
        <translation>--export braucht einen Dateinamen (- für die Standardausgabe)</translation>
    </message>
    <message>
        <source>--format: &apos;%1&apos; is not human, comma, tab or csv</source>
        <translation>--format: „%1“ ist nicht human, comma, tab oder csv</translation>
    </message>
    <message>
        <source>--totals goes with --format human only, not with --format %1</source>
        <translation>--totals gehört nur zu --format human, nicht zu --format %1</translation>
    </message>
    <message>
        <source>--%1: &apos;%2&apos; is not a date (yyyy-mm-dd or %3)</source>
        <translation>--%1: „%2“ ist kein Datum (yyyy-mm-dd oder %3)</translation>
    </message>
    <message>
        <source>--cost-over: &apos;%1&apos; is not an amount</source>
        <translation>--cost-over: „%1“ ist kein Betrag</translation>
    </message>
    <message>
        <source>--no-successful and --no-failed together leave nothing to export</source>
        <translation>--no-successful und --no-failed zusammen lassen nichts zum Exportieren übrig</translation>
    </message>
    <message>
        <source>a date filter holds no date</source>
        <translation>ein Datumsfilter enthält kein Datum</translation>
    </message>
    <message>
        <source>cannot write to standard output</source>
        <translation>in die Standardausgabe kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>LinktallyLog</name>
    <message>
        <source>Error # %1 (%2) saving log.</source>
        <translation>Fehler Nr. %1 (%2) beim Speichern des Protokolls.</translation>
    </message>
    <message>
        <source>the folder %1 is read-only</source>
        <translation>der Ordner %1 ist schreibgeschützt</translation>
    </message>
    <message>
        <source>Unable to read the log %1: %2</source>
        <translation>Das Protokoll %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>log.dat was replaced by another program after it was loaded</source>
        <translation>log.dat wurde nach dem Laden von einem anderen Programm ersetzt</translation>
    </message>
    <message>
        <source>log.dat was shortened by another program after it was loaded</source>
        <translation>log.dat wurde nach dem Laden von einem anderen Programm gekürzt</translation>
    </message>
    <message>
        <source>log.dat is locked by another program</source>
        <translation>log.dat ist von einem anderen Programm gesperrt</translation>
    </message>
    <message>
        <source>log.dat is %1, not a file</source>
        <translation>log.dat ist %1, keine Datei</translation>
    </message>
</context>
<context>
    <name>LogView</name>
    <message>
        <source>Mon</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>So</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Time Started</source>
        <translation>Startzeit</translation>
    </message>
    <message>
        <source>Time Finished</source>
        <translation>Endzeit</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>Kosten</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Kommentare</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
</context>
<context>
    <name>PrintListing</name>
    <message>
        <source>Totals</source>
        <translation>Summen</translation>
    </message>
    <message>
        <source>Total time: %1</source>
        <translation>Gesamtzeit: %1</translation>
    </message>
    <message>
        <source>Total cost: %1</source>
        <translation>Gesamtkosten: %1</translation>
    </message>
</context>
<context>
    <name>ReportCommand</name>
    <message>
        <source>Add up the log entries by day, by month or by weekday and write the summary to standard output, without opening a window. The export&apos;s filters and --format text, json or csv apply.</source>
        <translation>Die Protokolleinträge nach Tag, Monat oder Wochentag zusammenzählen und die Übersicht in die Standardausgabe schreiben, ohne ein Fenster zu öffnen. Es gelten die Filter des Exports und --format text, json oder csv.</translation>
    </message>
    <message>
        <source>--report: &apos;%1&apos; is not daily, monthly or weekday</source>
        <translation>--report: „%1“ ist nicht daily, monthly oder weekday</translation>
    </message>
    <message>
        <source>--format: &apos;%1&apos; is not text, json or csv with --report</source>
        <translation>--format: „%1“ ist mit --report nicht text, json oder csv</translation>
    </message>
    <message>
        <source>--%1 goes with --export, not with --report</source>
        <translation>--%1 gehört zu --export, nicht zu --report</translation>
    </message>
    <message>
        <source>1 entry left out: its date could not be read</source>
        <translation>1 Eintrag ausgelassen: sein Datum war nicht lesbar</translation>
    </message>
    <message>
        <source>%1 entries left out: their date could not be read</source>
        <translation>%1 Einträge ausgelassen: ihr Datum war nicht lesbar</translation>
    </message>
</context>
<context>
    <name>StatisticsFigures</name>
    <message>
        <source>No dials this month</source>
        <translation>Diesen Monat keine Einwahlen</translation>
    </message>
    <message>
        <source>Several profiles: filter one</source>
        <translation>Mehrere Profile: nach einem filtern</translation>
    </message>
    <message>
        <source>No limit</source>
        <translation>Keine Grenze</translation>
    </message>
    <message>
        <source>Not this month</source>
        <translation>Nicht in diesem Monat</translation>
    </message>
    <message>
        <source>Used up %1</source>
        <translation>Aufgebraucht am %1</translation>
    </message>
</context>
<context>
    <name>ViewerSettings</name>
    <message>
        <source>Error %1 (%2)</source>
        <translation>Fehler %1 (%2)</translation>
    </message>
</context>
</TS>
