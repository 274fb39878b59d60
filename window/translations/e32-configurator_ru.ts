<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>e32::E32Configurator</name>
    <message>
        <source>Manufacturer: %1</source>
        <extracomment>Line of a port&apos;s tooltip; %1: the adapter&apos;s maker as the system reports it</extracomment>
        <translation>Производитель: %1</translation>
    </message>
    <message>
        <source>Serial number: %1</source>
        <extracomment>Line of a port&apos;s tooltip; %1: the adapter&apos;s serial number</extracomment>
        <translation>Серийный номер: %1</translation>
    </message>
    <message>
        <source>USB VID:PID: %1</source>
        <extracomment>Line of a port&apos;s tooltip; %1: the USB vendor and product ids (0403:6001). Keep USB VID:PID</extracomment>
        <translation>USB VID:PID: %1</translation>
    </message>
    <message>
        <source>Internal error: %1</source>
        <extracomment>Log line of a fault of the program itself; %1: what went wrong, as the program says it</extracomment>
        <translation>Внутренняя ошибка: %1</translation>
    </message>
    <message>
        <source>Internal error.</source>
        <extracomment>Log line of a fault of the program itself</extracomment>
        <translation>Внутренняя ошибка.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <extracomment>Menu bar title; &amp; marks the access key, one a menu</extracomment>
        <translation>&amp;Файл</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>Open Profile…</source>
        <extracomment>File menu item: fills the form from a profile file (JSON), sending nothing</extracomment>
        <translation>Открыть профиль…</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Save Profile As…</source>
        <extracomment>File menu item: saves the form as a profile file (JSON)</extracomment>
        <translation>Сохранить профиль как…</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Save Log As…</source>
        <extracomment>File menu item: saves the log pane&apos;s lines as a text file</extracomment>
        <translation>Сохранить журнал как…</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Quit</source>
        <extracomment>File menu item: closes the window</extracomment>
        <translation>Выход</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>&amp;Help</source>
        <extracomment>Menu bar title; &amp; marks the access key, one a menu</extracomment>
        <translation>&amp;Справка</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>Wiring and Modes…</source>
        <extracomment>Help menu item: shows how to wire the module to the adapter and its modes</extracomment>
        <translation>Подключение и режимы…</translation>
        <extra-menu>help</extra-menu>
    </message>
    <message>
        <source>About</source>
        <extracomment>Help menu item: the program&apos;s name and version
----------
Title of the About box (Help menu)</extracomment>
        <translation>О программе</translation>
        <extra-menu>help</extra-menu>
    </message>
    <message>
        <source>&amp;Language</source>
        <extracomment>Menu bar title: the window&apos;s language; &amp; marks the access key, one a menu</extracomment>
        <translation>&amp;Язык</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>System language</source>
        <extracomment>Language menu item: the window follows the language the system is set to</extracomment>
        <translation>Язык системы</translation>
        <extra-menu>language</extra-menu>
    </message>
    <message>
        <source>Serial Connection (module must be in Mode 3 / M0=M1=1)</source>
        <extracomment>Title of the frame of the port, its speed and the connect button. M0 and M1 are the module&apos;s mode pins: keep them</extracomment>
        <translation>Последовательный порт (модуль должен быть в режиме 3 / M0=M1=1)</translation>
    </message>
    <message>
        <source>Port:</source>
        <extracomment>Caption of the drop-down of serial ports</extracomment>
        <translation>Порт:</translation>
    </message>
    <message>
        <source>Config Baud:</source>
        <extracomment>Caption of the drop-down of the speed the port opens at for configuring (9600)</extracomment>
        <translation>Скорость настройки (бод):</translation>
    </message>
    <message>
        <source>Refresh</source>
        <extracomment>Button: lists the serial ports again</extracomment>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Auto-drive M0/M1 via RTS/DTR (RTS=M0, DTR=M1) around each command</source>
        <extracomment>Check box: the adapter&apos;s RTS and DTR lines, wired to the module&apos;s M0 and M1 pins, put it in Mode 3 around each command. Keep the pin and line names</extracomment>
        <translation>Автоуправление M0/M1 через RTS/DTR (RTS=M0, DTR=M1) при каждой команде</translation>
    </message>
    <message>
        <source>Module Parameters</source>
        <extracomment>Title of the frame of the module&apos;s settings</extracomment>
        <translation>Параметры модуля</translation>
    </message>
    <message>
        <source>Frequency: -- MHz</source>
        <extracomment>The frequency label before a channel is known; it soon shows the channel&apos;s frequency</extracomment>
        <translation>Частота: -- МГц</translation>
    </message>
    <message>
        <source>Actions</source>
        <extracomment>Title of the frame of the command buttons</extracomment>
        <translation>Действия</translation>
    </message>
    <message>
        <source>Read Parameters</source>
        <extracomment>Button: reads the module&apos;s settings into the form</extracomment>
        <translation>Считать параметры</translation>
    </message>
    <message>
        <source>Write Parameters</source>
        <extracomment>Button: writes the form to the module, after a confirmation</extracomment>
        <translation>Записать параметры</translation>
    </message>
    <message>
        <source>Read Version</source>
        <extracomment>Button: reads the module&apos;s band and firmware version into the log</extracomment>
        <translation>Считать версию</translation>
    </message>
    <message>
        <source>Reset Module</source>
        <extracomment>Button: restarts the module, after a confirmation</extracomment>
        <translation>Перезапустить модуль</translation>
    </message>
    <message>
        <source>Restore Factory Defaults (local form only)</source>
        <extracomment>Button: fills the form with the band&apos;s factory settings; sends nothing</extracomment>
        <translation>Сбросить форму к заводским</translation>
    </message>
    <message>
        <source>Log</source>
        <extracomment>Title of the frame of the log pane, where every byte sent and received is shown</extracomment>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>Qt Serial Port is not available in this build: install it with &apos;%1&apos; and rebuild.</source>
        <extracomment>Log line; %1: the command that installs the library. Qt Serial Port is a name: keep it</extracomment>
        <translation>Qt Serial Port отсутствует в этой сборке: установите его командой «%1» и пересоберите программу.</translation>
    </message>
    <message>
        <source>Found ports: [%1]</source>
        <extracomment>Log line; %1: the ports found, each in quotes, separated by commas (may be empty)</extracomment>
        <translation>Найдены порты: [%1]</translation>
    </message>
    <message>
        <source>Connect</source>
        <extracomment>Button: opens the port chosen</extracomment>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <extracomment>Button: closes the open port</extracomment>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>Disconnected.</source>
        <extracomment>Log line: the port was closed</extracomment>
        <translation>Отключено.</translation>
    </message>
    <message>
        <source>Missing dependency</source>
        <extracomment>Title of an error box: the program was built without a library it needs</extracomment>
        <translation>Отсутствует зависимость</translation>
    </message>
    <message>
        <source>Qt Serial Port is not available in this build.
