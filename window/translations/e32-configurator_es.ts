<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>e32::E32Configurator</name>
    <message>
        <source>Manufacturer: %1</source>
        <extracomment>Line of a port&apos;s tooltip; %1: the adapter&apos;s maker as the system reports it</extracomment>
        <translation>Fabricante: %1</translation>
    </message>
    <message>
        <source>Serial number: %1</source>
        <extracomment>Line of a port&apos;s tooltip; %1: the adapter&apos;s serial number</extracomment>
        <translation>Número de serie: %1</translation>
    </message>
    <message>
        <source>USB VID:PID: %1</source>
        <extracomment>Line of a port&apos;s tooltip; %1: the USB vendor and product ids (0403:6001). Keep USB VID:PID</extracomment>
        <translation>USB VID:PID: %1</translation>
    </message>
    <message>
        <source>Internal error: %1</source>
        <extracomment>Log line of a fault of the program itself; %1: what went wrong, as the program says it</extracomment>
        <translation>Error interno: %1</translation>
    </message>
    <message>
        <source>Internal error.</source>
        <extracomment>Log line of a fault of the program itself</extracomment>
        <translation>Error interno.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <extracomment>Menu bar title; &amp; marks the access key, one a menu</extracomment>
        <translation>&amp;Archivo</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>Open Profile…</source>
        <extracomment>File menu item: fills the form from a profile file (JSON), sending nothing</extracomment>
        <translation>Abrir perfil…</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Save Profile As…</source>
        <extracomment>File menu item: saves the form as a profile file (JSON)</extracomment>
        <translation>Guardar perfil como…</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Save Log As…</source>
        <extracomment>File menu item: saves the log pane&apos;s lines as a text file</extracomment>
        <translation>Guardar registro como…</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Quit</source>
        <extracomment>File menu item: closes the window</extracomment>
        <translation>Salir</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>&amp;Help</source>
        <extracomment>Menu bar title; &amp; marks the access key, one a menu</extracomment>
        <translation>Ay&amp;uda</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>Wiring and Modes…</source>
        <extracomment>Help menu item: shows how to wire the module to the adapter and its modes</extracomment>
        <translation>Cableado y modos…</translation>
        <extra-menu>help</extra-menu>
    </message>
    <message>
        <source>About</source>
        <extracomment>Help menu item: the program&apos;s name and version
----------
Title of the About box (Help menu)</extracomment>
        <translation>Acerca de</translation>
        <extra-menu>help</extra-menu>
    </message>
    <message>
        <source>&amp;Language</source>
        <extracomment>Menu bar title: the window&apos;s language; &amp; marks the access key, one a menu</extracomment>
        <translation>&amp;Idioma</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>System language</source>
        <extracomment>Language menu item: the window follows the language the system is set to</extracomment>
        <translation>Idioma del sistema</translation>
        <extra-menu>language</extra-menu>
    </message>
    <message>
        <source>Serial Connection (module must be in Mode 3 / M0=M1=1)</source>
        <extracomment>Title of the frame of the port, its speed and the connect button. M0 and M1 are the module&apos;s mode pins: keep them</extracomment>
        <translation>Conexión serie (el módulo debe estar en modo 3 / M0=M1=1)</translation>
    </message>
    <message>
        <source>Port:</source>
        <extracomment>Caption of the drop-down of serial ports</extracomment>
        <translation>Puerto:</translation>
    </message>
    <message>
        <source>Config Baud:</source>
        <extracomment>Caption of the drop-down of the speed the port opens at for configuring (9600)</extracomment>
        <translation>Baudios (config.):</translation>
    </message>
    <message>
        <source>Refresh</source>
        <extracomment>Button: lists the serial ports again</extracomment>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Auto-drive M0/M1 via RTS/DTR (RTS=M0, DTR=M1) around each command</source>
        <extracomment>Check box: the adapter&apos;s RTS and DTR lines, wired to the module&apos;s M0 and M1 pins, put it in Mode 3 around each command. Keep the pin and line names</extracomment>
        <translation>Control automático de M0/M1 por RTS/DTR (RTS=M0, DTR=M1) en cada comando</translation>
    </message>
    <message>
        <source>Module Parameters</source>
        <extracomment>Title of the frame of the module&apos;s settings</extracomment>
        <translation>Parámetros del módulo</translation>
    </message>
    <message>
        <source>Frequency: -- MHz</source>
        <extracomment>The frequency label before a channel is known; it soon shows the channel&apos;s frequency</extracomment>
        <translation>Frecuencia: -- MHz</translation>
    </message>
    <message>
        <source>Actions</source>
        <extracomment>Title of the frame of the command buttons</extracomment>
        <translation>Acciones</translation>
    </message>
    <message>
        <source>Read Parameters</source>
        <extracomment>Button: reads the module&apos;s settings into the form</extracomment>
        <translation>Leer parámetros</translation>
    </message>
    <message>
        <source>Write Parameters</source>
        <extracomment>Button: writes the form to the module, after a confirmation</extracomment>
        <translation>Escribir parámetros</translation>
    </message>
    <message>
        <source>Read Version</source>
        <extracomment>Button: reads the module&apos;s band and firmware version into the log</extracomment>
        <translation>Leer versión</translation>
    </message>
    <message>
        <source>Reset Module</source>
        <extracomment>Button: restarts the module, after a confirmation</extracomment>
        <translation>Reiniciar módulo</translation>
    </message>
    <message>
        <source>Restore Factory Defaults (local form only)</source>
        <extracomment>Button: fills the form with the band&apos;s factory settings; sends nothing</extracomment>
        <translation>Restablecer valores de fábrica (solo en el formulario)</translation>
    </message>
    <message>
        <source>Log</source>
        <extracomment>Title of the frame of the log pane, where every byte sent and received is shown</extracomment>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Qt Serial Port is not available in this build: install it with &apos;%1&apos; and rebuild.</source>
        <extracomment>Log line; %1: the command that installs the library. Qt Serial Port is a name: keep it</extracomment>
        <translation>Qt Serial Port no está disponible en esta compilación: instálelo con «%1» y vuelva a compilar.</translation>
    </message>
    <message>
        <source>Found ports: [%1]</source>
        <extracomment>Log line; %1: the ports found, each in quotes, separated by commas (may be empty)</extracomment>
        <translation>Puertos encontrados: [%1]</translation>
    </message>
    <message>
        <source>Connect</source>
        <extracomment>Button: opens the port chosen</extracomment>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <extracomment>Button: closes the open port</extracomment>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Disconnected.</source>
        <extracomment>Log line: the port was closed</extracomment>
        <translation>Desconectado.</translation>
    </message>
    <message>
        <source>Missing dependency</source>
        <extracomment>Title of an error box: the program was built without a library it needs</extracomment>
        <translation>Falta una dependencia</translation>
    </message>
    <message>
        <source>Qt Serial Port is not available in this build.
