<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>e32::E32Configurator</name>
    <message>
        <source>Manufacturer: %1</source>
        <extracomment>Line of a port&apos;s tooltip; %1: the adapter&apos;s maker as the system reports it</extracomment>
        <translation>制造商：%1</translation>
    </message>
    <message>
        <source>Serial number: %1</source>
        <extracomment>Line of a port&apos;s tooltip; %1: the adapter&apos;s serial number</extracomment>
        <translation>序列号：%1</translation>
    </message>
    <message>
        <source>USB VID:PID: %1</source>
        <extracomment>Line of a port&apos;s tooltip; %1: the USB vendor and product ids (0403:6001). Keep USB VID:PID</extracomment>
        <translation>USB VID:PID：%1</translation>
    </message>
    <message>
        <source>Internal error: %1</source>
        <extracomment>Log line of a fault of the program itself; %1: what went wrong, as the program says it</extracomment>
        <translation>内部错误：%1</translation>
    </message>
    <message>
        <source>Internal error.</source>
        <extracomment>Log line of a fault of the program itself</extracomment>
        <translation>内部错误。</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <extracomment>Menu bar title; &amp; marks the access key, one a menu</extracomment>
        <translation>文件(&amp;F)</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>Open Profile…</source>
        <extracomment>File menu item: fills the form from a profile file (JSON), sending nothing</extracomment>
        <translation>打开配置文件…</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Save Profile As…</source>
        <extracomment>File menu item: saves the form as a profile file (JSON)</extracomment>
        <translation>配置文件另存为…</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Save Log As…</source>
        <extracomment>File menu item: saves the log pane&apos;s lines as a text file</extracomment>
        <translation>日志另存为…</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Quit</source>
        <extracomment>File menu item: closes the window</extracomment>
        <translation>退出</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>&amp;Help</source>
        <extracomment>Menu bar title; &amp; marks the access key, one a menu</extracomment>
        <translation>帮助(&amp;H)</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>Wiring and Modes…</source>
        <extracomment>Help menu item: shows how to wire the module to the adapter and its modes</extracomment>
        <translation>接线与工作模式…</translation>
        <extra-menu>help</extra-menu>
    </message>
    <message>
        <source>About</source>
        <extracomment>Help menu item: the program&apos;s name and version
----------
Title of the About box (Help menu)</extracomment>
        <translation>关于</translation>
        <extra-menu>help</extra-menu>
    </message>
    <message>
        <source>&amp;Language</source>
        <extracomment>Menu bar title: the window&apos;s language; &amp; marks the access key, one a menu</extracomment>
        <translation>语言(&amp;L)</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>System language</source>
        <extracomment>Language menu item: the window follows the language the system is set to</extracomment>
        <translation>跟随系统语言</translation>
        <extra-menu>language</extra-menu>
    </message>
    <message>
        <source>Serial Connection (module must be in Mode 3 / M0=M1=1)</source>
        <extracomment>Title of the frame of the port, its speed and the connect button. M0 and M1 are the module&apos;s mode pins: keep them</extracomment>
        <translation>串口连接（模块须处于模式 3 / M0=M1=1）</translation>
    </message>
    <message>
        <source>Port:</source>
        <extracomment>Caption of the drop-down of serial ports</extracomment>
        <translation>串口：</translation>
    </message>
    <message>
        <source>Config Baud:</source>
        <extracomment>Caption of the drop-down of the speed the port opens at for configuring (9600)</extracomment>
        <translation>配置波特率：</translation>
    </message>
    <message>
        <source>Refresh</source>
        <extracomment>Button: lists the serial ports again</extracomment>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Auto-drive M0/M1 via RTS/DTR (RTS=M0, DTR=M1) around each command</source>
        <extracomment>Check box: the adapter&apos;s RTS and DTR lines, wired to the module&apos;s M0 and M1 pins, put it in Mode 3 around each command. Keep the pin and line names</extracomment>
        <translation>通过 RTS/DTR 自动控制 M0/M1（RTS=M0，DTR=M1），在每条命令前后切换模式</translation>
    </message>
    <message>
        <source>Module Parameters</source>
        <extracomment>Title of the frame of the module&apos;s settings</extracomment>
        <translation>模块参数</translation>
    </message>
    <message>
        <source>Frequency: -- MHz</source>
        <extracomment>The frequency label before a channel is known; it soon shows the channel&apos;s frequency</extracomment>
        <translation>频率：-- MHz</translation>
    </message>
    <message>
        <source>Actions</source>
        <extracomment>Title of the frame of the command buttons</extracomment>
        <translation>操作</translation>
    </message>
    <message>
        <source>Read Parameters</source>
        <extracomment>Button: reads the module&apos;s settings into the form</extracomment>
        <translation>读取参数</translation>
    </message>
    <message>
        <source>Write Parameters</source>
        <extracomment>Button: writes the form to the module, after a confirmation</extracomment>
        <translation>写入参数</translation>
    </message>
    <message>
        <source>Read Version</source>
        <extracomment>Button: reads the module&apos;s band and firmware version into the log</extracomment>
        <translation>读取版本</translation>
    </message>
    <message>
        <source>Reset Module</source>
        <extracomment>Button: restarts the module, after a confirmation</extracomment>
        <translation>复位模块</translation>
    </message>
    <message>
        <source>Restore Factory Defaults (local form only)</source>
        <extracomment>Button: fills the form with the band&apos;s factory settings; sends nothing</extracomment>
        <translation>恢复出厂参数（仅本地表单）</translation>
    </message>
    <message>
        <source>Log</source>
        <extracomment>Title of the frame of the log pane, where every byte sent and received is shown</extracomment>
        <translation>日志</translation>
    </message>
    <message>
        <source>Qt Serial Port is not available in this build: install it with &apos;%1&apos; and rebuild.</source>
        <extracomment>Log line; %1: the command that installs the library. Qt Serial Port is a name: keep it</extracomment>
        <translation>此版本未包含 Qt Serial Port：请用“%1”安装后重新编译。</translation>
    </message>
    <message>
        <source>Found ports: [%1]</source>
        <extracomment>Log line; %1: the ports found, each in quotes, separated by commas (may be empty)</extracomment>
        <translation>找到的串口：[%1]</translation>
    </message>
    <message>
        <source>Connect</source>
        <extracomment>Button: opens the port chosen</extracomment>
        <translation>连接</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <extracomment>Button: closes the open port</extracomment>
        <translation>断开</translation>
    </message>
    <message>
        <source>Disconnected.</source>
        <extracomment>Log line: the port was closed</extracomment>
        <translation>已断开连接。</translation>
    </message>
    <message>
        <source>Missing dependency</source>
        <extracomment>Title of an error box: the program was built without a library it needs</extracomment>
        <translation>缺少依赖库</translation>
    </message>
    <message>
        <source>Qt Serial Port is not available in this build.