Install it with: %1, then rebuild.</source>
        <extracomment>Text of the &quot;Missing dependency&quot; box; %1: the command that installs it. Qt Serial Port is a name: keep it</extracomment>
        <translation>Qt Serial Port отсутствует в этой сборке.
Установите его командой: %1, затем пересоберите программу.</translation>
    </message>
    <message>
        <source>No port</source>
        <extracomment>Title of a warning box: no serial port is chosen</extracomment>
        <translation>Порт не выбран</translation>
    </message>
    <message>
        <source>Select a serial port first.</source>
        <extracomment>Text of the &quot;No port&quot; box</extracomment>
        <translation>Сначала выберите последовательный порт.</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <extracomment>Title of an error box: the port could not be opened; its text is the system&apos;s reason</extracomment>
        <translation>Не удалось подключиться</translation>
    </message>
    <message>
        <source>Connected to %1 @ %2 8N1</source>
        <extracomment>Log line; %1: the port, %2: its speed in baud. 8N1 is the serial format: keep it</extracomment>
        <translation>Подключено к %1, %2 бод, 8N1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <extracomment>Title of a warning box: a command needs an open port</extracomment>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Connect to a serial port first.</source>
        <extracomment>Text of the &quot;Not connected&quot; box</extracomment>
        <translation>Сначала подключитесь к последовательному порту.</translation>
    </message>
    <message>
        <source>Disconnected: the serial device is gone (%1).</source>
        <extracomment>Log line: the adapter was unplugged or failed; %1: the system&apos;s reason</extracomment>
        <translation>Отключено: последовательное устройство больше недоступно (%1).</translation>
    </message>
    <message>
        <source>Form reset to factory-default values for %1. This does NOT send anything to the module.</source>
        <extracomment>Log line; %1: the band as the Frequency Band drop-down shows it, or the model chosen in the Module menu (E22-400T30). NOT is stressed
----------
Log line; %1: the band as the Frequency Band drop-down shows it. NOT is stressed</extracomment>
        <translation>В форму загружены заводские настройки для %1. В модуль при этом НИЧЕГО не отправляется.</translation>
    </message>
    <message>
        <source>Invalid input</source>
        <extracomment>Title of an error box: the form holds a value the module cannot take</extracomment>
        <translation>Недопустимое значение</translation>
    </message>
    <message>
        <source>Reply too short to parse.</source>
        <extracomment>Log line: the module&apos;s reply to Read Parameters was too short</extracomment>
        <translation>Ответ слишком короткий для разбора.</translation>
    </message>
    <message>
        <source>Form updated from module reply.</source>
        <extracomment>Log line: the form now shows the settings the module sent</extracomment>
        <translation>Форма обновлена по ответу модуля.</translation>
    </message>
    <message>
        <source>Warning: the reply may be no parameter record (%1). Likely causes: %2. Check them before writing this form back.</source>
        <extracomment>Log line after Read Parameters; %1: why the reply seems wrong (&quot;all bytes are zero&quot;), %2: what to check. Both are phrases that go inside the sentence</extracomment>
        <translation>Внимание: возможно, ответ не является записью параметров (%1). Вероятные причины: %2. Проверьте их, прежде чем записывать форму обратно в модуль.</translation>
    </message>
    <message>
        <source>Unexpected reply length for parameter read.</source>
        <extracomment>Log line: the module&apos;s reply to Read Parameters had the wrong length</extracomment>
        <translation>Неожиданная длина ответа при чтении параметров.</translation>
    </message>
    <message>
        <source>SAVE</source>
        <extracomment>In the &quot;Confirm write&quot; question: the write is kept across power-down</extracomment>
        <translation>С СОХРАНЕНИЕМ</translation>
    </message>
    <message>
        <source>NO-SAVE</source>
        <extracomment>In the &quot;Confirm write&quot; question: the write is lost at power-down</extracomment>
        <translation>БЕЗ СОХРАНЕНИЯ</translation>
    </message>
    <message>
        <source>Write these parameters to the module (%1)?

Bytes: %2</source>
        <extracomment>Question before a write; %1: SAVE or NO-SAVE as translated; %2: the bytes in hexadecimal</extracomment>
        <translation>Записать эти параметры в модуль (%1)?

Байты: %2</translation>
    </message>
    <message>
        <source>Confirm write</source>
        <extracomment>Title of the question before a write</extracomment>
        <translation>Подтверждение записи</translation>
    </message>
    <message>
        <source>Write sent. Use &apos;Read Parameters&apos; to verify.</source>
        <extracomment>Log line; &apos;Read Parameters&apos; is the button: give it as that is translated</extracomment>
        <translation>Запись отправлена. Для проверки нажмите «Считать параметры».</translation>
    </message>
    <message>
        <source>Confirm reset</source>
        <extracomment>Title of the question before a reset</extracomment>
        <translation>Подтверждение перезапуска</translation>
    </message>
    <message>
        <source>Send reset command to the module?</source>
        <extracomment>Text of the &quot;Confirm reset&quot; question</extracomment>
        <translation>Отправить модулю команду перезапуска?</translation>
    </message>
    <message>
        <source>Reset command sent. Wait for AUX to go high before further commands.</source>
        <extracomment>Log line. AUX is the module&apos;s busy pin: keep it</extracomment>
        <translation>Команда перезапуска отправлена. Перед следующими командами дождитесь высокого уровня на AUX.</translation>
    </message>
    <message>
        <source>Save failed</source>
        <extracomment>Title of an error box: a file could not be written</extracomment>
        <translation>Ошибка сохранения</translation>
    </message>
    <message>
        <source>Could not write %1: %2
