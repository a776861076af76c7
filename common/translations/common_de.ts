<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutBox</name>
    <message>
        <source>Version: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>EnvironmentHelp</name>
    <message>
        <source>Environment</source>
        <translation>Umgebung</translation>
    </message>
    <message>
        <source>the data folder (settings store and log);
when unset, $XDG_DATA_HOME/linktally</source>
        <translation>der Datenordner (Einstellungsspeicher und
Protokoll); sonst $XDG_DATA_HOME/linktally</translation>
    </message>
    <message>
        <source>base of the data folder; default ~/.local/share</source>
        <translation>Basis des Datenordners; Vorgabe ~/.local/share</translation>
    </message>
    <message>
        <source>open the settings store read-only</source>
        <translation>den Einstellungsspeicher nur lesend öffnen</translation>
    </message>
    <message>
        <source>show no message or question: print each to
standard error and answer it yes (OK) or no</source>
        <translation>keine Meldung und keine Frage zeigen: jede auf
Standardfehler ausgeben und mit Ja (OK) oder
Nein beantworten</translation>
    </message>
    <message>
        <source>show them as usual, and print each one&apos;s text
to standard error as it opens</source>
        <translation>sie wie üblich zeigen und den Text jeder
Meldung beim Öffnen auf Standardfehler ausgeben</translation>
    </message>
    <message>
        <source>The manual page tells more: man %1</source>
        <translation>Mehr steht in der Handbuchseite: man %1</translation>
    </message>
</context>
<context>
    <name>ProgramCommandLine</name>
    <message>
        <source>Show this help.</source>
        <translation>Diese Hilfe anzeigen.</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>Die Version anzeigen.</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Weitere Informationen mit &apos;%1 --help&apos;.</translation>
    </message>
</context>
<context>
    <name>RegFileExporter</name>
    <message>
        <source>the key %1 does not exist</source>
        <translation>den Schlüssel %1 gibt es nicht</translation>
    </message>
    <message>
        <source>the key %1 can&apos;t be written to a .reg file: %2</source>
        <translation>der Schlüssel %1 kann nicht in eine .reg-Datei geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the value &quot;%1&quot; of %2 can&apos;t be written to a .reg file: %3</source>
        <translation>der Wert &quot;%1&quot; von %2 kann nicht in eine .reg-Datei geschrieben werden: %3</translation>
    </message>
</context>
<context>
    <name>RegFileImporter</name>
    <message>
        <source>%1: can&apos;t be read: %2</source>
        <translation>%1: kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1: larger than %2 MB, too large for a settings file</source>
        <translation>%1: größer als %2 MB, zu groß für eine Einstellungsdatei</translation>
    </message>
    <message>
        <source>%1: the settings store %2 can&apos;t be written; nothing was imported</source>
        <translation>%1: in den Einstellungsspeicher %2 kann nicht geschrieben werden; nichts wurde importiert</translation>
    </message>
    <message>
        <source>%1: the settings store %2 refused a change; nothing was imported</source>
        <translation>%1: der Einstellungsspeicher %2 hat eine Änderung abgelehnt; nichts wurde importiert</translation>
    </message>