Install it with: %1, then rebuild.</source>
        <extracomment>Text of the &quot;Missing dependency&quot; box; %1: the command that installs it. Qt Serial Port is a name: keep it</extracomment>
        <translation>此版本未包含 Qt Serial Port。
请用以下命令安装：%1，然后重新编译。</translation>
    </message>
    <message>
        <source>No port</source>
        <extracomment>Title of a warning box: no serial port is chosen</extracomment>
        <translation>未选择串口</translation>
    </message>
    <message>
        <source>Select a serial port first.</source>
        <extracomment>Text of the &quot;No port&quot; box</extracomment>
        <translation>请先选择串口。</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <extracomment>Title of an error box: the port could not be opened; its text is the system&apos;s reason</extracomment>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>Connected to %1 @ %2 8N1</source>
        <extracomment>Log line; %1: the port, %2: its speed in baud. 8N1 is the serial format: keep it</extracomment>
        <translation>已连接到 %1 @ %2 8N1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <extracomment>Title of a warning box: a command needs an open port</extracomment>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Connect to a serial port first.</source>
        <extracomment>Text of the &quot;Not connected&quot; box</extracomment>
        <translation>请先连接串口。</translation>
    </message>
    <message>
        <source>Disconnected: the serial device is gone (%1).</source>
        <extracomment>Log line: the adapter was unplugged or failed; %1: the system&apos;s reason</extracomment>
        <translation>已断开连接：串口设备已丢失（%1）。</translation>
    </message>
    <message>
        <source>Form reset to factory-default values for %1. This does NOT send anything to the module.</source>
        <extracomment>Log line; %1: the band as the Frequency Band drop-down shows it, or the model chosen in the Module menu (E22-400T30). NOT is stressed
----------
Log line; %1: the band as the Frequency Band drop-down shows it. NOT is stressed</extracomment>
        <translation>表单已恢复为 %1 的出厂参数。注意：此操作不会向模块发送任何数据。</translation>
    </message>
    <message>
        <source>Invalid input</source>
        <extracomment>Title of an error box: the form holds a value the module cannot take</extracomment>
        <translation>输入无效</translation>
    </message>
    <message>
        <source>Reply too short to parse.</source>
        <extracomment>Log line: the module&apos;s reply to Read Parameters was too short</extracomment>
        <translation>应答过短，无法解析。</translation>
    </message>
    <message>
        <source>Form updated from module reply.</source>
        <extracomment>Log line: the form now shows the settings the module sent</extracomment>
        <translation>已根据模块应答更新表单。</translation>
    </message>
    <message>
        <source>Warning: the reply may be no parameter record (%1). Likely causes: %2. Check them before writing this form back.</source>
        <extracomment>Log line after Read Parameters; %1: why the reply seems wrong (&quot;all bytes are zero&quot;), %2: what to check. Both are phrases that go inside the sentence</extracomment>
        <translation>警告：该应答可能不是参数记录（%1）。可能的原因：%2。将此表单写回模块之前，请先逐项检查。</translation>
    </message>
    <message>
        <source>Unexpected reply length for parameter read.</source>
        <extracomment>Log line: the module&apos;s reply to Read Parameters had the wrong length</extracomment>
        <translation>读取参数的应答长度异常。</translation>
    </message>
    <message>
        <source>SAVE</source>
        <extracomment>In the &quot;Confirm write&quot; question: the write is kept across power-down</extracomment>
        <translation>掉电保存</translation>
    </message>
    <message>
        <source>NO-SAVE</source>
        <extracomment>In the &quot;Confirm write&quot; question: the write is lost at power-down</extracomment>
        <translation>掉电不保存</translation>
    </message>
    <message>
        <source>Write these parameters to the module (%1)?

Bytes: %2</source>
        <extracomment>Question before a write; %1: SAVE or NO-SAVE as translated; %2: the bytes in hexadecimal</extracomment>
        <translation>确定将这些参数写入模块（%1）吗？

字节：%2</translation>
    </message>
    <message>
        <source>Confirm write</source>
        <extracomment>Title of the question before a write</extracomment>
        <translation>确认写入</translation>
    </message>
    <message>
        <source>Write sent. Use &apos;Read Parameters&apos; to verify.</source>
        <extracomment>Log line; &apos;Read Parameters&apos; is the button: give it as that is translated</extracomment>
        <translation>写入命令已发送。请点击“读取参数”进行核对。</translation>
    </message>
    <message>
        <source>Confirm reset</source>
        <extracomment>Title of the question before a reset</extracomment>
        <translation>确认复位</translation>
    </message>
    <message>
        <source>Send reset command to the module?</source>
        <extracomment>Text of the &quot;Confirm reset&quot; question</extracomment>
        <translation>确定向模块发送复位命令吗？</translation>
    </message>
    <message>
        <source>Reset command sent. Wait for AUX to go high before further commands.</source>
        <extracomment>Log line. AUX is the module&apos;s busy pin: keep it</extracomment>
        <translation>复位命令已发送。请等待 AUX 变为高电平后再发送后续命令。</translation>
    </message>
    <message>
        <source>Save failed</source>
        <extracomment>Title of an error box: a file could not be written</extracomment>
        <translation>保存失败</translation>
    </message>
    <message>
        <source>Could not write %1: %2
A file already there is as it was.</source>
        <extracomment>Text of the &quot;Save failed&quot; box; %1: the file&apos;s path, %2: the system&apos;s reason</extracomment>
        <translation>无法写入 %1：%2