A file already there is as it was.</source>
        <extracomment>Text of the &quot;Save failed&quot; box; %1: the file&apos;s path, %2: the system&apos;s reason</extracomment>
        <translation>Не удалось записать %1: %2
Уже существующий файл не изменён.</translation>
    </message>
    <message>
        <source>Profiles (*.json)</source>
        <extracomment>A file dialog&apos;s filter: keep the pattern in parentheses</extracomment>
        <translation>Профили (*.json)</translation>
        <extra-keep>(*.json)</extra-keep>
    </message>
    <message>
        <source>All files (*)</source>
        <extracomment>A file dialog&apos;s filter: keep the pattern in parentheses</extracomment>
        <translation>Все файлы (*)</translation>
        <extra-keep>(*)</extra-keep>
    </message>
    <message>
        <source>Open Profile</source>
        <extracomment>Title of the file dialog that opens a profile</extracomment>
        <translation>Открыть профиль</translation>
    </message>
    <message>
        <source>Profile loaded from %1</source>
        <extracomment>Log line; %1: the file&apos;s path</extracomment>
        <translation>Профиль загружен из %1</translation>
    </message>
    <message>
        <source>Nothing was loaded; the form is unchanged.</source>
        <extracomment>First line of the &quot;Invalid profile&quot; box; the faults follow, one a line</extracomment>
        <translation>Ничего не загружено; форма не изменена.</translation>
    </message>
    <message>
        <source>Invalid profile</source>
        <extracomment>Title of an error box: a profile file cannot be loaded</extracomment>
        <translation>Ошибка в профиле</translation>
    </message>
    <message>
        <source>Save Profile As</source>
        <extracomment>Title of the file dialog that saves the form as a profile</extracomment>
        <translation>Сохранить профиль как</translation>
    </message>
    <message>
        <source>Profile saved to %1</source>
        <extracomment>Log line; %1: the file&apos;s path</extracomment>
        <translation>Профиль сохранён в %1</translation>
    </message>
    <message>
        <source>Text files (*.txt *.log)</source>
        <extracomment>A file dialog&apos;s filter: keep the pattern in parentheses</extracomment>
        <translation>Текстовые файлы (*.txt *.log)</translation>
        <extra-keep>(*.txt *.log)</extra-keep>
    </message>
    <message>
        <source>Save Log As</source>
        <extracomment>Title of the file dialog that saves the log</extracomment>
        <translation>Сохранить журнал как</translation>
    </message>
    <message>
        <source>Log saved to %1</source>
        <extracomment>Log line; %1: the file&apos;s path</extracomment>
        <translation>Журнал сохранён в %1</translation>
    </message>
    <message>
        <source>See the section Wiring of the README.</source>
        <extracomment>Text of the wiring page when the program lacks it. Wiring is the README&apos;s heading: keep it</extracomment>
        <translation>См. раздел Wiring в README.</translation>
    </message>
    <message>
        <source>Wiring and Modes</source>
        <extracomment>Title of the wiring page (Help menu)</extracomment>
        <translation>Подключение и режимы</translation>
    </message>
    <message>
        <source>%1
Version %2
Qt %3</source>
        <extracomment>Text of the About box; %1: the program&apos;s name, %2: its version, %3: Qt&apos;s version</extracomment>
        <translation>%1
