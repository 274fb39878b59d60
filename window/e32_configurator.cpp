#include "window/e32_configurator.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <cstdio>
#include <variant>

#include "link/log_line.hpp"
#include "protocol/code_tables.hpp"
#include "protocol/profile.hpp"
#include "protocol/registers.hpp"
#include "protocol/replies.hpp"
#include "protocol/whole_number.hpp"
#include "window/configurator_parts.hpp"
#include "window/messages.hpp"
#include "window/register_form.hpp"
#include "window/sizing.hpp"

namespace e32 {
namespace {

constexpr const char* kIconFile = "Tervanix-logo.ico";
constexpr const char* kBuiltInIcon = ":/e32/Tervanix-logo.ico";
constexpr int kWidth = 760;
constexpr int kHeight = 720;

constexpr const char* kInstallCommand = "sudo apt-get install qt6-serialport-dev";

// The desktop entry's names: the organisation of its id com.tervanix.E32Configurator, and the
// last part of that id, so that the settings are ~/.config/Tervanix/E32Configurator.conf.
constexpr const char* kOrganization = "Tervanix";
// What the window remembers between starts, under these keys.
constexpr const char* kPortKey = "connection/port";
constexpr const char* kBaudKey = "connection/config_baud";
constexpr const char* kAutoDriveKey = "connection/auto_drive";

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList qt_list(const std::vector<std::string>& texts) {
  QStringList out;
  for (const std::string& text : texts) out << QString::fromStdString(text);
  return out;
}

// What tells two adapters apart; empty when the system knows nothing of the port.
QString port_tooltip(const link::PortInfo& port) {
  QStringList lines;
  const auto add = [&lines](const QString& line, const std::string& value) {
    if (!value.empty()) lines << line.arg(QString::fromStdString(value));
  };
  add(QStringLiteral("%1"), port.description);
  //: Line of a port's tooltip; %1: the adapter's maker as the system reports it
  add(E32Configurator::tr("Manufacturer: %1"), port.manufacturer);
  //: Line of a port's tooltip; %1: the adapter's serial number
  add(E32Configurator::tr("Serial number: %1"), port.serial_number);
  //: Line of a port's tooltip; %1: the USB vendor and product ids (0403:6001). Keep USB VID:PID
  add(E32Configurator::tr("USB VID:PID: %1"), link::usb_id_text(port));
  return lines.join(QLatin1Char('\n'));
}

// Drop-down items that carry their English, which the form reads and writes, and show their
// words in the window's language, all of them.
void show_items(QComboBox* combo, const FormField& field) {
  for (int i = 0; i < combo->count(); ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (at < field.words.size()) combo->setItemText(i, in_language(field.words[at]));
  }
  fit_items(combo, field.width);
}

// Where each field of the form sits in the parameter grid: its caption at (row, column), its
// widget right of it across `span` columns.
struct FieldCell {
  TextVar E32Configurator::*var;
  std::string FormTexts::*text;
  int row;
  int column;
  int span = 1;
};

const FieldCell kFormCells[] = {
    {&E32Configurator::band_var, &FormTexts::band, 0, 0, 3},
    {&E32Configurator::save_var, &FormTexts::save, 1, 0},
    {&E32Configurator::addr_var, &FormTexts::addr, 2, 0},
    {&E32Configurator::chan_var, &FormTexts::chan, 2, 2},
    {&E32Configurator::baud_var, &FormTexts::baud, 4, 0},
    {&E32Configurator::parity_var, &FormTexts::parity, 4, 2},
    {&E32Configurator::airrate_var, &FormTexts::airrate, 5, 0},
    {&E32Configurator::power_var, &FormTexts::power, 5, 2},
    {&E32Configurator::txmode_var, &FormTexts::txmode, 6, 0},
    {&E32Configurator::io_var, &FormTexts::io, 6, 2},
    {&E32Configurator::fec_var, &FormTexts::fec, 7, 0},
    {&E32Configurator::wake_var, &FormTexts::wake, 7, 2},
};
constexpr int kFreqLabelRow = 3;

}  // namespace

std::unique_ptr<QSettings> user_settings() {
  const QString organization = QString::fromUtf8(kOrganization);
  const QString application = QStringLiteral(E32_APP_ID).section(QLatin1Char('.'), -1);
#ifdef Q_OS_WIN
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organization,
                                     application);
#else
  // The file the native format keeps them in, and that file alone: QSettings reads its file as
  // it is made, and a FIFO there would hold the start until something wrote to it. What is no
  // regular file is not read; nothing is kept then.
  const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QLatin1Char('/') + organization + QLatin1Char('/') + application +
                       QStringLiteral(".conf");
  const QFileInfo there(file);
  if (there.exists() && !there.isFile()) return nullptr;
  return std::make_unique<QSettings>(file, QSettings::IniFormat);
#endif
}