原有文件保持不变。</translation>
    </message>
    <message>
        <source>Profiles (*.json)</source>
        <extracomment>A file dialog&apos;s filter: keep the pattern in parentheses</extracomment>
        <translation>配置文件 (*.json)</translation>
        <extra-keep>(*.json)</extra-keep>
    </message>
    <message>
        <source>All files (*)</source>
        <extracomment>A file dialog&apos;s filter: keep the pattern in parentheses</extracomment>
        <translation>所有文件 (*)</translation>
        <extra-keep>(*)</extra-keep>
    </message>
    <message>
        <source>Open Profile</source>
        <extracomment>Title of the file dialog that opens a profile</extracomment>
        <translation>打开配置文件</translation>
    </message>
    <message>
        <source>Profile loaded from %1</source>
        <extracomment>Log line; %1: the file&apos;s path</extracomment>
        <translation>已从 %1 载入配置文件</translation>
    </message>
    <message>
        <source>Nothing was loaded; the form is unchanged.</source>
        <extracomment>First line of the &quot;Invalid profile&quot; box; the faults follow, one a line</extracomment>
        <translation>未载入任何内容，表单保持不变。</translation>
    </message>
    <message>
        <source>Invalid profile</source>
        <extracomment>Title of an error box: a profile file cannot be loaded</extracomment>
        <translation>配置文件无效</translation>
    </message>
    <message>
        <source>Save Profile As</source>
        <extracomment>Title of the file dialog that saves the form as a profile</extracomment>
        <translation>配置文件另存为</translation>
    </message>
    <message>
        <source>Profile saved to %1</source>
        <extracomment>Log line; %1: the file&apos;s path</extracomment>
        <translation>配置文件已保存到 %1</translation>
    </message>
    <message>
        <source>Text files (*.txt *.log)</source>
        <extracomment>A file dialog&apos;s filter: keep the pattern in parentheses</extracomment>
        <translation>文本文件 (*.txt *.log)</translation>
        <extra-keep>(*.txt *.log)</extra-keep>
    </message>
    <message>
        <source>Save Log As</source>
        <extracomment>Title of the file dialog that saves the log</extracomment>
        <translation>日志另存为</translation>
    </message>
    <message>
        <source>Log saved to %1</source>
        <extracomment>Log line; %1: the file&apos;s path</extracomment>
        <translation>日志已保存到 %1</translation>
    </message>
    <message>
        <source>See the section Wiring of the README.</source>
        <extracomment>Text of the wiring page when the program lacks it. Wiring is the README&apos;s heading: keep it</extracomment>
        <translation>请参阅 README 中的 Wiring 一节。</translation>
    </message>
    <message>
        <source>Wiring and Modes</source>
        <extracomment>Title of the wiring page (Help menu)</extracomment>
        <translation>接线与工作模式</translation>
    </message>
    <message>
        <source>%1
Version %2
Qt %3</source>
        <extracomment>Text of the About box; %1: the program&apos;s name, %2: its version, %3: Qt&apos;s version</extracomment>
        <translation>%1