Версия %2
Qt %3</translation>
    </message>
    <message>
        <source>Virtual Module, %1 MHz band: no hardware is involved</source>
        <extracomment>Title of the connection frame while the window talks to a module it makes up itself, not to a serial port; %1: the band in MHz, 400 or 900</extracomment>
        <translation>Виртуальный модуль, диапазон %1 МГц: оборудование не задействовано</translation>
    </message>
    <message>
        <source>Connected to a virtual module of the %1 MHz band: no hardware is involved, and nothing is sent to a radio.</source>
        <extracomment>Log line: the window now talks to a module it makes up itself; %1: the band in MHz, 400 or 900</extracomment>
        <translation>Подключено к виртуальному модулю диапазона %1 МГц: оборудование не задействовано, на радиомодуль ничего не отправляется.</translation>
    </message>
    <message>
        <source>Write sent to the virtual module, not to a radio. Use &apos;Read Parameters&apos; to verify.</source>
        <extracomment>Log line after a write to the module the window makes up itself; &apos;Read Parameters&apos; is the button: give it as that is translated</extracomment>
        <translation>Запись отправлена виртуальному модулю, а не радиомодулю. Для проверки нажмите «Считать параметры».</translation>
    </message>
    <message>
        <source>Reset command sent to the virtual module, not to a radio.</source>
        <extracomment>Log line after a reset of the module the window makes up itself</extracomment>
        <translation>Команда перезапуска отправлена виртуальному модулю, а не радиомодулю.</translation>
    </message>
    <message>
        <source>Connect to a Virtual Module</source>
        <extracomment>File menu item: opens a list of the bands, each a module that the window makes up itself, to try it without hardware</extracomment>
        <translation>Подключиться к виртуальному модулю</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Virtual Module %1: no hardware is involved</source>
        <extracomment>Title of the connection frame while the window talks to a module it makes up itself, not to a serial port; %1: the model as printed on it (E22-400T30)</extracomment>
        <translation>Виртуальный модуль %1: оборудование не задействовано</translation>
    </message>
    <message>
        <source>Serial Connection (module must be in Mode 2 / M0=0, M1=1)</source>
        <extracomment>Title of the frame of the port, its speed and the connect button, with an E22 chosen: its configuration is Mode 2. M0 and M1 are the module&apos;s mode pins: keep them</extracomment>
        <translation>Последовательный порт (модуль должен быть в режиме 2 / M0=0, M1=1)</translation>
    </message>
    <message>
        <source>The module answered FF FF FF, as an E22 or E220 answers a command it cannot take: this looks like an E22 or E220, not an E32. Choose its model in the Module menu; nothing was loaded or written.</source>
        <extracomment>Log line: an E32 command was answered FF FF FF, as a register family&apos;s module refuses what it cannot take. Module is the menu: give it as that is translated</extracomment>
        <translation>Модуль ответил FF FF FF, как E22 или E220 отвечает на команду, которую не принимает: похоже на E22 или E220, а не на E32. Выберите его модель в меню «Модуль»; ничего не загружено и не записано.</translation>
    </message>
    <message>
        <source>%1 is a profile of the %2: the Module menu switches to it.</source>
        <extracomment>Log line before a profile of another model is loaded; %1: the file&apos;s path, %2: the model it names (E32-433T30D). Module is the menu: give it as that is translated</extracomment>
        <translation>%1 — профиль модели %2: меню «Модуль» переключается на неё.</translation>
    </message>
    <message>
        <source>&amp;Module</source>
        <extracomment>Menu bar title: the kind of radio module, chosen by the name printed on it; &amp; marks the access key, one a menu</extracomment>
        <translation>&amp;Модуль</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>The %1 has no reset command: power the module off and on to restart it.</source>
        <extracomment>Tooltip of the disabled Reset Module button; %1: the family (E22, E220)</extracomment>
        <translation>У %1 нет команды перезапуска: чтобы перезапустить модуль, выключите и снова включите питание.</translation>
    </message>
    <message>
        <source>Connected to a virtual %1: no hardware is involved, and nothing is sent to a radio.</source>
        <extracomment>Log line: the window now talks to a module it makes up itself; %1: the model as printed on it (E22-400T30)</extracomment>
        <translation>Подключено к виртуальному %1: оборудование не задействовано, в эфир ничего не передаётся.</translation>
    </message>
    <message>
        <source>No answer: check that the module is an %1 in its configuration mode (M0=%2, M1=%3) and that the Module menu names its model.</source>
        <extracomment>Log line after a register command went unanswered; %1: the family (E22, E220), %2 and %3: the levels of its mode pins M0 and M1 (0 or 1). Module is the menu: give it as that is translated</extracomment>
        <translation>Нет ответа: проверьте, что модуль — %1 в режиме конфигурации (M0=%2, M1=%3) и что в меню «Модуль» выбрана его модель.</translation>
    </message>
    <message>
        <source>The module refused %1 (FF FF FF): check that it is an %2 and that the Module menu names its model.</source>
        <extracomment>Log line: a register command was answered FF FF FF; %1: the command&apos;s name in capitals (READ REGISTERS), as in the traffic lines; %2: the family (E22, E220). Module is the menu: give it as that is translated</extracomment>
        <translation>Модуль отклонил %1 (FF FF FF): проверьте, что это %2 и что в меню «Модуль» выбрана его модель.</translation>
    </message>
    <message>
        <source>Unexpected reply to %1: nothing was loaded.</source>
        <extracomment>Log line: the answer to a register command was short or not its echo; %1: the command&apos;s name in capitals (READ REGISTERS), as in the traffic lines</extracomment>
        <translation>Неожиданный ответ на %1: ничего не загружено.</translation>
    </message>
    <message>
        <source>The %1 cannot hold this %2.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box; %1: the model (E22-400T30), %2: the setting&apos;s name as a profile writes it (channel)</extracomment>
        <translation>%1 не может хранить это значение %2.</translation>
    </message>
    <message>
        <source>Write confirmed: the module&apos;s answer holds the registers written (the key, which it answers as 0, aside).</source>
        <extracomment>Log line after a register write; the key is left out of the comparison because the module answers it as 0</extracomment>
        <translation>Запись подтверждена: ответ модуля содержит записанные регистры (кроме ключа, который он возвращает как 0).</translation>
    </message>
    <message>
        <source>Warning: the module&apos;s answer does not hold the registers written. Use &apos;Read Parameters&apos; to check what it keeps.</source>
        <extracomment>Log line after a register write; &apos;Read Parameters&apos; is the button: give it as that is translated</extracomment>
        <translation>Внимание: ответ модуля не содержит записанных регистров. Нажмите «Считать параметры», чтобы проверить, что он хранит.</translation>
    </message>
    <message>
        <source>The %1 has neither a version command nor product information: nothing was sent.</source>
        <extracomment>Log line after Read Version with a family that has none; %1: the family (E220)</extracomment>
        <translation>У %1 нет ни команды версии, ни сведений о продукте: ничего не отправлено.</translation>
    </message>
    <message>
        <source>Product information (registers %1H up): %2. The maker publishes no meaning of these bytes.</source>
        <extracomment>Log line after Read Version with an E22; %1: the first register in hexadecimal (80), H marks hexadecimal; %2: the bytes in hexadecimal</extracomment>
        <translation>Сведения о продукте (регистры с %1H): %2. Производитель не публикует значение этих байтов.</translation>
    </message>
    <message>
        <source>The profile holds a key, which the window does not load: type it into the Key field to write it.</source>
        <extracomment>Log line after a profile with a key was loaded. Key is the form&apos;s field: give it as that is translated. The key itself is a secret and is never shown</extracomment>
        <translation>Профиль содержит ключ, который окно не загружает: введите его в поле «Ключ», чтобы записать его.</translation>
    </message>