std::string startup_notice(bool serial_available) {
  if (serial_available) return {};
  return std::string(
             "Qt Serial Port is required to talk to a module; install it and rebuild:\n    ") +
         kInstallCommand + "\n";
}

int run_configurator(int argc, char* argv[], Services services) {
  // Before the toolkit starts, which ends the program when it finds no display.
  // Through stdio: the C++ streams would set up their locales in every start for this one line.
  const std::string notice = startup_notice(services.serial->available());
  std::fwrite(notice.data(), 1, notice.size(), stdout);
  std::fflush(stdout);
  // The program takes no command line: only the program name reaches Qt.
  int qt_argc = argc > 0 ? 1 : 0;
  QApplication app(qt_argc, argv);
  // Desktop shells match the window to its desktop entry, and so to its icon, by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral(E32_APP_ID));
  E32Configurator window(std::move(services));
  window.show();
  return QApplication::exec();
}

E32Configurator::E32Configurator(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setWindowTitle(QString::fromUtf8(kTitle));
  // Read at every start from the working directory; where it is missing or cannot be decoded (a
  // desktop launcher starts the program in the user's home), the copy built in stands in.
  const bool readable = QFileInfo(kIconFile).isFile() && !QImageReader(kIconFile).read().isNull();
  setWindowIcon(QIcon(QString::fromUtf8(readable ? kIconFile : kBuiltInIcon)));
  setFixedSize(kWidth, kHeight);
  setAcceptDrops(true);
  if (services_.settings) settings_ = services_.settings();
  // Before the widgets, which are then made in that language.
  language_.choose(settings_ ? settings_->value(QString::fromUtf8(kLanguageKey)).toString()
                             : QString());
  _build_ui();
  // Qt posted the window a change of language as the translators went in: its texts are made in
  // that language already, and making them all again at the first show would only cost memory.
  QCoreApplication::removePostedEvents(this, QEvent::LanguageChange);
  _fit_to_layout();
  _recall_settings();
  if (services_.serial->available() && services_.port_watcher) {
    watcher_ = services_.port_watcher();
    if (watcher_) watcher_->on_change([this] { _guarded([this] { _follow_ports(); }); });
  }
}

// The window keeps its drawn size wherever the layout fits in it; a larger desktop font gets
// what the layout needs instead, so that no widget is squeezed. It stays fixed either way.
void E32Configurator::_fit_to_layout() {
  setFixedSize(minimumSizeHint().expandedTo(QSize(kWidth, kHeight)));
}

E32Configurator::~E32Configurator() = default;

QGroupBox* E32Configurator::_frame(QVBoxLayout* outer, const char* caption, int stretch) {
  auto* frame = new QGroupBox;
  if (caption != nullptr) _say(frame, &QGroupBox::setTitle, caption);
  outer->addWidget(frame, stretch);
  return frame;
}

template <typename Fn>
QPushButton* E32Configurator::_button(const char* text, Fn handler) {
  auto* button = new QPushButton;
  if (text != nullptr) _say(button, &QPushButton::setText, text);
  connect(button, &QPushButton::clicked, this,
          [this, handler] { _guarded([&] { (this->*handler)(); }); });
  return button;
}

void E32Configurator::_build_ui() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(kPadX, kPadY, kPadX, kPadY);
  outer->setSpacing(2 * kPadY);
  _build_menu_bar(outer);
  _build_connection_frame(outer);
  _build_param_frame(outer);
  _build_actions_frame(outer);
  _build_log_frame(outer);
}

