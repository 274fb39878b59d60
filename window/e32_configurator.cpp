#include "window/e32_configurator.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QVBoxLayout>
#include <exception>
#include <iostream>
#include <variant>

#include "link/log_line.hpp"
#include "profiles/profile_json.hpp"
#include "protocol/code_tables.hpp"
#include "protocol/replies.hpp"
#include "protocol/whole_number.hpp"
#include "window/sizing.hpp"

namespace e32 {
namespace {

constexpr const char* kTitle = "Tervanix Lora-RS485 Converter Configurator";
constexpr const char* kIconFile = "Tervanix-logo.ico";
constexpr const char* kBuiltInIcon = ":/e32/Tervanix-logo.ico";
constexpr int kWidth = 760;
constexpr int kHeight = 720;
constexpr auto kReadTimeout = std::chrono::milliseconds(1500);

constexpr const char* kInstallCommand = "sudo apt-get install qt6-serialport-dev";
// Built in from the README, the one place where the wiring is told.
constexpr const char* kReadme = ":/e32/README.md";

// The desktop entry's names: the organisation of its id com.tervanix.E32Configurator, and the
// last part of that id, so that the settings are ~/.config/Tervanix/E32Configurator.conf.
constexpr const char* kOrganization = "Tervanix";
// What the window remembers between starts, under these keys.
constexpr const char* kPortKey = "connection/port";
constexpr const char* kBaudKey = "connection/config_baud";
constexpr const char* kAutoDriveKey = "connection/auto_drive";
constexpr const char* kFolderKey = "files/folder";

constexpr const char* kProfileFilter = "Profiles (*.json);;All files (*)";
constexpr const char* kLogFilter = "Text files (*.txt *.log);;All files (*)";

// Frames keep 8 pixels left and right and 4 above and below. Grid cells are 8 pixels apart
// across and 4 down, not 16 and 8, and sit 6 pixels inside their frame: the Linux desktop fonts
// are wider and taller than the 9-point Windows font the layout was drawn for, and the
// parameter grid must fit 760 pixels across with 18 log lines below it in 720.
constexpr int kPadX = 8;
constexpr int kPadY = 4;
constexpr int kCellGapX = 8;
constexpr int kCellInsetX = 6;

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QGridLayout* padded_grid(QWidget* frame) {
  auto* grid = new QGridLayout(frame);
  grid->setContentsMargins(kCellInsetX, kPadY, kCellInsetX, kPadY);
  grid->setHorizontalSpacing(kCellGapX);
  grid->setVerticalSpacing(kPadY);
  return grid;
}

QGroupBox* add_frame(QVBoxLayout* outer, const char* caption, int stretch = 0) {
  auto* frame = new QGroupBox(QString::fromUtf8(caption));
  outer->addWidget(frame, stretch);
  return frame;
}

QLabel* caption(std::string_view text) {
  auto* label = new QLabel(qs(text));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

QStringList qt_list(const std::vector<std::string>& texts) {
  QStringList out;
  for (const std::string& text : texts) out << QString::fromStdString(text);
  return out;
}

// What tells two adapters apart; empty when the system knows nothing of the port.
QString port_tooltip(const link::PortInfo& port) {
  QStringList lines;
  const auto add = [&lines](const char* caption, const std::string& value) {
    if (!value.empty()) lines << QString::fromUtf8(caption) + QString::fromStdString(value);
  };
  add("", port.description);
  add("Manufacturer: ", port.manufacturer);
  add("Serial number: ", port.serial_number);
  add("USB VID:PID: ", link::usb_id_text(port));
  return lines.join(QLatin1Char('\n'));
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

// The README's section under `heading`, less the heading; empty when it has none.
QString readme_section(const QString& heading) {
  QFile file(QString::fromUtf8(kReadme));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(file.readAll());
  const QString start = QStringLiteral("\n## ") + heading + QLatin1Char('\n');
  const qsizetype from = text.indexOf(start);
  if (from < 0) return {};
  const qsizetype body = from + start.size();
  const qsizetype end = text.indexOf(QStringLiteral("\n## "), body);
  return text.mid(body, end < 0 ? -1 : end - body).trimmed();
}

// The one .json file a drag carries, if it carries that alone.
QString profile_in(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1) return {};
  const QUrl url = mime->urls().front();
  if (!url.isLocalFile() ||
      !url.toLocalFile().endsWith(QStringLiteral(".json"), Qt::CaseInsensitive))
    return {};
  return url.toLocalFile();
}

}  // namespace

std::unique_ptr<QSettings> user_settings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     QString::fromUtf8(kOrganization),
                                     QStringLiteral(E32_APP_ID).section(QLatin1Char('.'), -1));
}