Install it with: %1, then rebuild.</source>
        <extracomment>Text of the &quot;Missing dependency&quot; box; %1: the command that installs it. Qt Serial Port is a name: keep it</extracomment>
        <translation>Qt Serial Port no está disponible en esta compilación.
Instálelo con: %1 y vuelva a compilar.</translation>
    </message>
    <message>
        <source>No port</source>
        <extracomment>Title of a warning box: no serial port is chosen</extracomment>
        <translation>Sin puerto</translation>
    </message>
    <message>
        <source>Select a serial port first.</source>
        <extracomment>Text of the &quot;No port&quot; box</extracomment>
        <translation>Seleccione primero un puerto serie.</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <extracomment>Title of an error box: the port could not be opened; its text is the system&apos;s reason</extracomment>
        <translation>Error de conexión</translation>
    </message>
    <message>
        <source>Connected to %1 @ %2 8N1</source>
        <extracomment>Log line; %1: the port, %2: its speed in baud. 8N1 is the serial format: keep it</extracomment>
        <translation>Conectado a %1 @ %2 8N1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <extracomment>Title of a warning box: a command needs an open port</extracomment>
        <translation>No conectado</translation>
    </message>
    <message>
        <source>Connect to a serial port first.</source>
        <extracomment>Text of the &quot;Not connected&quot; box</extracomment>
        <translation>Conéctese primero a un puerto serie.</translation>
    </message>
    <message>
        <source>Disconnected: the serial device is gone (%1).</source>
        <extracomment>Log line: the adapter was unplugged or failed; %1: the system&apos;s reason</extracomment>
        <translation>Desconectado: el dispositivo serie ya no está disponible (%1).</translation>
    </message>
    <message>
        <source>Form reset to factory-default values for %1. This does NOT send anything to the module.</source>
        <extracomment>Log line; %1: the band as the Frequency Band drop-down shows it, or the model chosen in the Module menu (E22-400T30). NOT is stressed
----------
Log line; %1: the band as the Frequency Band drop-down shows it. NOT is stressed</extracomment>
        <translation>Formulario restablecido a los valores de fábrica de %1. Esto NO envía nada al módulo.</translation>
    </message>
    <message>
        <source>Invalid input</source>
        <extracomment>Title of an error box: the form holds a value the module cannot take</extracomment>
        <translation>Entrada no válida</translation>
    </message>
    <message>
        <source>Reply too short to parse.</source>
        <extracomment>Log line: the module&apos;s reply to Read Parameters was too short</extracomment>
        <translation>Respuesta demasiado corta para interpretarla.</translation>
    </message>
    <message>
        <source>Form updated from module reply.</source>
        <extracomment>Log line: the form now shows the settings the module sent</extracomment>
        <translation>Formulario actualizado con la respuesta del módulo.</translation>
    </message>
    <message>
        <source>Warning: the reply may be no parameter record (%1). Likely causes: %2. Check them before writing this form back.</source>
        <extracomment>Log line after Read Parameters; %1: why the reply seems wrong (&quot;all bytes are zero&quot;), %2: what to check. Both are phrases that go inside the sentence</extracomment>
        <translation>Advertencia: puede que la respuesta no sea un registro de parámetros (%1). Causas probables: %2. Compruébelas antes de volver a escribir este formulario en el módulo.</translation>
    </message>
    <message>
        <source>Unexpected reply length for parameter read.</source>
        <extracomment>Log line: the module&apos;s reply to Read Parameters had the wrong length</extracomment>
        <translation>Longitud de respuesta inesperada en la lectura de parámetros.</translation>
    </message>
    <message>
        <source>SAVE</source>
        <extracomment>In the &quot;Confirm write&quot; question: the write is kept across power-down</extracomment>
        <translation>GUARDAR</translation>
    </message>
    <message>
        <source>NO-SAVE</source>
        <extracomment>In the &quot;Confirm write&quot; question: the write is lost at power-down</extracomment>
        <translation>SIN GUARDAR</translation>
    </message>
    <message>
        <source>Write these parameters to the module (%1)?

Bytes: %2</source>
        <extracomment>Question before a write; %1: SAVE or NO-SAVE as translated; %2: the bytes in hexadecimal</extracomment>
        <translation>¿Escribir estos parámetros en el módulo (%1)?

Bytes: %2</translation>
    </message>
    <message>
        <source>Confirm write</source>
        <extracomment>Title of the question before a write</extracomment>
        <translation>Confirmar escritura</translation>
    </message>
    <message>
        <source>Write sent. Use &apos;Read Parameters&apos; to verify.</source>
        <extracomment>Log line; &apos;Read Parameters&apos; is the button: give it as that is translated</extracomment>
        <translation>Escritura enviada. Use «Leer parámetros» para verificarla.</translation>
    </message>
    <message>
        <source>Confirm reset</source>
        <extracomment>Title of the question before a reset</extracomment>
        <translation>Confirmar reinicio</translation>
    </message>
    <message>
        <source>Send reset command to the module?</source>
        <extracomment>Text of the &quot;Confirm reset&quot; question</extracomment>
        <translation>¿Enviar el comando de reinicio al módulo?</translation>
    </message>
    <message>
        <source>Reset command sent. Wait for AUX to go high before further commands.</source>
        <extracomment>Log line. AUX is the module&apos;s busy pin: keep it</extracomment>
        <translation>Comando de reinicio enviado. Espere a que AUX pase a nivel alto antes de enviar más comandos.</translation>
    </message>
    <message>
        <source>Save failed</source>
        <extracomment>Title of an error box: a file could not be written</extracomment>
        <translation>Error al guardar</translation>
    </message>
    <message>
        <source>Could not write %1: %2