void E32Configurator::_build_connection_frame(QVBoxLayout* outer) {
  // Its title is _show_connection's: it says so while the connection is a virtual module's.
  auto* frame = _frame(outer, nullptr);
  connection_frame_ = frame;
  auto* grid = padded_grid(frame);

  // Editable with a read-only editor: it can go on showing a chosen port that has vanished.
  // Nothing typed or confirmed there may join the list: it holds what the last refresh found.
  port_combo = drop_down({}, 20, true);
  port_combo->lineEdit()->setReadOnly(true);
  port_combo->setInsertPolicy(QComboBox::NoInsert);
  port_var.bind(port_combo);
  connect(port_combo, &QComboBox::activated, this,
          [this] { _guarded([this] { _remember(kPortKey, port_var.get()); }); });

  auto* cfg_baud_combo = drop_down({QStringLiteral("9600")}, 8);
  cfg_baud_var.bind(cfg_baud_combo);
  connect(cfg_baud_combo, &QComboBox::activated, this,
          [this] { _guarded([this] { _remember(kBaudKey, cfg_baud_var.get()); }); });

  // Its text says what it does next: connect or disconnect.
  connect_btn = _button(nullptr, &E32Configurator::_toggle_connect);
  _on_language([this] { _show_connection(); });

  QLabel* port_caption = caption();
  //: Caption of the drop-down of serial ports
  _say(port_caption, &QLabel::setText, QT_TR_NOOP("Port:"));
  port_caption->setBuddy(port_combo);
  QLabel* baud_caption = caption();
  //: Caption of the drop-down of the speed the port opens at for configuring (9600)
  _say(baud_caption, &QLabel::setText, QT_TR_NOOP("Config Baud:"));
  baud_caption->setBuddy(cfg_baud_combo);
  grid->addWidget(port_caption, 0, 0, Qt::AlignRight);
  grid->addWidget(port_combo, 0, 1, Qt::AlignLeft);
  // The ports' tooltips are made when they are listed, and again in a new language.
  _on_language([this] { _show_port_tooltips(); });
  //: Button: lists the serial ports again
  grid->addWidget(_button(QT_TR_NOOP("Refresh"), &E32Configurator::_refresh_ports), 0, 2);
  grid->addWidget(baud_caption, 0, 3, Qt::AlignRight);
  grid->addWidget(cfg_baud_combo, 0, 4, Qt::AlignLeft);
  grid->addWidget(connect_btn, 0, 5);

  auto* rts_dtr_check = new QCheckBox;
  //: Check box: the adapter's RTS and DTR lines, wired to the module's M0 and M1 pins, put
  //: it in Mode 3 around each command. Keep the pin and line names
  _say(rts_dtr_check, &QCheckBox::setText,
       QT_TR_NOOP("Auto-drive M0/M1 via RTS/DTR (RTS=M0, DTR=M1) around each command"));
  rts_dtr_var.bind(rts_dtr_check);
  connect(rts_dtr_check, &QCheckBox::toggled, this,
          [this](bool on) { _guarded([this, on] { _remember(kAutoDriveKey, on); }); });
  grid->addWidget(rts_dtr_check, 1, 0, 1, 6, Qt::AlignLeft);
}

