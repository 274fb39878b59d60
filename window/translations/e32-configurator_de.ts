<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>e32::E32Configurator</name>
    <message>
        <source>Manufacturer: %1</source>
        <extracomment>Line of a port&apos;s tooltip; %1: the adapter&apos;s maker as the system reports it</extracomment>
        <translation>Hersteller: %1</translation>
    </message>
    <message>
        <source>Serial number: %1</source>
        <extracomment>Line of a port&apos;s tooltip; %1: the adapter&apos;s serial number</extracomment>
        <translation>Seriennummer: %1</translation>
    </message>
    <message>
        <source>USB VID:PID: %1</source>
        <extracomment>Line of a port&apos;s tooltip; %1: the USB vendor and product ids (0403:6001). Keep USB VID:PID</extracomment>
        <translation>USB VID:PID: %1</translation>
    </message>
    <message>
        <source>Internal error: %1</source>
        <extracomment>Log line of a fault of the program itself; %1: what went wrong, as the program says it</extracomment>
        <translation>Interner Fehler: %1</translation>
    </message>
    <message>
        <source>Internal error.</source>
        <extracomment>Log line of a fault of the program itself</extracomment>
        <translation>Interner Fehler.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <extracomment>Menu bar title; &amp; marks the access key, one a menu</extracomment>
        <translation>&amp;Datei</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>Open Profile…</source>
        <extracomment>File menu item: fills the form from a profile file (JSON), sending nothing</extracomment>
        <translation>Profil öffnen…</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Save Profile As…</source>
        <extracomment>File menu item: saves the form as a profile file (JSON)</extracomment>
        <translation>Profil speichern unter…</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Save Log As…</source>
        <extracomment>File menu item: saves the log pane&apos;s lines as a text file</extracomment>
        <translation>Protokoll speichern unter…</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Quit</source>
        <extracomment>File menu item: closes the window</extracomment>
        <translation>Beenden</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>&amp;Help</source>
        <extracomment>Menu bar title; &amp; marks the access key, one a menu</extracomment>
        <translation>&amp;Hilfe</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>Wiring and Modes…</source>
        <extracomment>Help menu item: shows how to wire the module to the adapter and its modes</extracomment>
        <translation>Verdrahtung und Betriebsmodi…</translation>
        <extra-menu>help</extra-menu>
    </message>
    <message>
        <source>About</source>
        <extracomment>Help menu item: the program&apos;s name and version
----------
Title of the About box (Help menu)</extracomment>
        <translation>Über</translation>
        <extra-menu>help</extra-menu>
    </message>
    <message>
        <source>&amp;Language</source>
        <extracomment>Menu bar title: the window&apos;s language; &amp; marks the access key, one a menu</extracomment>
        <translation>&amp;Sprache</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>System language</source>
        <extracomment>Language menu item: the window follows the language the system is set to</extracomment>
        <translation>Systemsprache</translation>
        <extra-menu>language</extra-menu>
    </message>
    <message>
        <source>Serial Connection (module must be in Mode 3 / M0=M1=1)</source>
        <extracomment>Title of the frame of the port, its speed and the connect button. M0 and M1 are the module&apos;s mode pins: keep them</extracomment>
        <translation>Serielle Verbindung (Modul muss in Modus 3 sein / M0=M1=1)</translation>
    </message>
    <message>
        <source>Port:</source>
        <extracomment>Caption of the drop-down of serial ports</extracomment>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Config Baud:</source>
        <extracomment>Caption of the drop-down of the speed the port opens at for configuring (9600)</extracomment>
        <translation>Konfig.-Baudrate:</translation>
    </message>
    <message>
        <source>Refresh</source>
        <extracomment>Button: lists the serial ports again</extracomment>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Auto-drive M0/M1 via RTS/DTR (RTS=M0, DTR=M1) around each command</source>
        <extracomment>Check box: the adapter&apos;s RTS and DTR lines, wired to the module&apos;s M0 and M1 pins, put it in Mode 3 around each command. Keep the pin and line names</extracomment>
        <translation>M0/M1 bei jedem Befehl automatisch über RTS/DTR steuern (RTS=M0, DTR=M1)</translation>
    </message>
    <message>
        <source>Module Parameters</source>
        <extracomment>Title of the frame of the module&apos;s settings</extracomment>
        <translation>Modulparameter</translation>
    </message>
    <message>
        <source>Frequency: -- MHz</source>
        <extracomment>The frequency label before a channel is known; it soon shows the channel&apos;s frequency</extracomment>
        <translation>Frequenz: -- MHz</translation>
    </message>
    <message>
        <source>Actions</source>
        <extracomment>Title of the frame of the command buttons</extracomment>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>Read Parameters</source>
        <extracomment>Button: reads the module&apos;s settings into the form</extracomment>
        <translation>Parameter lesen</translation>
    </message>
    <message>
        <source>Write Parameters</source>
        <extracomment>Button: writes the form to the module, after a confirmation</extracomment>
        <translation>Parameter schreiben</translation>
    </message>
    <message>
        <source>Read Version</source>
        <extracomment>Button: reads the module&apos;s band and firmware version into the log</extracomment>
        <translation>Version lesen</translation>
    </message>
    <message>
        <source>Reset Module</source>
        <extracomment>Button: restarts the module, after a confirmation</extracomment>
        <translation>Modul neu starten</translation>
    </message>
    <message>
        <source>Restore Factory Defaults (local form only)</source>
        <extracomment>Button: fills the form with the band&apos;s factory settings; sends nothing</extracomment>
        <translation>Werkseinstellungen laden (nur Formular)</translation>
    </message>
    <message>
        <source>Log</source>
        <extracomment>Title of the frame of the log pane, where every byte sent and received is shown</extracomment>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Qt Serial Port is not available in this build: install it with &apos;%1&apos; and rebuild.</source>
        <extracomment>Log line; %1: the command that installs the library. Qt Serial Port is a name: keep it</extracomment>
        <translation>Qt Serial Port ist in diesem Build nicht verfügbar: mit „%1“ installieren und neu kompilieren.</translation>
    </message>
    <message>
        <source>Found ports: [%1]</source>
        <extracomment>Log line; %1: the ports found, each in quotes, separated by commas (may be empty)</extracomment>
        <translation>Gefundene Ports: [%1]</translation>
    </message>
    <message>
        <source>Connect</source>
        <extracomment>Button: opens the port chosen</extracomment>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <extracomment>Button: closes the open port</extracomment>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Disconnected.</source>
        <extracomment>Log line: the port was closed</extracomment>
        <translation>Getrennt.</translation>
    </message>
    <message>
        <source>Missing dependency</source>
        <extracomment>Title of an error box: the program was built without a library it needs</extracomment>
        <translation>Fehlende Abhängigkeit</translation>
    </message>
    <message>
        <source>Qt Serial Port is not available in this build.
