// The menu bar's work: the File menu's profiles and log file through the file dialogs, a
// profile dropped on the window, the Help menu's pages, and the Language menu with the window's
// texts made again in the language chosen.
#include "window/e32_configurator.hpp"

#include <QActionGroup>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMenuBar>
#include <QMimeData>
#include <QSaveFile>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "profiles/file_names.hpp"
#include "profiles/profile_json.hpp"
#include "window/configurator_parts.hpp"
#include "window/messages.hpp"
#include "window/register_form.hpp"
#include "window/wiring_page.hpp"

namespace e32 {
namespace {

// Built in from the README, the one place where the wiring is told.
constexpr const char* kReadme = ":/e32/README.md";
// Where the file dialogs start: the folder of the file last opened or saved.
constexpr const char* kFolderKey = "files/folder";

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

// `data` in place of the file at `path`, all of it or nothing: the file there stays as it was
// unless every byte reached the new one. Why not, when it fails.
std::optional<QString> write_whole(const QString& path, const QByteArray& data) {
  // QSaveFile would put a regular file in the place of a FIFO or a device.
  const QFileInfo there(path);
  if (there.exists() && !there.isFile()) return in_language(not_a_regular_file(path.toStdString()));
  QSaveFile file(path);
  // The write only buffers, and commit() does not see its last flush fail (a full disk): it
  // would rename what it has, even nothing, over the file. The flush comes first, checked.
  if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush() &&
      file.commit())
    return std::nullopt;
  return file.errorString();  // the file not committed is removed with it
}

}  // namespace

// ---- Menu bar ----------------------------------------------------------------------------

template <typename Fn>
void E32Configurator::_menu_item(QMenu* menu, const char* text, Fn handler,
                                 const QKeySequence& keys) {
  QAction* action = menu->addAction(QString());
  _say(action, &QAction::setText, text);
  action->setShortcut(keys);
  connect(action, &QAction::triggered, this,
          [this, handler] { _guarded([&] { (this->*handler)(); }); });
}

// Above the frames, outside the window's margins; its height comes out of the log pane.
void E32Configurator::_build_menu_bar(QVBoxLayout* outer) {
  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu(QString());
  //: Menu bar title; & marks the access key, one a menu
  //~ menu bar
  _say(file, &QMenu::setTitle, QT_TR_NOOP("&File"));
  //: File menu item: fills the form from a profile file (JSON), sending nothing
  //~ menu file
  _menu_item(file, QT_TR_NOOP("Open Profile…"), &E32Configurator::_open_profile,
             Qt::CTRL | Qt::Key_O);
  //: File menu item: saves the form as a profile file (JSON)
  //~ menu file
  _menu_item(file, QT_TR_NOOP("Save Profile As…"), &E32Configurator::_save_profile,
             Qt::CTRL | Qt::Key_S);
  file->addSeparator();
  //: File menu item: saves the log pane's lines as a text file
  //~ menu file
  _menu_item(file, QT_TR_NOOP("Save Log As…"), &E32Configurator::_save_log);
  file->addSeparator();
  _build_virtual_menu(file);
  file->addSeparator();
  // As the window's close button does.
  QAction* quit = file->addAction(QString(), this, &QWidget::close);
  //: File menu item: closes the window
  //~ menu file
  _say(quit, &QAction::setText, QT_TR_NOOP("Quit"));
  quit->setShortcut(Qt::CTRL | Qt::Key_Q);
  _build_module_menu(bar);
  _build_language_menu(bar);
  QMenu* help = bar->addMenu(QString());
  //: Menu bar title; & marks the access key, one a menu
  //~ menu bar
  _say(help, &QMenu::setTitle, QT_TR_NOOP("&Help"));
  //: Help menu item: shows how to wire the module to the adapter and its modes
  //~ menu help
  _menu_item(help, QT_TR_NOOP("Wiring and Modes…"), &E32Configurator::_show_wiring);
  //: Help menu item: the program's name and version
  //~ menu help
  _menu_item(help, QT_TR_NOOP("About"), &E32Configurator::_show_about);
  outer->setMenuBar(bar);
}