void E32Configurator::_build_param_frame(QVBoxLayout* outer) {
  //: Title of the frame of the module's settings
  auto* frame = _frame(outer, QT_TR_NOOP("Module Parameters"));
  auto* grid = padded_grid(frame);
  param_grid_ = grid;
  for (const FieldCell& cell : kFormCells) {
    const FormField& field = *find_field(cell.text);
    TextVar& var = this->*cell.var;
    QLabel* label = caption();
    // The channel's caption is the live label that names the band's range.
    if (cell.var == &E32Configurator::chan_var)
      label->setText(in_language(field.caption));
    else
      _on_language([label, &field] { label->setText(in_language(field.caption)); });
    QWidget* widget = nullptr;
    if (field.choices != nullptr) {
      const QStringList english = qt_list(field.choices());
      auto* combo = drop_down(english, field.width);
      for (int i = 0; i < combo->count(); ++i) combo->setItemData(i, english[i]);
      _on_language([combo, &field] { show_items(combo, field); });
      var.bind(combo);
      widget = combo;
    } else {
      auto* edit = entry(field.width);
      var.bind(edit);
      widget = edit;
    }
    // Screen readers name the widget by its caption.
    label->setBuddy(widget);
    grid->addWidget(label, cell.row, cell.column, Qt::AlignRight);
    grid->addWidget(widget, cell.row, cell.column + 1, 1, cell.span, Qt::AlignLeft);
    e32_widgets_.insert(e32_widgets_.end(), {label, widget});
    if (cell.var == &E32Configurator::chan_var) {
      chan_label_var.bind(label);
      chan_entry_ = static_cast<QLineEdit*>(widget);
    }
    // An entry takes dropped text: a dropped profile is the window's.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->installEventFilter(this);
  }

  //: The frequency label before a channel is known; it soon shows the channel's frequency
  auto* freq_label = new QLabel(tr("Frequency: -- MHz"));
  QPalette green = freq_label->palette();
  green.setColor(QPalette::WindowText, QColor(0x00, 0xaa, 0x55));
  freq_label->setPalette(green);
  freq_label_var.bind(freq_label);
  grid->addWidget(freq_label, kFreqLabelRow, 0, 1, 4, Qt::AlignLeft);
  e32_widgets_.push_back(freq_label);
  // An E32 kind's dBm, whatever the language.
  _on_language([this] { _show_power_items(); });

  // Initial texts go in before the band subscription, so they notify nothing.
  _write_form(factory_defaults(BAND_TABLE.front()));
  band_var.on_write([this] {
    _guarded([this] {
      _follow_band();
      _update_freq_label();
    });
  });
  _on_language([this] { _update_freq_label(); });
}

void E32Configurator::_build_actions_frame(QVBoxLayout* outer) {
  //: Title of the frame of the command buttons
  auto* frame = _frame(outer, QT_TR_NOOP("Actions"));
  auto* grid = padded_grid(frame);
  int column = 0;
  // Five buttons in one row across the window: short words keep it inside.
  for (QPushButton* button :
       {//: Button: reads the module's settings into the form
        _button(QT_TR_NOOP("Read Parameters"), &E32Configurator::_read_params),
        //: Button: writes the form to the module, after a confirmation
        _button(QT_TR_NOOP("Write Parameters"), &E32Configurator::_write_params),
        //: Button: reads the module's band and firmware version into the log
        _button(QT_TR_NOOP("Read Version"), &E32Configurator::_read_version),
        //: Button: restarts the module, after a confirmation
        reset_btn_ = _button(QT_TR_NOOP("Reset Module"), &E32Configurator::_reset_module),
        //: Button: fills the form with the band's factory settings; sends nothing
        _button(QT_TR_NOOP("Restore Factory Defaults (local form only)"),
                &E32Configurator::_restore_defaults)}) {
    grid->addWidget(button, 0, column++);
  }
  grid->setColumnStretch(column, 1);
  _on_language([this] { _show_reset(); });
}

void E32Configurator::_build_log_frame(QVBoxLayout* outer) {
  //: Title of the frame of the log pane, where every byte sent and received is shown
  auto* frame = _frame(outer, QT_TR_NOOP("Log"), 1);
  auto* box = new QVBoxLayout(frame);
  box->setContentsMargins(kPadY, kPadY, kPadY, kPadY);
  log = new LogView;
  log->setFont(log_font());
  log->setMinimumHeight(log->fontMetrics().lineSpacing() * 18 + 2 * log->frameWidth() +
                        2 * LogView::kMargin);
  box->addWidget(log);
}

void E32Configurator::_log(const QString& msg) {
  log->append(QString::fromStdString(link::log_stamp(std::chrono::system_clock::now())) + msg);
}

link::LogFn E32Configurator::_log_fn() {
  return [this](const Message& line) { _log(in_language(line)); };
}

// Closing never fails, so the window closes even when the adapter has vanished.
void E32Configurator::closeEvent(QCloseEvent* event) {
  _close_port();
  QWidget::closeEvent(event);
}

bool E32Configurator::eventFilter(QObject* watched, QEvent* event) {
  if (watched == chan_entry_ && event->type() == QEvent::KeyRelease)
    _guarded([this] { _update_freq_label(); });
  if (_take_drop(event)) return true;
  return QWidget::eventFilter(watched, event);
}