A file already there is as it was.</source>
        <extracomment>Text of the &quot;Save failed&quot; box; %1: the file&apos;s path, %2: the system&apos;s reason</extracomment>
        <translation>No se pudo escribir %1: %2
Si ya existía un archivo, queda como estaba.</translation>
    </message>
    <message>
        <source>Profiles (*.json)</source>
        <extracomment>A file dialog&apos;s filter: keep the pattern in parentheses</extracomment>
        <translation>Perfiles (*.json)</translation>
        <extra-keep>(*.json)</extra-keep>
    </message>
    <message>
        <source>All files (*)</source>
        <extracomment>A file dialog&apos;s filter: keep the pattern in parentheses</extracomment>
        <translation>Todos los archivos (*)</translation>
        <extra-keep>(*)</extra-keep>
    </message>
    <message>
        <source>Open Profile</source>
        <extracomment>Title of the file dialog that opens a profile</extracomment>
        <translation>Abrir perfil</translation>
    </message>
    <message>
        <source>Profile loaded from %1</source>
        <extracomment>Log line; %1: the file&apos;s path</extracomment>
        <translation>Perfil cargado desde %1</translation>
    </message>
    <message>
        <source>Nothing was loaded; the form is unchanged.</source>
        <extracomment>First line of the &quot;Invalid profile&quot; box; the faults follow, one a line</extracomment>
        <translation>No se cargó nada; el formulario sigue igual.</translation>
    </message>
    <message>
        <source>Invalid profile</source>
        <extracomment>Title of an error box: a profile file cannot be loaded</extracomment>
        <translation>Perfil no válido</translation>
    </message>
    <message>
        <source>Save Profile As</source>
        <extracomment>Title of the file dialog that saves the form as a profile</extracomment>
        <translation>Guardar perfil como</translation>
    </message>
    <message>
        <source>Profile saved to %1</source>
        <extracomment>Log line; %1: the file&apos;s path</extracomment>
        <translation>Perfil guardado en %1</translation>
    </message>
    <message>
        <source>Text files (*.txt *.log)</source>
        <extracomment>A file dialog&apos;s filter: keep the pattern in parentheses</extracomment>
        <translation>Archivos de texto (*.txt *.log)</translation>
        <extra-keep>(*.txt *.log)</extra-keep>
    </message>
    <message>
        <source>Save Log As</source>
        <extracomment>Title of the file dialog that saves the log</extracomment>
        <translation>Guardar registro como</translation>
    </message>
    <message>
        <source>Log saved to %1</source>
        <extracomment>Log line; %1: the file&apos;s path</extracomment>
        <translation>Registro guardado en %1</translation>
    </message>
    <message>
        <source>See the section Wiring of the README.</source>
        <extracomment>Text of the wiring page when the program lacks it. Wiring is the README&apos;s heading: keep it</extracomment>
        <translation>Consulte la sección Wiring del README.</translation>
    </message>
    <message>
        <source>Wiring and Modes</source>
        <extracomment>Title of the wiring page (Help menu)</extracomment>
        <translation>Cableado y modos</translation>
    </message>
    <message>
        <source>%1
Version %2
Qt %3</source>
        <extracomment>Text of the About box; %1: the program&apos;s name, %2: its version, %3: Qt&apos;s version</extracomment>
        <translation>%1