Install it with: %1, then rebuild.</source>
        <extracomment>Text of the &quot;Missing dependency&quot; box; %1: the command that installs it. Qt Serial Port is a name: keep it</extracomment>
        <translation>Qt Serial Port ist in diesem Build nicht verfügbar.
Mit %1 installieren und dann neu kompilieren.</translation>
    </message>
    <message>
        <source>No port</source>
        <extracomment>Title of a warning box: no serial port is chosen</extracomment>
        <translation>Kein Port</translation>
    </message>
    <message>
        <source>Select a serial port first.</source>
        <extracomment>Text of the &quot;No port&quot; box</extracomment>
        <translation>Bitte zuerst einen seriellen Port auswählen.</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <extracomment>Title of an error box: the port could not be opened; its text is the system&apos;s reason</extracomment>
        <translation>Verbindung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Connected to %1 @ %2 8N1</source>
        <extracomment>Log line; %1: the port, %2: its speed in baud. 8N1 is the serial format: keep it</extracomment>
        <translation>Verbunden mit %1 @ %2 8N1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <extracomment>Title of a warning box: a command needs an open port</extracomment>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>Connect to a serial port first.</source>
        <extracomment>Text of the &quot;Not connected&quot; box</extracomment>
        <translation>Bitte zuerst mit einem seriellen Port verbinden.</translation>
    </message>
    <message>
        <source>Disconnected: the serial device is gone (%1).</source>
        <extracomment>Log line: the adapter was unplugged or failed; %1: the system&apos;s reason</extracomment>
        <translation>Getrennt: Das serielle Gerät ist nicht mehr vorhanden (%1).</translation>
    </message>
    <message>
        <source>Form reset to factory-default values for %1. This does NOT send anything to the module.</source>
        <extracomment>Log line; %1: the band as the Frequency Band drop-down shows it, or the model chosen in the Module menu (E22-400T30). NOT is stressed
----------
Log line; %1: the band as the Frequency Band drop-down shows it. NOT is stressed</extracomment>
        <translation>Formular auf die Werkseinstellungen für %1 zurückgesetzt. Dabei wird NICHTS an das Modul gesendet.</translation>
    </message>
    <message>
        <source>Invalid input</source>
        <extracomment>Title of an error box: the form holds a value the module cannot take</extracomment>
        <translation>Ungültige Eingabe</translation>
    </message>
    <message>
        <source>Reply too short to parse.</source>
        <extracomment>Log line: the module&apos;s reply to Read Parameters was too short</extracomment>
        <translation>Antwort zu kurz zum Auswerten.</translation>
    </message>
    <message>
        <source>Form updated from module reply.</source>
        <extracomment>Log line: the form now shows the settings the module sent</extracomment>
        <translation>Formular aus der Antwort des Moduls aktualisiert.</translation>
    </message>
    <message>
        <source>Warning: the reply may be no parameter record (%1). Likely causes: %2. Check them before writing this form back.</source>
        <extracomment>Log line after Read Parameters; %1: why the reply seems wrong (&quot;all bytes are zero&quot;), %2: what to check. Both are phrases that go inside the sentence</extracomment>
        <translation>Warnung: Die Antwort ist möglicherweise kein Parametersatz (%1). Wahrscheinliche Ursachen: %2. Bitte prüfen, bevor dieses Formular zurückgeschrieben wird.</translation>
    </message>
    <message>
        <source>Unexpected reply length for parameter read.</source>
        <extracomment>Log line: the module&apos;s reply to Read Parameters had the wrong length</extracomment>
        <translation>Unerwartete Antwortlänge beim Lesen der Parameter.</translation>
    </message>
    <message>
        <source>SAVE</source>
        <extracomment>In the &quot;Confirm write&quot; question: the write is kept across power-down</extracomment>
        <translation>MIT SPEICHERN</translation>
    </message>
    <message>
        <source>NO-SAVE</source>
        <extracomment>In the &quot;Confirm write&quot; question: the write is lost at power-down</extracomment>
        <translation>OHNE SPEICHERN</translation>
    </message>
    <message>
        <source>Write these parameters to the module (%1)?

Bytes: %2</source>
        <extracomment>Question before a write; %1: SAVE or NO-SAVE as translated; %2: the bytes in hexadecimal</extracomment>
        <translation>Diese Parameter in das Modul schreiben (%1)?

Bytes: %2</translation>
    </message>
    <message>
        <source>Confirm write</source>
        <extracomment>Title of the question before a write</extracomment>
        <translation>Schreiben bestätigen</translation>
    </message>
    <message>
        <source>Write sent. Use &apos;Read Parameters&apos; to verify.</source>
        <extracomment>Log line; &apos;Read Parameters&apos; is the button: give it as that is translated</extracomment>
        <translation>Schreibbefehl gesendet. Zum Prüfen „Parameter lesen“ verwenden.</translation>
    </message>
    <message>
        <source>Confirm reset</source>
        <extracomment>Title of the question before a reset</extracomment>
        <translation>Neustart bestätigen</translation>
    </message>
    <message>
        <source>Send reset command to the module?</source>
        <extracomment>Text of the &quot;Confirm reset&quot; question</extracomment>
        <translation>Neustart-Befehl an das Modul senden?</translation>
    </message>
    <message>
        <source>Reset command sent. Wait for AUX to go high before further commands.</source>
        <extracomment>Log line. AUX is the module&apos;s busy pin: keep it</extracomment>
        <translation>Neustart-Befehl gesendet. Vor weiteren Befehlen warten, bis AUX auf High geht.</translation>
    </message>
    <message>
        <source>Save failed</source>
        <extracomment>Title of an error box: a file could not be written</extracomment>
        <translation>Speichern fehlgeschlagen</translation>
    </message>
    <message>
        <source>Could not write %1: %2
A file already there is as it was.</source>
        <extracomment>Text of the &quot;Save failed&quot; box; %1: the file&apos;s path, %2: the system&apos;s reason</extracomment>
        <translation>%1 konnte nicht geschrieben werden: %2