</context>
<context>
    <name>e32::Form</name>
    <message>
        <source>Frequency Band:</source>
        <extracomment>Caption of the drop-down of the module&apos;s frequency band</extracomment>
        <translation>Диапазон частот:</translation>
    </message>
    <message>
        <source>Save Mode:</source>
        <extracomment>Caption of the drop-down: whether a write is kept across power-down</extracomment>
        <translation>Режим сохранения:</translation>
    </message>
    <message>
        <source>Module Address (0-65535):</source>
        <extracomment>Caption of the entry of the module&apos;s address</extracomment>
        <translation>Адрес модуля (0-65535):</translation>
    </message>
    <message>
        <source>Channel:</source>
        <extracomment>Caption of the channel entry; at once replaced by the one with the band&apos;s range</extracomment>
        <translation>Канал:</translation>
    </message>
    <message>
        <source>UART Baud Rate:</source>
        <extracomment>Caption of the drop-down of the module&apos;s serial speed in normal use (UART: keep the name)</extracomment>
        <translation>Скорость UART (бод):</translation>
    </message>
    <message>
        <source>Serial Parity:</source>
        <extracomment>Caption of the drop-down of data bits, parity and stop bits (8N1, 8O1, 8E1)</extracomment>
        <translation>Чётность UART:</translation>
    </message>
    <message>
        <source>Air Rate:</source>
        <extracomment>Caption of the drop-down of the radio&apos;s data rate over the air (0.3k to 19.2k bit/s)</extracomment>
        <translation>Скорость в эфире:</translation>
    </message>
    <message>
        <source>TX Power (dBm):</source>
        <extracomment>Caption of the drop-down of the radio&apos;s transmit power (TX: transmit; dBm: keep)</extracomment>
        <translation>Мощность TX (dBm):</translation>
    </message>
    <message>
        <source>Transmit Mode:</source>
        <extracomment>Caption of the drop-down: transparent or fixed-point (addressed) transmission</extracomment>
        <translation>Режим передачи:</translation>
    </message>
    <message>
        <source>IO Drive:</source>
        <extracomment>Caption of the drop-down of how the module drives its TXD and AUX pins (IO: keep)</extracomment>
        <translation>Тип выходов IO:</translation>
    </message>
    <message>
        <source>FEC:</source>
        <extracomment>Caption of the drop-down of forward error correction over the air (FEC: keep the name)</extracomment>
        <translation>Коррекция ошибок (FEC):</translation>
    </message>
    <message>
        <source>WOR Wake-up Time (ms):</source>
        <extracomment>Caption of the drop-down of the wake-on-radio interval in milliseconds (WOR: keep)</extracomment>
        <translation>Пробуждение WOR (мс):</translation>
    </message>
    <message>
        <source>Save (0xC0)</source>
        <extracomment>Save Mode item: the write is kept across power-down; 0xC0 is the command byte, keep it</extracomment>
        <translation>С сохранением (0xC0)</translation>
    </message>
    <message>
        <source>No Save (0xC2)</source>
        <extracomment>Save Mode item: the write is lost at power-down; 0xC2 is the command byte, keep it</extracomment>
        <translation>Без сохранения (0xC2)</translation>
    </message>
    <message>
        <source>Transparent</source>
        <extracomment>Transmit Mode item: every module on the channel and address receives what is sent</extracomment>
        <translation>Прозрачная</translation>
    </message>
    <message>
        <source>Fixed-point</source>
        <extracomment>Transmit Mode item: each message starts with the address and channel it goes to</extracomment>
        <translation>Фиксированная (адресная)</translation>
    </message>
    <message>
        <source>Push-pull (default)</source>
        <extracomment>IO Drive item: pins driven high and low (push-pull output); the usual setting</extracomment>
        <translation>Двухтактный (по умолчанию)</translation>
    </message>
    <message>
        <source>Open-drain</source>
        <extracomment>IO Drive item: pins only pulled low (open-drain output), for an external pull-up</extracomment>
        <translation>Открытый сток</translation>
    </message>
    <message>
        <source>On (default)</source>
        <extracomment>FEC item: forward error correction on; the usual setting</extracomment>
        <translation>Вкл. (по умолчанию)</translation>
    </message>
    <message>
        <source>Off</source>
        <extracomment>FEC item: forward error correction off</extracomment>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>Channel (0-%1 dec / 0x00-%2H):</source>
        <extracomment>Caption of the channel entry. %1: the band&apos;s highest channel in decimal, %2: the same in hexadecimal (H marks hexadecimal). Keep it short: it sits left of a narrow entry</extracomment>
        <translation>Канал (0-%1 / 0x00-%2H):</translation>
    </message>
    <message>
        <source>Frequency: invalid channel</source>
        <extracomment>The frequency label when the channel typed is no whole number</extracomment>
        <translation>Частота: недопустимый канал</translation>
    </message>
    <message>
        <source>Frequency: channel out of range for this band (max %1)</source>
        <extracomment>The frequency label when the channel typed is outside the band; %1: its highest channel</extracomment>
        <translation>Частота: канал вне пределов диапазона (макс. %1)</translation>
    </message>
    <message>
        <source>Frequency: %1 MHz  (base %2 + CHAN %3)</source>
        <extracomment>The frequency label: %1 the carrier in MHz, %2 the band&apos;s channel 0 in MHz, %3 the channel. CHAN is the module&apos;s register: keep it. Two blanks before the parenthesis</extracomment>
        <translation>Частота: %1 МГц  (база %2 + CHAN %3)</translation>
    </message>
</context>
<context>
    <name>e32::LogView</name>
    <message>
        <source>&amp;Copy</source>
        <extracomment>Log pane&apos;s context menu: copies the selected lines; &amp; marks the access key</extracomment>
        <translation>&amp;Копировать</translation>
        <extra-menu>log</extra-menu>
    </message>
    <message>
        <source>Select All</source>
        <extracomment>Log pane&apos;s context menu: selects every line</extracomment>
        <translation>Выделить всё</translation>
        <extra-menu>log</extra-menu>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Log pane&apos;s context menu: empties the log</extracomment>
        <translation>Очистить</translation>
        <extra-menu>log</extra-menu>
    </message>
