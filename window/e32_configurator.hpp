// The one top-level window: it owns the connection, the form and the log.
#pragma once

#include <QWidget>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "link/serial_port.hpp"
#include "link/transaction.hpp"
#include "protocol/fields.hpp"
#include "protocol/frames.hpp"
#include "window/dialogs.hpp"
#include "window/log_view.hpp"
#include "window/text_var.hpp"

class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QGridLayout;
class QVBoxLayout;

namespace e32 {

// What the window talks to; the defaults are the real serial library, message boxes and clock.
struct Services {
  std::shared_ptr<link::SerialSystem> serial = link::make_system_serial();
  std::shared_ptr<Dialogs> dialogs = make_message_boxes();
  link::Clock* clock = &link::steady_clock();
};

// The two lines printed at start-up when the program has no serial library; empty otherwise.
std::string startup_notice(bool serial_available);

// The entry point's work: the notice, the window and the event loop until it closes.
int run_configurator(int argc, char* argv[], Services services);

class E32Configurator : public QWidget {
  Q_OBJECT

 public:
  explicit E32Configurator(Services services = {}, QWidget* parent = nullptr);
  ~E32Configurator() override;
  E32Configurator(const E32Configurator&) = delete;
  E32Configurator& operator=(const E32Configurator&) = delete;

  // Serial connection.
  void _refresh_ports();
  void _toggle_connect();
  bool _ensure_connected();

  // One command transaction; none when not connected or when an error ended it.
  std::optional<Bytes> _send_command(ByteView data, std::size_t expect_len = 0,
                                     const std::string& label = {});
  void _set_mode3_lines(bool active);

  void _log(const QString& msg);

  // Parameter form: all its fields read or written at once, then the live labels.
  [[nodiscard]] FormTexts _form_texts() const;
  void _write_form(const FormTexts& form);
  void _update_freq_label();
  void _restore_defaults();

  // Form and frame mapping.
  std::uint8_t _gather_sped_byte();
  std::uint8_t _gather_option_byte();
  std::optional<ParamFrame> _gather_param_bytes();
  void _apply_reply_to_form(ByteView reply);

  // Module commands.
  void _read_params();
  void _write_params();
  void _read_version();
  void _reset_module();

  // The connection: an open port or none.
  std::unique_ptr<link::SerialPort> ser;

  // Connection frame.
  TextVar port_var;
  TextVar cfg_baud_var;
  BoolVar rts_dtr_var;
  QComboBox* port_combo = nullptr;
  QPushButton* connect_btn = nullptr;

  // Parameter form.
  TextVar band_var;
  TextVar save_var;
  TextVar addr_var;
  TextVar chan_var;
  TextVar baud_var;
  TextVar parity_var;
  TextVar airrate_var;
  TextVar power_var;
  TextVar txmode_var;
  TextVar io_var;
  TextVar fec_var;
  TextVar wake_var;
  TextVar chan_label_var;
  TextVar freq_label_var;

  LogView* log = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _build_ui();
  void _build_connection_frame(QVBoxLayout* outer);
  void _build_param_frame(QVBoxLayout* outer);
  void _build_actions_frame(QVBoxLayout* outer);
  void _build_log_frame(QVBoxLayout* outer);
  void _fit_to_layout();
  // Closes and forgets the port, and shows the button as disconnected.
  void _close_port();
  void _drop_vanished_port(const std::string& reason);

  link::LogFn _log_fn();
  // Runs a handler so that no exception reaches the event loop.
  template <typename Fn>
  void _guarded(Fn&& fn);
  template <typename Fn>
  QPushButton* _button(const char* text, Fn handler);

  Services services_;
  QLineEdit* chan_entry_ = nullptr;
};

}  // namespace e32
