// The one top-level window: it owns the connection, the form and the log.
#pragma once

#include <QKeySequence>
#include <QSettings>
#include <QVariant>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "emulator/virtual_ports.hpp"
#include "link/serial_port.hpp"
#include "link/transaction.hpp"
#include "protocol/code_tables.hpp"
#include "protocol/families.hpp"
#include "protocol/fields.hpp"
#include "protocol/frames.hpp"
#include "protocol/registers.hpp"
#include "window/dialogs.hpp"
#include "window/language.hpp"
#include "window/log_view.hpp"
#include "window/port_watcher.hpp"
#include "window/text_var.hpp"

class QComboBox;
class QGroupBox;
class QMenu;
class QMenuBar;
class QMimeData;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QGridLayout;
class QVBoxLayout;
class QAction;

namespace e32 {

class RegisterForm;
struct ModuleProfile;

// The desktop's place for what the window remembers, under the names of its desktop entry.
std::unique_ptr<QSettings> user_settings();

// What the window talks to; the defaults are the real serial library, with the virtual modules
// beside it, dialogs, clock, port watcher and settings.
struct Services {
  std::shared_ptr<link::SerialSystem> serial =
      emulator::with_virtual_modules(link::make_system_serial());
  std::shared_ptr<Dialogs> dialogs = make_message_boxes();
  link::Clock* clock = &link::steady_clock();
  // Called by the window, as a watcher needs the running application's event loop; none: the
  // list changes only on Refresh. No settings: nothing is remembered.
  std::function<std::unique_ptr<PortWatcher>()> port_watcher = make_port_watcher;
  std::function<std::unique_ptr<QSettings>()> settings = user_settings;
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
  // The list again when adapters may have come or gone, logged as a refresh when the names
  // changed: a choice that went gives way to the first port, unless it is connected.
  void _follow_ports();
  void _toggle_connect();
  // In place of any port, the virtual module of `band` that lives as long as the window: it
  // needs no hardware, and what is written to it reaches no radio.
  void _connect_virtual(const BandEntry& band);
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

  // The menu bar's, in menus.cpp: profiles, the log file and the help.
  void _open_profile();
  // Lays a profile file over the form, or shows why not and leaves the form as it was.
  void _load_profile(const QString& path);
  void _save_profile();
  void _save_log();
  void _show_wiring();
  void _show_about();

  // The Module menu's, in module_menu.cpp: the model whose form, commands and pins the window
  // uses, remembered across starts.
  void _choose_model(const Model& model);
  [[nodiscard]] const Model& chosen_model() const { return *model_; }
  // In place of any port, the chosen model's virtual module, as _connect_virtual does a band's.
  void _connect_virtual_model();
  // The register models' form; none until a register model is first chosen.
  [[nodiscard]] RegisterForm* register_form() const { return register_form_; }

  // The connection: an open port or none.
  std::unique_ptr<link::SerialPort> ser;
  // The band of the virtual module that `ser` is; none while it is a serial port, or none.
  const BandEntry* virtual_band = nullptr;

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

  // The window's language; the Language menu chooses it.
  [[nodiscard]] const Language& language() const { return language_; }

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void _build_ui();
  void _build_menu_bar(QVBoxLayout* outer);
  void _build_virtual_menu(QMenu* file);
  void _build_language_menu(QMenuBar* bar);
  void _build_module_menu(QMenuBar* bar);
  // The frames, the form and the buttons as the chosen model has them.
  void _show_model();
  // A T20S chosen: the Frequency Band drop-down's choice of the other band is the other T20S.
  void _follow_band();
  [[nodiscard]] bool _register_model() const;
  // An E32 kind but the T20S: its band, power table and channel range are its own.
  [[nodiscard]] bool _other_e32_kind() const;
  void _show_power_items();
  void _restore_kind_defaults();
  void _show_reset();
  // An E32 command answered FF FF FF: says which families answer so; whether it was.
  bool _answered_as_register_family(ByteView reply);
  void _recall_model();
  void _lay_register_profile(const QString& path, const ModuleProfile& profile);
  // The register families' commands, in register_commands.cpp.
  std::optional<Bytes> _send_register_command(ByteView data, std::size_t expect_len,
                                              const std::string& label);
  std::optional<QString> _register_fault(const RegisterReply& reply, const std::string& label);
  void _read_registers();
  void _write_registers();
  void _read_product_info();
  void _restore_register_defaults();
  void _build_connection_frame(QVBoxLayout* outer);
  void _build_param_frame(QVBoxLayout* outer);
  void _build_actions_frame(QVBoxLayout* outer);
  void _build_log_frame(QVBoxLayout* outer);
  void _fit_to_layout();
  // Runs `update` now and again after each change of language: every text the window shows is
  // made in one.
  void _on_language(std::function<void()> update);
  // Shows a text of the window's own, marked with QT_TR_NOOP, through the widget's `show`.
  template <typename Widget, typename Base>
  void _say(Widget* widget, void (Base::*show)(const QString&), const char* source);
  void _retranslate();
  void _choose_language(const QString& choice);
  // Its title in every language; none: one that the caller sets.
  QGroupBox* _frame(QVBoxLayout* outer, const char* caption, int stretch = 0);
  // Connect or Disconnect, and the connection frame's title, as the connection is.
  void _show_connection();
  void _show_port_tooltips();
  static QString _profile_filter();
  // Closes and forgets the port, and shows the button as disconnected.
  void _close_port();
  // The same for a port that is open, and says so in the log; whether one was.
  bool _disconnect();
  void _drop_vanished_port(const Message& reason);
  void _show_ports(const std::vector<link::PortInfo>& ports, bool follow);
  void _recall_settings();
  void _remember(const char* key, const QVariant& value);
  // A file chosen in a dialog that starts in the folder last used.
  std::optional<QString> _ask_file(bool save, FileRequest request, const QString& name = {});
  // Written whole or not at all; false after telling the user why not.
  bool _save_file(const QString& path, const QByteArray& data);
  // A drag's profile file, handled wherever on the window it is dropped.
  bool _take_drop(QEvent* event);

  link::LogFn _log_fn();
  // Runs a handler so that no exception reaches the event loop.
  template <typename Fn>
  void _guarded(Fn&& fn);
  // With no text, the caller says what it shows.
  template <typename Fn>
  QPushButton* _button(const char* text, Fn handler);
  template <typename Fn>
  void _menu_item(QMenu* menu, const char* text, Fn handler, const QKeySequence& keys = {});

  Services services_;
  std::unique_ptr<QSettings> settings_;
  Language language_;
  std::vector<std::function<void()>> retranslations_;
  // What the port list shows, for its tooltips.
  std::vector<link::PortInfo> shown_ports_;
  QGroupBox* connection_frame_ = nullptr;
  // The serial port chosen before a virtual module took its place in the list.
  QString chosen_port_;
  QLineEdit* chan_entry_ = nullptr;
  std::unique_ptr<PortWatcher> watcher_;
  // The Module menu's choice, and where the form of each kind sits.
  const Model* model_ = &MODELS.front();
  std::vector<QAction*> model_actions_;
  QAction* virtual_model_action_ = nullptr;
  // The model of the virtual module that `ser` is, when that is no T20S's band module.
  const Model* virtual_model_ = nullptr;
  QGridLayout* param_grid_ = nullptr;
  std::vector<QWidget*> e32_widgets_;
  RegisterForm* register_form_ = nullptr;
  QPushButton* reset_btn_ = nullptr;
};

}  // namespace e32
