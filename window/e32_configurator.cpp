#include "window/e32_configurator.hpp"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTime>
#include <QVBoxLayout>
#include <exception>
#include <variant>

#include "protocol/code_tables.hpp"
#include "protocol/whole_number.hpp"

namespace e32 {
namespace {

constexpr const char* kTitle = "Tervanix Lora-RS485 Converter Configurator";
constexpr const char* kIconFile = "Tervanix-logo.ico";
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

// Judged by the glyphs themselves: some monospaced fonts do not carry the fixed-pitch flag.
bool is_monospaced(const QFont& font) {
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QLatin1Char('0'));
  for (const char c : {'i', 'W', 'm', '.', '|', '_'}) {
    if (metrics.horizontalAdvance(QLatin1Char(c)) != width) return false;
  }
  return true;
}

// Consolas where the desktop has it, else the first fixed-pitch font that is there; the
// compact ones first, so that 18 lines fit the window.
QFont log_font() {
  QFont consolas("Consolas", 9);
  consolas.setStyleHint(QFont::Monospace);
  if (QFontInfo(consolas).family() == consolas.family() && is_monospaced(consolas)) return consolas;
  QFont system_fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  system_fixed.setPointSize(9);
  for (const QFont& candidate : {QFont("DejaVu Sans Mono", 9), QFont("Liberation Mono", 9),
                                 system_fixed, QFont("Courier New", 9)}) {
    if (is_monospaced(candidate)) return candidate;
  }
  return system_fixed;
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

// Room for `chars` digits: a character of width is that of a '0', as desktop toolkits count it.
int text_width(const QWidget* widget, int chars) {
  return widget->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0')));
}

// A selection-only drop-down `chars` characters wide.
QComboBox* drop_down(const QStringList& items, int chars, bool editable = false) {
  auto* combo = new QComboBox;
  combo->addItems(items);
  combo->setEditable(editable);
  // The text area as wide as the characters, plus the arrow button and the frame.
  const int frame = combo->style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth, nullptr, combo);
  const int arrow = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
  combo->setFixedWidth(text_width(combo, chars) + arrow + 2 * frame);
  return combo;
}

QLineEdit* entry(int chars) {
  auto* edit = new QLineEdit;
  QStyleOptionFrame option;
  option.initFrom(edit);
  const QSize content(text_width(edit, chars), edit->fontMetrics().height());
  edit->setFixedWidth(
      edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, edit).width() + 4);
  return edit;
}

