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
#include <QVBoxLayout>
#include <exception>
#include <iostream>
#include <variant>

#include "link/log_line.hpp"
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

}  // namespace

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
  _build_ui();
  _fit_to_layout();
  _refresh_ports();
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

void E32Configurator::_build_ui() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(kPadX, kPadY, kPadX, kPadY);
  outer->setSpacing(2 * kPadY);
  _build_connection_frame(outer);
  _build_param_frame(outer);
  _build_actions_frame(outer);
  _build_log_frame(outer);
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

  auto* cfg_baud_combo = drop_down({QStringLiteral("9600")}, 8);
  cfg_baud_var.bind(cfg_baud_combo);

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
      chan_entry_->installEventFilter(this);
    }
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
  return QWidget::eventFilter(watched, event);
}

// ---- Serial connection -------------------------------------------------------------------

void E32Configurator::_refresh_ports() {
  if (!services_.serial->available()) {
    _log(QStringLiteral("Qt Serial Port is not available in this build: install it with '") +
         kInstallCommand + QStringLiteral("' and rebuild."));
    port_combo->clear();
    return;
  }
  const std::vector<link::PortInfo> ports = services_.serial->list_ports();
  const QString chosen = port_var.get();
  port_combo->clear();
  QStringList quoted;
  for (const link::PortInfo& port : ports) {
    const QString name = QString::fromStdString(port.device);
    port_combo->addItem(name);
    port_combo->setItemData(port_combo->count() - 1, port_tooltip(port), Qt::ToolTipRole);
    quoted << QLatin1Char('\'') + name + QLatin1Char('\'');
  }
  // A port chosen earlier stays chosen, even when it is no longer listed.
  if (!chosen.isEmpty())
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

}  // namespace e32
