#include "window/register_form.hpp"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "protocol/code_tables.hpp"
#include "protocol/fields.hpp"
#include "protocol/profile.hpp"
#include "protocol/whole_number.hpp"
#include "window/messages.hpp"
#include "window/sizing.hpp"

namespace e32 {

struct RegisterForm::Field {
  const RegisterProfileField* profile;
  QComboBox* combo = nullptr;           // a listed setting's or a yes/no's
  QLineEdit* edit = nullptr;            // a free number's
  std::vector<ProfileValue> choices{};  // the drop-down's, in its order
};

namespace {

constexpr int kEntryChars = 10;
constexpr int kDropDownChars = 10;
// A line edit's margin between its frame and its text, Qt's own.
constexpr int kEntryMargin = 2;

//: Caption of the entry of the network id, which must be the same on the modules that talk
//: to each other (0-255)
constexpr TextId NET_ID_CAPTION = E32_TEXT("e32::RegisterForm", "Network ID (0-255):");
//: Caption of the drop-down of the largest packet the module sends over the air, in bytes
constexpr TextId SUB_PACKET_CAPTION = E32_TEXT("e32::RegisterForm", "Sub-Packet Size (bytes):");
//: Caption of the drop-down: whether the module measures the noise on its channel, which a
//: command can then read (RSSI: received signal strength; keep)
constexpr TextId AMBIENT_RSSI_CAPTION = E32_TEXT("e32::RegisterForm", "Ambient Noise RSSI:");
//: Caption of the drop-down: whether the module appends a byte of signal strength to each
//: message it receives (RSSI: keep)
constexpr TextId RSSI_BYTE_CAPTION = E32_TEXT("e32::RegisterForm", "RSSI Byte:");
//: Caption of the drop-down: whether the module passes on what it receives to other modules
constexpr TextId RELAY_CAPTION = E32_TEXT("e32::RegisterForm", "Relay:");
//: Caption of the drop-down: whether the module waits for a quiet channel before it sends
//: (LBT: listen before talk; keep)
constexpr TextId LBT_CAPTION = E32_TEXT("e32::RegisterForm", "Listen Before Talk:");
//: Caption of the drop-down of the module's part in wake-on-radio: it wakes others or is
//: woken (WOR: keep)
constexpr TextId WOR_ROLE_CAPTION = E32_TEXT("e32::RegisterForm", "WOR Role:");
//: Caption of the drop-down of the wake-on-radio cycle in milliseconds (WOR: keep)
constexpr TextId WOR_CYCLE_CAPTION = E32_TEXT("e32::RegisterForm", "WOR Cycle (ms):");
//: Caption of the entry of the key the module encrypts its messages with (0-65535)
constexpr TextId KEY_CAPTION = E32_TEXT("e32::RegisterForm", "Key (0-65535):");
//: Shown in the empty key entry: the module never reads its key back
constexpr TextId KEY_PLACEHOLDER = E32_TEXT("e32::RegisterForm", "write-only");
//: Tooltip of the key entry
constexpr TextId KEY_TOOLTIP =
    E32_TEXT("e32::RegisterForm",
             "The module never gives its key back. Leave the entry empty to keep the module's "
             "key.");

constexpr std::array<TextId, 2> OFF_ON_WORDS{
    //: Item of a drop-down of a setting that is off (no RSSI byte, no relay...)
    E32_TEXT("e32::RegisterForm", "Off"),
    //: Item of a drop-down of a setting that is on
    E32_TEXT("e32::RegisterForm", "On")};
// In the order of WOR_ROLE_TABLE.
constexpr std::array<TextId, 2> WOR_ROLE_WORDS{
    //: WOR Role item: the module sleeps and wakes each cycle to listen
    E32_TEXT("e32::RegisterForm", "Receiver"),
    //: WOR Role item: the module sends with a preamble long enough to wake a receiver
    E32_TEXT("e32::RegisterForm", "Sender")};

//: Text of the "Invalid input" box
constexpr TextId NET_ID_OUT_OF_RANGE = E32_TEXT("e32::RegisterForm", "Network ID must be 0-255.");
//: Text of the "Invalid input" box; %1: the model's highest channel; %2: the model
//: (E22-400T22)
constexpr TextId CHANNEL_OUT_OF_MODEL =
    E32_TEXT("e32::RegisterForm", "Channel must be 0-%1 for the %2.");
//: Text of the "Invalid input" box. The key typed is never shown
constexpr TextId KEY_OUT_OF_RANGE =
    E32_TEXT("e32::RegisterForm", "Key must be 0-65535, or empty to keep the module's key.");

// What the six-byte record's form already says the same way.
TextId caption_of(RegisterField field) {
  switch (field) {
    case RegisterField::address:
      return find_field(&FormTexts::addr)->caption;
    case RegisterField::net_id:
      return NET_ID_CAPTION;
    case RegisterField::uart_baud:
      return find_field(&FormTexts::baud)->caption;
    case RegisterField::parity:
      return find_field(&FormTexts::parity)->caption;
    case RegisterField::air_rate:
      return find_field(&FormTexts::airrate)->caption;
    case RegisterField::sub_packet_bytes:
      return SUB_PACKET_CAPTION;
    case RegisterField::ambient_rssi:
      return AMBIENT_RSSI_CAPTION;
    case RegisterField::tx_power_dbm:
      return find_field(&FormTexts::power)->caption;
    case RegisterField::channel:
      return find_field(&FormTexts::chan)->caption;
    case RegisterField::rssi_byte:
      return RSSI_BYTE_CAPTION;
    case RegisterField::transmit_mode:
      return find_field(&FormTexts::txmode)->caption;
    case RegisterField::relay:
      return RELAY_CAPTION;
    case RegisterField::lbt:
      return LBT_CAPTION;
    case RegisterField::wor_role:
      return WOR_ROLE_CAPTION;
    case RegisterField::wor_cycle_ms:
      return WOR_CYCLE_CAPTION;
    case RegisterField::key:
      return KEY_CAPTION;
  }
  return KEY_CAPTION;
}

// The words a drop-down shows for its choices, in their order; none where the choices are
// numbers and codes, the same in every language.
std::span<const TextId> words_of(const RegisterProfileField& field) {
  if (field.kind == ValueKind::boolean) return OFF_ON_WORDS;
  if (field.field == RegisterField::transmit_mode) return TXMODE_WORDS;
  if (field.field == RegisterField::wor_role) return WOR_ROLE_WORDS;
  return {};
}

int width_of(const RegisterProfileField& field) {
  return field.field == RegisterField::transmit_mode ? find_field(&FormTexts::txmode)->width
                                                     : kDropDownChars;
}

// The "Invalid input" text of a free number the model cannot take.
Message refusal_of(const Model& model, RegisterField field) {
  switch (field) {
    case RegisterField::net_id:
      return Message(NET_ID_OUT_OF_RANGE);
    case RegisterField::channel:
      return Message(CHANNEL_OUT_OF_MODEL, model.band.max_channel, std::string(model.name));
    case RegisterField::key:
      return Message(KEY_OUT_OF_RANGE);
    default:
      return Message(ADDRESS_OUT_OF_RANGE);
  }
}

// Labels and drop-downs are redone in a new language; a failure there leaves the old text.
template <typename F>
void guarded(F&& work) noexcept {
  try {
    work();
  } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): the texts stay as they were
  }
}

}  // namespace