版本 %2
Qt %3</translation>
    </message>
    <message>
        <source>Virtual Module, %1 MHz band: no hardware is involved</source>
        <extracomment>Title of the connection frame while the window talks to a module it makes up itself, not to a serial port; %1: the band in MHz, 400 or 900</extracomment>
        <translation>虚拟模块，%1 MHz 频段：不涉及任何硬件</translation>
    </message>
    <message>
        <source>Connected to a virtual module of the %1 MHz band: no hardware is involved, and nothing is sent to a radio.</source>
        <extracomment>Log line: the window now talks to a module it makes up itself; %1: the band in MHz, 400 or 900</extracomment>
        <translation>已连接到 %1 MHz 频段的虚拟模块：不涉及任何硬件，不会向任何无线模块发送内容。</translation>
    </message>
    <message>
        <source>Write sent to the virtual module, not to a radio. Use &apos;Read Parameters&apos; to verify.</source>
        <extracomment>Log line after a write to the module the window makes up itself; &apos;Read Parameters&apos; is the button: give it as that is translated</extracomment>
        <translation>写入命令已发送到虚拟模块，而非无线模块。请点击“读取参数”进行核对。</translation>
    </message>
    <message>
        <source>Reset command sent to the virtual module, not to a radio.</source>
        <extracomment>Log line after a reset of the module the window makes up itself</extracomment>
        <translation>复位命令已发送到虚拟模块，而非无线模块。</translation>
    </message>
    <message>
        <source>Connect to a Virtual Module</source>
        <extracomment>File menu item: opens a list of the bands, each a module that the window makes up itself, to try it without hardware</extracomment>
        <translation>连接到虚拟模块</translation>
        <extra-menu>file</extra-menu>
    </message>
    <message>
        <source>Virtual Module %1: no hardware is involved</source>
        <extracomment>Title of the connection frame while the window talks to a module it makes up itself, not to a serial port; %1: the model as printed on it (E22-400T30)</extracomment>
        <translation>虚拟模块 %1：不涉及任何硬件</translation>
    </message>
    <message>
        <source>Serial Connection (module must be in Mode 2 / M0=0, M1=1)</source>
        <extracomment>Title of the frame of the port, its speed and the connect button, with an E22 chosen: its configuration is Mode 2. M0 and M1 are the module&apos;s mode pins: keep them</extracomment>
        <translation>串口连接（模块须处于模式 2 / M0=0, M1=1）</translation>
    </message>
    <message>
        <source>The module answered FF FF FF, as an E22 or E220 answers a command it cannot take: this looks like an E22 or E220, not an E32. Choose its model in the Module menu; nothing was loaded or written.</source>
        <extracomment>Log line: an E32 command was answered FF FF FF, as a register family&apos;s module refuses what it cannot take. Module is the menu: give it as that is translated</extracomment>
        <translation>模块回复了 FF FF FF，这是 E22 或 E220 对无法执行的命令的回复：看起来是 E22 或 E220，而不是 E32。请在“模块”菜单中选择其型号；未加载也未写入任何内容。</translation>
    </message>
    <message>
        <source>%1 is a profile of the %2: the Module menu switches to it.</source>
        <extracomment>Log line before a profile of another model is loaded; %1: the file&apos;s path, %2: the model it names (E32-433T30D). Module is the menu: give it as that is translated</extracomment>
        <translation>%1 是 %2 的配置文件：“模块”菜单切换到该型号。</translation>
    </message>
    <message>
        <source>&amp;Module</source>
        <extracomment>Menu bar title: the kind of radio module, chosen by the name printed on it; &amp; marks the access key, one a menu</extracomment>
        <translation>模块(&amp;M)</translation>
        <extra-menu>bar</extra-menu>
    </message>
    <message>
        <source>The %1 has no reset command: power the module off and on to restart it.</source>
        <extracomment>Tooltip of the disabled Reset Module button; %1: the family (E22, E220)</extracomment>
        <translation>%1 没有复位命令：请将模块断电后重新上电以重启。</translation>
    </message>
    <message>
        <source>Connected to a virtual %1: no hardware is involved, and nothing is sent to a radio.</source>
        <extracomment>Log line: the window now talks to a module it makes up itself; %1: the model as printed on it (E22-400T30)</extracomment>
        <translation>已连接到虚拟 %1：不涉及任何硬件，也不会向无线电发送任何内容。</translation>
    </message>
    <message>
        <source>No answer: check that the module is an %1 in its configuration mode (M0=%2, M1=%3) and that the Module menu names its model.</source>
        <extracomment>Log line after a register command went unanswered; %1: the family (E22, E220), %2 and %3: the levels of its mode pins M0 and M1 (0 or 1). Module is the menu: give it as that is translated</extracomment>
        <translation>无应答：请检查模块是否为处于配置模式（M0=%2, M1=%3）的 %1，以及“模块”菜单是否选中其型号。</translation>
    </message>
    <message>
        <source>The module refused %1 (FF FF FF): check that it is an %2 and that the Module menu names its model.</source>
        <extracomment>Log line: a register command was answered FF FF FF; %1: the command&apos;s name in capitals (READ REGISTERS), as in the traffic lines; %2: the family (E22, E220). Module is the menu: give it as that is translated</extracomment>
        <translation>模块拒绝了 %1（FF FF FF）：请检查它是否为 %2，以及“模块”菜单是否选中其型号。</translation>
    </message>
    <message>
        <source>Unexpected reply to %1: nothing was loaded.</source>
        <extracomment>Log line: the answer to a register command was short or not its echo; %1: the command&apos;s name in capitals (READ REGISTERS), as in the traffic lines</extracomment>
        <translation>%1 的回复异常：未加载任何内容。</translation>
    </message>
    <message>
        <source>The %1 cannot hold this %2.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box; %1: the model (E22-400T30), %2: the setting&apos;s name as a profile writes it (channel)</extracomment>
        <translation>%1 无法保存此 %2 值。</translation>
    </message>
    <message>
        <source>Write confirmed: the module&apos;s answer holds the registers written (the key, which it answers as 0, aside).</source>
        <extracomment>Log line after a register write; the key is left out of the comparison because the module answers it as 0</extracomment>
        <translation>写入已确认：模块的回复包含所写入的寄存器（密钥除外，模块对其回复 0）。</translation>
    </message>
    <message>
        <source>Warning: the module&apos;s answer does not hold the registers written. Use &apos;Read Parameters&apos; to check what it keeps.</source>
        <extracomment>Log line after a register write; &apos;Read Parameters&apos; is the button: give it as that is translated</extracomment>
        <translation>警告：模块的回复不包含所写入的寄存器。请使用“读取参数”检查它保存的内容。</translation>
    </message>
    <message>
        <source>The %1 has neither a version command nor product information: nothing was sent.</source>
        <extracomment>Log line after Read Version with a family that has none; %1: the family (E220)</extracomment>
        <translation>%1 既没有版本命令也没有产品信息：未发送任何内容。</translation>
    </message>
    <message>
        <source>Product information (registers %1H up): %2. The maker publishes no meaning of these bytes.</source>
        <extracomment>Log line after Read Version with an E22; %1: the first register in hexadecimal (80), H marks hexadecimal; %2: the bytes in hexadecimal</extracomment>
        <translation>产品信息（自寄存器 %1H 起）：%2。厂家未公布这些字节的含义。</translation>
    </message>
    <message>
        <source>The profile holds a key, which the window does not load: type it into the Key field to write it.</source>
        <extracomment>Log line after a profile with a key was loaded. Key is the form&apos;s field: give it as that is translated. The key itself is a secret and is never shown</extracomment>
        <translation>配置文件包含密钥，窗口不会载入它：如需写入，请在“密钥”字段中输入。</translation>
    </message>