Versión %2
Qt %3</translation>
    </message>
    <message>
        <source>Virtual Module, %1 MHz band: no hardware is involved</source>
        <extracomment>Title of the connection frame while the window talks to a module it makes up itself, not to a serial port; %1: the band in MHz, 400 or 900</extracomment>
        <translation>Módulo virtual, banda de %1 MHz: no interviene ningún hardware</translation>
    </message>
    <message>
        <source>Connected to a virtual module of the %1 MHz band: no hardware is involved, and nothing is sent to a radio.</source>
        <extracomment>Log line: the window now talks to a module it makes up itself; %1: the band in MHz, 400 or 900</extracomment>
        <translation>Conectado a un módulo virtual de la banda de %1 MHz: no interviene ningún hardware y no se envía nada a ningún módulo de radio.</translation>
    </message>
    <message>
        <source>Write sent to the virtual module, not to a radio. Use &apos;Read Parameters&apos; to verify.</source>
        <extracomment>Log line after a write to the module the window makes up itself; &apos;Read Parameters&apos; is the button: give it as that is translated</extracomment>
        <translation>Escritura enviada al módulo virtual, no a un módulo de radio. Use «Leer parámetros» para verificarla.</translation>
    </message>
    <message>
        <source>Reset command sent to the virtual module, not to a radio.</source>
        <extracomment>Log line after a reset of the module the window makes up itself</extracomment>
        <translation>Comando de reinicio enviado al módulo virtual, no a un módulo de radio.</translation>
    </message>
    <message>
        <source>Connect to a Virtual Module</source>
        <extracomment>File menu item: opens a list of the bands, each a module that the window makes up itself, to try it without hardware</extracomment>
        <translation>Conectar a un módulo virtual</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Virtual Module %1: no hardware is involved</source>
        <extracomment>Title of the connection frame while the window talks to a module it makes up itself, not to a serial port; %1: the model as printed on it (E22-400T30)</extracomment>
        <translation>Módulo virtual %1: no interviene ningún hardware</translation>
    </message>
    <message>
        <source>Serial Connection (module must be in Mode 2 / M0=0, M1=1)</source>
        <extracomment>Title of the frame of the port, its speed and the connect button, with an E22 chosen: its configuration is Mode 2. M0 and M1 are the module&apos;s mode pins: keep them</extracomment>
        <translation>Conexión serie (el módulo debe estar en modo 2 / M0=0, M1=1)</translation>
    </message>
    <message>
        <source>The module answered FF FF FF, as an E22 or E220 answers a command it cannot take: this looks like an E22 or E220, not an E32. Choose its model in the Module menu; nothing was loaded or written.</source>
        <extracomment>Log line: an E32 command was answered FF FF FF, as a register family&apos;s module refuses what it cannot take. Module is the menu: give it as that is translated</extracomment>
        <translation>El módulo respondió FF FF FF, como responde un E22 o E220 a un comando que no acepta: parece un E22 o E220, no un E32. Elija su modelo en el menú Módulo; no se cargó ni se escribió nada.</translation>
    </message>
    <message>
        <source>%1 is a profile of the %2: the Module menu switches to it.</source>
        <extracomment>Log line before a profile of another model is loaded; %1: the file&apos;s path, %2: the model it names (E32-433T30D). Module is the menu: give it as that is translated</extracomment>
        <translation>%1 es un perfil del %2: el menú Módulo cambia a ese modelo.</translation>
    </message>
    <message>
        <source>&amp;Module</source>
        <extracomment>Menu bar title: the kind of radio module, chosen by the name printed on it; &amp; marks the access key, one a menu</extracomment>
        <translation>&amp;Módulo</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>The %1 has no reset command: power the module off and on to restart it.</source>
        <extracomment>Tooltip of the disabled Reset Module button; %1: the family (E22, E220)</extracomment>
        <translation>El %1 no tiene comando de reinicio: apague y encienda el módulo para reiniciarlo.</translation>
    </message>
    <message>
        <source>Connected to a virtual %1: no hardware is involved, and nothing is sent to a radio.</source>
        <extracomment>Log line: the window now talks to a module it makes up itself; %1: the model as printed on it (E22-400T30)</extracomment>
        <translation>Conectado a un %1 virtual: no interviene ningún hardware y no se envía nada a ninguna radio.</translation>
    </message>
    <message>
        <source>No answer: check that the module is an %1 in its configuration mode (M0=%2, M1=%3) and that the Module menu names its model.</source>
        <extracomment>Log line after a register command went unanswered; %1: the family (E22, E220), %2 and %3: the levels of its mode pins M0 and M1 (0 or 1). Module is the menu: give it as that is translated</extracomment>
        <translation>Sin respuesta: compruebe que el módulo es un %1 en su modo de configuración (M0=%2, M1=%3) y que el menú Módulo indica su modelo.</translation>
    </message>
    <message>
        <source>The module refused %1 (FF FF FF): check that it is an %2 and that the Module menu names its model.</source>
        <extracomment>Log line: a register command was answered FF FF FF; %1: the command&apos;s name in capitals (READ REGISTERS), as in the traffic lines; %2: the family (E22, E220). Module is the menu: give it as that is translated</extracomment>
        <translation>El módulo rechazó %1 (FF FF FF): compruebe que es un %2 y que el menú Módulo indica su modelo.</translation>
    </message>
    <message>
        <source>Unexpected reply to %1: nothing was loaded.</source>
        <extracomment>Log line: the answer to a register command was short or not its echo; %1: the command&apos;s name in capitals (READ REGISTERS), as in the traffic lines</extracomment>
        <translation>Respuesta inesperada a %1: no se cargó nada.</translation>
    </message>
    <message>
        <source>The %1 cannot hold this %2.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box; %1: the model (E22-400T30), %2: the setting&apos;s name as a profile writes it (channel)</extracomment>
        <translation>El %1 no admite este valor de %2.</translation>
    </message>
    <message>
        <source>Write confirmed: the module&apos;s answer holds the registers written (the key, which it answers as 0, aside).</source>
        <extracomment>Log line after a register write; the key is left out of the comparison because the module answers it as 0</extracomment>
        <translation>Escritura confirmada: la respuesta del módulo contiene los registros escritos (salvo la clave, que devuelve como 0).</translation>
    </message>
    <message>
        <source>Warning: the module&apos;s answer does not hold the registers written. Use &apos;Read Parameters&apos; to check what it keeps.</source>
        <extracomment>Log line after a register write; &apos;Read Parameters&apos; is the button: give it as that is translated</extracomment>
        <translation>Advertencia: la respuesta del módulo no contiene los registros escritos. Use «Leer parámetros» para comprobar qué guarda.</translation>
    </message>
    <message>
        <source>The %1 has neither a version command nor product information: nothing was sent.</source>
        <extracomment>Log line after Read Version with a family that has none; %1: the family (E220)</extracomment>
        <translation>El %1 no tiene comando de versión ni información de producto: no se envió nada.</translation>
    </message>
    <message>
        <source>Product information (registers %1H up): %2. The maker publishes no meaning of these bytes.</source>
        <extracomment>Log line after Read Version with an E22; %1: the first register in hexadecimal (80), H marks hexadecimal; %2: the bytes in hexadecimal</extracomment>
        <translation>Información de producto (registros desde %1H): %2. El fabricante no publica el significado de estos bytes.</translation>
    </message>
    <message>
        <source>The profile holds a key, which the window does not load: type it into the Key field to write it.</source>
        <extracomment>Log line after a profile with a key was loaded. Key is the form&apos;s field: give it as that is translated. The key itself is a secret and is never shown</extracomment>
        <translation>El perfil contiene una clave, que la ventana no carga: escríbala en el campo «Clave» para escribirla en el módulo.</translation>
    </message>