</context>
<context>
    <name>e32::Messages</name>
    <message>
        <source>ERROR during %1: %2</source>
        <extracomment>Log line when a command failed. %1: the command&apos;s name in capitals (READ PARAMS), which stays English as in the traffic lines; %2: why</extracomment>
        <translation>ОШИБКА при выполнении %1: %2</translation>
    </message>
    <message>
        <source>Warning: could not toggle RTS/DTR: %1</source>
        <extracomment>Log line; RTS and DTR are the adapter&apos;s lines wired to M0 and M1. %1: why</extracomment>
        <translation>Внимание: не удалось переключить RTS/DTR: %1</translation>
    </message>
    <message>
        <source>RX [%1]: (no response / timeout)</source>
        <extracomment>Log line of a command the module did not answer. Keep &quot;RX [%1]: &quot; as it is: it is the form of every traffic line, which a support ticket reads. %1: the command&apos;s name</extracomment>
        <translation>RX [%1]: (нет ответа / тайм-аут)</translation>
        <extra-keep>RX [%1]:</extra-keep>
    </message>
    <message>
        <source>The adapter did not send the data within %1 ms</source>
        <extracomment>Serial port error. %1: milliseconds</extracomment>
        <translation>Адаптер не отправил данные за %1 мс</translation>
    </message>
    <message>
        <source>The adapter did not finish sending within %1 ms</source>
        <extracomment>Serial port error. %1: milliseconds</extracomment>
        <translation>Адаптер не завершил отправку за %1 мс</translation>
    </message>
    <message>
        <source>Could not flush the output of the port</source>
        <extracomment>Serial port error</extracomment>
        <translation>Не удалось сбросить выходной буфер порта</translation>
    </message>
    <message>
        <source>Stopped while waiting for the reply</source>
        <extracomment>Serial port error: the wait for the module&apos;s reply was broken off</extracomment>
        <translation>Прервано во время ожидания ответа</translation>
    </message>
    <message>
        <source>No serial library in this build</source>
        <extracomment>Serial port error: the program was built without Qt Serial Port</extracomment>
        <translation>В этой сборке нет библиотеки последовательного порта</translation>
    </message>
    <message>
        <source>Address and Channel must be integers.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box</extracomment>
        <translation>Адрес и канал должны быть целыми числами.</translation>
    </message>
    <message>
        <source>Address must be 0-65535.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box</extracomment>
        <translation>Адрес должен быть в пределах 0-65535.</translation>
    </message>
    <message>
        <source>Channel must be 0-%1 for the selected band.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box; %1: the band&apos;s highest channel</extracomment>
        <translation>Для выбранного диапазона канал должен быть в пределах 0-%1.</translation>
    </message>
    <message>
        <source>Frequency band: %1, Firmware version: 0x%2, raw features byte: 0x%3</source>
        <extracomment>Log line of Read Version. %1: the band (433MHz, or &quot;unknown (0x..)&quot;), %2 and %3: two hexadecimal digits each</extracomment>
        <translation>Диапазон частот: %1, версия прошивки: 0x%2, необработанный байт характеристик: 0x%3</translation>
    </message>
    <message>
        <source>unknown (0x%1)</source>
        <extracomment>A band the module reports that the program does not know; %1: two hexadecimal digits</extracomment>
        <translation>неизвестный (0x%1)</translation>
    </message>
    <message>
        <source>all bytes are zero</source>
        <extracomment>Why a reply may be no record; in parentheses inside a log line&apos;s sentence</extracomment>
        <translation>все байты нулевые</translation>
    </message>
    <message>
        <source>HEAD 0x%1 is neither 0xC0 nor 0xC2</source>
        <extracomment>Why a reply may be no parameter record; %1: two hexadecimal digits. HEAD is the first byte of the record: keep it</extracomment>
        <translation>HEAD 0x%1 не равен ни 0xC0, ни 0xC2</translation>
    </message>
    <message>
        <source>the module is starved of current (power it from a supply that gives enough, not the adapter&apos;s 3.3 V pin), it is not in Mode 3, or GND is not connected</source>
        <extracomment>The likely causes of a doubtful reply, inside a log line&apos;s sentence after &quot;Likely causes:&quot;. GND is the ground pin: keep it</extracomment>
        <translation>модулю не хватает тока (питайте его от источника с достаточным током, а не от вывода 3,3 В адаптера), модуль не в режиме 3 или не подключён GND</translation>
    </message>
    <message>
        <source>%1 is not JSON: %2 at offset %3</source>
        <extracomment>%1: the file&apos;s path; %2: Qt&apos;s description of the JSON error; %3: a position in bytes</extracomment>
        <translation>Файл %1 не является JSON: %2 в позиции %3</translation>
    </message>
    <message>
        <source>%1 must hold one JSON object</source>
        <extracomment>%1: the file&apos;s path. A JSON object is {...}: the file holds something else</extracomment>
        <translation>Файл %1 должен содержать один объект JSON</translation>
    </message>
    <message>
        <source>%1: unknown key &quot;%2&quot;</source>
        <extracomment>%1: the file&apos;s path; %2: the key as the file spells it</extracomment>
        <translation>%1: неизвестный ключ «%2»</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is %3: %4</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;); %3: the value the file gives; %4: why the form cannot take it (&quot;Channel must be 0-115 for the selected band.&quot;)</extracomment>
        <translation>%1: значение «%2» равно %3: %4</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <extracomment>%1: the file&apos;s path; %2: the system&apos;s reason</extracomment>
        <translation>не удалось прочитать %1: %2</translation>
    </message>
    <message>
        <source>must be a whole number</source>
        <extracomment>What a setting&apos;s value must be, after what it is for</extracomment>
        <translation>должно быть целым числом</translation>
    </message>
    <message>
        <source>must be a whole number from %1 to %2</source>
        <extracomment>What a setting&apos;s value must be, after what it is for (e32ctl: &quot;--channel must be a whole number from 0 to 80, not 99&quot;); %1: the lowest; %2: the highest</extracomment>
        <translation>должно быть целым числом от %1 до %2</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number from %3 to %4, not %5</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;); %3: the lowest value it takes; %4: the highest; %5: the value the file gives</extracomment>
        <translation>%1: «%2» должно быть целым числом от %3 до %4, а не %5</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number from %3 to %4</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;key&quot;); %3: the lowest value it takes; %4: the highest. The value the file gives is a secret and is not repeated</extracomment>
        <translation>%1: «%2» должно быть целым числом от %3 до %4</translation>
    </message>
    <message>
        <source>%1: the %2 has no setting &quot;%3&quot;</source>
        <extracomment>%1: the file&apos;s path; %2: the model the profile names (&quot;E220-400T22&quot;); %3: a key of another kind of module that this one does not have (&quot;net_id&quot;)</extracomment>
        <translation>%1: у %2 нет параметра «%3»</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be %3 for the %4, not %5</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;band&quot;, &quot;family&quot;); %3: the value the model has (&quot;900&quot;, &quot;E22&quot;); %4: the model the profile names; %5: the value the file gives</extracomment>
        <translation>%1: «%2» для %4 должно быть %3, а не %5</translation>
    </message>
    <message>
        <source>must be true or false</source>
        <extracomment>What a setting&apos;s value must be: the JSON words true or false, which stay as they are</extracomment>
        <translation>должно быть true или false</translation>
    </message>
    <message>
        <source>must be a text</source>
        <extracomment>What a setting&apos;s value must be: a JSON string</extracomment>
        <translation>должно быть строкой</translation>
    </message>
    <message>
        <source>must be one of %1</source>
        <extracomment>What a setting&apos;s value must be, after what it is for (e32ctl: &quot;--parity must be one of ..., not 7N1&quot;); %1: the values it takes, as they are typed</extracomment>
        <translation>должно быть одним из: %1</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MiB: no profile</source>
        <extracomment>%1: the file&apos;s path; %2: the most a profile may have, in MiB. Such a file is not read</extracomment>
        <translation>Файл %1 больше %2 МиБ: это не профиль</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <extracomment>%1: the path of what was chosen: a folder, a device or a FIFO, not a file</extracomment>
        <translation>%1 не является обычным файлом</translation>
    </message>
    <message>
        <source>The port is busy: process %1 has it open</source>
        <extracomment>Serial port error: another program holds the port&apos;s lock. %1: that program&apos;s process id</extracomment>
        <translation>Порт занят: его открыл процесс %1</translation>
    </message>
    <message>
        <source>The port is busy: another program has it open</source>
        <extracomment>Serial port error: another program has the port open, which one is not known</extracomment>
        <translation>Порт занят: его открыла другая программа</translation>
    </message>
    <message>
        <source>The adapter did not take the data within %1 ms</source>
        <extracomment>Serial port error: the adapter did not take the bytes written to it. %1: milliseconds</extracomment>
        <translation>Адаптер не принял данные за %1 мс</translation>
    </message>
    <message>
        <source>The port is not open</source>
        <extracomment>Serial port error: a command was given to a port that is closed</extracomment>
        <translation>Порт не открыт</translation>
    </message>
    <message>
        <source>the device&apos;s name is not UTF-8</source>
        <extracomment>Serial port error: the port&apos;s name, as the system resolves it, cannot be given to the serial library</extracomment>
        <translation>имя устройства не в кодировке UTF-8</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be one of %3, not %4</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;); %3: the values it takes, as the file spells them (&quot;8N1, 8O1, 8E1&quot;); %4: the value the file gives</extracomment>
        <translation>%1: значение «%2» должно быть одним из: %3, а не %4</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number, not %3</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;); %3: the value the file gives (&quot;x&quot;, 1.5)</extracomment>
        <translation>%1: значение «%2» должно быть целым числом, а не %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number, not an array</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;). A JSON array is [...]</extracomment>
        <translation>%1: значение «%2» должно быть целым числом, а не массивом</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number, not an object</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;). A JSON object is {...}</extracomment>
        <translation>%1: значение «%2» должно быть целым числом, а не объектом</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be true or false, not %3</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;fec&quot;); %3: the value the file gives (&quot;on&quot;, 1). true and false are JSON&apos;s words: keep them</extracomment>
        <translation>%1: значение «%2» должно быть true или false, а не %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be true or false, not an array</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;fec&quot;). true and false are JSON&apos;s words: keep them. A JSON array is [...]</extracomment>
        <translation>%1: значение «%2» должно быть true или false, а не массивом</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be true or false, not an object</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;fec&quot;). true and false are JSON&apos;s words: keep them. A JSON object is {...}</extracomment>
        <translation>%1: значение «%2» должно быть true или false, а не объектом</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a text, not %3</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;); %3: the value the file gives (1, true). A text is a JSON string, &quot;...&quot;</extracomment>
        <translation>%1: значение «%2» должно быть строкой, а не %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a text, not an array</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;). A JSON array is [...]</extracomment>
        <translation>%1: значение «%2» должно быть строкой, а не массивом</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a text, not an object</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;). A JSON object is {...}</extracomment>
        <translation>%1: значение «%2» должно быть строкой, а не объектом</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>%1: the file&apos;s path; %2: why the module it describes cannot be, a sentence of its own</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>must be on or off</source>
        <extracomment>What an option&apos;s value must be (e32ctl: &quot;--fec must be on or off, not yes&quot;): the words on and off, which stay as they are</extracomment>
        <translation>должно быть on или off</translation>
    </message>
    <message>
        <source>byte 0 is 0x%1, not 0xC3</source>
        <extracomment>Why a reply may be no version record; %1: two hexadecimal digits, those of the reply&apos;s first byte. 0xC3 is the command&apos;s byte: keep it</extracomment>
        <translation>байт 0 равен 0x%1, а не 0xC3</translation>
    </message>