Eine bereits vorhandene Datei bleibt unverändert.</translation>
    </message>
    <message>
        <source>Profiles (*.json)</source>
        <extracomment>A file dialog&apos;s filter: keep the pattern in parentheses</extracomment>
        <translation>Profile (*.json)</translation>
        <extra-keep>(*.json)</extra-keep>
    </message>
    <message>
        <source>All files (*)</source>
        <extracomment>A file dialog&apos;s filter: keep the pattern in parentheses</extracomment>
        <translation>Alle Dateien (*)</translation>
        <extra-keep>(*)</extra-keep>
    </message>
    <message>
        <source>Open Profile</source>
        <extracomment>Title of the file dialog that opens a profile</extracomment>
        <translation>Profil öffnen</translation>
    </message>
    <message>
        <source>Profile loaded from %1</source>
        <extracomment>Log line; %1: the file&apos;s path</extracomment>
        <translation>Profil geladen aus %1</translation>
    </message>
    <message>
        <source>Nothing was loaded; the form is unchanged.</source>
        <extracomment>First line of the &quot;Invalid profile&quot; box; the faults follow, one a line</extracomment>
        <translation>Es wurde nichts geladen; das Formular ist unverändert.</translation>
    </message>
    <message>
        <source>Invalid profile</source>
        <extracomment>Title of an error box: a profile file cannot be loaded</extracomment>
        <translation>Ungültiges Profil</translation>
    </message>
    <message>
        <source>Save Profile As</source>
        <extracomment>Title of the file dialog that saves the form as a profile</extracomment>
        <translation>Profil speichern unter</translation>
    </message>
    <message>
        <source>Profile saved to %1</source>
        <extracomment>Log line; %1: the file&apos;s path</extracomment>
        <translation>Profil gespeichert unter %1</translation>
    </message>
    <message>
        <source>Text files (*.txt *.log)</source>
        <extracomment>A file dialog&apos;s filter: keep the pattern in parentheses</extracomment>
        <translation>Textdateien (*.txt *.log)</translation>
        <extra-keep>(*.txt *.log)</extra-keep>
    </message>
    <message>
        <source>Save Log As</source>
        <extracomment>Title of the file dialog that saves the log</extracomment>
        <translation>Protokoll speichern unter</translation>
    </message>
    <message>
        <source>Log saved to %1</source>
        <extracomment>Log line; %1: the file&apos;s path</extracomment>
        <translation>Protokoll gespeichert unter %1</translation>
    </message>
    <message>
        <source>See the section Wiring of the README.</source>
        <extracomment>Text of the wiring page when the program lacks it. Wiring is the README&apos;s heading: keep it</extracomment>
        <translation>Siehe Abschnitt Wiring in der README.</translation>
    </message>
    <message>
        <source>Wiring and Modes</source>
        <extracomment>Title of the wiring page (Help menu)</extracomment>
        <translation>Verdrahtung und Betriebsmodi</translation>
    </message>
    <message>
        <source>%1
Version %2
Qt %3</source>
        <extracomment>Text of the About box; %1: the program&apos;s name, %2: its version, %3: Qt&apos;s version</extracomment>
        <translation>%1