</context>
<context>
    <name>e32::Form</name>
    <message>
        <source>Frequency Band:</source>
        <extracomment>Caption of the drop-down of the module&apos;s frequency band</extracomment>
        <translation>频段：</translation>
    </message>
    <message>
        <source>Save Mode:</source>
        <extracomment>Caption of the drop-down: whether a write is kept across power-down</extracomment>
        <translation>保存方式：</translation>
    </message>
    <message>
        <source>Module Address (0-65535):</source>
        <extracomment>Caption of the entry of the module&apos;s address</extracomment>
        <translation>模块地址（0-65535）：</translation>
    </message>
    <message>
        <source>Channel:</source>
        <extracomment>Caption of the channel entry; at once replaced by the one with the band&apos;s range</extracomment>
        <translation>信道：</translation>
    </message>
    <message>
        <source>UART Baud Rate:</source>
        <extracomment>Caption of the drop-down of the module&apos;s serial speed in normal use (UART: keep the name)</extracomment>
        <translation>UART 波特率：</translation>
    </message>
    <message>
        <source>Serial Parity:</source>
        <extracomment>Caption of the drop-down of data bits, parity and stop bits (8N1, 8O1, 8E1)</extracomment>
        <translation>串口校验位：</translation>
    </message>
    <message>
        <source>Air Rate:</source>
        <extracomment>Caption of the drop-down of the radio&apos;s data rate over the air (0.3k to 19.2k bit/s)</extracomment>
        <translation>空中速率：</translation>
    </message>
    <message>
        <source>TX Power (dBm):</source>
        <extracomment>Caption of the drop-down of the radio&apos;s transmit power (TX: transmit; dBm: keep)</extracomment>
        <translation>发射功率（dBm）：</translation>
    </message>
    <message>
        <source>Transmit Mode:</source>
        <extracomment>Caption of the drop-down: transparent or fixed-point (addressed) transmission</extracomment>
        <translation>传输方式：</translation>
    </message>
    <message>
        <source>IO Drive:</source>
        <extracomment>Caption of the drop-down of how the module drives its TXD and AUX pins (IO: keep)</extracomment>
        <translation>IO 驱动方式：</translation>
    </message>
    <message>
        <source>FEC:</source>
        <extracomment>Caption of the drop-down of forward error correction over the air (FEC: keep the name)</extracomment>
        <translation>前向纠错（FEC）：</translation>
    </message>
    <message>
        <source>WOR Wake-up Time (ms):</source>
        <extracomment>Caption of the drop-down of the wake-on-radio interval in milliseconds (WOR: keep)</extracomment>
        <translation>WOR 唤醒时间（ms）：</translation>
    </message>
    <message>
        <source>Save (0xC0)</source>
        <extracomment>Save Mode item: the write is kept across power-down; 0xC0 is the command byte, keep it</extracomment>
        <translation>掉电保存（0xC0）</translation>
    </message>
    <message>
        <source>No Save (0xC2)</source>
        <extracomment>Save Mode item: the write is lost at power-down; 0xC2 is the command byte, keep it</extracomment>
        <translation>掉电不保存（0xC2）</translation>
    </message>
    <message>
        <source>Transparent</source>
        <extracomment>Transmit Mode item: every module on the channel and address receives what is sent</extracomment>
        <translation>透明传输</translation>
    </message>
    <message>
        <source>Fixed-point</source>
        <extracomment>Transmit Mode item: each message starts with the address and channel it goes to</extracomment>
        <translation>定点传输</translation>
    </message>
    <message>
        <source>Push-pull (default)</source>
        <extracomment>IO Drive item: pins driven high and low (push-pull output); the usual setting</extracomment>
        <translation>推挽输出（默认）</translation>
    </message>
    <message>
        <source>Open-drain</source>
        <extracomment>IO Drive item: pins only pulled low (open-drain output), for an external pull-up</extracomment>
        <translation>开漏输出</translation>
    </message>
    <message>
        <source>On (default)</source>
        <extracomment>FEC item: forward error correction on; the usual setting</extracomment>
        <translation>开启（默认）</translation>
    </message>
    <message>
        <source>Off</source>
        <extracomment>FEC item: forward error correction off</extracomment>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Channel (0-%1 dec / 0x00-%2H):</source>
        <extracomment>Caption of the channel entry. %1: the band&apos;s highest channel in decimal, %2: the same in hexadecimal (H marks hexadecimal). Keep it short: it sits left of a narrow entry</extracomment>
        <translation>信道（0-%1 / 0x00-%2H）：</translation>
    </message>
    <message>
        <source>Frequency: invalid channel</source>
        <extracomment>The frequency label when the channel typed is no whole number</extracomment>
        <translation>频率：信道无效</translation>
    </message>
    <message>
        <source>Frequency: channel out of range for this band (max %1)</source>
        <extracomment>The frequency label when the channel typed is outside the band; %1: its highest channel</extracomment>
        <translation>频率：信道超出本频段范围（最大 %1）</translation>
    </message>
    <message>
        <source>Frequency: %1 MHz  (base %2 + CHAN %3)</source>
        <extracomment>The frequency label: %1 the carrier in MHz, %2 the band&apos;s channel 0 in MHz, %3 the channel. CHAN is the module&apos;s register: keep it. Two blanks before the parenthesis</extracomment>
        <translation>频率：%1 MHz  （基频 %2 + CHAN %3）</translation>
    </message>
</context>
<context>
    <name>e32::LogView</name>
    <message>
        <source>&amp;Copy</source>
        <extracomment>Log pane&apos;s context menu: copies the selected lines; &amp; marks the access key</extracomment>
        <translation>复制(&amp;C)</translation>
        <extra-menu>log</extra-menu>
    </message>
    <message>
        <source>Select All</source>
        <extracomment>Log pane&apos;s context menu: selects every line</extracomment>
        <translation>全选</translation>
        <extra-menu>log</extra-menu>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Log pane&apos;s context menu: empties the log</extracomment>
        <translation>清空</translation>
        <extra-menu>log</extra-menu>
    </message>