// ---- Serial connection -------------------------------------------------------------------

void E32Configurator::_refresh_ports() {
  if (!services_.serial->available()) {
    //: Log line; %1: the command that installs the library. Qt Serial Port is a name: keep it
    _log(tr("Qt Serial Port is not available in this build: install it with '%1' and rebuild.")
             .arg(QString::fromUtf8(kInstallCommand)));
    port_combo->clear();
    shown_ports_.clear();
    return;
  }
  _show_ports(services_.serial->list_ports(), false);
}

void E32Configurator::_follow_ports() {
  const std::vector<link::PortInfo> ports = services_.serial->list_ports();
  QStringList names;
  for (const link::PortInfo& port : ports) names << QString::fromStdString(port.device);
  QStringList shown;
  for (int i = 0; i < port_combo->count(); ++i) shown << port_combo->itemText(i);
  // The event may have been another device's; and a choice that is still listed stays.
  const QString chosen = port_var.get();
  const bool settled =
      (ser && ser->is_open()) || (chosen.isEmpty() ? names.isEmpty() : names.contains(chosen));
  if (names == shown && settled) return;
  _show_ports(ports, true);
}

void E32Configurator::_show_ports(const std::vector<link::PortInfo>& ports, bool follow) {
  const QString chosen = port_var.get();
  port_combo->clear();
  QStringList quoted;
  for (const link::PortInfo& port : ports) {
    const QString name = QString::fromStdString(port.device);
    port_combo->addItem(name);
    quoted << QLatin1Char('\'') + name + QLatin1Char('\'');
  }
  shown_ports_ = ports;
  _show_port_tooltips();
  // A port chosen earlier stays chosen, even when it is no longer listed, unless the list
  // follows the adapters: then only while it is listed, or connected.
  const bool keep = !chosen.isEmpty() &&
                    (!follow || (ser && ser->is_open()) || port_combo->findText(chosen) >= 0);
  if (keep)
    port_var.set(chosen);
  else
    port_var.set(ports.empty() ? QString() : QString::fromStdString(ports.front().device));
  //: Log line; %1: the ports found, each in quotes, separated by commas (may be empty)
  _log(tr("Found ports: [%1]").arg(quoted.join(QStringLiteral(", "))));
}

void E32Configurator::_show_port_tooltips() {
  for (int i = 0; i < port_combo->count() && i < static_cast<int>(shown_ports_.size()); ++i)
    port_combo->setItemData(i, port_tooltip(shown_ports_[static_cast<std::size_t>(i)]),
                            Qt::ToolTipRole);
}

void E32Configurator::_show_connection() {
  //: Button: opens the port chosen
  const QString open = tr("Connect");
  //: Button: closes the open port
  const QString close = tr("Disconnect");
  connect_btn->setText(ser ? close : open);
  if (virtual_model_ != nullptr)
    //: Title of the connection frame while the window talks to a module it makes up itself,
    //: not to a serial port; %1: the model as printed on it (E22-400T30)
    connection_frame_->setTitle(
        tr("Virtual Module %1: no hardware is involved").arg(qs(virtual_model_->name)));
  else if (virtual_band != nullptr)
    //: Title of the connection frame while the window talks to a module it makes up itself,
    //: not to a serial port; %1: the band in MHz, 400 or 900
    connection_frame_->setTitle(tr("Virtual Module, %1 MHz band: no hardware is involved")
                                    .arg(qs(band_key(*virtual_band))));
  else if (model_->family == FamilyId::e22)
    //: Title of the frame of the port, its speed and the connect button, with an E22 chosen:
    //: its configuration is Mode 2. M0 and M1 are the module's mode pins: keep them
    connection_frame_->setTitle(tr("Serial Connection (module must be in Mode 2 / M0=0, M1=1)"));
  else
    //: Title of the frame of the port, its speed and the connect button. M0 and M1 are the
    //: module's mode pins: keep them
    connection_frame_->setTitle(tr("Serial Connection (module must be in Mode 3 / M0=M1=1)"));
}