Version %2
Qt %3</translation>
    </message>
    <message>
        <source>Virtual Module, %1 MHz band: no hardware is involved</source>
        <extracomment>Title of the connection frame while the window talks to a module it makes up itself, not to a serial port; %1: the band in MHz, 400 or 900</extracomment>
        <translation>Virtuelles Modul, %1-MHz-Band: keine Hardware beteiligt</translation>
    </message>
    <message>
        <source>Connected to a virtual module of the %1 MHz band: no hardware is involved, and nothing is sent to a radio.</source>
        <extracomment>Log line: the window now talks to a module it makes up itself; %1: the band in MHz, 400 or 900</extracomment>
        <translation>Verbunden mit einem virtuellen Modul des %1-MHz-Bands: keine Hardware beteiligt, an kein Funkmodul wird etwas gesendet.</translation>
    </message>
    <message>
        <source>Write sent to the virtual module, not to a radio. Use &apos;Read Parameters&apos; to verify.</source>
        <extracomment>Log line after a write to the module the window makes up itself; &apos;Read Parameters&apos; is the button: give it as that is translated</extracomment>
        <translation>Schreibbefehl an das virtuelle Modul gesendet, nicht an ein Funkmodul. Zum Prüfen „Parameter lesen“ verwenden.</translation>
    </message>
    <message>
        <source>Reset command sent to the virtual module, not to a radio.</source>
        <extracomment>Log line after a reset of the module the window makes up itself</extracomment>
        <translation>Neustart-Befehl an das virtuelle Modul gesendet, nicht an ein Funkmodul.</translation>
    </message>
    <message>
        <source>Connect to a Virtual Module</source>
        <extracomment>File menu item: opens a list of the bands, each a module that the window makes up itself, to try it without hardware</extracomment>
        <translation>Mit virtuellem Modul verbinden</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Virtual Module %1: no hardware is involved</source>
        <extracomment>Title of the connection frame while the window talks to a module it makes up itself, not to a serial port; %1: the model as printed on it (E22-400T30)</extracomment>
        <translation>Virtuelles Modul %1: keine Hardware beteiligt</translation>
    </message>
    <message>
        <source>Serial Connection (module must be in Mode 2 / M0=0, M1=1)</source>
        <extracomment>Title of the frame of the port, its speed and the connect button, with an E22 chosen: its configuration is Mode 2. M0 and M1 are the module&apos;s mode pins: keep them</extracomment>
        <translation>Serielle Verbindung (Modul muss in Modus 2 sein / M0=0, M1=1)</translation>
    </message>
    <message>
        <source>The module answered FF FF FF, as an E22 or E220 answers a command it cannot take: this looks like an E22 or E220, not an E32. Choose its model in the Module menu; nothing was loaded or written.</source>
        <extracomment>Log line: an E32 command was answered FF FF FF, as a register family&apos;s module refuses what it cannot take. Module is the menu: give it as that is translated</extracomment>
        <translation>Das Modul antwortete FF FF FF, wie ein E22 oder E220 auf einen Befehl antwortet, den es nicht annimmt: Das sieht nach einem E22 oder E220 aus, nicht nach einem E32. Wählen Sie sein Modell im Menü Modul; nichts wurde geladen oder geschrieben.</translation>
    </message>
    <message>
        <source>%1 is a profile of the %2: the Module menu switches to it.</source>
        <extracomment>Log line before a profile of another model is loaded; %1: the file&apos;s path, %2: the model it names (E32-433T30D). Module is the menu: give it as that is translated</extracomment>
        <translation>%1 ist ein Profil des %2: Das Menü Modul wechselt zu diesem Modell.</translation>
    </message>
    <message>
        <source>&amp;Module</source>
        <extracomment>Menu bar title: the kind of radio module, chosen by the name printed on it; &amp; marks the access key, one a menu</extracomment>
        <translation>&amp;Modul</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>The %1 has no reset command: power the module off and on to restart it.</source>
        <extracomment>Tooltip of the disabled Reset Module button; %1: the family (E22, E220)</extracomment>
        <translation>Das %1 hat keinen Neustart-Befehl: Schalten Sie das Modul aus und wieder ein, um es neu zu starten.</translation>
    </message>
    <message>
        <source>Connected to a virtual %1: no hardware is involved, and nothing is sent to a radio.</source>
        <extracomment>Log line: the window now talks to a module it makes up itself; %1: the model as printed on it (E22-400T30)</extracomment>
        <translation>Mit einem virtuellen %1 verbunden: keine Hardware beteiligt, und nichts wird an ein Funkgerät gesendet.</translation>
    </message>
    <message>
        <source>No answer: check that the module is an %1 in its configuration mode (M0=%2, M1=%3) and that the Module menu names its model.</source>
        <extracomment>Log line after a register command went unanswered; %1: the family (E22, E220), %2 and %3: the levels of its mode pins M0 and M1 (0 or 1). Module is the menu: give it as that is translated</extracomment>
        <translation>Keine Antwort: Prüfen Sie, ob das Modul ein %1 in seinem Konfigurationsmodus ist (M0=%2, M1=%3) und ob das Menü Modul sein Modell nennt.</translation>
    </message>
    <message>
        <source>The module refused %1 (FF FF FF): check that it is an %2 and that the Module menu names its model.</source>
        <extracomment>Log line: a register command was answered FF FF FF; %1: the command&apos;s name in capitals (READ REGISTERS), as in the traffic lines; %2: the family (E22, E220). Module is the menu: give it as that is translated</extracomment>
        <translation>Das Modul hat %1 abgelehnt (FF FF FF): Prüfen Sie, ob es ein %2 ist und ob das Menü Modul sein Modell nennt.</translation>
    </message>
    <message>
        <source>Unexpected reply to %1: nothing was loaded.</source>
        <extracomment>Log line: the answer to a register command was short or not its echo; %1: the command&apos;s name in capitals (READ REGISTERS), as in the traffic lines</extracomment>
        <translation>Unerwartete Antwort auf %1: nichts wurde geladen.</translation>
    </message>
    <message>
        <source>The %1 cannot hold this %2.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box; %1: the model (E22-400T30), %2: the setting&apos;s name as a profile writes it (channel)</extracomment>
        <translation>Das %1 kann diesen Wert von %2 nicht speichern.</translation>
    </message>
    <message>
        <source>Write confirmed: the module&apos;s answer holds the registers written (the key, which it answers as 0, aside).</source>
        <extracomment>Log line after a register write; the key is left out of the comparison because the module answers it as 0</extracomment>
        <translation>Schreiben bestätigt: Die Antwort des Moduls enthält die geschriebenen Register (außer dem Schlüssel, den es als 0 meldet).</translation>
    </message>
    <message>
        <source>Warning: the module&apos;s answer does not hold the registers written. Use &apos;Read Parameters&apos; to check what it keeps.</source>
        <extracomment>Log line after a register write; &apos;Read Parameters&apos; is the button: give it as that is translated</extracomment>
        <translation>Warnung: Die Antwort des Moduls enthält nicht die geschriebenen Register. Prüfen Sie mit „Parameter lesen“, was es speichert.</translation>
    </message>
    <message>
        <source>The %1 has neither a version command nor product information: nothing was sent.</source>
        <extracomment>Log line after Read Version with a family that has none; %1: the family (E220)</extracomment>
        <translation>Das %1 hat weder einen Versionsbefehl noch Produktinformationen: nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>Product information (registers %1H up): %2. The maker publishes no meaning of these bytes.</source>
        <extracomment>Log line after Read Version with an E22; %1: the first register in hexadecimal (80), H marks hexadecimal; %2: the bytes in hexadecimal</extracomment>
        <translation>Produktinformationen (Register ab %1H): %2. Der Hersteller veröffentlicht keine Bedeutung dieser Bytes.</translation>
    </message>
    <message>
        <source>The profile holds a key, which the window does not load: type it into the Key field to write it.</source>
        <extracomment>Log line after a profile with a key was loaded. Key is the form&apos;s field: give it as that is translated. The key itself is a secret and is never shown</extracomment>
        <translation>Das Profil enthält einen Schlüssel, den das Fenster nicht übernimmt: Geben Sie ihn in das Feld „Schlüssel“ ein, um ihn zu schreiben.</translation>
    </message>