</context>
<context>
    <name>e32::RegisterForm</name>
    <message>
        <source>Network ID (0-255):</source>
        <extracomment>Caption of the entry of the network id, which must be the same on the modules that talk to each other (0-255)</extracomment>
        <translation>ID сети (0-255):</translation>
    </message>
    <message>
        <source>RSSI Byte:</source>
        <extracomment>Caption of the drop-down: whether the module appends a byte of signal strength to each message it receives (RSSI: keep)</extracomment>
        <translation>Байт RSSI:</translation>
    </message>
    <message>
        <source>Relay:</source>
        <extracomment>Caption of the drop-down: whether the module passes on what it receives to other modules</extracomment>
        <translation>Ретрансляция:</translation>
    </message>
    <message>
        <source>WOR Role:</source>
        <extracomment>Caption of the drop-down of the module&apos;s part in wake-on-radio: it wakes others or is woken (WOR: keep)</extracomment>
        <translation>Роль WOR:</translation>
    </message>
    <message>
        <source>WOR Cycle (ms):</source>
        <extracomment>Caption of the drop-down of the wake-on-radio cycle in milliseconds (WOR: keep)</extracomment>
        <translation>Цикл WOR (мс):</translation>
    </message>
    <message>
        <source>Key (0-65535):</source>
        <extracomment>Caption of the entry of the key the module encrypts its messages with (0-65535)</extracomment>
        <translation>Ключ (0-65535):</translation>
    </message>
    <message>
        <source>write-only</source>
        <extracomment>Shown in the empty key entry: the module never reads its key back</extracomment>
        <translation>только запись</translation>
    </message>
    <message>
        <source>The module never gives its key back. Leave the entry empty to keep the module&apos;s key.</source>
        <extracomment>Tooltip of the key entry</extracomment>
        <translation>Модуль никогда не возвращает свой ключ. Оставьте поле пустым, чтобы сохранить ключ модуля.</translation>
    </message>
    <message>
        <source>Off</source>
        <extracomment>Item of a drop-down of a setting that is off (no RSSI byte, no relay...)</extracomment>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>On</source>
        <extracomment>Item of a drop-down of a setting that is on</extracomment>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Receiver</source>
        <extracomment>WOR Role item: the module sleeps and wakes each cycle to listen</extracomment>
        <translation>Приёмник</translation>
    </message>
    <message>
        <source>Sender</source>
        <extracomment>WOR Role item: the module sends with a preamble long enough to wake a receiver</extracomment>
        <translation>Передатчик</translation>
    </message>
    <message>
        <source>Network ID must be 0-255.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box</extracomment>
        <translation>ID сети должен быть в пределах 0-255.</translation>
    </message>
    <message>
        <source>Channel must be 0-%1 for the %2.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box; %1: the model&apos;s highest channel; %2: the model (E22-400T22)</extracomment>
        <translation>Для %2 канал должен быть в пределах 0-%1.</translation>
    </message>
    <message>
        <source>Key must be 0-65535, or empty to keep the module&apos;s key.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box. The key typed is never shown</extracomment>
        <translation>Ключ должен быть в пределах 0-65535 или пустым, чтобы сохранить ключ модуля.</translation>
    </message>
    <message>
        <source>Sub-Packet Size (bytes):</source>
        <extracomment>Caption of the drop-down of the largest packet the module sends over the air, in bytes</extracomment>
        <translation>Размер подпакета (байт):</translation>
    </message>
    <message>
        <source>Ambient Noise RSSI:</source>
        <extracomment>Caption of the drop-down: whether the module measures the noise on its channel, which a command can then read (RSSI: received signal strength; keep)</extracomment>
        <translation>RSSI фонового шума:</translation>
    </message>
    <message>
        <source>Listen Before Talk:</source>
        <extracomment>Caption of the drop-down: whether the module waits for a quiet channel before it sends (LBT: listen before talk; keep)</extracomment>
        <translation>Проверка канала (LBT):</translation>
    </message>