std::string startup_notice(bool serial_available) {
  if (serial_available) return {};
  return std::string(
             "Qt Serial Port is required to talk to a module; install it and rebuild:\n    ") +
         kInstallCommand + "\n";
}

int run_configurator(int argc, char* argv[], Services services) {
  // Before the toolkit starts, which ends the program when it finds no display.
  std::cout << startup_notice(services.serial->available()) << std::flush;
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
  _build_ui();
  _fit_to_layout();
  if (services_.settings) settings_ = services_.settings();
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

template <typename Fn>
void E32Configurator::_guarded(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    _log(QStringLiteral("Internal error: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    _log(QStringLiteral("Internal error."));
  }
}

template <typename Fn>
QPushButton* E32Configurator::_button(const char* text, Fn handler) {
  auto* button = new QPushButton(QString::fromUtf8(text));
  connect(button, &QPushButton::clicked, this,
          [this, handler] { _guarded([&] { (this->*handler)(); }); });
  return button;
}

template <typename Fn>
void E32Configurator::_menu_item(QMenu* menu, const char* text, Fn handler,
                                 const QKeySequence& keys) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setShortcut(keys);
  connect(action, &QAction::triggered, this,
          [this, handler] { _guarded([&] { (this->*handler)(); }); });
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

// Above the frames, outside the window's margins; its height comes out of the log pane.
void E32Configurator::_build_menu_bar(QVBoxLayout* outer) {
  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  _menu_item(file, "Open Profile…", &E32Configurator::_open_profile, Qt::CTRL | Qt::Key_O);
  _menu_item(file, "Save Profile As…", &E32Configurator::_save_profile, Qt::CTRL | Qt::Key_S);
  file->addSeparator();
  _menu_item(file, "Save Log As…", &E32Configurator::_save_log);
  file->addSeparator();
  // As the window's close button does.
  QAction* quit = file->addAction(QStringLiteral("Quit"), this, &QWidget::close);
  quit->setShortcut(Qt::CTRL | Qt::Key_Q);
  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  _menu_item(help, "Wiring and Modes…", &E32Configurator::_show_wiring);
  _menu_item(help, "About", &E32Configurator::_show_about);
  outer->setMenuBar(bar);
}

void E32Configurator::_build_connection_frame(QVBoxLayout* outer) {
  auto* frame = add_frame(outer, "Serial Connection (module must be in Mode 3 / M0=M1=1)");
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

  connect_btn = _button("Connect", &E32Configurator::_toggle_connect);

  QLabel* port_caption = caption("Port:");
  port_caption->setBuddy(port_combo);
  QLabel* baud_caption = caption("Config Baud:");
  baud_caption->setBuddy(cfg_baud_combo);
  grid->addWidget(port_caption, 0, 0, Qt::AlignRight);
  grid->addWidget(port_combo, 0, 1, Qt::AlignLeft);
  grid->addWidget(_button("Refresh", &E32Configurator::_refresh_ports), 0, 2);
  grid->addWidget(baud_caption, 0, 3, Qt::AlignRight);
  grid->addWidget(cfg_baud_combo, 0, 4, Qt::AlignLeft);
  grid->addWidget(connect_btn, 0, 5);

  auto* rts_dtr_check = new QCheckBox(
      QStringLiteral("Auto-drive M0/M1 via RTS/DTR (RTS=M0, DTR=M1) around each command"));
  rts_dtr_var.bind(rts_dtr_check);
  connect(rts_dtr_check, &QCheckBox::toggled, this,
          [this](bool on) { _guarded([this, on] { _remember(kAutoDriveKey, on); }); });
  grid->addWidget(rts_dtr_check, 1, 0, 1, 6, Qt::AlignLeft);
}

void E32Configurator::_build_param_frame(QVBoxLayout* outer) {
  auto* frame = add_frame(outer, "Module Parameters");
  auto* grid = padded_grid(frame);
  for (const FieldCell& cell : kFormCells) {
    const FormField& field = *find_field(cell.text);
    TextVar& var = this->*cell.var;
    QLabel* label = caption(field.caption);
    QWidget* widget = nullptr;
    if (field.choices != nullptr) {
      auto* combo = drop_down(qt_list(field.choices()), field.width);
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
    if (cell.var == &E32Configurator::chan_var) {
      chan_label_var.bind(label);
      chan_entry_ = static_cast<QLineEdit*>(widget);
    }
    // An entry takes dropped text: a dropped profile is the window's.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->installEventFilter(this);
  }

  auto* freq_label = new QLabel(QStringLiteral("Frequency: -- MHz"));
  QPalette green = freq_label->palette();
  green.setColor(QPalette::WindowText, QColor(0x00, 0xaa, 0x55));
  freq_label->setPalette(green);
  freq_label_var.bind(freq_label);
  grid->addWidget(freq_label, kFreqLabelRow, 0, 1, 4, Qt::AlignLeft);

  // Initial texts go in before the band subscription, so they notify nothing.
  _write_form(factory_defaults(BAND_TABLE.front()));
  band_var.on_write([this] { _guarded([this] { _update_freq_label(); }); });
  _update_freq_label();
}

void E32Configurator::_build_actions_frame(QVBoxLayout* outer) {
  auto* frame = add_frame(outer, "Actions");
  auto* grid = padded_grid(frame);
  int column = 0;
  for (QPushButton* button : {_button("Read Parameters", &E32Configurator::_read_params),
                              _button("Write Parameters", &E32Configurator::_write_params),
                              _button("Read Version", &E32Configurator::_read_version),
                              _button("Reset Module", &E32Configurator::_reset_module),
                              _button("Restore Factory Defaults (local form only)",
                                      &E32Configurator::_restore_defaults)}) {
    grid->addWidget(button, 0, column++);
  }
  grid->setColumnStretch(column, 1);
}

void E32Configurator::_build_log_frame(QVBoxLayout* outer) {
  auto* frame = add_frame(outer, "Log", 1);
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
  return [this](const std::string& line) { _log(QString::fromStdString(line)); };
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

void E32Configurator::dragEnterEvent(QDragEnterEvent* event) { _take_drop(event); }

void E32Configurator::dragMoveEvent(QDragMoveEvent* event) { _take_drop(event); }

void E32Configurator::dropEvent(QDropEvent* event) { _take_drop(event); }

bool E32Configurator::_take_drop(QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  auto* drop = static_cast<QDropEvent*>(event);
  const QString path = profile_in(drop->mimeData());
  if (path.isEmpty()) return false;
  drop->acceptProposedAction();
  if (type == QEvent::Drop) _guarded([this, &path] { _load_profile(path); });
  return true;
}

// ---- Serial connection -------------------------------------------------------------------

void E32Configurator::_refresh_ports() {
  if (!services_.serial->available()) {
    _log(QStringLiteral("Qt Serial Port is not available in this build: install it with '") +
         kInstallCommand + QStringLiteral("' and rebuild."));
    port_combo->clear();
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
    port_combo->setItemData(port_combo->count() - 1, port_tooltip(port), Qt::ToolTipRole);
    quoted << QLatin1Char('\'') + name + QLatin1Char('\'');
  }
  // A port chosen earlier stays chosen, even when it is no longer listed, unless the list
  // follows the adapters: then only while it is listed, or connected.
  const bool keep = !chosen.isEmpty() &&
                    (!follow || (ser && ser->is_open()) || port_combo->findText(chosen) >= 0);
  if (keep)
    port_var.set(chosen);
  else
    port_var.set(ports.empty() ? QString() : QString::fromStdString(ports.front().device));
  _log(QStringLiteral("Found ports: [") + quoted.join(QStringLiteral(", ")) + QLatin1Char(']'));
}

void E32Configurator::_toggle_connect() {
  if (ser && ser->is_open()) {
    _close_port();
    _log(QStringLiteral("Disconnected."));
    return;
  }
  if (!services_.serial->available()) {
    services_.dialogs->error(
        this, QStringLiteral("Missing dependency"),
        QStringLiteral("Qt Serial Port is not available in this build.\nInstall it with: ") +
            kInstallCommand + QStringLiteral(", then rebuild."));
    return;
  }
  const QString port = port_var.get();
  if (port.isEmpty()) {
    services_.dialogs->warning(this, QStringLiteral("No port"),
                               QStringLiteral("Select a serial port first."));
    return;
  }
  ser.reset();
  try {
    const int baud = static_cast<int>(read_whole_number(cfg_baud_var.str()).value_or(9600));
    auto opened = services_.serial->open({port.toStdString(), baud, kReadTimeout, {}});
    opened->on_device_gone([this](const std::string& reason) {
      _guarded([this, &reason] { _drop_vanished_port(reason); });
    });
    ser = std::move(opened);
  } catch (const std::exception& e) {
    services_.dialogs->error(this, QStringLiteral("Connection failed"),
                             QString::fromUtf8(e.what()));
    return;
  }
  connect_btn->setText(QStringLiteral("Disconnect"));
  _remember(kPortKey, port);
  _log(QStringLiteral("Connected to %1 @ %2 8N1").arg(port, cfg_baud_var.get()));
}

bool E32Configurator::_ensure_connected() {
  if (ser && ser->is_open()) return true;
  services_.dialogs->warning(this, QStringLiteral("Not connected"),
                             QStringLiteral("Connect to a serial port first."));
  return false;
}

void E32Configurator::_close_port() {
  if (ser) ser->close();
  ser.reset();
  connect_btn->setText(QStringLiteral("Connect"));
}

void E32Configurator::_drop_vanished_port(const std::string& reason) {
  if (!ser) return;
  _close_port();
  _log(QStringLiteral("Disconnected: the serial device is gone (") +
       QString::fromStdString(reason) + QStringLiteral(")."));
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
  const auto labels = freq_labels(band_var.str(), chan_var.str());
  if (!labels) return;
  chan_label_var.set(labels->chan_label);
  freq_label_var.set(labels->freq_label);
}

void E32Configurator::_restore_defaults() {
  const std::string chosen = band_var.str();
  const BandEntry* band = find_band(chosen.empty() ? BAND_TABLE.front().label : chosen);
  if (band == nullptr) band = &BAND_TABLE.front();
  _write_form(factory_defaults(*band));  // which also refreshes the labels
  _log(QStringLiteral("Form reset to factory-default values for ") + qs(band->label) +
       QStringLiteral(". This does NOT send anything to the module."));
}

// ---- Form and frame mapping --------------------------------------------------------------

std::uint8_t E32Configurator::_gather_sped_byte() { return gather_sped_byte(_form_texts()); }

std::uint8_t E32Configurator::_gather_option_byte() { return gather_option_byte(_form_texts()); }

std::optional<ParamFrame> E32Configurator::_gather_param_bytes() {
  auto gathered = gather_param_frame(_form_texts());
  if (const auto* invalid = std::get_if<InvalidInput>(&gathered)) {
    services_.dialogs->error(this, QStringLiteral("Invalid input"),
                             QString::fromStdString(invalid->text));
    return std::nullopt;
  }
  return std::get<ParamFrame>(gathered);
}

void E32Configurator::_apply_reply_to_form(ByteView reply) {
  const auto frame = ParamFrame::from_bytes(reply);
  if (!frame) {
    _log(QStringLiteral("Reply too short to parse."));
    return;
  }
  FormTexts form = _form_texts();
  apply_frame_to_form(*frame, form);
  _write_form(form);  // which also refreshes the labels
  _log(QStringLiteral("Form updated from module reply."));
}

// ---- Module commands ---------------------------------------------------------------------

void E32Configurator::_read_params() {
  const auto reply = _send_command(CMD_READ_PARAMS, PARAM_REPLY_LEN, "READ PARAMS");
  if (!reply) return;
  if (reply->size() == PARAM_REPLY_LEN) {
    _apply_reply_to_form(*reply);
    // Loaded all the same, as ever; but a confirmed write would send such a record back.
    if (const auto doubt = param_reply_doubt(*reply))
      _log(QString::fromStdString("Warning: the reply may be no parameter record (" + *doubt +
                                  "). Likely causes: " + std::string(DOUBTFUL_REPLY_CAUSES) +
                                  ". Check them before writing this form back."));
  } else
    _log(QStringLiteral("Unexpected reply length for parameter read."));
}

void E32Configurator::_write_params() {
  const auto frame = _gather_param_bytes();
  if (!frame) return;
  const auto payload = frame->bytes();
  const std::string mode_txt = payload[0] == HEAD_SAVE ? "SAVE" : "NO-SAVE";
  const QString question =
      QStringLiteral("Write these parameters to the module (%1)?\n\nBytes: %2")
          .arg(QString::fromStdString(mode_txt), QString::fromStdString(hex_text(payload)));
  if (!services_.dialogs->ask_yes_no(this, QStringLiteral("Confirm write"), question)) return;
  if (_send_command(payload, 0, "WRITE PARAMS (" + mode_txt + ")"))
    _log(QStringLiteral("Write sent. Use 'Read Parameters' to verify."));
}

void E32Configurator::_read_version() {
  const auto reply = _send_command(CMD_READ_VERSION, VERSION_REPLY_LEN, "READ VERSION");
  if (!reply) return;
  if (const auto info = decode_version(*reply)) _log(QString::fromStdString(version_line(*info)));
}

void E32Configurator::_reset_module() {
  if (!services_.dialogs->ask_yes_no(this, QStringLiteral("Confirm reset"),
                                     QStringLiteral("Send reset command to the module?")))
    return;
  if (_send_command(CMD_RESET, 0, "RESET"))
    _log(QStringLiteral("Reset command sent. Wait for AUX to go high before further commands."));
}

// ---- Files and help ----------------------------------------------------------------------

std::optional<QString> E32Configurator::_ask_file(bool save, FileRequest request,
                                                  const QString& name) {
  const QString folder =
      settings_ ? settings_->value(QString::fromUtf8(kFolderKey)).toString() : QString();
  request.start = name.isEmpty() ? folder : QDir(folder).filePath(name);
  auto path = save ? services_.dialogs->file_to_save(this, request)
                   : services_.dialogs->file_to_open(this, request);
  if (path) _remember(kFolderKey, QFileInfo(*path).absolutePath());
  return path;
}

bool E32Configurator::_save_file(const QString& path, const QByteArray& data) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
    return true;
  services_.dialogs->error(
      this, QStringLiteral("Save failed"),
      QStringLiteral("Could not write %1: %2\nA file already there is as it was.")
          .arg(path, file.errorString()));
  return false;
}

void E32Configurator::_open_profile() {
  const auto path = _ask_file(false, {QStringLiteral("Open Profile"),
                                      {},
                                      QString::fromUtf8(kProfileFilter),
                                      QStringLiteral("json")});
  if (path) _load_profile(*path);
}

void E32Configurator::_load_profile(const QString& path) {
  // The name as the file system spells it; the box and the log show it as the user saw it.
  const std::string name = QFile::encodeName(path).toStdString();
  auto laid = lay_profile(read_profile_file(name), _form_texts(), path.toStdString());
  if (const auto* form = std::get_if<FormTexts>(&laid)) {
    _write_form(*form);  // which also refreshes the labels
    _log(QStringLiteral("Profile loaded from ") + path);
    return;
  }
  QStringList lines{QStringLiteral("Nothing was loaded; the form is unchanged."), QString()};
  for (const std::string& error : std::get<std::vector<std::string>>(laid))
    lines << QString::fromStdString(error);
  services_.dialogs->error(this, QStringLiteral("Invalid profile"), lines.join(QLatin1Char('\n')));
}

// The form passes the checks of a write first, so that a saved profile is one a write takes.
void E32Configurator::_save_profile() {
  if (!_gather_param_bytes()) return;
  const auto path = _ask_file(true,
                              {QStringLiteral("Save Profile As"),
                               {},
                               QString::fromUtf8(kProfileFilter),
                               QStringLiteral("json")},
                              QStringLiteral("profile.json"));
  if (!path) return;
  const QByteArray text = QJsonDocument(profile_object(_form_texts(), true)).toJson();
  if (_save_file(*path, text)) _log(QStringLiteral("Profile saved to ") + *path);
}

void E32Configurator::_save_log() {
  const QString name =
      QDateTime::currentDateTime().toString(QStringLiteral("'log-'yyyyMMdd-HHmmss'.txt'"));
  const auto path = _ask_file(
      true,
      {QStringLiteral("Save Log As"), {}, QString::fromUtf8(kLogFilter), QStringLiteral("txt")},
      name);
  if (!path) return;
  QByteArray text = log->toPlainText().toUtf8();
  if (log->lineCount() > 0) text += '\n';
  if (_save_file(*path, text)) _log(QStringLiteral("Log saved to ") + *path);
}

void E32Configurator::_show_wiring() {
  QString page = readme_section(QStringLiteral("Wiring"));
  if (page.isEmpty()) page = QStringLiteral("See the section Wiring of the README.");
  services_.dialogs->document(this, QStringLiteral("Wiring and Modes"), page);
}

void E32Configurator::_show_about() {
  services_.dialogs->about(this, QStringLiteral("About"),
                           QStringLiteral("%1\nVersion %2\nQt %3")
                               .arg(QString::fromUtf8(kTitle), QStringLiteral(E32_VERSION),
                                    QString::fromUtf8(qVersion())));
}

}  // namespace e32