</context>
<context>
    <name>e32::Form</name>
    <message>
        <source>Frequency Band:</source>
        <extracomment>Caption of the drop-down of the module&apos;s frequency band</extracomment>
        <translation>Frequenzband:</translation>
    </message>
    <message>
        <source>Save Mode:</source>
        <extracomment>Caption of the drop-down: whether a write is kept across power-down</extracomment>
        <translation>Speichermodus:</translation>
    </message>
    <message>
        <source>Module Address (0-65535):</source>
        <extracomment>Caption of the entry of the module&apos;s address</extracomment>
        <translation>Moduladresse (0-65535):</translation>
    </message>
    <message>
        <source>Channel:</source>
        <extracomment>Caption of the channel entry; at once replaced by the one with the band&apos;s range</extracomment>
        <translation>Kanal:</translation>
    </message>
    <message>
        <source>UART Baud Rate:</source>
        <extracomment>Caption of the drop-down of the module&apos;s serial speed in normal use (UART: keep the name)</extracomment>
        <translation>UART-Baudrate:</translation>
    </message>
    <message>
        <source>Serial Parity:</source>
        <extracomment>Caption of the drop-down of data bits, parity and stop bits (8N1, 8O1, 8E1)</extracomment>
        <translation>Parität:</translation>
    </message>
    <message>
        <source>Air Rate:</source>
        <extracomment>Caption of the drop-down of the radio&apos;s data rate over the air (0.3k to 19.2k bit/s)</extracomment>
        <translation>Funk-Datenrate:</translation>
    </message>
    <message>
        <source>TX Power (dBm):</source>
        <extracomment>Caption of the drop-down of the radio&apos;s transmit power (TX: transmit; dBm: keep)</extracomment>
        <translation>Sendeleistung (dBm):</translation>
    </message>
    <message>
        <source>Transmit Mode:</source>
        <extracomment>Caption of the drop-down: transparent or fixed-point (addressed) transmission</extracomment>
        <translation>Übertragungsmodus:</translation>
    </message>
    <message>
        <source>IO Drive:</source>
        <extracomment>Caption of the drop-down of how the module drives its TXD and AUX pins (IO: keep)</extracomment>
        <translation>IO-Ausgangsart:</translation>
    </message>
    <message>
        <source>FEC:</source>
        <extracomment>Caption of the drop-down of forward error correction over the air (FEC: keep the name)</extracomment>
        <translation>FEC:</translation>
    </message>
    <message>
        <source>WOR Wake-up Time (ms):</source>
        <extracomment>Caption of the drop-down of the wake-on-radio interval in milliseconds (WOR: keep)</extracomment>
        <translation>WOR-Aufwachzeit (ms):</translation>
    </message>
    <message>
        <source>Save (0xC0)</source>
        <extracomment>Save Mode item: the write is kept across power-down; 0xC0 is the command byte, keep it</extracomment>
        <translation>Mit Speichern (0xC0)</translation>
    </message>
    <message>
        <source>No Save (0xC2)</source>
        <extracomment>Save Mode item: the write is lost at power-down; 0xC2 is the command byte, keep it</extracomment>
        <translation>Ohne Speichern (0xC2)</translation>
    </message>
    <message>
        <source>Transparent</source>
        <extracomment>Transmit Mode item: every module on the channel and address receives what is sent</extracomment>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Fixed-point</source>
        <extracomment>Transmit Mode item: each message starts with the address and channel it goes to</extracomment>
        <translation>Feste Adressierung</translation>
    </message>
    <message>
        <source>Push-pull (default)</source>
        <extracomment>IO Drive item: pins driven high and low (push-pull output); the usual setting</extracomment>
        <translation>Push-Pull (Standard)</translation>
    </message>
    <message>
        <source>Open-drain</source>
        <extracomment>IO Drive item: pins only pulled low (open-drain output), for an external pull-up</extracomment>
        <translation>Open-Drain</translation>
    </message>
    <message>
        <source>On (default)</source>
        <extracomment>FEC item: forward error correction on; the usual setting</extracomment>
        <translation>Ein (Standard)</translation>
    </message>
    <message>
        <source>Off</source>
        <extracomment>FEC item: forward error correction off</extracomment>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Channel (0-%1 dec / 0x00-%2H):</source>
        <extracomment>Caption of the channel entry. %1: the band&apos;s highest channel in decimal, %2: the same in hexadecimal (H marks hexadecimal). Keep it short: it sits left of a narrow entry</extracomment>
        <translation>Kanal (0-%1 dez / 0x00-%2H):</translation>
    </message>
    <message>
        <source>Frequency: invalid channel</source>
        <extracomment>The frequency label when the channel typed is no whole number</extracomment>
        <translation>Frequenz: ungültiger Kanal</translation>
    </message>
    <message>
        <source>Frequency: channel out of range for this band (max %1)</source>
        <extracomment>The frequency label when the channel typed is outside the band; %1: its highest channel</extracomment>
        <translation>Frequenz: Kanal außerhalb dieses Bands (max. %1)</translation>
    </message>
    <message>
        <source>Frequency: %1 MHz  (base %2 + CHAN %3)</source>
        <extracomment>The frequency label: %1 the carrier in MHz, %2 the band&apos;s channel 0 in MHz, %3 the channel. CHAN is the module&apos;s register: keep it. Two blanks before the parenthesis</extracomment>
        <translation>Frequenz: %1 MHz  (Basis %2 + CHAN %3)</translation>
    </message>
</context>
<context>
    <name>e32::LogView</name>
    <message>
        <source>&amp;Copy</source>
        <extracomment>Log pane&apos;s context menu: copies the selected lines; &amp; marks the access key</extracomment>
        <translation>&amp;Kopieren</translation>
        <extra-menu>log</extra-menu>
    </message>
    <message>
        <source>Select All</source>
        <extracomment>Log pane&apos;s context menu: selects every line</extracomment>
        <translation>Alles auswählen</translation>
        <extra-menu>log</extra-menu>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Log pane&apos;s context menu: empties the log</extracomment>
        <translation>Leeren</translation>
        <extra-menu>log</extra-menu>
    </message>