// A module for each band that the window makes up itself, to try the window without hardware.
void E32Configurator::_build_virtual_menu(QMenu* file) {
  QMenu* menu = file->addMenu(QString());
  //: File menu item: opens a list of the bands, each a module that the window makes up itself,
  //: to try it without hardware
  //~ menu file
  _say(menu, &QMenu::setTitle, QT_TR_NOOP("Connect to a Virtual Module"));
  for (const BandEntry& band : BAND_TABLE) {
    connect(menu->addAction(
                QString::fromUtf8(band.label.data(), static_cast<qsizetype>(band.label.size()))),
            &QAction::triggered, this,
            [this, &band] { _guarded([this, &band] { _connect_virtual(band); }); });
  }
  // The chosen model's own, when it is no T20S; its text is the model's name.
  virtual_model_action_ = menu->addAction(QString());
  virtual_model_action_->setVisible(false);
  connect(virtual_model_action_, &QAction::triggered, this,
          [this] { _guarded([this] { _connect_virtual_model(); }); });
}

// The system's language, English, and each translation under its own name, whatever the
// language of the moment: a reader who cannot read it finds theirs.
void E32Configurator::_build_language_menu(QMenuBar* bar) {
  QMenu* menu = bar->addMenu(QString());
  //: Menu bar title: the window's language; & marks the access key, one a menu
  //~ menu bar
  _say(menu, &QMenu::setTitle, QT_TR_NOOP("&Language"));
  auto* group = new QActionGroup(menu);
  const auto add = [this, menu, group](const QString& choice, const QString& name) {
    QAction* action = menu->addAction(name);
    action->setData(choice);
    action->setCheckable(true);
    action->setChecked(choice == language_.choice());
    group->addAction(action);
    connect(action, &QAction::triggered, this,
            [this, choice] { _guarded([this, &choice] { _choose_language(choice); }); });
    return action;
  };
  //: Language menu item: the window follows the language the system is set to
  //~ menu language
  _say(add(QString(), QString()), &QAction::setText, QT_TR_NOOP("System language"));
  menu->addSeparator();
  add(QString::fromLatin1(kEnglish), QStringLiteral("English"));
  for (const Translation& t : TRANSLATIONS)
    add(QString::fromLatin1(t.code), QString::fromUtf8(t.name));
}

// ---- Language ----------------------------------------------------------------------------

void E32Configurator::_on_language(std::function<void()> update) {
  update();
  retranslations_.push_back(std::move(update));
}

void E32Configurator::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) _guarded([this] { _retranslate(); });
  QWidget::changeEvent(event);
}

// Every text again, in the language now installed; the form's values and the log's lines stay.
void E32Configurator::_retranslate() {
  for (const auto& update : retranslations_) update();
  _fit_to_layout();
}

void E32Configurator::_choose_language(const QString& choice) {
  language_.choose(choice);
  _remember(kLanguageKey, choice);
}

// ---- Drops -------------------------------------------------------------------------------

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
  const auto failure = write_whole(path, data);
  if (!failure) return true;
  //: Title of an error box: a file could not be written
  const QString title = tr("Save failed");
  //: Text of the "Save failed" box; %1: the file's path, %2: the system's reason
  services_.dialogs->error(
      this, title,
      tr("Could not write %1: %2\nA file already there is as it was.").arg(path, *failure));
  return false;
}

QString E32Configurator::_profile_filter() {
  //: A file dialog's filter: keep the pattern in parentheses
  //~ keep (*.json)
  const QString profiles = tr("Profiles (*.json)");
  //: A file dialog's filter: keep the pattern in parentheses
  //~ keep (*)
  return profiles + QStringLiteral(";;") + tr("All files (*)");
}

void E32Configurator::_open_profile() {
  //: Title of the file dialog that opens a profile
  const auto path =
      _ask_file(false, {tr("Open Profile"), {}, _profile_filter(), QStringLiteral("json")});
  if (path) _load_profile(*path);
}

