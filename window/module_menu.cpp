// The Module menu: the model the window talks to, chosen by the name printed on it and
// remembered across starts. The form, the configuration pins and the commands follow it.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QString>

#include "emulator/virtual_ports.hpp"
#include "protocol/profile.hpp"
#include "window/configurator_parts.hpp"
#include "window/messages.hpp"
#include "window/register_form.hpp"
#include "window/sizing.hpp"

namespace e32 {
namespace {

constexpr const char* kModelKey = "module/model";
// Below the E32 grid's last row, across its four columns.
constexpr int kRegisterFormRow = 8;
constexpr int kGridColumns = 4;

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

bool is_t20s(const Model& model) {
  for (const BandEntry& band : BAND_TABLE) {
    if (t20s_of(band) == &model) return true;
  }
  return false;
}

const Model* t20s_of(const BandEntry& band) {
  for (const Model& model : MODELS) {
    if (model.family == FamilyId::e32 && model.band.base_khz == band.base * KHZ_PER_MHZ &&
        model.band.max_channel == band.max_chan && model.power.data() == POWER_TABLE.data())
      return &model;
  }
  return nullptr;
}

// One checkable row a model, by its printed name, a separator between two families.
void E32Configurator::_build_module_menu(QMenuBar* bar) {
  QMenu* menu = bar->addMenu(QString());
  //: Menu bar title: the kind of radio module, chosen by the name printed on it; & marks the
  //: access key, one a menu
  //~ menu bar
  _say(menu, &QMenu::setTitle, QT_TR_NOOP("&Module"));
  auto* group = new QActionGroup(menu);
  const Family* last = nullptr;
  for (const Model& model : MODELS) {
    const Family& family = family_of(model);
    if (last != nullptr && last != &family) menu->addSeparator();
    last = &family;
    QAction* action = menu->addAction(qs(model.name));
    action->setCheckable(true);
    action->setChecked(&model == model_);
    group->addAction(action);
    model_actions_.push_back(action);
    connect(action, &QAction::triggered, this,
            [this, &model] { _guarded([this, &model] { _choose_model(model); }); });
  }
}

bool E32Configurator::_register_model() const { return family_of(*model_).registers != nullptr; }

bool E32Configurator::_other_e32_kind() const {
  return model_->family == FamilyId::e32 && !is_t20s(*model_);
}

void E32Configurator::_choose_model(const Model& model) {
  model_ = &model;
  for (std::size_t i = 0; i < model_actions_.size(); ++i)
    model_actions_[i]->setChecked(&MODELS[i] == model_);
  _remember(kModelKey, qs(model.name));
  // A T20S's band is the Frequency Band drop-down's; another E32 kind's is shown there.
  if (model.family == FamilyId::e32) band_var.set(std::string(band_of_model(model).label));
  _show_model();
}

// A kept name that no model has, or none, leaves the first T20S, and today's form.
void E32Configurator::_recall_model() {
  const QString kept =
      settings_ ? settings_->value(QString::fromUtf8(kModelKey)).toString() : QString();
  const Model* model = kept.isEmpty() ? nullptr : find_model(kept.toStdString());
  if (model == nullptr || model == model_) return;
  if (model->family == FamilyId::e32) {
    // Its own factory form, as a fresh window of it.
    model_ = model;
    FormTexts form = factory_defaults(band_of_model(*model));
    lay_model_defaults(*model, form);
    _write_form(form);
  }
  _choose_model(*model);
}

void E32Configurator::_follow_band() {
  if (model_->family != FamilyId::e32 || _other_e32_kind()) return;
  const BandEntry* band = find_band(band_var.str());
  const Model* t20s = band != nullptr ? t20s_of(*band) : nullptr;
  if (t20s == nullptr || t20s == model_) return;
  model_ = t20s;
  for (std::size_t i = 0; i < model_actions_.size(); ++i)
    model_actions_[i]->setChecked(&MODELS[i] == model_);
  // Kept in step once the Module menu chose a model; until then a start is today's, whatever
  // band was last shown.
  if (settings_ && settings_->contains(QString::fromUtf8(kModelKey)))
    _remember(kModelKey, qs(t20s->name));
}

void E32Configurator::_show_model() {
  const bool registers = _register_model();
  // Made the first time it is needed: a window of the T20S never builds it.
  if (registers && register_form_ == nullptr) {
    register_form_ = new RegisterForm;
    param_grid_->addWidget(register_form_, kRegisterFormRow, 0, 1, kGridColumns);
  }
  if (registers && register_form_->model() != model_) register_form_->set_model(*model_);
  for (QWidget* widget : e32_widgets_) widget->setVisible(!registers);
  if (register_form_ != nullptr) register_form_->setVisible(registers);
  // The frames around the form keep its last size until a window not yet shown is laid out, or
  // until the next pass of the event loop: each is told now, so that the window fits it at once.
  for (QWidget* w = register_form_; w != nullptr && w != this; w = w->parentWidget())
    w->updateGeometry();
  // Each item keeps its band's label as its data; another E32 kind shows its own range there.
  QComboBox* bands = band_var.combo();
  bands->setEnabled(!_other_e32_kind());
  for (int i = 0; i < bands->count(); ++i) {
    const QString label = bands->itemData(i).toString();
    const bool own = _other_e32_kind() && label.toStdString() == band_of_model(*model_).label;
    bands->setItemText(i, own ? QString::fromStdString(model_band_label(*model_)) : label);
  }
  fit_items(bands, find_field(&FormTexts::band)->width);
  _show_power_items();
  _update_freq_label();
  _show_reset();
  if (virtual_model_action_ != nullptr) {
    virtual_model_action_->setVisible(!is_t20s(*model_));
    virtual_model_action_->setText(qs(model_->name));
  }
  _show_connection();
  _fit_to_layout();
}

// Kept in its place, so that the row does not move; its tooltip says why it is off.
void E32Configurator::_show_reset() {
  const bool resets = family_of(*model_).has_reset;
  reset_btn_->setEnabled(resets);
  //: Tooltip of the disabled Reset Module button; %1: the family (E22, E220)
  reset_btn_->setToolTip(resets ? QString()
                                : tr("The %1 has no reset command: power the module off and on "
                                     "to restart it.")
                                      .arg(qs(family_of(*model_).name)));
}

// Its band's defaults with its own channel and FEC, as a T20S's are its band's.
void E32Configurator::_restore_kind_defaults() {
  FormTexts form = factory_defaults(band_of_model(*model_));
  lay_model_defaults(*model_, form);
  _write_form(form);
  //: Log line; %1: the band as the Frequency Band drop-down shows it, or the model chosen in
  //: the Module menu (E22-400T30). NOT is stressed
  _log(tr("Form reset to factory-default values for %1. This does NOT send anything to the "
          "module.")
           .arg(qs(model_->name)));
}

// The power drop-down's items keep the form's English of their code; an E32 kind shows its dBm.
void E32Configurator::_show_power_items() {
  QComboBox* combo = power_var.combo();
  const std::vector<std::string> words =
      model_power_words(model_->family == FamilyId::e32 ? *model_ : MODELS.front());
  for (int i = 0; i < combo->count() && i < static_cast<int>(words.size()); ++i)
    combo->setItemText(i, QString::fromStdString(words[static_cast<std::size_t>(i)]));
  fit_items(combo, find_field(&FormTexts::power)->width);
}

void E32Configurator::_connect_virtual_model() {
  (void)_disconnect();
  const Model& model = *model_;
  const std::string name = std::string(emulator::VIRTUAL_PORT) + ":" + std::string(model.name);
  try {
    ser = services_.serial->open({name, 9600, kReadTimeout, {}});
  } catch (const std::exception& e) {
    //: Title of an error box: the port could not be opened; its text is the system's reason
    services_.dialogs->error(this, tr("Connection failed"), in_language(said(e)));
    return;
  }
  chosen_port_ = port_var.get();
  port_var.set(QString::fromStdString(name));
  port_combo->setEnabled(false);
  virtual_band = &band_of_model(model);
  virtual_model_ = &model;
  _show_connection();
  //: Log line: the window now talks to a module it makes up itself; %1: the model as printed
  //: on it (E22-400T30)
  _log(tr("Connected to a virtual %1: no hardware is involved, and nothing is sent to a radio.")
           .arg(qs(model.name)));
}

}  // namespace e32