void E32Configurator::_toggle_connect() {
  if (_disconnect()) return;
  if (!services_.serial->available()) {
    //: Title of an error box: the program was built without a library it needs
    const QString title = tr("Missing dependency");
    //: Text of the "Missing dependency" box; %1: the command that installs it. Qt Serial Port
    //: is a name: keep it
    services_.dialogs->error(
        this, title,
        tr("Qt Serial Port is not available in this build.\nInstall it with: %1, then rebuild.")
            .arg(QString::fromUtf8(kInstallCommand)));
    return;
  }
  const QString port = port_var.get();
  if (port.isEmpty()) {
    //: Title of a warning box: no serial port is chosen
    const QString title = tr("No port");
    //: Text of the "No port" box
    services_.dialogs->warning(this, title, tr("Select a serial port first."));
    return;
  }
  ser.reset();
  try {
    const int baud = static_cast<int>(read_whole_number(cfg_baud_var.str()).value_or(9600));
    auto opened = services_.serial->open({port.toStdString(), baud, kReadTimeout, {}});
    opened->on_device_gone([this](const std::string& reason) {
      _guarded([this, &reason] { _drop_vanished_port(as_it_is(reason)); });
    });
    ser = std::move(opened);
  } catch (const std::exception& e) {
    //: Title of an error box: the port could not be opened; its text is the system's reason
    services_.dialogs->error(this, tr("Connection failed"), in_language(said(e)));
    return;
  }
  _show_connection();
  _remember(kPortKey, port);
  //: Log line; %1: the port, %2: its speed in baud. 8N1 is the serial format: keep it
  _log(tr("Connected to %1 @ %2 8N1").arg(port, cfg_baud_var.get()));
}

void E32Configurator::_connect_virtual(const BandEntry& band) {
  (void)_disconnect();
  // The band's module is its T20S: the form and the commands are that model's.
  if (const Model* t20s = t20s_of(band); t20s != nullptr && t20s != model_) _choose_model(*t20s);
  // Never remembered: the next start offers the serial ports again.
  const std::string name = emulator::virtual_port(band);
  try {
    ser = services_.serial->open({name, 9600, kReadTimeout, {}});
  } catch (const std::exception& e) {
    //: Title of an error box: the port could not be opened; its text is the system's reason
    services_.dialogs->error(this, tr("Connection failed"), in_language(said(e)));
    return;
  }
  // The list shows what the window talks to, and the serial port chosen comes back after.
  chosen_port_ = port_var.get();
  port_var.set(qs(name));
  port_combo->setEnabled(false);
  virtual_band = &band;
  // The form cannot learn the band from the record, and here it is known: its frequencies read
  // right from the first read.
  band_var.set(std::string(band.label));
  _show_connection();
  //: Log line: the window now talks to a module it makes up itself; %1: the band in MHz, 400
  //: or 900
  _log(tr("Connected to a virtual module of the %1 MHz band: no hardware is involved, and "
          "nothing is sent to a radio.")
           .arg(qs(band_key(band))));
}

bool E32Configurator::_ensure_connected() {
  if (ser && ser->is_open()) return true;
  //: Title of a warning box: a command needs an open port
  const QString title = tr("Not connected");
  //: Text of the "Not connected" box
  services_.dialogs->warning(this, title, tr("Connect to a serial port first."));
  return false;
}

bool E32Configurator::_disconnect() {
  if (!ser || !ser->is_open()) return false;
  _close_port();
  //: Log line: the port was closed
  _log(tr("Disconnected."));
  return true;
}

void E32Configurator::_close_port() {
  if (ser) ser->close();
  ser.reset();
  if (virtual_band != nullptr) {
    port_combo->setEnabled(true);
    port_var.set(chosen_port_);
  }
  virtual_band = nullptr;
  virtual_model_ = nullptr;
  _show_connection();
}

void E32Configurator::_drop_vanished_port(const Message& reason) {
  if (!ser) return;
  _close_port();
  //: Log line: the adapter was unplugged or failed; %1: the system's reason
  _log(tr("Disconnected: the serial device is gone (%1).").arg(in_language(reason)));
}

// ---- Remembered settings -----------------------------------------------------------------