</context>
<context>
    <name>e32::Messages</name>
    <message>
        <source>ERROR during %1: %2</source>
        <extracomment>Log line when a command failed. %1: the command&apos;s name in capitals (READ PARAMS), which stays English as in the traffic lines; %2: why</extracomment>
        <translation>执行 %1 时出错：%2</translation>
    </message>
    <message>
        <source>Warning: could not toggle RTS/DTR: %1</source>
        <extracomment>Log line; RTS and DTR are the adapter&apos;s lines wired to M0 and M1. %1: why</extracomment>
        <translation>警告：无法切换 RTS/DTR：%1</translation>
    </message>
    <message>
        <source>RX [%1]: (no response / timeout)</source>
        <extracomment>Log line of a command the module did not answer. Keep &quot;RX [%1]: &quot; as it is: it is the form of every traffic line, which a support ticket reads. %1: the command&apos;s name</extracomment>
        <translation>RX [%1]: （无应答 / 超时）</translation>
        <extra-keep>RX [%1]:</extra-keep>
    </message>
    <message>
        <source>The adapter did not send the data within %1 ms</source>
        <extracomment>Serial port error. %1: milliseconds</extracomment>
        <translation>适配器未在 %1 ms 内发出数据</translation>
    </message>
    <message>
        <source>The adapter did not finish sending within %1 ms</source>
        <extracomment>Serial port error. %1: milliseconds</extracomment>
        <translation>适配器未在 %1 ms 内完成发送</translation>
    </message>
    <message>
        <source>Could not flush the output of the port</source>
        <extracomment>Serial port error</extracomment>
        <translation>无法刷新串口的输出缓冲区</translation>
    </message>
    <message>
        <source>Stopped while waiting for the reply</source>
        <extracomment>Serial port error: the wait for the module&apos;s reply was broken off</extracomment>
        <translation>等待应答时被中止</translation>
    </message>
    <message>
        <source>No serial library in this build</source>
        <extracomment>Serial port error: the program was built without Qt Serial Port</extracomment>
        <translation>此版本未包含串口库</translation>
    </message>
    <message>
        <source>Address and Channel must be integers.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box</extracomment>
        <translation>地址和信道必须是整数。</translation>
    </message>
    <message>
        <source>Address must be 0-65535.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box</extracomment>
        <translation>地址必须在 0-65535 之间。</translation>
    </message>
    <message>
        <source>Channel must be 0-%1 for the selected band.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box; %1: the band&apos;s highest channel</extracomment>
        <translation>所选频段的信道必须在 0-%1 之间。</translation>
    </message>
    <message>
        <source>Frequency band: %1, Firmware version: 0x%2, raw features byte: 0x%3</source>
        <extracomment>Log line of Read Version. %1: the band (433MHz, or &quot;unknown (0x..)&quot;), %2 and %3: two hexadecimal digits each</extracomment>
        <translation>频段：%1，固件版本：0x%2，原始特性字节：0x%3</translation>
    </message>
    <message>
        <source>unknown (0x%1)</source>
        <extracomment>A band the module reports that the program does not know; %1: two hexadecimal digits</extracomment>
        <translation>未知（0x%1）</translation>
    </message>
    <message>
        <source>all bytes are zero</source>
        <extracomment>Why a reply may be no record; in parentheses inside a log line&apos;s sentence</extracomment>
        <translation>所有字节均为零</translation>
    </message>
    <message>
        <source>HEAD 0x%1 is neither 0xC0 nor 0xC2</source>
        <extracomment>Why a reply may be no parameter record; %1: two hexadecimal digits. HEAD is the first byte of the record: keep it</extracomment>
        <translation>HEAD 0x%1 既不是 0xC0 也不是 0xC2</translation>
    </message>
    <message>
        <source>the module is starved of current (power it from a supply that gives enough, not the adapter&apos;s 3.3 V pin), it is not in Mode 3, or GND is not connected</source>
        <extracomment>The likely causes of a doubtful reply, inside a log line&apos;s sentence after &quot;Likely causes:&quot;. GND is the ground pin: keep it</extracomment>
        <translation>模块供电电流不足（请使用能提供足够电流的电源供电，不要用适配器的 3.3 V 引脚）、模块未处于模式 3，或 GND 未连接</translation>
    </message>
    <message>
        <source>%1 is not JSON: %2 at offset %3</source>
        <extracomment>%1: the file&apos;s path; %2: Qt&apos;s description of the JSON error; %3: a position in bytes</extracomment>
        <translation>%1 不是有效的 JSON：%2（位于偏移量 %3 处）</translation>
    </message>
    <message>
        <source>%1 must hold one JSON object</source>
        <extracomment>%1: the file&apos;s path. A JSON object is {...}: the file holds something else</extracomment>
        <translation>%1 必须只包含一个 JSON 对象</translation>
    </message>
    <message>
        <source>%1: unknown key &quot;%2&quot;</source>
        <extracomment>%1: the file&apos;s path; %2: the key as the file spells it</extracomment>
        <translation>%1：未知的键“%2”</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is %3: %4</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;); %3: the value the file gives; %4: why the form cannot take it (&quot;Channel must be 0-115 for the selected band.&quot;)</extracomment>
        <translation>%1：“%2”的值为 %3：%4</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <extracomment>%1: the file&apos;s path; %2: the system&apos;s reason</extracomment>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>must be a whole number</source>
        <extracomment>What a setting&apos;s value must be, after what it is for</extracomment>
        <translation>必须是整数</translation>
    </message>
    <message>
        <source>must be a whole number from %1 to %2</source>
        <extracomment>What a setting&apos;s value must be, after what it is for (e32ctl: &quot;--channel must be a whole number from 0 to 80, not 99&quot;); %1: the lowest; %2: the highest</extracomment>
        <translation>必须是 %1 到 %2 之间的整数</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number from %3 to %4, not %5</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;); %3: the lowest value it takes; %4: the highest; %5: the value the file gives</extracomment>
        <translation>%1：“%2”必须是 %3 到 %4 之间的整数，而不是 %5</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number from %3 to %4</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;key&quot;); %3: the lowest value it takes; %4: the highest. The value the file gives is a secret and is not repeated</extracomment>
        <translation>%1：“%2”必须是 %3 到 %4 之间的整数</translation>
    </message>
    <message>
        <source>%1: the %2 has no setting &quot;%3&quot;</source>
        <extracomment>%1: the file&apos;s path; %2: the model the profile names (&quot;E220-400T22&quot;); %3: a key of another kind of module that this one does not have (&quot;net_id&quot;)</extracomment>
        <translation>%1：%2 没有设置“%3”</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be %3 for the %4, not %5</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;band&quot;, &quot;family&quot;); %3: the value the model has (&quot;900&quot;, &quot;E22&quot;); %4: the model the profile names; %5: the value the file gives</extracomment>
        <translation>%1：对于 %4，“%2”必须是 %3，而不是 %5</translation>
    </message>
    <message>
        <source>must be true or false</source>
        <extracomment>What a setting&apos;s value must be: the JSON words true or false, which stay as they are</extracomment>
        <translation>必须是 true 或 false</translation>
    </message>
    <message>
        <source>must be a text</source>
        <extracomment>What a setting&apos;s value must be: a JSON string</extracomment>
        <translation>必须是字符串</translation>
    </message>
    <message>
        <source>must be one of %1</source>
        <extracomment>What a setting&apos;s value must be, after what it is for (e32ctl: &quot;--parity must be one of ..., not 7N1&quot;); %1: the values it takes, as they are typed</extracomment>
        <translation>必须是 %1 之一</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MiB: no profile</source>
        <extracomment>%1: the file&apos;s path; %2: the most a profile may have, in MiB. Such a file is not read</extracomment>
        <translation>%1 超过 %2 MiB，不作为配置文件读取</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <extracomment>%1: the path of what was chosen: a folder, a device or a FIFO, not a file</extracomment>
        <translation>%1 不是普通文件</translation>
    </message>
    <message>
        <source>The port is busy: process %1 has it open</source>
        <extracomment>Serial port error: another program holds the port&apos;s lock. %1: that program&apos;s process id</extracomment>
        <translation>串口被占用：进程 %1 已打开它</translation>
    </message>
    <message>
        <source>The port is busy: another program has it open</source>
        <extracomment>Serial port error: another program has the port open, which one is not known</extracomment>
        <translation>串口被占用：另一个程序已打开它</translation>
    </message>
    <message>
        <source>The adapter did not take the data within %1 ms</source>
        <extracomment>Serial port error: the adapter did not take the bytes written to it. %1: milliseconds</extracomment>
        <translation>适配器未在 %1 ms 内接收数据</translation>
    </message>
    <message>
        <source>The port is not open</source>
        <extracomment>Serial port error: a command was given to a port that is closed</extracomment>
        <translation>串口未打开</translation>
    </message>
    <message>
        <source>the device&apos;s name is not UTF-8</source>
        <extracomment>Serial port error: the port&apos;s name, as the system resolves it, cannot be given to the serial library</extracomment>
        <translation>设备名称不是 UTF-8 编码</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be one of %3, not %4</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;); %3: the values it takes, as the file spells them (&quot;8N1, 8O1, 8E1&quot;); %4: the value the file gives</extracomment>
        <translation>%1：“%2”必须是 %3 之一，而不是 %4</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number, not %3</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;); %3: the value the file gives (&quot;x&quot;, 1.5)</extracomment>
        <translation>%1：“%2”必须是整数，而不是 %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number, not an array</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;). A JSON array is [...]</extracomment>
        <translation>%1：“%2”必须是整数，而不是数组</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a whole number, not an object</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;channel&quot;). A JSON object is {...}</extracomment>
        <translation>%1：“%2”必须是整数，而不是对象</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be true or false, not %3</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;fec&quot;); %3: the value the file gives (&quot;on&quot;, 1). true and false are JSON&apos;s words: keep them</extracomment>
        <translation>%1：“%2”必须是 true 或 false，而不是 %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be true or false, not an array</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;fec&quot;). true and false are JSON&apos;s words: keep them. A JSON array is [...]</extracomment>
        <translation>%1：“%2”必须是 true 或 false，而不是数组</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be true or false, not an object</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;fec&quot;). true and false are JSON&apos;s words: keep them. A JSON object is {...}</extracomment>
        <translation>%1：“%2”必须是 true 或 false，而不是对象</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a text, not %3</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;); %3: the value the file gives (1, true). A text is a JSON string, &quot;...&quot;</extracomment>
        <translation>%1：“%2”必须是字符串，而不是 %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a text, not an array</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;). A JSON array is [...]</extracomment>
        <translation>%1：“%2”必须是字符串，而不是数组</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; must be a text, not an object</source>
        <extracomment>%1: the file&apos;s path; %2: the key (&quot;parity&quot;). A JSON object is {...}</extracomment>
        <translation>%1：“%2”必须是字符串，而不是对象</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>%1: the file&apos;s path; %2: why the module it describes cannot be, a sentence of its own</extracomment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>must be on or off</source>
        <extracomment>What an option&apos;s value must be (e32ctl: &quot;--fec must be on or off, not yes&quot;): the words on and off, which stay as they are</extracomment>
        <translation>必须是 on 或 off</translation>
    </message>
    <message>
        <source>byte 0 is 0x%1, not 0xC3</source>
        <extracomment>Why a reply may be no version record; %1: two hexadecimal digits, those of the reply&apos;s first byte. 0xC3 is the command&apos;s byte: keep it</extracomment>
        <translation>字节 0 为 0x%1，而不是 0xC3</translation>
    </message>