</context>
<context>
    <name>RegFileParser</name>
    <message>
        <source>not a registry file: the first line must be &quot;%1&quot; or &quot;%2&quot;</source>
        <translation>keine Registrierungsdatei: die erste Zeile muss &quot;%1&quot; oder &quot;%2&quot; lauten</translation>
    </message>
    <message>
        <source>the line holds a NUL character</source>
        <translation>die Zeile enthält ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>a key line without its closing &quot;]&quot;</source>
        <translation>eine Schlüsselzeile ohne schließendes &quot;]&quot;</translation>
    </message>
    <message>
        <source>unexpected text after the key: &quot;%1&quot;</source>
        <translation>unerwarteter Text nach dem Schlüssel: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the key &quot;%1&quot; is not below HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER</source>
        <translation>der Schlüssel &quot;%1&quot; liegt nicht unter HKEY_LOCAL_MACHINE oder HKEY_CURRENT_USER</translation>
    </message>
    <message>
        <source>a root key can&apos;t be deleted</source>
        <translation>ein Stammschlüssel kann nicht gelöscht werden</translation>
    </message>
    <message>
        <source>the file names more and longer keys than one import may create</source>
        <translation>die Datei nennt mehr und längere Schlüssel, als ein Import anlegen darf</translation>
    </message>
    <message>
        <source>a value without a [key] line before it</source>
        <translation>ein Wert ohne [Schlüssel]-Zeile davor</translation>
    </message>
    <message>
        <source>a value name without its closing quote</source>
        <translation>ein Wertname ohne schließendes Anführungszeichen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a [key], a &quot;name&quot;=value or a comment</source>
        <translation>&quot;%1&quot; ist weder ein [Schlüssel] noch ein &quot;Name&quot;=Wert noch ein Kommentar</translation>
    </message>
    <message>
        <source>&quot;=&quot; expected after the value name</source>
        <translation>&quot;=&quot; nach dem Wertnamen erwartet</translation>
    </message>
    <message>
        <source>a text without its closing quote</source>
        <translation>ein Text ohne schließendes Anführungszeichen</translation>
    </message>
    <message>
        <source>unexpected text after the closing quote: &quot;%1&quot;</source>
        <translation>unerwarteter Text nach dem schließenden Anführungszeichen: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>unknown value data &quot;%1&quot;</source>
        <translation>unbekannte Wertdaten &quot;%1&quot;</translation>
    </message>
    <message>
        <source>a dword needs 1 to 8 hex digits, not &quot;%1&quot;</source>
        <translation>ein dword braucht 1 bis 8 Hexadezimalziffern, nicht &quot;%1&quot;</translation>
    </message>
    <message>
        <source>a value type &quot;hex(N)&quot; needs N in hex digits</source>
        <translation>ein Werttyp &quot;hex(N)&quot; braucht N in Hexadezimalziffern</translation>
    </message>
    <message>
        <source>&quot;:&quot; expected after &quot;hex&quot;</source>
        <translation>&quot;:&quot; nach &quot;hex&quot; erwartet</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a hex byte</source>
        <translation>&quot;%1&quot; ist kein Hexadezimalbyte</translation>
    </message>
    <message>
        <source>the UTF-16 text of a hex(%1) value has an odd number of bytes</source>
        <translation>der UTF-16-Text eines hex(%1)-Werts hat eine ungerade Anzahl Bytes</translation>
    </message>
</context>
<context>
    <name>RegistryNames</name>
    <message>
        <source>the key path is deeper than %1 levels</source>
        <translation>der Schlüsselpfad ist tiefer als %1 Ebenen</translation>
    </message>
    <message>
        <source>a key name holds a line break or NUL character</source>
        <translation>ein Schlüsselname enthält einen Zeilenumbruch oder ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>a key name is longer than %1 characters</source>
        <translation>ein Schlüsselname ist länger als %1 Zeichen</translation>
    </message>
    <message>
        <source>a value name holds a line break or NUL character</source>
        <translation>ein Wertname enthält einen Zeilenumbruch oder ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>a value name is longer than %1 characters</source>
        <translation>ein Wertname ist länger als %1 Zeichen</translation>
    </message>
</context>
<context>
    <name>RegistryStore</name>
    <message>
        <source>The settings store %1 can&apos;t be opened: %2.</source>
        <translation>Der Einstellungsspeicher %1 kann nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>The settings store %1 is damaged or is not a settings store. It has been left as it is; move it away to start with fresh settings.</source>
        <translation>Der Einstellungsspeicher %1 ist beschädigt oder kein Einstellungsspeicher. Er bleibt unverändert; verschieben Sie ihn, um mit neuen Einstellungen zu beginnen.</translation>
    </message>
    <message>
        <source>The file %1 is not a Linktally settings store: it belongs to another program. It has been left as it is; move it away to start with fresh settings.</source>
        <translation>Die Datei %1 ist kein Einstellungsspeicher von Linktally, sondern gehört einem anderen Programm. Sie bleibt unverändert; verschieben Sie sie, um mit neuen Einstellungen zu beginnen.</translation>
    </message>
</context>
<context>
    <name>RegistryValues</name>
    <message>
        <source>Failed to set registry value Key: &apos;%1&apos;,Section: &apos;%2&apos;,Key: &apos;%3&apos; to value: &apos;%4&apos;</source>
        <translation>Der Wert konnte nicht gespeichert werden: Schlüssel: &apos;%1&apos;, Abschnitt: &apos;%2&apos;, Name: &apos;%3&apos;, Wert: &apos;%4&apos;</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>it is %1, not a file</source>
        <translation>es ist %1, keine Datei</translation>
    </message>
    <message>
        <source>a file</source>
        <translation>eine Datei</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>ein FIFO</translation>
    </message>
    <message>
        <source>a character device</source>
        <translation>ein zeichenorientiertes Gerät</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>ein blockorientiertes Gerät</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>a special file</source>
        <translation>eine Spezialdatei</translation>
    </message>
</context>
<context>
    <name>WindowSystem</name>
    <message>
        <source>no display (neither DISPLAY nor WAYLAND_DISPLAY is set)</source>
        <translation>keine Anzeige (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)</translation>
    </message>
</context>
</TS>