// With nothing kept, as the first start on a machine: today's choices. A kept value that the
// window no longer offers is passed over.
void E32Configurator::_recall_settings() {
  const auto kept = [this](const char* key) {
    return settings_ ? settings_->value(QString::fromUtf8(key)) : QVariant();
  };
  const QString on = kept(kAutoDriveKey).toString();
  if (on == QLatin1String("true") || on == QLatin1String("false"))
    rts_dtr_var.set(on == QLatin1String("true"));
  _recall_model();
  const QString baud = kept(kBaudKey).toString();
  if (cfg_baud_var.combo()->findText(baud) >= 0) cfg_baud_var.set(baud);
  _refresh_ports();
  const QString port = kept(kPortKey).toString();
  if (!port.isEmpty() && port_combo->findText(port) >= 0) port_var.set(port);
}

void E32Configurator::_remember(const char* key, const QVariant& value) {
  if (!settings_) return;
  settings_->setValue(QString::fromUtf8(key), value);
  settings_->sync();
}

// ---- Command transaction -----------------------------------------------------------------

std::optional<Bytes> E32Configurator::_send_command(ByteView data, std::size_t expect_len,
                                                    const std::string& label) {
  if (!_ensure_connected()) return std::nullopt;
  link::TransactionResult result = link::run_transaction(*ser, rts_dtr_var.get(), data, expect_len,
                                                         label, _log_fn(), *services_.clock);
  if (result.device_gone) _drop_vanished_port(result.error);
  return std::move(result.reply);
}

void E32Configurator::_set_mode3_lines(bool active) {
  link::set_mode3_lines(ser.get(), rts_dtr_var.get(), active, _log_fn(), *services_.clock);
}

// ---- Parameter form ----------------------------------------------------------------------

FormTexts E32Configurator::_form_texts() const {
  FormTexts form;
  for (const FieldCell& cell : kFormCells) form.*cell.text = (this->*cell.var).str();
  return form;
}

// The band goes last: its change notification computes the live labels, once, and must see
// the new channel. Writes to the other fields notify nothing.
void E32Configurator::_write_form(const FormTexts& form) {
  for (const FieldCell& cell : kFormCells) {
    if (cell.var != &E32Configurator::band_var) (this->*cell.var).set(form.*cell.text);
  }
  band_var.set(form.band);
}

void E32Configurator::_update_freq_label() {
  const auto labels = _other_e32_kind() ? model_freq_labels(*model_, chan_var.str())
                                        : freq_labels(band_var.str(), chan_var.str());
  if (!labels) return;
  chan_label_var.set(in_language(labels->chan_label));
  freq_label_var.set(in_language(labels->freq_label));
}

void E32Configurator::_restore_defaults() {
  if (_register_model()) {
    _restore_register_defaults();
    return;
  }
  if (_other_e32_kind()) {
    _restore_kind_defaults();
    return;
  }
  const std::string chosen = band_var.str();
  const BandEntry* band = find_band(chosen.empty() ? BAND_TABLE.front().label : chosen);
  if (band == nullptr) band = &BAND_TABLE.front();
  _write_form(factory_defaults(*band));  // which also refreshes the labels
  //: Log line; %1: the band as the Frequency Band drop-down shows it, or the model chosen in
  //: the Module menu (E22-400T30). NOT is stressed
  _log(tr("Form reset to factory-default values for %1. This does NOT send anything to the "
          "module.")
           .arg(qs(band->label)));
}

// ---- Form and frame mapping --------------------------------------------------------------

std::uint8_t E32Configurator::_gather_sped_byte() { return gather_sped_byte(_form_texts()); }

std::uint8_t E32Configurator::_gather_option_byte() { return gather_option_byte(_form_texts()); }

std::optional<ParamFrame> E32Configurator::_gather_param_bytes() {
  auto gathered = _other_e32_kind() ? gather_model_param_frame(*model_, _form_texts())
                                    : gather_param_frame(_form_texts());
  if (const auto* invalid = std::get_if<InvalidInput>(&gathered)) {
    //: Title of an error box: the form holds a value the module cannot take
    services_.dialogs->error(this, tr("Invalid input"), in_language(invalid->text));
    return std::nullopt;
  }
  return std::get<ParamFrame>(gathered);
}