</context>
<context>
    <name>e32::RegisterForm</name>
    <message>
        <source>Network ID (0-255):</source>
        <extracomment>Caption of the entry of the network id, which must be the same on the modules that talk to each other (0-255)</extracomment>
        <translation>网络 ID（0-255）：</translation>
    </message>
    <message>
        <source>RSSI Byte:</source>
        <extracomment>Caption of the drop-down: whether the module appends a byte of signal strength to each message it receives (RSSI: keep)</extracomment>
        <translation>RSSI 字节：</translation>
    </message>
    <message>
        <source>Relay:</source>
        <extracomment>Caption of the drop-down: whether the module passes on what it receives to other modules</extracomment>
        <translation>中继：</translation>
    </message>
    <message>
        <source>WOR Role:</source>
        <extracomment>Caption of the drop-down of the module&apos;s part in wake-on-radio: it wakes others or is woken (WOR: keep)</extracomment>
        <translation>WOR 角色：</translation>
    </message>
    <message>
        <source>WOR Cycle (ms):</source>
        <extracomment>Caption of the drop-down of the wake-on-radio cycle in milliseconds (WOR: keep)</extracomment>
        <translation>WOR 周期（ms）：</translation>
    </message>
    <message>
        <source>Key (0-65535):</source>
        <extracomment>Caption of the entry of the key the module encrypts its messages with (0-65535)</extracomment>
        <translation>密钥（0-65535）：</translation>
    </message>
    <message>
        <source>write-only</source>
        <extracomment>Shown in the empty key entry: the module never reads its key back</extracomment>
        <translation>只写</translation>
    </message>
    <message>
        <source>The module never gives its key back. Leave the entry empty to keep the module&apos;s key.</source>
        <extracomment>Tooltip of the key entry</extracomment>
        <translation>模块从不回读其密钥。留空则保留模块现有的密钥。</translation>
    </message>
    <message>
        <source>Off</source>
        <extracomment>Item of a drop-down of a setting that is off (no RSSI byte, no relay...)</extracomment>
        <translation>关闭</translation>
    </message>
    <message>
        <source>On</source>
        <extracomment>Item of a drop-down of a setting that is on</extracomment>
        <translation>开启</translation>
    </message>
    <message>
        <source>Receiver</source>
        <extracomment>WOR Role item: the module sleeps and wakes each cycle to listen</extracomment>
        <translation>接收方</translation>
    </message>
    <message>
        <source>Sender</source>
        <extracomment>WOR Role item: the module sends with a preamble long enough to wake a receiver</extracomment>
        <translation>发送方</translation>
    </message>
    <message>
        <source>Network ID must be 0-255.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box</extracomment>
        <translation>网络 ID 必须在 0-255 之间。</translation>
    </message>
    <message>
        <source>Channel must be 0-%1 for the %2.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box; %1: the model&apos;s highest channel; %2: the model (E22-400T22)</extracomment>
        <translation>%2 的信道必须在 0-%1 之间。</translation>
    </message>
    <message>
        <source>Key must be 0-65535, or empty to keep the module&apos;s key.</source>
        <extracomment>Text of the &quot;Invalid input&quot; box. The key typed is never shown</extracomment>
        <translation>密钥必须在 0-65535 之间，或留空以保留模块的密钥。</translation>
    </message>
    <message>
        <source>Sub-Packet Size (bytes):</source>
        <extracomment>Caption of the drop-down of the largest packet the module sends over the air, in bytes</extracomment>
        <translation>分包长度（字节）：</translation>
    </message>
    <message>
        <source>Ambient Noise RSSI:</source>
        <extracomment>Caption of the drop-down: whether the module measures the noise on its channel, which a command can then read (RSSI: received signal strength; keep)</extracomment>
        <translation>环境噪声 RSSI：</translation>
    </message>
    <message>
        <source>Listen Before Talk:</source>
        <extracomment>Caption of the drop-down: whether the module waits for a quiet channel before it sends (LBT: listen before talk; keep)</extracomment>
        <translation>先听后发（LBT）：</translation>
    </message>