</context>
<context>
    <name>e32::Messages</name>
    <message>
        <source>ERROR during %1: %2</source>
        <extracomment>Log line when a command failed. %1: the command&apos;s name in capitals (READ PARAMS), which stays English as in the traffic lines; %2: why</extracomment>
        <translation>FEHLER bei %1: %2</translation>
    </message>
    <message>
        <source>Warning: could not toggle RTS/DTR: %1</source>
        <extracomment>Log line; RTS and DTR are the adapter&apos;s lines wired to M0 and M1. %1: why</extracomment>
        <translation>Warnung: RTS/DTR konnten nicht umgeschaltet werden: %1</translation>
    </message>
    <message>
        <source>RX [%1]: (no response / timeout)</source>
        <extracomment>Log line of a command the module did not answer. Keep &quot;RX [%1]: &quot; as it is: it is the form of every traffic line, which a support ticket reads. %1: the command&apos;s name</extracomment>
        <translation>RX [%1]: (keine Antwort / Zeitüberschreitung)</translation>
        <extra-keep>RX [%1]:</extra-keep>
    </message>
    <message>
        <source>The adapter did not send the data within %1 ms</source>
        <extracomment>Serial port error. %1: milliseconds</extracomment>
        <translation>Der Adapter hat die Daten nicht innerhalb von %1 ms gesendet</translation>
    </message>
    <message>
        <source>The adapter did not finish sending within %1 ms</source>
        <extracomment>Serial port error. %1: milliseconds</extracomment>
        <translation>Der Adapter hat das Senden nicht innerhalb von %1 ms abgeschlossen</translation>
    </message>
    <message>
        <source>Could not flush the output of the port</source>
        <extracomment>Serial port error</extracomment>
        <translation>Der Ausgangspuffer des Ports konnte nicht geleert werden</translation>
    </message>
    <message>
        <source>Stopped while waiting for the reply</source>
        <extracomment>Serial port error: the wait for the module&apos;s reply was broken off</extracomment>
        <translation>Beim Warten auf die Antwort abgebrochen</translation>
    </message>
    <message>
        <source>No serial library in this build</source>
        <extracomment>Serial port error: the program was built without Qt Serial Port</extracomment>
        <translation>Keine serielle Bibliothek in diesem Build</translation>
    </message>
    <message>
        <source>Address and Channel must be integers.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box</extracomment>
        <translation>Adresse und Kanal müssen ganze Zahlen sein.</translation>
    </message>
    <message>
        <source>Address must be 0-65535.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box</extracomment>
        <translation>Die Adresse muss im Bereich 0-65535 liegen.</translation>
    </message>
    <message>
        <source>Channel must be 0-%1 for the selected band.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box; %1: the band&apos;s highest channel</extracomment>
        <translation>Der Kanal muss für das gewählte Band im Bereich 0-%1 liegen.</translation>
    </message>
    <message>
        <source>Frequency band: %1, Firmware version: 0x%2, raw features byte: 0x%3</source>
        <extracomment>Log line of Read Version. %1: the band (433MHz, or &quot;unknown (0x..)&quot;), %2 and %3: two hexadecimal digits each</extracomment>
        <translation>Frequenzband: %1, Firmware-Version: 0x%2, Feature-Byte (roh): 0x%3</translation>
    </message>
    <message>
        <source>unknown (0x%1)</source>
        <extracomment>A band the module reports that the program does not know; %1: two hexadecimal digits</extracomment>
        <translation>unbekannt (0x%1)</translation>
    </message>
    <message>
        <source>all bytes are zero</source>
        <extracomment>Why a reply may be no record; in parentheses inside a log line&apos;s sentence</extracomment>
        <translation>alle Bytes sind null</translation>
    </message>
    <message>
        <source>HEAD 0x%1 is neither 0xC0 nor 0xC2</source>
        <extracomment>Why a reply may be no parameter record; %1: two hexadecimal digits. HEAD is the first byte of the record: keep it</extracomment>
        <translation>HEAD 0x%1 ist weder 0xC0 noch 0xC2</translation>
    </message>
    <message>
        <source>the module is starved of current (power it from a supply that gives enough, not the adapter&apos;s 3.3 V pin), it is not in Mode 3, or GND is not connected</source>
        <extracomment>The likely causes of a doubtful reply, inside a log line&apos;s sentence after &quot;Likely causes:&quot;. GND is the ground pin: keep it</extracomment>
        <translation>das Modul bekommt zu wenig Strom (aus einer ausreichend starken Versorgung speisen, nicht über den 3,3-V-Pin des Adapters), es ist nicht in Modus 3 oder GND ist nicht angeschlossen</translation>
    </message>
    <message>
        <source>%1 is not JSON: %2 at offset %3</source>
        <extracomment>%1: the file&apos;s path; %2: Qt&apos;s description of the JSON error; %3: a position in bytes</extracomment>
        <translation>%1 ist kein JSON: %2 bei Offset %3</translation>
    </message>
    <message>
        <source>%1 must hold one JSON object</source>
        <extracomment>%1: the file&apos;s path. A JSON object is {...}: the file holds something else</extracomment>
        <translation>%1 muss genau ein JSON-Objekt enthalten</translation>
    </message>
    <message>
        <source>%1: unknown key &quot;%2&quot;</source>
        <extracomment>%1: the file&apos;s path; %2: the key as the file spells it</extracomment>
        <translation>%1: unbekannter Schlüssel „%2“</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is %3: %4</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;); %3: the value the file gives; %4: why the form cannot take it (&quot;Channel must be 0-115 for the selected band.&quot;)</extracomment>
        <translation>%1: „%2“ ist %3: %4</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <extracomment>%1: the file&apos;s path; %2: the system&apos;s reason</extracomment>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>must be a whole number</source>
        <extracomment>What a setting&apos;s value must be, after what it is for</extracomment>
        <translation>muss eine ganze Zahl sein</translation>
    </message>
    <message>
        <source>must be a whole number from %1 to %2</source>
        <extracomment>What a setting&apos;s value must be, after what it is for (e32ctl: &quot;--channel must be a whole number from 0 to 80, not 99&quot;); %1: the lowest; %2: the highest</extracomment>
        <translation>muss eine ganze Zahl von %1 bis %2 sein</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number from %3 to %4, not %5</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;); %3: the lowest value it takes; %4: the highest; %5: the value the file gives</extracomment>
        <translation>%1: „%2“ muss eine ganze Zahl von %3 bis %4 sein, nicht %5</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number from %3 to %4</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;key&quot;); %3: the lowest value it takes; %4: the highest. The value the file gives is a secret and is not repeated</extracomment>
        <translation>%1: „%2“ muss eine ganze Zahl von %3 bis %4 sein</translation>
    </message>
    <message>
        <source>%1: the %2 has no setting &quot;%3&quot;</source>
        <extracomment>%1: the file&apos;s path; %2: the model the profile names (&quot;E220-400T22&quot;); %3: a key of another kind of module that this one does not have (&quot;net_id&quot;)</extracomment>
        <translation>%1: das %2 hat keine Einstellung „%3“</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be %3 for the %4, not %5</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;band&quot;, &quot;family&quot;); %3: the value the model has (&quot;900&quot;, &quot;E22&quot;); %4: the model the profile names; %5: the value the file gives</extracomment>
        <translation>%1: „%2“ muss für das %4 %3 sein, nicht %5</translation>
    </message>
    <message>
        <source>must be true or false</source>
        <extracomment>What a setting&apos;s value must be: the JSON words true or false, which stay as they are</extracomment>
        <translation>muss true oder false sein</translation>
    </message>
    <message>
        <source>must be a text</source>
        <extracomment>What a setting&apos;s value must be: a JSON string</extracomment>
        <translation>muss ein Text sein</translation>
    </message>
    <message>
        <source>must be one of %1</source>
        <extracomment>What a setting&apos;s value must be, after what it is for (e32ctl: &quot;--parity must be one of ..., not 7N1&quot;); %1: the values it takes, as they are typed</extracomment>
        <translation>muss einer der Werte %1 sein</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MiB: no profile</source>
        <extracomment>%1: the file&apos;s path; %2: the most a profile may have, in MiB. Such a file is not read</extracomment>
        <translation>%1 ist größer als %2 MiB: kein Profil</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <extracomment>%1: the path of what was chosen: a folder, a device or a FIFO, not a file</extracomment>
        <translation>%1 ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>The port is busy: process %1 has it open</source>
        <extracomment>Serial port error: another program holds the port&apos;s lock. %1: that program&apos;s process id</extracomment>
        <translation>Der Port ist belegt: Prozess %1 hat ihn geöffnet</translation>
    </message>
    <message>
        <source>The port is busy: another program has it open</source>
        <extracomment>Serial port error: another program has the port open, which one is not known</extracomment>
        <translation>Der Port ist belegt: ein anderes Programm hat ihn geöffnet</translation>
    </message>
    <message>
        <source>The adapter did not take the data within %1 ms</source>
        <extracomment>Serial port error: the adapter did not take the bytes written to it. %1: milliseconds</extracomment>
        <translation>Der Adapter hat die Daten nicht innerhalb von %1 ms angenommen</translation>
    </message>
    <message>
        <source>The port is not open</source>
        <extracomment>Serial port error: a command was given to a port that is closed</extracomment>
        <translation>Der Port ist nicht geöffnet</translation>
    </message>
    <message>
        <source>the device&apos;s name is not UTF-8</source>
        <extracomment>Serial port error: the port&apos;s name, as the system resolves it, cannot be given to the serial library</extracomment>
        <translation>der Name des Geräts ist kein UTF-8</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be one of %3, not %4</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;); %3: the values it takes, as the file spells them (&quot;8N1, 8O1, 8E1&quot;); %4: the value the file gives</extracomment>
        <translation>%1: „%2“ muss einer der Werte %3 sein, nicht %4</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number, not %3</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;); %3: the value the file gives (&quot;x&quot;, 1.5)</extracomment>
        <translation>%1: „%2“ muss eine ganze Zahl sein, nicht %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number, not an array</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;). A JSON array is [...]</extracomment>
        <translation>%1: „%2“ muss eine ganze Zahl sein, kein Array</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number, not an object</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;). A JSON object is {...}</extracomment>
        <translation>%1: „%2“ muss eine ganze Zahl sein, kein Objekt</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be true or false, not %3</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;fec&quot;); %3: the value the file gives (&quot;on&quot;, 1). true and false are JSON&apos;s words: keep them</extracomment>
        <translation>%1: „%2“ muss true oder false sein, nicht %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be true or false, not an array</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;fec&quot;). true and false are JSON&apos;s words: keep them. A JSON array is [...]</extracomment>
        <translation>%1: „%2“ muss true oder false sein, kein Array</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be true or false, not an object</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;fec&quot;). true and false are JSON&apos;s words: keep them. A JSON object is {...}</extracomment>
        <translation>%1: „%2“ muss true oder false sein, kein Objekt</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a text, not %3</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;); %3: the value the file gives (1, true). A text is a JSON string, &quot;...&quot;</extracomment>
        <translation>%1: „%2“ muss ein Text sein, nicht %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a text, not an array</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;). A JSON array is [...]</extracomment>
        <translation>%1: „%2“ muss ein Text sein, kein Array</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a text, not an object</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;). A JSON object is {...}</extracomment>
        <translation>%1: „%2“ muss ein Text sein, kein Objekt</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>%1: the file&apos;s path; %2: why the module it describes cannot be, a sentence of its own</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>must be on or off</source>
        <extracomment>What an option&apos;s value must be (e32ctl: &quot;--fec must be on or off, not yes&quot;): the words on and off, which stay as they are</extracomment>
        <translation>muss on oder off sein</translation>
    </message>
    <message>
        <source>byte 0 is 0x%1, not 0xC3</source>
        <extracomment>Why a reply may be no version record; %1: two hexadecimal digits, those of the reply&apos;s first byte. 0xC3 is the command&apos;s byte: keep it</extracomment>
        <translation>Byte 0 ist 0x%1, nicht 0xC3</translation>
    </message>