namespace {

// The log line before a profile of another model than the one chosen is laid.
QString switch_line(const QString& path, const Model& target) {
  //: Log line before a profile of another model is loaded; %1: the file's path, %2: the
  //: model it names (E32-433T30D). Module is the menu: give it as that is translated
  return E32Configurator::tr("%1 is a profile of the %2: the Module menu switches to it.")
      .arg(path, QString::fromUtf8(target.name.data(), static_cast<qsizetype>(target.name.size())));
}

}  // namespace

void E32Configurator::_load_profile(const QString& path) {
  // The name as the file system spells it; the box and the log show it as the user saw it.
  const std::string name = QFile::encodeName(path).toStdString();
  const std::string source = path.toStdString();
  // One that names no model is an E32's, as this window saves a T20S's: never read by the keys
  // of a register model chosen, which it would not fit.
  const ModuleProfile profile = read_module_profile_file(name);
  const auto refuse = [&](const std::vector<Message>& errors) {
    //: First line of the "Invalid profile" box; the faults follow, one a line
    QStringList lines{tr("Nothing was loaded; the form is unchanged."), QString()};
    for (const Message& error : errors) lines << in_language(error);
    //: Title of an error box: a profile file cannot be loaded
    services_.dialogs->error(this, tr("Invalid profile"), lines.join(QLatin1Char('\n')));
  };
  // A register profile's faults are all found; an E32's are found with the form's own below.
  if (profile.model != nullptr && family_of(*profile.model).registers != nullptr &&
      !profile.input.errors.empty()) {
    refuse(profile.input.errors);
    return;
  }
  // One that names no model is laid over the E32 kind chosen while its band is that kind's;
  // else it is the T20S's of its band. The T20S chosen follows its band as ever.
  const Model* target = profile.model;
  if (target == nullptr && !is_t20s(*model_)) {
    const BandEntry* band = nullptr;
    for (const auto& [field, value] : profile.input.settings)
      if (field->key == "band") band = band_of_key(std::get<std::string>(value));
    const bool own_band =
        !_register_model() && (band == nullptr || band == &band_of_model(*model_));
    if (!own_band) target = t20s_of(band != nullptr ? *band : BAND_TABLE.front());
  }
  if (target == nullptr) target = model_;
  const bool switching = target != model_;
  if (family_of(*target).registers != nullptr) {
    if (!profile.input.errors.empty()) {
      refuse(profile.input.errors);
      return;
    }
    _lay_register_profile(path, profile);
    return;
  }
  FormTexts base = _form_texts();
  if (switching) {
    base = factory_defaults(band_of_model(*target));
    lay_model_defaults(*target, base);
  }
  auto laid = lay_profile(profile.input, base, source);
  if (const auto* form = std::get_if<FormTexts>(&laid); form != nullptr && !is_t20s(*target)) {
    const auto gathered = gather_model_param_frame(*target, *form);
    if (const auto* invalid = std::get_if<InvalidInput>(&gathered))
      laid = std::vector<Message>{Message(NO_MODULE, source, invalid->text)};
  }
  if (const auto* errors = std::get_if<std::vector<Message>>(&laid)) {
    refuse(*errors);
    return;
  }
  if (switching) {
    _log(switch_line(path, *target));
    _choose_model(*target);
  }
  _write_form(std::get<FormTexts>(laid));  // which also refreshes the labels
  //: Log line; %1: the file's path
  _log(tr("Profile loaded from %1").arg(path));
}