void E32Configurator::_apply_reply_to_form(ByteView reply) {
  const auto frame = ParamFrame::from_bytes(reply);
  if (!frame) {
    //: Log line: the module's reply to Read Parameters was too short
    _log(tr("Reply too short to parse."));
    return;
  }
  FormTexts form = _form_texts();
  apply_frame_to_form(*frame, form);
  _write_form(form);  // which also refreshes the labels
  //: Log line: the form now shows the settings the module sent
  _log(tr("Form updated from module reply."));
}

// ---- Module commands ---------------------------------------------------------------------

void E32Configurator::_read_params() {
  if (_register_model()) {
    _read_registers();
    return;
  }
  const auto reply = _send_command(CMD_READ_PARAMS, PARAM_REPLY_LEN, "READ PARAMS");
  if (!reply) return;
  if (_answered_as_register_family(*reply)) return;
  if (reply->size() == PARAM_REPLY_LEN) {
    _apply_reply_to_form(*reply);
    // Loaded all the same, as ever; but a confirmed write would send such a record back.
    if (const auto doubt = param_reply_doubt(*reply))
      //: Log line after Read Parameters; %1: why the reply seems wrong ("all bytes are
      //: zero"), %2: what to check. Both are phrases that go inside the sentence
      _log(tr("Warning: the reply may be no parameter record (%1). Likely causes: %2. Check them "
              "before writing this form back.")
               .arg(in_language(*doubt), in_language(DOUBTFUL_REPLY_CAUSES)));
  } else
    //: Log line: the module's reply to Read Parameters had the wrong length
    _log(tr("Unexpected reply length for parameter read."));
}

void E32Configurator::_write_params() {
  if (_register_model()) {
    _write_registers();
    return;
  }
  const auto frame = _gather_param_bytes();
  if (!frame) return;
  const auto payload = frame->bytes();
  const bool saved = payload[0] == HEAD_SAVE;
  // The traffic line keeps its English; the question speaks the window's language.
  const std::string mode_txt = saved ? "SAVE" : "NO-SAVE";
  //: In the "Confirm write" question: the write is kept across power-down
  const QString save = tr("SAVE");
  //: In the "Confirm write" question: the write is lost at power-down
  const QString no_save = tr("NO-SAVE");
  //: Question before a write; %1: SAVE or NO-SAVE as translated; %2: the bytes in hexadecimal
  const QString question = tr("Write these parameters to the module (%1)?\n\nBytes: %2")
                               .arg(saved ? save : no_save, qs(hex_text(payload)));
  //: Title of the question before a write
  if (!services_.dialogs->ask_yes_no(this, tr("Confirm write"), question)) return;
  if (!_send_command(payload, 0, "WRITE PARAMS (" + mode_txt + ")")) return;
  //: Log line after a write to the module the window makes up itself; 'Read Parameters' is
  //: the button: give it as that is translated
  const QString to_virtual =
      tr("Write sent to the virtual module, not to a radio. Use 'Read "
         "Parameters' to verify.");
  //: Log line; 'Read Parameters' is the button: give it as that is translated
  _log(virtual_band != nullptr ? to_virtual : tr("Write sent. Use 'Read Parameters' to verify."));
}

void E32Configurator::_read_version() {
  if (!family_of(*model_).has_version) {
    _read_product_info();
    return;
  }
  const auto reply = _send_command(CMD_READ_VERSION, VERSION_REPLY_LEN, "READ VERSION");
  if (!reply) return;
  if (_answered_as_register_family(*reply)) return;
  if (const auto info = decode_version(*reply)) _log(in_language(version_line(*info)));
}

void E32Configurator::_reset_module() {
  // Its button is disabled then; a call from elsewhere sends nothing either.
  if (!family_of(*model_).has_reset) return;
  //: Title of the question before a reset
  const QString title = tr("Confirm reset");
  //: Text of the "Confirm reset" question
  if (!services_.dialogs->ask_yes_no(this, title, tr("Send reset command to the module?"))) return;
  if (!_send_command(CMD_RESET, 0, "RESET")) return;
  if (virtual_band != nullptr)
    //: Log line after a reset of the module the window makes up itself
    _log(tr("Reset command sent to the virtual module, not to a radio."));
  else
    //: Log line. AUX is the module's busy pin: keep it
    _log(tr("Reset command sent. Wait for AUX to go high before further commands."));
}

}  // namespace e32