</context>
<context>
    <name>e32::Form</name>
    <message>
        <source>Frequency Band:</source>
        <extracomment>Caption of the drop-down of the module&apos;s frequency band</extracomment>
        <translation>Banda de frecuencia:</translation>
    </message>
    <message>
        <source>Save Mode:</source>
        <extracomment>Caption of the drop-down: whether a write is kept across power-down</extracomment>
        <translation>Modo de guardado:</translation>
    </message>
    <message>
        <source>Module Address (0-65535):</source>
        <extracomment>Caption of the entry of the module&apos;s address</extracomment>
        <translation>Dirección del módulo (0-65535):</translation>
    </message>
    <message>
        <source>Channel:</source>
        <extracomment>Caption of the channel entry; at once replaced by the one with the band&apos;s range</extracomment>
        <translation>Canal:</translation>
    </message>
    <message>
        <source>UART Baud Rate:</source>
        <extracomment>Caption of the drop-down of the module&apos;s serial speed in normal use (UART: keep the name)</extracomment>
        <translation>Velocidad UART (baudios):</translation>
    </message>
    <message>
        <source>Serial Parity:</source>
        <extracomment>Caption of the drop-down of data bits, parity and stop bits (8N1, 8O1, 8E1)</extracomment>
        <translation>Paridad serie:</translation>
    </message>
    <message>
        <source>Air Rate:</source>
        <extracomment>Caption of the drop-down of the radio&apos;s data rate over the air (0.3k to 19.2k bit/s)</extracomment>
        <translation>Velocidad en el aire:</translation>
    </message>
    <message>
        <source>TX Power (dBm):</source>
        <extracomment>Caption of the drop-down of the radio&apos;s transmit power (TX: transmit; dBm: keep)</extracomment>
        <translation>Potencia de transmisión (dBm):</translation>
    </message>
    <message>
        <source>Transmit Mode:</source>
        <extracomment>Caption of the drop-down: transparent or fixed-point (addressed) transmission</extracomment>
        <translation>Modo de transmisión:</translation>
    </message>
    <message>
        <source>IO Drive:</source>
        <extracomment>Caption of the drop-down of how the module drives its TXD and AUX pins (IO: keep)</extracomment>
        <translation>Salida IO:</translation>
    </message>
    <message>
        <source>FEC:</source>
        <extracomment>Caption of the drop-down of forward error correction over the air (FEC: keep the name)</extracomment>
        <translation>FEC:</translation>
    </message>
    <message>
        <source>WOR Wake-up Time (ms):</source>
        <extracomment>Caption of the drop-down of the wake-on-radio interval in milliseconds (WOR: keep)</extracomment>
        <translation>Tiempo de activación WOR (ms):</translation>
    </message>
    <message>
        <source>Save (0xC0)</source>
        <extracomment>Save Mode item: the write is kept across power-down; 0xC0 is the command byte, keep it</extracomment>
        <translation>Guardar (0xC0)</translation>
    </message>
    <message>
        <source>No Save (0xC2)</source>
        <extracomment>Save Mode item: the write is lost at power-down; 0xC2 is the command byte, keep it</extracomment>
        <translation>Sin guardar (0xC2)</translation>
    </message>
    <message>
        <source>Transparent</source>
        <extracomment>Transmit Mode item: every module on the channel and address receives what is sent</extracomment>
        <translation>Transparente</translation>
    </message>
    <message>
        <source>Fixed-point</source>
        <extracomment>Transmit Mode item: each message starts with the address and channel it goes to</extracomment>
        <translation>Fija (direccionada)</translation>
    </message>
    <message>
        <source>Push-pull (default)</source>
        <extracomment>IO Drive item: pins driven high and low (push-pull output); the usual setting</extracomment>
        <translation>Push-pull (predeterminado)</translation>
    </message>
    <message>
        <source>Open-drain</source>
        <extracomment>IO Drive item: pins only pulled low (open-drain output), for an external pull-up</extracomment>
        <translation>Drenador abierto</translation>
    </message>
    <message>
        <source>On (default)</source>
        <extracomment>FEC item: forward error correction on; the usual setting</extracomment>
        <translation>Activado (predeterminado)</translation>
    </message>
    <message>
        <source>Off</source>
        <extracomment>FEC item: forward error correction off</extracomment>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>Channel (0-%1 dec / 0x00-%2H):</source>
        <extracomment>Caption of the channel entry. %1: the band&apos;s highest channel in decimal, %2: the same in hexadecimal (H marks hexadecimal). Keep it short: it sits left of a narrow entry</extracomment>
        <translation>Canal (0-%1 dec / 0x00-%2H):</translation>
    </message>
    <message>
        <source>Frequency: invalid channel</source>
        <extracomment>The frequency label when the channel typed is no whole number</extracomment>
        <translation>Frecuencia: canal no válido</translation>
    </message>
    <message>
        <source>Frequency: channel out of range for this band (max %1)</source>
        <extracomment>The frequency label when the channel typed is outside the band; %1: its highest channel</extracomment>
        <translation>Frecuencia: canal fuera del rango de esta banda (máx. %1)</translation>
    </message>
    <message>
        <source>Frequency: %1 MHz  (base %2 + CHAN %3)</source>
        <extracomment>The frequency label: %1 the carrier in MHz, %2 the band&apos;s channel 0 in MHz, %3 the channel. CHAN is the module&apos;s register: keep it. Two blanks before the parenthesis</extracomment>
        <translation>Frecuencia: %1 MHz  (base %2 + CHAN %3)</translation>
    </message>
</context>
<context>
    <name>e32::LogView</name>
    <message>
        <source>&amp;Copy</source>
        <extracomment>Log pane&apos;s context menu: copies the selected lines; &amp; marks the access key</extracomment>
        <translation>&amp;Copiar</translation>
        <extra-menu>log</extra-menu>
    </message>
    <message>
        <source>Select All</source>
        <extracomment>Log pane&apos;s context menu: selects every line</extracomment>
        <translation>Seleccionar todo</translation>
        <extra-menu>log</extra-menu>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Log pane&apos;s context menu: empties the log</extracomment>
        <translation>Borrar</translation>
        <extra-menu>log</extra-menu>
    </message>