</context>
<context>
    <name>e32::RegisterForm</name>
    <message>
        <source>Network ID (0-255):</source>
        <extracomment>Caption of the entry of the network id, which must be the same on the modules that talk to each other (0-255)</extracomment>
        <translation>Netz-ID (0-255):</translation>
    </message>
    <message>
        <source>RSSI Byte:</source>
        <extracomment>Caption of the drop-down: whether the module appends a byte of signal strength to each message it receives (RSSI: keep)</extracomment>
        <translation>RSSI-Byte:</translation>
    </message>
    <message>
        <source>Relay:</source>
        <extracomment>Caption of the drop-down: whether the module passes on what it receives to other modules</extracomment>
        <translation>Relaisbetrieb:</translation>
    </message>
    <message>
        <source>WOR Role:</source>
        <extracomment>Caption of the drop-down of the module&apos;s part in wake-on-radio: it wakes others or is woken (WOR: keep)</extracomment>
        <translation>WOR-Rolle:</translation>
    </message>
    <message>
        <source>WOR Cycle (ms):</source>
        <extracomment>Caption of the drop-down of the wake-on-radio cycle in milliseconds (WOR: keep)</extracomment>
        <translation>WOR-Zyklus (ms):</translation>
    </message>
    <message>
        <source>Key (0-65535):</source>
        <extracomment>Caption of the entry of the key the module encrypts its messages with (0-65535)</extracomment>
        <translation>Schlüssel (0-65535):</translation>
    </message>
    <message>
        <source>write-only</source>
        <extracomment>Shown in the empty key entry: the module never reads its key back</extracomment>
        <translation>nur schreibbar</translation>
    </message>
    <message>
        <source>The module never gives its key back. Leave the entry empty to keep the module&apos;s key.</source>
        <extracomment>Tooltip of the key entry</extracomment>
        <translation>Das Modul gibt seinen Schlüssel nie zurück. Lassen Sie das Feld leer, um den Schlüssel des Moduls zu behalten.</translation>
    </message>
    <message>
        <source>Off</source>
        <extracomment>Item of a drop-down of a setting that is off (no RSSI byte, no relay...)</extracomment>
        <translation>Aus</translation>
    </message>
    <message>
        <source>On</source>
        <extracomment>Item of a drop-down of a setting that is on</extracomment>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Receiver</source>
        <extracomment>WOR Role item: the module sleeps and wakes each cycle to listen</extracomment>
        <translation>Empfänger</translation>
    </message>
    <message>
        <source>Sender</source>
        <extracomment>WOR Role item: the module sends with a preamble long enough to wake a receiver</extracomment>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Network ID must be 0-255.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box</extracomment>
        <translation>Die Netz-ID muss im Bereich 0-255 liegen.</translation>
    </message>
    <message>
        <source>Channel must be 0-%1 for the %2.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box; %1: the model&apos;s highest channel; %2: the model (E22-400T22)</extracomment>
        <translation>Der Kanal muss für das %2 im Bereich 0-%1 liegen.</translation>
    </message>
    <message>
        <source>Key must be 0-65535, or empty to keep the module&apos;s key.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box. The key typed is never shown</extracomment>
        <translation>Der Schlüssel muss im Bereich 0-65535 liegen oder leer bleiben, um den Schlüssel des Moduls zu behalten.</translation>
    </message>
    <message>
        <source>Sub-Packet Size (bytes):</source>
        <extracomment>Caption of the drop-down of the largest packet the module sends over the air, in bytes</extracomment>
        <translation>Sub-Paketgröße (Byte):</translation>
    </message>
    <message>
        <source>Ambient Noise RSSI:</source>
        <extracomment>Caption of the drop-down: whether the module measures the noise on its channel, which a command can then read (RSSI: received signal strength; keep)</extracomment>
        <translation>Umgebungsrauschen (RSSI):</translation>
    </message>
    <message>
        <source>Listen Before Talk:</source>
        <extracomment>Caption of the drop-down: whether the module waits for a quiet channel before it sends (LBT: listen before talk; keep)</extracomment>
        <translation>Kanalprüfung (LBT):</translation>
    </message>