QLabel* caption(const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

template <typename Table>
QStringList number_labels(const Table& table) {
  QStringList out;
  for (const auto& row : table) out << QString::number(row.label);
  return out;
}

template <typename Table>
QStringList text_labels(const Table& table) {
  QStringList out;
  for (const auto& row : table)
    out << QString::fromUtf8(row.label.data(), static_cast<int>(row.label.size()));
  return out;
}

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string startup_notice(bool serial_available) {
  if (serial_available) return {};
  return std::string(
             "Qt Serial Port is required to talk to a module; install it and rebuild:\n    ") +
         kInstallCommand + "\n";
}

E32Configurator::E32Configurator(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setWindowTitle(QString::fromUtf8(kTitle));
  // Read at every start from the working directory; without it the window has no icon.
  if (QFileInfo(kIconFile).isFile() && QImageReader(kIconFile).canRead())
    setWindowIcon(QIcon(kIconFile));
  setFixedSize(kWidth, kHeight);
  _build_ui();
  _refresh_ports();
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
  port_combo = drop_down({}, 20, true);
  port_combo->lineEdit()->setReadOnly(true);
  port_var.bind(port_combo);

  auto* cfg_baud_combo = drop_down({QStringLiteral("9600")}, 8);
  cfg_baud_var.bind(cfg_baud_combo);

  refresh_btn = _button("Refresh", &E32Configurator::_refresh_ports);
  connect_btn = _button("Connect", &E32Configurator::_toggle_connect);

  grid->addWidget(caption("Port:"), 0, 0, Qt::AlignRight);
  grid->addWidget(port_combo, 0, 1, Qt::AlignLeft);
  grid->addWidget(refresh_btn, 0, 2);
  grid->addWidget(caption("Config Baud:"), 0, 3, Qt::AlignRight);
  grid->addWidget(cfg_baud_combo, 0, 4, Qt::AlignLeft);
  grid->addWidget(connect_btn, 0, 5);

  rts_dtr_check = new QCheckBox(
      QStringLiteral("Auto-drive M0/M1 via RTS/DTR (RTS=M0, DTR=M1) around each command"));
  rts_dtr_var.bind(rts_dtr_check);
  grid->addWidget(rts_dtr_check, 1, 0, 1, 6, Qt::AlignLeft);
}

void E32Configurator::_build_param_frame(QVBoxLayout* outer) {
  auto* frame = add_frame(outer, "Module Parameters");
  auto* grid = padded_grid(frame);
  const FormTexts initial = factory_defaults(BAND_TABLE.front());

  QStringList bands;
  for (const auto& band : BAND_TABLE) bands << qs(band.label);
  auto* band_combo = drop_down(bands, 34);
  band_var.bind(band_combo);
  grid->addWidget(caption("Frequency Band:"), 0, 0, Qt::AlignRight);
  grid->addWidget(band_combo, 0, 1, 1, 3, Qt::AlignLeft);

  auto* save_combo = drop_down({qs(SAVE_TEXT), qs(NO_SAVE_TEXT)}, 20);
  save_var.bind(save_combo);
  grid->addWidget(caption("Save Mode:"), 1, 0, Qt::AlignRight);
  grid->addWidget(save_combo, 1, 1, Qt::AlignLeft);

  addr_entry = entry(10);
  addr_var.bind(addr_entry);
  auto* chan_caption = caption("Channel:");
  chan_label_var.bind(chan_caption);
  chan_entry = entry(10);
  chan_var.bind(chan_entry);
  chan_entry->installEventFilter(this);
  grid->addWidget(caption("Module Address (0-65535):"), 2, 0, Qt::AlignRight);
  grid->addWidget(addr_entry, 2, 1, Qt::AlignLeft);
  grid->addWidget(chan_caption, 2, 2, Qt::AlignRight);
  grid->addWidget(chan_entry, 2, 3, Qt::AlignLeft);

  freq_label = new QLabel(QStringLiteral("Frequency: -- MHz"));
  QPalette green = freq_label->palette();
  green.setColor(QPalette::WindowText, QColor(0x00, 0xaa, 0x55));
  freq_label->setPalette(green);
  freq_label_var.bind(freq_label);
  grid->addWidget(freq_label, 3, 0, 1, 4, Qt::AlignLeft);

  auto* baud_combo = drop_down(number_labels(BAUD_TABLE), 10);
  baud_var.bind(baud_combo);
  auto* parity_combo = drop_down(text_labels(PARITY_TABLE), 10);
  parity_var.bind(parity_combo);
  auto* airrate_combo = drop_down(text_labels(AIRRATE_TABLE), 10);
  airrate_var.bind(airrate_combo);
  auto* power_combo = drop_down(number_labels(POWER_TABLE), 10);
  power_var.bind(power_combo);
  auto* txmode_combo = drop_down({qs(TRANSPARENT_TEXT), qs(FIXED_TEXT)}, 16);
  txmode_var.bind(txmode_combo);
  auto* io_combo = drop_down({qs(PUSH_PULL_TEXT), qs(OPEN_DRAIN_TEXT)}, 20);
  io_var.bind(io_combo);
  auto* fec_combo = drop_down({qs(FEC_ON_TEXT), qs(FEC_OFF_TEXT)}, 16);
  fec_var.bind(fec_combo);
  auto* wake_combo = drop_down(number_labels(WAKEUP_TABLE), 10);
  wake_var.bind(wake_combo);

  const struct {
    const char* left_caption;
    QWidget* left;
    const char* right_caption;
    QWidget* right;
  } rows[] = {
      {"UART Baud Rate:", baud_combo, "Serial Parity:", parity_combo},
      {"Air Rate:", airrate_combo, "TX Power (dBm):", power_combo},
      {"Transmit Mode:", txmode_combo, "IO Drive:", io_combo},
      {"FEC:", fec_combo, "WOR Wake-up Time (ms):", wake_combo},
  };
  int row_index = 4;
  for (const auto& row : rows) {
    grid->addWidget(caption(row.left_caption), row_index, 0, Qt::AlignRight);
    grid->addWidget(row.left, row_index, 1, Qt::AlignLeft);
    grid->addWidget(caption(row.right_caption), row_index, 2, Qt::AlignRight);
    grid->addWidget(row.right, row_index, 3, Qt::AlignLeft);
    ++row_index;
  }

  // Initial texts go in before the band subscription, so they notify nothing.
  _write_form(initial);
  band_var.on_write([this] { _guarded([this] { _update_freq_label(); }); });
  _update_freq_label();
}

void E32Configurator::_build_actions_frame(QVBoxLayout* outer) {
  auto* frame = add_frame(outer, "Actions");
  auto* grid = padded_grid(frame);
  read_params_btn = _button("Read Parameters", &E32Configurator::_read_params);
  write_params_btn = _button("Write Parameters", &E32Configurator::_write_params);
  read_version_btn = _button("Read Version", &E32Configurator::_read_version);
  reset_btn = _button("Reset Module", &E32Configurator::_reset_module);
  defaults_btn =
      _button("Restore Factory Defaults (local form only)", &E32Configurator::_restore_defaults);
  int column = 0;
  for (QPushButton* button :
       {read_params_btn, write_params_btn, read_version_btn, reset_btn, defaults_btn}) {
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
  log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  log->setMinimumHeight(log->fontMetrics().lineSpacing() * 18 + 2 * log->frameWidth() +
                        2 * LogView::kMargin);
  box->addWidget(log);
}

void E32Configurator::_log(const QString& msg) {
  log->append(QLatin1Char('[') + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) +
              QStringLiteral("] ") + msg);
}

link::LogFn E32Configurator::_log_fn() {
  return [this](const std::string& line) { _log(QString::fromStdString(line)); };
}

void E32Configurator::closeEvent(QCloseEvent* event) {
  // The window must close even when the adapter has vanished.
  try {
    if (ser && ser->is_open()) ser->close();
  } catch (...) {
  }
  ser.reset();
  QWidget::closeEvent(event);
}

bool E32Configurator::eventFilter(QObject* watched, QEvent* event) {
  if (watched == chan_entry && event->type() == QEvent::KeyRelease)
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
  const std::vector<std::string> names = services_.serial->list_ports();
  const QString chosen = port_var.get();
  port_combo->clear();
  QStringList quoted;
  for (const std::string& name : names) {
    port_combo->addItem(QString::fromStdString(name));
    quoted << QLatin1Char('\'') + QString::fromStdString(name) + QLatin1Char('\'');
  }
  // A port chosen earlier stays chosen, even when it is no longer listed.
  if (!chosen.isEmpty())
    port_var.set(chosen);
  else
    port_var.set(names.empty() ? QString() : QString::fromStdString(names.front()));
  _log(QStringLiteral("Found ports: [") + quoted.join(QStringLiteral(", ")) + QLatin1Char(']'));
}

void E32Configurator::_toggle_connect() {
  if (ser && ser->is_open()) {
    ser->close();
    ser.reset();
    connect_btn->setText(QStringLiteral("Connect"));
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
    auto opened = services_.serial->open({port.toStdString(), baud, kReadTimeout});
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

void E32Configurator::_drop_vanished_port(const std::string& reason) {
  if (!ser) return;
  ser->close();
  ser.reset();
  connect_btn->setText(QStringLiteral("Connect"));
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
  return FormTexts{
      .band = band_var.str(),
      .save = save_var.str(),
      .addr = addr_var.str(),
      .chan = chan_var.str(),
      .baud = baud_var.str(),
      .parity = parity_var.str(),
      .airrate = airrate_var.str(),
      .power = power_var.str(),
      .txmode = txmode_var.str(),
      .io = io_var.str(),
      .fec = fec_var.str(),
      .wake = wake_var.str(),
  };
}

// Only the band notifies; the order of the other fields is not seen.
void E32Configurator::_write_form(const FormTexts& form) {
  band_var.set(form.band);
  addr_var.set(form.addr);
  chan_var.set(form.chan);
  baud_var.set(form.baud);
  parity_var.set(form.parity);
  airrate_var.set(form.airrate);
  power_var.set(form.power);
  txmode_var.set(form.txmode);
  io_var.set(form.io);
  fec_var.set(form.fec);
  wake_var.set(form.wake);
  save_var.set(form.save);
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
  _write_form(factory_defaults(*band));
  _update_freq_label();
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
  _write_form(form);
  _update_freq_label();
  _log(QStringLiteral("Form updated from module reply."));
}

// ---- Module commands ---------------------------------------------------------------------

void E32Configurator::_read_params() {
  const auto reply = _send_command(CMD_READ_PARAMS, PARAM_REPLY_LEN, "READ PARAMS");
  if (!reply) return;
  if (reply->size() == PARAM_REPLY_LEN)
    _apply_reply_to_form(*reply);
  else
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