RegisterForm::RegisterForm(QWidget* parent) : QWidget(parent) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
}

RegisterForm::~RegisterForm() = default;

void RegisterForm::set_model(const Model& model) {
  if (family_of(model).registers == nullptr) return;
  model_ = &model;
  build();
  show_settings(*model_defaults(model));
  set_persistence(Persistence::kept);
}

const Model* RegisterForm::model() const { return model_; }

void RegisterForm::on_language(std::function<void()> update) {
  update();
  retranslations_.push_back(std::move(update));
}

void RegisterForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    guarded([this] {
      for (const auto& update : retranslations_) update();
    });
  }
  QWidget::changeEvent(event);
}

void RegisterForm::build() {
  delete body_;
  fields_.clear();
  retranslations_.clear();
  body_ = new QWidget(this);
  layout()->addWidget(body_);
  // Spaced as the six-byte record's grid, so that either form sits alike in the frame.
  auto* grid = padded_grid(body_);
  const Model& model = *model_;

  // Caption and widget in the cell pair `column` (0 or 1) of `row`.
  const auto place = [grid](QLabel* label, QWidget* widget, int row, int column) {
    label->setBuddy(widget);  // screen readers name the widget by its caption
    grid->addWidget(label, row, 2 * column, Qt::AlignRight);
    grid->addWidget(widget, row, 2 * column + 1, Qt::AlignLeft);
  };

  const FormField& save = *find_field(&FormTexts::save);
  save_combo_ = drop_down({}, save.width);
  // Each item carries its command byte: C0 keeps a write, C2 loses it at power-down.
  for (const TextRow& row : SAVE_TABLE)
    save_combo_->addItem(
        QString::fromUtf8(row.label.data(), static_cast<qsizetype>(row.label.size())), row.code);
  on_language([combo = save_combo_, &save] {
    for (int i = 0; i < combo->count(); ++i)
      combo->setItemText(i, in_language(save.words[static_cast<std::size_t>(i)]));
    fit_items(combo, save.width);
  });
  QLabel* save_caption = caption();
  on_language([save_caption, &save] { save_caption->setText(in_language(save.caption)); });
  place(save_caption, save_combo_, 0, 0);

  freq_label_ = new QLabel;
  QPalette green = freq_label_->palette();
  green.setColor(QPalette::WindowText, QColor(0x00, 0xaa, 0x55));
  freq_label_->setPalette(green);
  constexpr int kFreqRow = 2;
  grid->addWidget(freq_label_, kFreqRow, 0, 1, 4, Qt::AlignLeft);

  // The save mode, the network id, the address and the channel first, as the six-byte
  // record's form has them; the others flow two a row in the manuals' order.
  int flow = 2 * (kFreqRow + 1);
  for (const RegisterProfileField& profile : REGISTER_PROFILE_FIELDS) {
    if (!profile.field || !model_has(model, profile)) continue;
    const RegisterField id = *profile.field;
    Field field{&profile};
    QWidget* widget = nullptr;
    if (register_range(model, id)) {
      field.edit = entry(kEntryChars);
      widget = field.edit;
    } else {
      field.choices = profile.kind == ValueKind::boolean ? std::vector<ProfileValue>{false, true}
                                                         : register_choices(model, profile);
      QStringList shown;
      for (const ProfileValue& choice : field.choices)
        shown << QString::fromStdString(value_text(choice));
      const int width = width_of(profile);
      field.combo = drop_down(shown, width);
      const std::span<const TextId> words = words_of(profile);
      if (words.size() == field.choices.size()) {
        on_language([combo = field.combo, words, width] {
          for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, in_language(words[static_cast<std::size_t>(i)]));
          fit_items(combo, width);
        });
      }
      widget = field.combo;
    }
    QLabel* label = caption();
    if (id == RegisterField::channel) {
      chan_caption_ = label;
      chan_entry_ = field.edit;
    } else {
      on_language([label, text = caption_of(id)] { label->setText(in_language(text)); });
    }
    if (id == RegisterField::key) {
      field.edit->setEchoMode(QLineEdit::Password);
      on_language([edit = field.edit, digits = field.edit->minimumWidth()] {
        const QString placeholder = in_language(KEY_PLACEHOLDER);
        edit->setPlaceholderText(placeholder);
        edit->setToolTip(in_language(KEY_TOOLTIP));
        // As wide as the digits it takes, or as its placeholder, which would be cut: the text
        // sits inside the style's frame and the entry's own margins on either side.
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        const int wanted = edit->fontMetrics().horizontalAdvance(placeholder) +
                           2 * (frame + kEntryMargin) + kEntryMargin;
        edit->setFixedWidth(std::max(digits, wanted));
      });
    }
    switch (id) {
      case RegisterField::net_id:
        place(label, widget, 0, 1);
        break;
      case RegisterField::address:
        place(label, widget, 1, 0);
        break;
      case RegisterField::channel:
        place(label, widget, 1, 1);
        break;
      default:
        place(label, widget, flow / 2, flow % 2);
        ++flow;
    }
    fields_.push_back(std::move(field));
  }

  connect(chan_entry_, &QLineEdit::textChanged, this,
          [this] { guarded([this] { update_freq_label(); }); });
  on_language([this] { update_freq_label(); });
  // A child made in a form already shown is hidden until the event loop shows it: shown now, its
  // fields count in the size that the window fits itself to at once.
  body_->show();
}

