<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>RegistryTool</name>
    <message>
        <source>Usage: linktally-registry COMMAND [ARGUMENTS]

Reads and changes the Linktally settings store: registry.db in the data
folder, $LINKTALLY_HOME, else $XDG_DATA_HOME/linktally, else
~/.local/share/linktally.
</source>
        <translation>Aufruf: linktally-registry BEFEHL [ARGUMENTE]

Liest und ändert den Einstellungsspeicher von Linktally: registry.db im
Datenordner, $LINKTALLY_HOME, sonst $XDG_DATA_HOME/linktally, sonst
~/.local/share/linktally.
</translation>
    </message>
    <message>
        <source>Commands:
  export [FILE|-] [KEY]    Write KEY and everything below it (default: both
                           roots, everything) as a &quot;Windows Registry Editor
                           Version 5.00&quot; file to FILE, or to standard output
                           when FILE is - or left out. A single word that
                           names a key is taken as KEY.
  import FILE|-            Apply a REGEDIT4 or Version 5.00 .reg file: all of
                           it, or nothing when a line is malformed.
  set KEY NAME VALUE... [--type TYPE]
                           Set a value, creating KEY when missing. TYPE is
                           sz (default), expand_sz, multi_sz (items as several
                           VALUEs or as lines of one), dword (decimal or 0x hex)
                           or binary (hex bytes, e.g. 01,ff). NAME &quot;&quot; or @ is
                           the key&apos;s default value.
  delete KEY [NAME]        Delete the value NAME of KEY, or without NAME the key
                           and everything below it.
</source>
        <translation>Befehle:
  export [DATEI|-] [SCHLÜSSEL]
                           SCHLÜSSEL und alles darunter (Vorgabe: beide
                           Stämme, alles) als Datei im Format &quot;Windows
                           Registry Editor Version 5.00&quot; nach DATEI
                           schreiben, oder auf die Standardausgabe, wenn
                           DATEI - ist oder fehlt. Ein einzelnes Wort, das
                           einen Schlüssel nennt, gilt als SCHLÜSSEL.
  import DATEI|-           Eine .reg-Datei im Format REGEDIT4 oder Version
                           5.00 anwenden: ganz, oder gar nicht, wenn eine
                           Zeile fehlerhaft ist.
  set SCHLÜSSEL NAME WERT... [--type TYP]
                           Einen Wert setzen; SCHLÜSSEL wird angelegt, wenn
                           er fehlt. TYP ist sz (Vorgabe), expand_sz,
                           multi_sz (Einträge als mehrere WERTe oder als
                           Zeilen eines WERTs), dword (dezimal oder 0x hex)
                           oder binary (Hex-Bytes, z. B. 01,ff). NAME &quot;&quot; oder
                           @ ist der Standardwert des Schlüssels.
  delete SCHLÜSSEL [NAME]  Den Wert NAME von SCHLÜSSEL löschen, ohne NAME den
                           Schlüssel und alles darunter.
</translation>
    </message>
    <message>
        <source>KEY is a root and a path, e.g. HKEY_LOCAL_MACHINE\Software\Brindle\Linktally;
HKLM and HKCU abbreviate the roots.
</source>
        <translation>SCHLÜSSEL ist ein Stamm und ein Pfad, z. B.
HKEY_LOCAL_MACHINE\Software\Brindle\Linktally; HKLM und HKCU kürzen die
Stämme ab.
</translation>
    </message>
    <message>
        <source>Options:
  --type TYPE              The type of the value of &quot;set&quot;.
  -h, --help               Show this help.
  -v, --version            Show the version.
</source>
        <translation>Optionen:
  --type TYP               Der Typ des Werts von &quot;set&quot;.
  -h, --help               Diese Hilfe anzeigen.
  -v, --version            Die Version anzeigen.
</translation>
    </message>
    <message>
        <source>Exit status: 0 done, 1 failed (nothing changed), 2 bad arguments.
</source>
        <translation>Exit-Status: 0 erledigt, 1 misslungen (nichts geändert), 2 falsche Argumente.
</translation>
    </message>
    <message>
        <source>--type belongs to &quot;set&quot;</source>
        <translation>--type gehört zu &quot;set&quot;</translation>
    </message>
    <message>
        <source>a command is missing</source>
        <translation>ein Befehl fehlt</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>unbekannter Befehl &quot;%1&quot;</translation>
    </message>
    <message>
        <source>export takes at most FILE and KEY</source>
        <translation>export nimmt höchstens DATEI und SCHLÜSSEL</translation>
    </message>
    <message>
        <source>import takes one FILE</source>
        <translation>import nimmt eine DATEI</translation>
    </message>
    <message>
        <source>(standard input)</source>
        <translation>(Standardeingabe)</translation>
    </message>
    <message>
        <source>set takes KEY, NAME and VALUE</source>
        <translation>set nimmt SCHLÜSSEL, NAME und WERT</translation>
    </message>
    <message>
        <source>unknown type &quot;%1&quot; (%2)</source>
        <translation>unbekannter Typ &quot;%1&quot; (%2)</translation>
    </message>
    <message>
        <source>the settings store %1 can&apos;t be written</source>
        <translation>in den Einstellungsspeicher %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>delete takes KEY and perhaps NAME</source>
        <translation>delete nimmt SCHLÜSSEL und eventuell NAME</translation>
    </message>
    <message>
        <source>the key %1 does not exist</source>
        <translation>den Schlüssel %1 gibt es nicht</translation>
    </message>
    <message>
        <source>the key %1 has no value &quot;%2&quot;</source>
        <translation>der Schlüssel %1 hat keinen Wert &quot;%2&quot;</translation>
    </message>
    <message>
        <source>the settings store %1 can&apos;t be written (it or its folder is read-only)</source>
        <translation>in den Einstellungsspeicher %1 kann nicht geschrieben werden (er oder sein Ordner ist schreibgeschützt)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not start with HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKLM or HKCU</source>
        <translation>&quot;%1&quot; beginnt nicht mit HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKLM oder HKCU</translation>
    </message>
    <message>
        <source>name a key below the root, e.g. %1\Software</source>
        <translation>nennen Sie einen Schlüssel unterhalb des Stamms, z. B. %1\Software</translation>
    </message>
    <message>
        <source>%1 can&apos;t be written: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>ToolArguments</name>
    <message>
        <source>The type of the value of &quot;set&quot;.</source>
        <translation>Der Typ des Werts von &quot;set&quot;.</translation>
    </message>
</context>
<context>
    <name>ValueArguments</name>
    <message>
        <source>only multi_sz takes more than one VALUE</source>
        <translation>nur multi_sz nimmt mehr als einen WERT</translation>
    </message>
    <message>
        <source>a dword is a whole number from -2147483648 to 4294967295 or 0x and up to 8 hex digits, not &quot;%1&quot;</source>
        <translation>ein dword ist eine ganze Zahl von -2147483648 bis 4294967295 oder 0x und bis zu 8 Hexadezimalziffern, nicht &quot;%1&quot;</translation>
    </message>
    <message>
        <source>binary data is pairs of hex digits (e.g. 01,ff or 01ff), not &quot;%1&quot;</source>
        <translation>binäre Daten sind Paare von Hexadezimalziffern (z. B. 01,ff oder 01ff), nicht &quot;%1&quot;</translation>
    </message>
</context>
</TS>