</context>
<context>
    <name>e32::Wiring</name>
    <message>
        <source>Module</source>
        <extracomment>Heading of the wiring table&apos;s first column: the radio module&apos;s pins</extracomment>
        <translation>Модуль</translation>
    </message>
    <message>
        <source>Adapter</source>
        <extracomment>Heading of the wiring table&apos;s second column: the USB-to-serial adapter&apos;s pins</extracomment>
        <translation>Адаптер</translation>
    </message>
    <message>
        <source>3.3–5 V supply (the module draws more than many adapters&apos; 3.3 V pin gives)</source>
        <extracomment>Wiring table cell (what the module&apos;s VCC goes to). No &quot;|&quot; in a table cell</extracomment>
        <translation>Источник питания 3,3–5 В (модуль потребляет больше тока, чем даёт вывод 3,3 В многих адаптеров)</translation>
    </message>
    <message>
        <source>RTS (for auto-drive) or tie high</source>
        <extracomment>Wiring table cell (what the module&apos;s M0 goes to). No &quot;|&quot; in a table cell</extracomment>
        <translation>RTS (для автоуправления) или высокий уровень</translation>
    </message>
    <message>
        <source>DTR (for auto-drive) or tie high</source>
        <extracomment>Wiring table cell (what the module&apos;s M1 goes to). No &quot;|&quot; in a table cell</extracomment>
        <translation>DTR (для автоуправления) или высокий уровень</translation>
    </message>
    <message>
        <source>The module takes configuration commands only in Mode 3 (M0 = M1 = high), at 9600 baud 8N1.</source>
        <extracomment>A paragraph of the wiring page</extracomment>
        <translation>Команды настройки модуль принимает только в режиме 3 (M0 = M1 = высокий уровень), на скорости 9600 бод, 8N1.</translation>
    </message>
    <message>
        <source>**By hand:** tie M0 and M1 high, power the module, connect, and leave &quot;Auto-drive M0/M1 via RTS/DTR&quot; off.</source>
        <extracomment>A list item of the wiring page, in Markdown: keep the ** around the lead words. The quoted text is the window&apos;s check box: give it as that is translated</extracomment>
        <translation>**Вручную:** подайте высокий уровень на M0 и M1, включите питание модуля, подключитесь и оставьте флажок «Автоуправление M0/M1 через RTS/DTR» снятым.</translation>
    </message>
    <message>
        <source>**Auto-drive:** wire RTS to M0 and DTR to M1 and tick the box. Around every command the tool asserts both lines, waits 50 ms for the module to settle, sends, and releases them again once the bytes have left the adapter. Check the adapter&apos;s polarity: many drive RTS/DTR low when asserted, and then need an inverter to give M0/M1 high.</source>
        <extracomment>A list item of the wiring page, in Markdown: keep the ** around the lead words</extracomment>
        <translation>**Автоуправление:** соедините RTS с M0, а DTR с M1 и установите флажок. На время каждой команды программа активирует обе линии, ждёт 50 мс, пока модуль переключится, отправляет команду и снова снимает сигналы, как только байты покинут адаптер. Проверьте полярность адаптера: многие при активации выставляют на RTS/DTR низкий уровень, и тогда для высокого уровня на M0/M1 нужен инвертор.</translation>
    </message>
    <message>
        <source>After a write or a reset, wait for the module&apos;s AUX pin to go high before the next command.</source>
        <extracomment>A paragraph of the wiring page. AUX is the module&apos;s busy pin: keep it</extracomment>
        <translation>После записи или перезапуска дождитесь высокого уровня на выводе AUX модуля, прежде чем отправлять следующую команду.</translation>
    </message>
    <message>
        <source>An E22 takes them in its Mode 2 instead (M0 low, M1 high; both high is its deep sleep, where it answers nothing): with an E22 chosen in the Module menu, tie M0 low and M1 high, and auto-drive holds RTS low and DTR high around each command. An E220 is configured as an E32, in Mode 3.</source>
        <extracomment>A paragraph of the wiring page. Module is the menu: give it as that is translated</extracomment>
        <translation>E22 принимает их в режиме 2 (M0 низкий, M1 высокий; оба высоких — его глубокий сон, в котором он ничего не отвечает): выбрав E22 в меню «Модуль», подайте на M0 низкий уровень, на M1 высокий, а автоуправление держит RTS низким и DTR высоким вокруг каждой команды. E220 настраивается как E32, в режиме 3.</translation>
    </message>
</context>
</TS>