</context>
<context>
    <name>e32::Wiring</name>
    <message>
        <source>Module</source>
        <extracomment>Heading of the wiring table&apos;s first column: the radio module&apos;s pins</extracomment>
        <translation>Modul</translation>
    </message>
    <message>
        <source>Adapter</source>
        <extracomment>Heading of the wiring table&apos;s second column: the USB-to-serial adapter&apos;s pins</extracomment>
        <translation>Adapter</translation>
    </message>
    <message>
        <source>3.3–5 V supply (the module draws more than many adapters&apos; 3.3 V pin gives)</source>
        <extracomment>Wiring table cell (what the module&apos;s VCC goes to). No &quot;|&quot; in a table cell</extracomment>
        <translation>Versorgung 3,3–5 V (das Modul braucht mehr Strom, als der 3,3-V-Pin vieler Adapter liefert)</translation>
    </message>
    <message>
        <source>RTS (for auto-drive) or tie high</source>
        <extracomment>Wiring table cell (what the module&apos;s M0 goes to). No &quot;|&quot; in a table cell</extracomment>
        <translation>RTS (für automatische Steuerung) oder fest auf High</translation>
    </message>
    <message>
        <source>DTR (for auto-drive) or tie high</source>
        <extracomment>Wiring table cell (what the module&apos;s M1 goes to). No &quot;|&quot; in a table cell</extracomment>
        <translation>DTR (für automatische Steuerung) oder fest auf High</translation>
    </message>
    <message>
        <source>The module takes configuration commands only in Mode 3 (M0 = M1 = high), at 9600 baud 8N1.</source>
        <extracomment>A paragraph of the wiring page</extracomment>
        <translation>Das Modul nimmt Konfigurationsbefehle nur in Modus 3 (M0 = M1 = High) an, mit 9600 Baud 8N1.</translation>
    </message>
    <message>
        <source>**By hand:** tie M0 and M1 high, power the module, connect, and leave &quot;Auto-drive M0/M1 via RTS/DTR&quot; off.</source>
        <extracomment>A list item of the wiring page, in Markdown: keep the ** around the lead words. The quoted text is the window&apos;s check box: give it as that is translated</extracomment>
        <translation>**Manuell:** M0 und M1 fest auf High legen, das Modul mit Spannung versorgen, verbinden und „M0/M1 bei jedem Befehl automatisch über RTS/DTR steuern“ ausgeschaltet lassen.</translation>
    </message>
    <message>
        <source>**Auto-drive:** wire RTS to M0 and DTR to M1 and tick the box. Around every command the tool asserts both lines, waits 50 ms for the module to settle, sends, and releases them again once the bytes have left the adapter. Check the adapter&apos;s polarity: many drive RTS/DTR low when asserted, and then need an inverter to give M0/M1 high.</source>
        <extracomment>A list item of the wiring page, in Markdown: keep the ** around the lead words</extracomment>
        <translation>**Automatische Steuerung:** RTS mit M0 und DTR mit M1 verbinden und das Kästchen ankreuzen. Bei jedem Befehl aktiviert das Programm beide Leitungen, wartet 50 ms, bis sich das Modul eingeschwungen hat, sendet und gibt die Leitungen wieder frei, sobald die Bytes den Adapter verlassen haben. Polarität des Adapters prüfen: Viele Adapter ziehen RTS/DTR im aktiven Zustand auf Low und brauchen dann einen Inverter, damit M0/M1 auf High liegen.</translation>
    </message>
    <message>
        <source>After a write or a reset, wait for the module&apos;s AUX pin to go high before the next command.</source>
        <extracomment>A paragraph of the wiring page. AUX is the module&apos;s busy pin: keep it</extracomment>
        <translation>Nach einem Schreibvorgang oder Neustart vor dem nächsten Befehl warten, bis der AUX-Pin des Moduls auf High geht.</translation>
    </message>
    <message>
        <source>An E22 takes them in its Mode 2 instead (M0 low, M1 high; both high is its deep sleep, where it answers nothing): with an E22 chosen in the Module menu, tie M0 low and M1 high, and auto-drive holds RTS low and DTR high around each command. An E220 is configured as an E32, in Mode 3.</source>
        <extracomment>A paragraph of the wiring page. Module is the menu: give it as that is translated</extracomment>
        <translation>Ein E22 nimmt sie stattdessen in seinem Modus 2 an (M0 low, M1 high; beide high ist sein Tiefschlaf, in dem es nichts beantwortet): Mit einem im Menü Modul gewählten E22 legen Sie M0 auf low und M1 auf high, und die automatische Steuerung hält um jeden Befehl RTS low und DTR high. Ein E220 wird wie ein E32 konfiguriert, in Modus 3.</translation>
    </message>
</context>
</TS>