</context>
<context>
    <name>e32::Messages</name>
    <message>
        <source>ERROR during %1: %2</source>
        <extracomment>Log line when a command failed. %1: the command&apos;s name in capitals (READ PARAMS), which stays English as in the traffic lines; %2: why</extracomment>
        <translation>ERROR durante %1: %2</translation>
    </message>
    <message>
        <source>Warning: could not toggle RTS/DTR: %1</source>
        <extracomment>Log line; RTS and DTR are the adapter&apos;s lines wired to M0 and M1. %1: why</extracomment>
        <translation>Advertencia: no se pudo conmutar RTS/DTR: %1</translation>
    </message>
    <message>
        <source>RX [%1]: (no response / timeout)</source>
        <extracomment>Log line of a command the module did not answer. Keep &quot;RX [%1]: &quot; as it is: it is the form of every traffic line, which a support ticket reads. %1: the command&apos;s name</extracomment>
        <translation>RX [%1]: (sin respuesta / tiempo de espera agotado)</translation>
        <extra-keep>RX [%1]:</extra-keep>
    </message>
    <message>
        <source>The adapter did not send the data within %1 ms</source>
        <extracomment>Serial port error. %1: milliseconds</extracomment>
        <translation>El adaptador no envió los datos en %1 ms</translation>
    </message>
    <message>
        <source>The adapter did not finish sending within %1 ms</source>
        <extracomment>Serial port error. %1: milliseconds</extracomment>
        <translation>El adaptador no terminó de enviar en %1 ms</translation>
    </message>
    <message>
        <source>Could not flush the output of the port</source>
        <extracomment>Serial port error</extracomment>
        <translation>No se pudo vaciar la salida del puerto</translation>
    </message>
    <message>
        <source>Stopped while waiting for the reply</source>
        <extracomment>Serial port error: the wait for the module&apos;s reply was broken off</extracomment>
        <translation>Interrumpido mientras se esperaba la respuesta</translation>
    </message>
    <message>
        <source>No serial library in this build</source>
        <extracomment>Serial port error: the program was built without Qt Serial Port</extracomment>
        <translation>Esta compilación no incluye ninguna biblioteca de puerto serie</translation>
    </message>
    <message>
        <source>Address and Channel must be integers.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box</extracomment>
        <translation>La dirección y el canal deben ser números enteros.</translation>
    </message>
    <message>
        <source>Address must be 0-65535.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box</extracomment>
        <translation>La dirección debe estar entre 0 y 65535.</translation>
    </message>
    <message>
        <source>Channel must be 0-%1 for the selected band.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box; %1: the band&apos;s highest channel</extracomment>
        <translation>El canal debe estar entre 0 y %1 para la banda seleccionada.</translation>
    </message>
    <message>
        <source>Frequency band: %1, Firmware version: 0x%2, raw features byte: 0x%3</source>
        <extracomment>Log line of Read Version. %1: the band (433MHz, or &quot;unknown (0x..)&quot;), %2 and %3: two hexadecimal digits each</extracomment>
        <translation>Banda de frecuencia: %1, versión de firmware: 0x%2, byte de características en bruto: 0x%3</translation>
    </message>
    <message>
        <source>unknown (0x%1)</source>
        <extracomment>A band the module reports that the program does not know; %1: two hexadecimal digits</extracomment>
        <translation>desconocida (0x%1)</translation>
    </message>
    <message>
        <source>all bytes are zero</source>
        <extracomment>Why a reply may be no record; in parentheses inside a log line&apos;s sentence</extracomment>
        <translation>todos los bytes son cero</translation>
    </message>
    <message>
        <source>HEAD 0x%1 is neither 0xC0 nor 0xC2</source>
        <extracomment>Why a reply may be no parameter record; %1: two hexadecimal digits. HEAD is the first byte of the record: keep it</extracomment>
        <translation>HEAD 0x%1 no es ni 0xC0 ni 0xC2</translation>
    </message>
    <message>
        <source>the module is starved of current (power it from a supply that gives enough, not the adapter&apos;s 3.3 V pin), it is not in Mode 3, or GND is not connected</source>
        <extracomment>The likely causes of a doubtful reply, inside a log line&apos;s sentence after &quot;Likely causes:&quot;. GND is the ground pin: keep it</extracomment>
        <translation>el módulo no recibe corriente suficiente (aliméntelo con una fuente que la dé, no con el pin de 3,3 V del adaptador), no está en modo 3 o GND no está conectado</translation>
    </message>
    <message>
        <source>%1 is not JSON: %2 at offset %3</source>
        <extracomment>%1: the file&apos;s path; %2: Qt&apos;s description of the JSON error; %3: a position in bytes</extracomment>
        <translation>%1 no es JSON: %2 en la posición %3</translation>
    </message>
    <message>
        <source>%1 must hold one JSON object</source>
        <extracomment>%1: the file&apos;s path. A JSON object is {...}: the file holds something else</extracomment>
        <translation>%1 debe contener un único objeto JSON</translation>
    </message>
    <message>
        <source>%1: unknown key &quot;%2&quot;</source>
        <extracomment>%1: the file&apos;s path; %2: the key as the file spells it</extracomment>
        <translation>%1: clave desconocida «%2»</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is %3: %4</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;); %3: the value the file gives; %4: why the form cannot take it (&quot;Channel must be 0-115 for the selected band.&quot;)</extracomment>
        <translation>%1: «%2» es %3: %4</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <extracomment>%1: the file&apos;s path; %2: the system&apos;s reason</extracomment>
        <translation>no se puede leer %1: %2</translation>
    </message>
    <message>
        <source>must be a whole number</source>
        <extracomment>What a setting&apos;s value must be, after what it is for</extracomment>
        <translation>debe ser un número entero</translation>
    </message>
    <message>
        <source>must be a whole number from %1 to %2</source>
        <extracomment>What a setting&apos;s value must be, after what it is for (e32ctl: &quot;--channel must be a whole number from 0 to 80, not 99&quot;); %1: the lowest; %2: the highest</extracomment>
        <translation>debe ser un número entero de %1 a %2</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number from %3 to %4, not %5</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;); %3: the lowest value it takes; %4: the highest; %5: the value the file gives</extracomment>
        <translation>%1: «%2» debe ser un número entero de %3 a %4, no %5</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number from %3 to %4</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;key&quot;); %3: the lowest value it takes; %4: the highest. The value the file gives is a secret and is not repeated</extracomment>
        <translation>%1: «%2» debe ser un número entero de %3 a %4</translation>
    </message>
    <message>
        <source>%1: the %2 has no setting &quot;%3&quot;</source>
        <extracomment>%1: the file&apos;s path; %2: the model the profile names (&quot;E220-400T22&quot;); %3: a key of another kind of module that this one does not have (&quot;net_id&quot;)</extracomment>
        <translation>%1: el %2 no tiene el ajuste «%3»</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be %3 for the %4, not %5</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;band&quot;, &quot;family&quot;); %3: the value the model has (&quot;900&quot;, &quot;E22&quot;); %4: the model the profile names; %5: the value the file gives</extracomment>
        <translation>%1: «%2» debe ser %3 para el %4, no %5</translation>
    </message>
    <message>
        <source>must be true or false</source>
        <extracomment>What a setting&apos;s value must be: the JSON words true or false, which stay as they are</extracomment>
        <translation>debe ser true o false</translation>
    </message>
    <message>
        <source>must be a text</source>
        <extracomment>What a setting&apos;s value must be: a JSON string</extracomment>
        <translation>debe ser un texto</translation>
    </message>
    <message>
        <source>must be one of %1</source>
        <extracomment>What a setting&apos;s value must be, after what it is for (e32ctl: &quot;--parity must be one of ..., not 7N1&quot;); %1: the values it takes, as they are typed</extracomment>
        <translation>debe ser uno de %1</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MiB: no profile</source>
        <extracomment>%1: the file&apos;s path; %2: the most a profile may have, in MiB. Such a file is not read</extracomment>
        <translation>%1 ocupa más de %2 MiB: no es un perfil</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <extracomment>%1: the path of what was chosen: a folder, a device or a FIFO, not a file</extracomment>
        <translation>%1 no es un archivo normal</translation>
    </message>
    <message>
        <source>The port is busy: process %1 has it open</source>
        <extracomment>Serial port error: another program holds the port&apos;s lock. %1: that program&apos;s process id</extracomment>
        <translation>El puerto está ocupado: el proceso %1 lo tiene abierto</translation>
    </message>
    <message>
        <source>The port is busy: another program has it open</source>
        <extracomment>Serial port error: another program has the port open, which one is not known</extracomment>
        <translation>El puerto está ocupado: otro programa lo tiene abierto</translation>
    </message>
    <message>
        <source>The adapter did not take the data within %1 ms</source>
        <extracomment>Serial port error: the adapter did not take the bytes written to it. %1: milliseconds</extracomment>
        <translation>El adaptador no aceptó los datos en %1 ms</translation>
    </message>
    <message>
        <source>The port is not open</source>
        <extracomment>Serial port error: a command was given to a port that is closed</extracomment>
        <translation>El puerto no está abierto</translation>
    </message>
    <message>
        <source>the device&apos;s name is not UTF-8</source>
        <extracomment>Serial port error: the port&apos;s name, as the system resolves it, cannot be given to the serial library</extracomment>
        <translation>el nombre del dispositivo no es UTF-8</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be one of %3, not %4</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;); %3: the values it takes, as the file spells them (&quot;8N1, 8O1, 8E1&quot;); %4: the value the file gives</extracomment>
        <translation>%1: «%2» debe ser uno de %3, no %4</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number, not %3</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;); %3: the value the file gives (&quot;x&quot;, 1.5)</extracomment>
        <translation>%1: «%2» debe ser un número entero, no %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number, not an array</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;). A JSON array is [...]</extracomment>
        <translation>%1: «%2» debe ser un número entero, no un array</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number, not an object</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;). A JSON object is {...}</extracomment>
        <translation>%1: «%2» debe ser un número entero, no un objeto</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be true or false, not %3</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;fec&quot;); %3: the value the file gives (&quot;on&quot;, 1). true and false are JSON&apos;s words: keep them</extracomment>
        <translation>%1: «%2» debe ser true o false, no %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be true or false, not an array</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;fec&quot;). true and false are JSON&apos;s words: keep them. A JSON array is [...]</extracomment>
        <translation>%1: «%2» debe ser true o false, no un array</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be true or false, not an object</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;fec&quot;). true and false are JSON&apos;s words: keep them. A JSON object is {...}</extracomment>
        <translation>%1: «%2» debe ser true o false, no un objeto</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a text, not %3</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;); %3: the value the file gives (1, true). A text is a JSON string, &quot;...&quot;</extracomment>
        <translation>%1: «%2» debe ser un texto, no %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a text, not an array</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;). A JSON array is [...]</extracomment>
        <translation>%1: «%2» debe ser un texto, no un array</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a text, not an object</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;). A JSON object is {...}</extracomment>
        <translation>%1: «%2» debe ser un texto, no un objeto</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>%1: the file&apos;s path; %2: why the module it describes cannot be, a sentence of its own</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>must be on or off</source>
        <extracomment>What an option&apos;s value must be (e32ctl: &quot;--fec must be on or off, not yes&quot;): the words on and off, which stay as they are</extracomment>
        <translation>debe ser on u off</translation>
    </message>
    <message>
        <source>byte 0 is 0x%1, not 0xC3</source>
        <extracomment>Why a reply may be no version record; %1: two hexadecimal digits, those of the reply&apos;s first byte. 0xC3 is the command&apos;s byte: keep it</extracomment>
        <translation>el byte 0 es 0x%1, no 0xC3</translation>
    </message>