void RegisterForm::update_freq_label() {
  if (model_ == nullptr) return;
  const FreqLabels labels = model_freq_labels(*model_, chan_entry_->text().toStdString());
  chan_caption_->setText(in_language(labels.chan_label));
  freq_label_->setText(in_language(labels.freq_label));
}

std::variant<RegisterSettings, Message> RegisterForm::settings() const {
  if (model_ == nullptr) return RegisterSettings{};
  const Model& model = *model_;
  RegisterSettings out = *model_defaults(model);
  out.key.reset();
  bool save = true;
  for (const Field& field : fields_) {
    const RegisterField id = *field.profile->field;
    if (field.combo != nullptr) {
      const auto at = static_cast<std::size_t>(field.combo->currentIndex());
      if (at < field.choices.size())
        set_register_value(model, *field.profile, field.choices[at], out, save);
      continue;
    }
    const std::string typed = field.edit->text().trimmed().toStdString();
    // An empty key leaves the module's.
    if (id == RegisterField::key && typed.empty()) continue;
    const auto number = read_whole_number(typed);
    if (!number || set_register_value(model, *field.profile, *number, out, save))
      return refusal_of(model, id);
  }
  return out;
}

Persistence RegisterForm::persistence() const {
  if (save_combo_ == nullptr) return Persistence::kept;
  return save_combo_->currentData().toInt() == REG_CMD_WRITE ? Persistence::kept
                                                             : Persistence::until_power_down;
}

void RegisterForm::set_persistence(Persistence persistence) {
  if (save_combo_ == nullptr) return;
  const int head = persistence == Persistence::kept ? REG_CMD_WRITE : REG_CMD_WRITE_TEMPORARY;
  save_combo_->setCurrentIndex(save_combo_->findData(head));
}

void RegisterForm::show_settings(const RegisterSettings& settings) {
  for (const Field& field : fields_) {
    if (field.profile->field == RegisterField::key) {
      field.edit->clear();
      continue;
    }
    const ProfileValue value = register_value(*field.profile, settings);
    if (field.combo != nullptr) {
      const auto at = std::find(field.choices.begin(), field.choices.end(), value);
      if (at != field.choices.end())
        field.combo->setCurrentIndex(static_cast<int>(at - field.choices.begin()));
    } else {
      field.edit->setText(QString::fromStdString(value_text(value)));
    }
  }
  update_freq_label();
}

}  // namespace e32