</context>
<context>
    <name>e32::Wiring</name>
    <message>
        <source>Module</source>
        <extracomment>Heading of the wiring table&apos;s first column: the radio module&apos;s pins</extracomment>
        <translation>模块</translation>
    </message>
    <message>
        <source>Adapter</source>
        <extracomment>Heading of the wiring table&apos;s second column: the USB-to-serial adapter&apos;s pins</extracomment>
        <translation>适配器</translation>
    </message>
    <message>
        <source>3.3–5 V supply (the module draws more than many adapters&apos; 3.3 V pin gives)</source>
        <extracomment>Wiring table cell (what the module&apos;s VCC goes to). No &quot;|&quot; in a table cell</extracomment>
        <translation>3.3–5 V 电源（模块所需电流超过许多适配器 3.3 V 引脚的供电能力）</translation>
    </message>
    <message>
        <source>RTS (for auto-drive) or tie high</source>
        <extracomment>Wiring table cell (what the module&apos;s M0 goes to). No &quot;|&quot; in a table cell</extracomment>
        <translation>RTS（用于自动控制）或接高电平</translation>
    </message>
    <message>
        <source>DTR (for auto-drive) or tie high</source>
        <extracomment>Wiring table cell (what the module&apos;s M1 goes to). No &quot;|&quot; in a table cell</extracomment>
        <translation>DTR（用于自动控制）或接高电平</translation>
    </message>
    <message>
        <source>The module takes configuration commands only in Mode 3 (M0 = M1 = high), at 9600 baud 8N1.</source>
        <extracomment>A paragraph of the wiring page</extracomment>
        <translation>模块仅在模式 3（M0 = M1 = 高电平）下接受配置命令，串口参数为 9600 波特率、8N1。</translation>
    </message>
    <message>
        <source>**By hand:** tie M0 and M1 high, power the module, connect, and leave &quot;Auto-drive M0/M1 via RTS/DTR&quot; off.</source>
        <extracomment>A list item of the wiring page, in Markdown: keep the ** around the lead words. The quoted text is the window&apos;s check box: give it as that is translated</extracomment>
        <translation>**手动**：将 M0 和 M1 接高电平，给模块上电，连接串口，并且不要勾选“通过 RTS/DTR 自动控制 M0/M1”。</translation>
    </message>
    <message>
        <source>**Auto-drive:** wire RTS to M0 and DTR to M1 and tick the box. Around every command the tool asserts both lines, waits 50 ms for the module to settle, sends, and releases them again once the bytes have left the adapter. Check the adapter&apos;s polarity: many drive RTS/DTR low when asserted, and then need an inverter to give M0/M1 high.</source>
        <extracomment>A list item of the wiring page, in Markdown: keep the ** around the lead words</extracomment>
        <translation>**自动控制**：将 RTS 接 M0、DTR 接 M1，并勾选该复选框。每条命令前后，本工具会先使这两条线有效，等待 50 ms 让模块稳定，再发送数据，待所有字节都从适配器发出后再释放这两条线。请检查适配器的极性：许多适配器在 RTS/DTR 有效时输出低电平，此时需要加反相器才能让 M0/M1 为高电平。</translation>
    </message>
    <message>
        <source>After a write or a reset, wait for the module&apos;s AUX pin to go high before the next command.</source>
        <extracomment>A paragraph of the wiring page. AUX is the module&apos;s busy pin: keep it</extracomment>
        <translation>写入或复位后，请等待模块的 AUX 引脚变为高电平，再发送下一条命令。</translation>
    </message>
    <message>
        <source>An E22 takes them in its Mode 2 instead (M0 low, M1 high; both high is its deep sleep, where it answers nothing): with an E22 chosen in the Module menu, tie M0 low and M1 high, and auto-drive holds RTS low and DTR high around each command. An E220 is configured as an E32, in Mode 3.</source>
        <extracomment>A paragraph of the wiring page. Module is the menu: give it as that is translated</extracomment>
        <translation>E22 则在其模式 2 下接收配置命令（M0 低、M1 高；两者皆高是其深度睡眠，此时不应答任何命令）：在“模块”菜单中选择 E22 后，将 M0 接低、M1 接高，自动控制会在每条命令前后保持 RTS 低、DTR 高。E220 的配置方式与 E32 相同，在模式 3 下进行。</translation>
    </message>
</context>
</TS>