</context>
<context>
    <name>e32::RegisterForm</name>
    <message>
        <source>Network ID (0-255):</source>
        <extracomment>Caption of the entry of the network id, which must be the same on the modules that talk to each other (0-255)</extracomment>
        <translation>ID de red (0-255):</translation>
    </message>
    <message>
        <source>RSSI Byte:</source>
        <extracomment>Caption of the drop-down: whether the module appends a byte of signal strength to each message it receives (RSSI: keep)</extracomment>
        <translation>Byte RSSI:</translation>
    </message>
    <message>
        <source>Relay:</source>
        <extracomment>Caption of the drop-down: whether the module passes on what it receives to other modules</extracomment>
        <translation>Retransmisión:</translation>
    </message>
    <message>
        <source>WOR Role:</source>
        <extracomment>Caption of the drop-down of the module&apos;s part in wake-on-radio: it wakes others or is woken (WOR: keep)</extracomment>
        <translation>Rol WOR:</translation>
    </message>
    <message>
        <source>WOR Cycle (ms):</source>
        <extracomment>Caption of the drop-down of the wake-on-radio cycle in milliseconds (WOR: keep)</extracomment>
        <translation>Ciclo WOR (ms):</translation>
    </message>
    <message>
        <source>Key (0-65535):</source>
        <extracomment>Caption of the entry of the key the module encrypts its messages with (0-65535)</extracomment>
        <translation>Clave (0-65535):</translation>
    </message>
    <message>
        <source>write-only</source>
        <extracomment>Shown in the empty key entry: the module never reads its key back</extracomment>
        <translation>solo escritura</translation>
    </message>
    <message>
        <source>The module never gives its key back. Leave the entry empty to keep the module&apos;s key.</source>
        <extracomment>Tooltip of the key entry</extracomment>
        <translation>El módulo nunca devuelve su clave. Deje el campo vacío para conservar la clave del módulo.</translation>
    </message>
    <message>
        <source>Off</source>
        <extracomment>Item of a drop-down of a setting that is off (no RSSI byte, no relay...)</extracomment>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>On</source>
        <extracomment>Item of a drop-down of a setting that is on</extracomment>
        <translation>Activado</translation>
    </message>
    <message>
        <source>Receiver</source>
        <extracomment>WOR Role item: the module sleeps and wakes each cycle to listen</extracomment>
        <translation>Receptor</translation>
    </message>
    <message>
        <source>Sender</source>
        <extracomment>WOR Role item: the module sends with a preamble long enough to wake a receiver</extracomment>
        <translation>Emisor</translation>
    </message>
    <message>
        <source>Network ID must be 0-255.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box</extracomment>
        <translation>El ID de red debe estar entre 0 y 255.</translation>
    </message>
    <message>
        <source>Channel must be 0-%1 for the %2.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box; %1: the model&apos;s highest channel; %2: the model (E22-400T22)</extracomment>
        <translation>El canal debe estar entre 0 y %1 para el %2.</translation>
    </message>
    <message>
        <source>Key must be 0-65535, or empty to keep the module&apos;s key.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box. The key typed is never shown</extracomment>
        <translation>La clave debe estar entre 0 y 65535, o vacía para conservar la clave del módulo.</translation>
    </message>
    <message>
        <source>Sub-Packet Size (bytes):</source>
        <extracomment>Caption of the drop-down of the largest packet the module sends over the air, in bytes</extracomment>
        <translation>Tamaño de subpaquete (bytes):</translation>
    </message>
    <message>
        <source>Ambient Noise RSSI:</source>
        <extracomment>Caption of the drop-down: whether the module measures the noise on its channel, which a command can then read (RSSI: received signal strength; keep)</extracomment>
        <translation>RSSI de ruido ambiente:</translation>
    </message>
    <message>
        <source>Listen Before Talk:</source>
        <extracomment>Caption of the drop-down: whether the module waits for a quiet channel before it sends (LBT: listen before talk; keep)</extracomment>
        <translation>Escucha previa (LBT):</translation>
    </message>