// A register model's profile: its settings over the form's, or over the model's factory
// settings when it switches the model. A key it carries is laid too, and shown nowhere.
void E32Configurator::_lay_register_profile(const QString& path, const ModuleProfile& profile) {
  const Model& target = *profile.model;
  const bool switching = &target != model_;
  RegisterSettings settings = *model_defaults(target);
  if (!switching) {
    const auto held = register_form_->settings();
    if (const auto* got = std::get_if<RegisterSettings>(&held)) settings = *got;
  }
  bool save = switching || register_form_->persistence() == Persistence::kept;
  lay_register_settings(target, profile.registers, settings, save);
  if (switching) {
    _log(switch_line(path, target));
    _choose_model(target);
  }
  register_form_->show_settings(settings);
  register_form_->set_persistence(save ? Persistence::kept : Persistence::until_power_down);
  //: Log line; %1: the file's path
  _log(tr("Profile loaded from %1").arg(path));
  // The window writes a key only when one is typed: the profile's is not lost without a word.
  const bool keyed = std::any_of(profile.registers.begin(), profile.registers.end(),
                                 [](const auto& set) { return set.first->key == "key"; });
  if (keyed)
    //: Log line after a profile with a key was loaded. Key is the form's field: give it as
    //: that is translated. The key itself is a secret and is never shown
    _log(
        tr("The profile holds a key, which the window does not load: type it into the Key field "
           "to write it."));
}

// The form passes the checks of a write first, so that a saved profile is one a write takes.
void E32Configurator::_save_profile() {
  if (_register_model()) {
    const auto held = register_form_->settings();
    if (const auto* invalid = std::get_if<Message>(&held)) {
      //: Title of an error box: the form holds a value the module cannot take
      services_.dialogs->error(this, tr("Invalid input"), in_language(*invalid));
      return;
    }
  } else if (!_gather_param_bytes()) {
    return;
  }
  //: Title of the file dialog that saves the form as a profile
  const auto path =
      _ask_file(true, {tr("Save Profile As"), {}, _profile_filter(), QStringLiteral("json")},
                QStringLiteral("profile.json"));
  if (!path) return;
  QJsonObject object;
  if (_register_model())
    // Never the key: register_profile_object leaves it out.
    object =
        register_profile_object(*model_, std::get<RegisterSettings>(register_form_->settings()));
  else if (_other_e32_kind())
    object = model_profile_object(*model_, _form_texts());
  else
    object = profile_object(_form_texts(), true);
  const QByteArray text = QJsonDocument(object).toJson();
  //: Log line; %1: the file's path
  if (_save_file(*path, text)) _log(tr("Profile saved to %1").arg(*path));
}

void E32Configurator::_save_log() {
  const QString name =
      QDateTime::currentDateTime().toString(QStringLiteral("'log-'yyyyMMdd-HHmmss'.txt'"));
  //: A file dialog's filter: keep the pattern in parentheses
  //~ keep (*.txt *.log)
  const QString texts = tr("Text files (*.txt *.log)");
  const QString filter = texts + QStringLiteral(";;") + tr("All files (*)");
  //: Title of the file dialog that saves the log
  const auto path = _ask_file(true, {tr("Save Log As"), {}, filter, QStringLiteral("txt")}, name);
  if (!path) return;
  QByteArray text = log->toPlainText().toUtf8();
  if (log->lineCount() > 0) text += '\n';
  //: Log line; %1: the file's path
  if (_save_file(*path, text)) _log(tr("Log saved to %1").arg(*path));
}

void E32Configurator::_show_wiring() {
  QString page = wiring_page(readme_section(QStringLiteral("Wiring")));
  //: Text of the wiring page when the program lacks it. Wiring is the README's heading: keep it
  if (page.isEmpty()) page = tr("See the section Wiring of the README.");
  //: Title of the wiring page (Help menu)
  services_.dialogs->document(this, tr("Wiring and Modes"), page);
}

void E32Configurator::_show_about() {
  //: Title of the About box (Help menu)
  const QString title = tr("About");
  //: Text of the About box; %1: the program's name, %2: its version, %3: Qt's version
  services_.dialogs->about(this, title,
                           tr("%1\nVersion %2\nQt %3")
                               .arg(QString::fromUtf8(kTitle), QStringLiteral(E32_VERSION),
                                    QString::fromUtf8(qVersion())));
}

}  // namespace e32