</context>
<context>
    <name>e32::Wiring</name>
    <message>
        <source>Module</source>
        <extracomment>Heading of the wiring table&apos;s first column: the radio module&apos;s pins</extracomment>
        <translation>Módulo</translation>
    </message>
    <message>
        <source>Adapter</source>
        <extracomment>Heading of the wiring table&apos;s second column: the USB-to-serial adapter&apos;s pins</extracomment>
        <translation>Adaptador</translation>
    </message>
    <message>
        <source>3.3–5 V supply (the module draws more than many adapters&apos; 3.3 V pin gives)</source>
        <extracomment>Wiring table cell (what the module&apos;s VCC goes to). No &quot;|&quot; in a table cell</extracomment>
        <translation>Fuente de 3,3–5 V (el módulo consume más de lo que da el pin de 3,3 V de muchos adaptadores)</translation>
    </message>
    <message>
        <source>RTS (for auto-drive) or tie high</source>
        <extracomment>Wiring table cell (what the module&apos;s M0 goes to). No &quot;|&quot; in a table cell</extracomment>
        <translation>RTS (control automático) o fijo a nivel alto</translation>
    </message>
    <message>
        <source>DTR (for auto-drive) or tie high</source>
        <extracomment>Wiring table cell (what the module&apos;s M1 goes to). No &quot;|&quot; in a table cell</extracomment>
        <translation>DTR (control automático) o fijo a nivel alto</translation>
    </message>
    <message>
        <source>The module takes configuration commands only in Mode 3 (M0 = M1 = high), at 9600 baud 8N1.</source>
        <extracomment>A paragraph of the wiring page</extracomment>
        <translation>El módulo solo acepta comandos de configuración en modo 3 (M0 = M1 = nivel alto), a 9600 baudios 8N1.</translation>
    </message>
    <message>
        <source>**By hand:** tie M0 and M1 high, power the module, connect, and leave &quot;Auto-drive M0/M1 via RTS/DTR&quot; off.</source>
        <extracomment>A list item of the wiring page, in Markdown: keep the ** around the lead words. The quoted text is the window&apos;s check box: give it as that is translated</extracomment>
        <translation>**Manual:** ponga M0 y M1 a nivel alto, alimente el módulo, conecte y deje desmarcada la casilla «Control automático de M0/M1 por RTS/DTR».</translation>
    </message>
    <message>
        <source>**Auto-drive:** wire RTS to M0 and DTR to M1 and tick the box. Around every command the tool asserts both lines, waits 50 ms for the module to settle, sends, and releases them again once the bytes have left the adapter. Check the adapter&apos;s polarity: many drive RTS/DTR low when asserted, and then need an inverter to give M0/M1 high.</source>
        <extracomment>A list item of the wiring page, in Markdown: keep the ** around the lead words</extracomment>
        <translation>**Control automático:** conecte RTS a M0 y DTR a M1 y marque la casilla. En cada comando, el programa activa ambas líneas, espera 50 ms a que el módulo se estabilice, envía y las vuelve a liberar cuando los bytes han salido del adaptador. Compruebe la polaridad del adaptador: muchos ponen RTS/DTR a nivel bajo al activarlas y entonces necesitan un inversor para tener M0/M1 a nivel alto.</translation>
    </message>
    <message>
        <source>After a write or a reset, wait for the module&apos;s AUX pin to go high before the next command.</source>
        <extracomment>A paragraph of the wiring page. AUX is the module&apos;s busy pin: keep it</extracomment>
        <translation>Tras una escritura o un reinicio, espere a que el pin AUX del módulo pase a nivel alto antes del siguiente comando.</translation>
    </message>
    <message>
        <source>An E22 takes them in its Mode 2 instead (M0 low, M1 high; both high is its deep sleep, where it answers nothing): with an E22 chosen in the Module menu, tie M0 low and M1 high, and auto-drive holds RTS low and DTR high around each command. An E220 is configured as an E32, in Mode 3.</source>
        <extracomment>A paragraph of the wiring page. Module is the menu: give it as that is translated</extracomment>
        <translation>Un E22 las acepta en cambio en su modo 2 (M0 bajo, M1 alto; ambos altos es su sueño profundo, en el que no responde nada): con un E22 elegido en el menú Módulo, ponga M0 a nivel bajo y M1 a nivel alto, y el control automático mantiene RTS bajo y DTR alto en torno a cada comando. Un E220 se configura como un E32, en modo 3.</translation>
    </message>
</context>
</TS>
