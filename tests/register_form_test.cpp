// The parameter form of the register models (E22, E220), on its own: fields by family, the
// model's tables and range, the round trip through a record, the write-only key, the languages.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "protocol/profile.hpp"
#include "tests/support/window_fixture.hpp"
#include "window/language.hpp"
#include "window/messages.hpp"
#include "window/register_form.hpp"

namespace e32::testing {
namespace {

// Collects the models whose family has a register table. The pointers refer to the rows of MODELS,
// so they can be compared by address and must not be deleted.
std::vector<const Model*> register_models() {
  std::vector<const Model*> out;
  for (const Model& model : MODELS) {
    if (family_of(model).registers != nullptr) out.push_back(&model);
  }
  return out;
}

// The result of find_model is dereferenced unchecked, so the name must be one that MODELS
// contains.
const Model& model_named(std::string_view name) { return *find_model(name); }

// A caption's widget, or nullptr where the form has no such caption; never a failure.
QWidget* widget_captioned(const QWidget& form, const QString& caption) {
  // Matching by prefix lets "Channel (" find the caption whatever range follows it. The first
  // match wins, so a prefix must be long enough to single out one field. Labels without a buddy,
  // such as the frequency label, are passed over.
  for (const QLabel* label : form.findChildren<QLabel*>()) {
    if (label->text().startsWith(caption) && label->buddy() != nullptr) return label->buddy();
  }
  return nullptr;
}

// Where the form lacks a widget, after that failure, one of no form's, so that the test goes on
// to what else is wrong.
template <typename W>
W* stand_in() {
  // There is one widget for each type W, made when first needed. It is never deleted, so no widget
  // destructor runs at exit after the application object has gone. Text set on it stays there for
  // the next caller.
  static auto* const widget = new W;
  return widget;
}

QLineEdit* entry_captioned(const QWidget& form, const QString& caption) {
  // qobject_cast gives nullptr for a null pointer and for a widget of another class, so a missing
  // caption and a caption on the wrong kind of field both end in the failure below.
  auto* edit = qobject_cast<QLineEdit*>(widget_captioned(form, caption));
  EXPECT_NE(edit, nullptr) << "no entry captioned " << caption.toStdString();
  return edit != nullptr ? edit : stand_in<QLineEdit>();
}

QComboBox* drop_down_captioned(const QWidget& form, const QString& caption) {
  auto* combo = qobject_cast<QComboBox*>(widget_captioned(form, caption));
  EXPECT_NE(combo, nullptr) << "no drop-down captioned " << caption.toStdString();
  return combo != nullptr ? combo : stand_in<QComboBox>();
}

// The form's settings, failing the test on a refusal.
RegisterSettings settings_of(const RegisterForm& form) {
  // The form answers with either its settings or a Message that says why it refuses. On a refusal
  // the caller gets default settings and the test goes on, already marked as failed.
  const auto got = form.settings();
  if (const auto* refused = std::get_if<Message>(&got)) {
    ADD_FAILURE() << "refused: " << english(*refused);
    return {};
  }
  return std::get<RegisterSettings>(got);
}

// The text of the form's refusal, or "" when it takes its fields.
std::string refusal_of(const RegisterForm& form) {
  const auto got = form.settings();
  const auto* refused = std::get_if<Message>(&got);
  // The text comes in the language now in effect, so comparing it with English wording requires
  // that English is chosen.
  return refused != nullptr ? in_language(*refused).toStdString() : std::string();
}

// The record's settings, as a read of the module gives them back.
RegisterSettings read_back(const Model& model, const RegisterSettings& written) {
  // Encoding gives either the bytes or a refusal, which may or may not name a field. A record that
  // was just encoded must decode again: value() throws if it does not, and that fails the test.
  const auto record = encode_record(model, written);
  if (const auto* refused = std::get_if<RecordRefused>(&record)) {
    ADD_FAILURE() << model.name << " refuses "
                  << (refused->field ? field_name(*refused->field) : "the record");
    return {};
  }
  return decode_record(model, std::get<Bytes>(record)).value();
}

class RegisterFormTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each starts with a form that has no model.
  RegisterForm form;
};

// ---- Fields by family, tables by model ---------------------------------------------------

TEST_F(RegisterFormTest, HasNoModelBeforeOneIsSet) {
  EXPECT_EQ(form.model(), nullptr);
  EXPECT_TRUE(form.findChildren<QComboBox*>().isEmpty());
}

struct FamilyCase {
  const char* model;
  bool register_extras;  // network id, relay, wake-on-radio role
  // The lists are compared item by item, so the order in the drop-down matters as well as the
  // choices.
  QStringList air_rates;
  QStringList sub_packets;
  QStringList powers;
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.model; }

// The base is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RegisterFormFamilies : public RegisterFormTest,
                             public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(RegisterFormFamilies, ShowOnlyTheFieldsAndChoicesOfTheFamilyAndModel) {
  const FamilyCase& c = GetParam();
  form.set_model(model_named(c.model));
  // The addresses are compared: the form has to refer to the row in MODELS and not to a copy of
  // it.
  EXPECT_EQ(form.model(), &model_named(c.model));
  for (const char* caption : {"Save Mode:", "Module Address (0-65535):", "Channel (", "UART Baud",
                              "Serial Parity:", "Air Rate:", "TX Power (dBm):", "Transmit Mode:",
                              "Sub-Packet Size (bytes):", "Ambient Noise RSSI:", "RSSI Byte:",
                              "Listen Before Talk:", "WOR Cycle (ms):", "Key (0-65535):"}) {
    EXPECT_NE(widget_captioned(form, caption), nullptr) << caption;
  }
  for (const char* caption : {"Network ID", "Relay:", "WOR Role:"}) {
    // Comparing presence with the flag tests both directions: the three fields must be there for
    // the E22 and must be missing for the E220.
    EXPECT_EQ(widget_captioned(form, caption) != nullptr, c.register_extras) << caption;
  }
  EXPECT_EQ(items(drop_down_captioned(form, "Air Rate:")), c.air_rates);
  EXPECT_EQ(items(drop_down_captioned(form, "Sub-Packet")), c.sub_packets);
  EXPECT_EQ(items(drop_down_captioned(form, "TX Power")), c.powers);
  EXPECT_EQ(items(drop_down_captioned(form, "UART Baud")),
            (QStringList{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
  EXPECT_EQ(items(drop_down_captioned(form, "Serial Parity:")), (QStringList{"8N1", "8O1", "8E1"}));
  EXPECT_EQ(items(drop_down_captioned(form, "Transmit Mode:")),
            (QStringList{"Transparent", "Fixed-point"}));
  EXPECT_EQ(items(drop_down_captioned(form, "Save Mode:")),
            (QStringList{"Save (0xC0)", "No Save (0xC2)"}));
  EXPECT_EQ(items(drop_down_captioned(form, "RSSI Byte:")), (QStringList{"Off", "On"}));
  EXPECT_EQ(items(drop_down_captioned(form, "WOR Cycle")),
            (QStringList{"500", "1000", "1500", "2000", "2500", "3000", "3500", "4000"}));
  // Asking for this drop-down on a family without it would itself add a failure, hence the
  // condition.
  if (c.register_extras) {
    EXPECT_EQ(items(drop_down_captioned(form, "WOR Role:")), (QStringList{"Receiver", "Sender"}));
  }
}

const QStringList kE22Rates{"0.3k", "1.2k", "2.4k", "4.8k", "9.6k", "19.2k", "38.4k", "62.5k"};
const QStringList kE220Rates{"2.4k", "4.8k", "9.6k", "19.2k", "38.4k", "62.5k"};

// Air rates and sub-packet sizes go with the family, powers with the model: a T22 offers 22 to 10
// dBm and a T30 offers 30 to 21 dBm in both families. One T22 and one T30 for each family
// therefore covers every combination of the lists.
INSTANTIATE_TEST_SUITE_P(
    Models, RegisterFormFamilies,
    ::testing::Values(
        FamilyCase{
            "E22-400T22", true, kE22Rates, {"240", "128", "64", "32"}, {"22", "17", "13", "10"}},
        FamilyCase{
            "E22-900T30", true, kE22Rates, {"240", "128", "64", "32"}, {"30", "27", "24", "21"}},
        FamilyCase{
            "E220-400T30", false, kE220Rates, {"200", "128", "64", "32"}, {"30", "27", "24", "21"}},
        FamilyCase{"E220-900T22",
                   false,
                   kE220Rates,
                   {"200", "128", "64", "32"},
                   {"22", "17", "13", "10"}}));

TEST_F(RegisterFormTest, AnotherModelReplacesTheFieldsOfTheFirst) {
  form.set_model(model_named("E22-900T30"));
  // A relay choice and a save mode off their defaults are set up here, so that anything carried
  // over to the second model would show in the checks below.
  drop_down_captioned(form, "Relay:")->setCurrentIndex(1);
  form.set_persistence(Persistence::until_power_down);
  form.set_model(model_named("E220-400T22"));
  EXPECT_EQ(widget_captioned(form, "Relay:"), nullptr);
  // findChildren also returns children that are hidden or still waiting for deleteLater, so the
  // exact count shows that the first model's labels have left the form by the time set_model
  // returns.
  EXPECT_EQ(form.findChildren<QLabel*>().size(), 15);  // 14 captions and the frequency label
  EXPECT_EQ(items(drop_down_captioned(form, "TX Power")), (QStringList{"22", "17", "13", "10"}));
  EXPECT_EQ(settings_of(form), *model_defaults(model_named("E220-400T22")));
  EXPECT_EQ(form.persistence(), Persistence::kept);
}

// ---- Round trips -------------------------------------------------------------------------

class RegisterFormModels : public RegisterFormTest,
                           public ::testing::WithParamInterface<const Model*> {};

TEST_P(RegisterFormModels, StartFromTheFactorySettingsKeptAcrossPowerDown) {
  const Model& model = *GetParam();
  // Set before the model is, so that the check for kept below proves that set_model resets it and
  // does not merely find the initial value.
  form.set_persistence(Persistence::until_power_down);
  form.set_model(model);
  const RegisterSettings defaults = *model_defaults(model);
  EXPECT_EQ(settings_of(form), defaults);
  EXPECT_EQ(entry_captioned(form, "Channel (")->text().toInt(), model.default_channel);
  EXPECT_EQ(form.persistence(), Persistence::kept);
  form.set_persistence(Persistence::until_power_down);
  EXPECT_EQ(form.persistence(), Persistence::until_power_down);
  EXPECT_EQ(drop_down_captioned(form, "Save Mode:")->currentText(), "No Save (0xC2)");
  form.set_persistence(Persistence::kept);
  EXPECT_EQ(drop_down_captioned(form, "Save Mode:")->currentText(), "Save (0xC0)");
}

// Every choice of every drop-down, one at a time, gives settings the model's record holds, and
// a read of that record shown again gives the same settings.
TEST_P(RegisterFormModels, EveryChoiceEncodesAndComesBackThroughARecord) {
  const Model& model = *GetParam();
  form.set_model(model);
  QComboBox* save = drop_down_captioned(form, "Save Mode:");
  int choices = 0;
  for (QComboBox* combo : form.findChildren<QComboBox*>()) {
    // The save mode is not part of RegisterSettings: changing it would leave the settings as they
    // were and add two to the count.
    if (combo == save) continue;
    // The index is remembered and put back after the inner loop, so that each drop-down is tried
    // with all others at their defaults.
    const int first = combo->currentIndex();
    for (int i = 0; i < combo->count(); ++i) {
      combo->setCurrentIndex(i);
      const RegisterSettings chosen = settings_of(form);
      SCOPED_TRACE(combo->itemText(i).toStdString());
      const RegisterSettings back = read_back(model, chosen);
      EXPECT_EQ(back, chosen);
      // A new form has nothing left over from the choice just made, so a field that show_settings
      // forgot would still be at its default and fail the comparison.
      RegisterForm again;
      again.set_model(model);
      again.show_settings(back);
      EXPECT_EQ(settings_of(again), chosen);
      ++choices;
    }
    combo->setCurrentIndex(first);
  }
  // The total guards against a drop-down that is missing or has lost a choice, which the loop
  // alone would pass over. It comes to 47 for the E22 and 41 for the E220, which has two air rates
  // fewer, no relay and no role.
  const bool e22 = model.family == FamilyId::e22;
  // Baud 8, parity 3, air rate, power 4, mode 2, sub-packet 4, four or six yes/no, cycle 8;
  // a role on the E22.
  EXPECT_EQ(choices,
            e22 ? 8 + 3 + 8 + 4 + 2 + 4 + 2 * 4 + 2 + 8 : 8 + 3 + 6 + 4 + 2 + 4 + 2 * 3 + 8);
}

// The free numbers at their bounds, a key typed and every drop-down off its default.
TEST_P(RegisterFormModels, TheFreeNumbersAtTheirBoundsComeBackButTheKey) {
  const Model& model = *GetParam();
  form.set_model(model);
  const bool e22 = model.family == FamilyId::e22;
  // The list needs all its tuples to have one type, so max_channel has to be an int like the
  // literals. The third set lies inside the bounds; 258 differs in its high and low bytes, so
  // swapping them would show.
  for (const auto& [address, net_id, channel] :
       {std::tuple{0, 0, 0}, std::tuple{65535, 255, model.band.max_channel},
        std::tuple{258, 17, 1}}) {
    entry_captioned(form, "Module Address")->setText(QString::number(address));
    if (e22) entry_captioned(form, "Network ID")->setText(QString::number(net_id));
    entry_captioned(form, "Channel (")->setText(QString::number(channel));
    entry_captioned(form, "Key")->setText(QStringLiteral("4660"));
    // The last choice of each drop-down, the save mode included: its last entry is No Save, which
    // is why until_power_down is expected below.
    for (QComboBox* combo : form.findChildren<QComboBox*>())
      combo->setCurrentIndex(combo->count() - 1);
    const RegisterSettings typed = settings_of(form);
    EXPECT_EQ(typed.address, address);
    // The E220 has no network id field, so its settings must carry 0 whatever the loop's value is.
    EXPECT_EQ(typed.net_id, e22 ? net_id : 0);
    EXPECT_EQ(typed.channel, channel);
    EXPECT_EQ(typed.key, 4660);
    EXPECT_EQ(form.persistence(), Persistence::until_power_down);

    form.show_settings(read_back(model, typed));
    // Showing settings empties the key field, so the form then reports no key although one was
    // typed and written. All else must be as typed.
    RegisterSettings keyless = typed;
    keyless.key.reset();
    EXPECT_EQ(settings_of(form), keyless);
  }
}

INSTANTIATE_TEST_SUITE_P(AllRegisterModels, RegisterFormModels,
                         ::testing::ValuesIn(register_models()),
                         [](const ::testing::TestParamInfo<const Model*>& info) {
                           std::string name(info.param->name);
                           // GoogleTest allows only letters, digits and underscores in the name of
                           // a case, so E22-400T22 becomes E22_400T22.
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The suites above take whatever register_models returns, so a model dropped from the table would
// only make them shorter. The eight are E22 and E220, each for 400 and 900 and each as T22 and
// T30.
TEST(RegisterModels, AreEight) { EXPECT_EQ(register_models().size(), 8U); }

// ---- Refusals ----------------------------------------------------------------------------

struct Refused {
  const char* model;
  // The start of a caption, as widget_captioned matches it.
  const char* caption;
  const char* typed;
  const char* text;  // "" where the typed value is taken
};

void PrintTo(const Refused& c, std::ostream* os) {
  *os << c.model << ", " << c.caption << " \"" << c.typed << '"';
}

class RegisterFormRefusals : public RegisterFormTest,
                             public ::testing::WithParamInterface<Refused> {};

// Puts one bad or borderline text into a form otherwise at its defaults, so a refusal can only
// come from that field.
TEST_P(RegisterFormRefusals, NameTheFieldAndItsRange) {
  const Refused& c = GetParam();
  form.set_model(model_named(c.model));
  entry_captioned(form, c.caption)->setText(QString::fromUtf8(c.typed));
  EXPECT_EQ(refusal_of(form), c.text);
}

// The channel's limit comes from the model, 83 or 80, and the message names both. Hex input such
// as 0x10 is refused although the caption shows the range in hex too, while blanks around a number
// and a plus sign are taken. An empty channel is an error, but an empty or blank key is valid and
// means that the module keeps its own.
INSTANTIATE_TEST_SUITE_P(
    Fields, RegisterFormRefusals,
    ::testing::Values(
        Refused{"E22-400T22", "Channel (", "84", "Channel must be 0-83 for the E22-400T22."},
        Refused{"E22-400T22", "Channel (", "83", ""},
        Refused{"E220-900T30", "Channel (", "81", "Channel must be 0-80 for the E220-900T30."},
        Refused{"E220-900T30", "Channel (", "-1", "Channel must be 0-80 for the E220-900T30."},
        Refused{"E220-900T30", "Channel (", "0x10", "Channel must be 0-80 for the E220-900T30."},
        Refused{"E220-900T30", "Channel (", "", "Channel must be 0-80 for the E220-900T30."},
        Refused{"E220-900T30", "Channel (", " +80 ", ""},
        Refused{"E22-900T22", "Module Address", "65536", "Address must be 0-65535."},
        Refused{"E22-900T22", "Module Address", "12.5", "Address must be 0-65535."},
        Refused{"E22-900T22", "Module Address", "99999999999999999999999",
                "Address must be 0-65535."},
        Refused{"E22-900T22", "Module Address", "65535", ""},
        Refused{"E22-900T22", "Network ID", "256", "Network ID must be 0-255."},
        Refused{"E22-900T22", "Network ID", "abc", "Network ID must be 0-255."},
        Refused{"E22-900T22", "Network ID", "255", ""},
        Refused{"E220-400T22", "Key", "65536",
                "Key must be 0-65535, or empty to keep the module's key."},
        Refused{"E220-400T22", "Key", "-5",
                "Key must be 0-65535, or empty to keep the module's key."},
        Refused{"E220-400T22", "Key", "  ", ""}, Refused{"E220-400T22", "Key", "65535", ""}));

// Fields are checked in the form's order: the address before the channel before the key.
TEST_F(RegisterFormTest, TheFirstFieldRefusedIsTheOneNamed) {
  form.set_model(model_named("E22-400T30"));
  // The errors are added from the last field to the first, so each new one has to take the place
  // of the one named before.
  entry_captioned(form, "Key")->setText(QStringLiteral("70000"));
  entry_captioned(form, "Channel (")->setText(QStringLiteral("90"));
  EXPECT_EQ(refusal_of(form), "Channel must be 0-83 for the E22-400T30.");
  entry_captioned(form, "Module Address")->setText(QStringLiteral("x"));
  EXPECT_EQ(refusal_of(form), "Address must be 0-65535.");
}

// ---- The key -----------------------------------------------------------------------------

TEST_F(RegisterFormTest, TheKeyIsWrittenOnlyWhenTypedAndNeverShownBack) {
  form.set_model(model_named("E22-900T22"));
  QLineEdit* key = entry_captioned(form, "Key");
  EXPECT_EQ(key->echoMode(), QLineEdit::Password);
  EXPECT_EQ(key->placeholderText(), "write-only");
  EXPECT_TRUE(key->text().isEmpty());
  EXPECT_EQ(settings_of(form).key, std::nullopt);
  // Blanks around the key are dropped before it is read.
  key->setText(QStringLiteral(" 4660 "));
  EXPECT_EQ(settings_of(form).key, 4660);
  key->setText(QStringLiteral("0"));
  EXPECT_EQ(settings_of(form).key, 0);  // a key of 0 is a key, not none

  RegisterSettings with_key = *model_defaults(model_named("E22-900T22"));
  with_key.key = 1234;
  // Text is typed first so that the empty field below shows an active clearing, and with_key has a
  // key so that a form copying it would be caught.
  key->setText(QStringLiteral("99"));
  form.show_settings(with_key);
  EXPECT_TRUE(key->text().isEmpty());
  EXPECT_EQ(settings_of(form).key, std::nullopt);
}

// The key is secret, so a refusal must not repeat what was typed. For -4660 the digits are also
// searched for without their sign, and the list of values must be empty, so that the message
// carries no value that could be filled into its text.
TEST_F(RegisterFormTest, ARefusedKeyIsNeverInTheText) {
  form.set_model(model_named("E220-900T22"));
  for (const char* typed : {"654321", "12a34", "-4660"}) {
    entry_captioned(form, "Key")->setText(QString::fromUtf8(typed));
    const auto got = form.settings();
    // ASSERT, because std::get on the next line would throw if the key had been taken.
    ASSERT_TRUE(std::holds_alternative<Message>(got)) << typed;
    const Message& refused = std::get<Message>(got);
    EXPECT_EQ(english(refused).find(typed), std::string::npos);
    EXPECT_EQ(english(refused).find("4660"), std::string::npos);
    EXPECT_TRUE(refused.values().empty());
  }
}

// ---- The channel's labels ----------------------------------------------------------------

QLabel* frequency_of(const QWidget& form) {
  for (QLabel* label : form.findChildren<QLabel*>()) {
    // The frequency label is recognised as the one label without a buddy, so another label without
    // one would make this search ambiguous.
    if (label->buddy() == nullptr) return label;
  }
  ADD_FAILURE() << "no frequency label";
  return stand_in<QLabel>();
}

TEST_F(RegisterFormTest, TheFrequencyFollowsTheModelAndEachKeyPress) {
  form.set_model(model_named("E22-900T22"));
  QLabel* freq = frequency_of(form);
  EXPECT_EQ(freq->text(), "Frequency: 868.125 MHz  (base 850.125 + CHAN 18)");
  EXPECT_EQ(freq->palette().color(QPalette::WindowText), QColor(0x00, 0xaa, 0x55));
  // The caption gives the limit in decimal and hex: 80 is 5 * 16, or 50H. For the 400 band further
  // down, 83 is 53H.
  EXPECT_TRUE(widget_captioned(form, "Channel (0-80 dec / 0x00-50H):") != nullptr);

  QLineEdit* chan = entry_captioned(form, "Channel (");
  chan->clear();
  // The keys build up 8, 80, 801 and 801x, and the label must follow after each one. 850.125 + 80
  // is 930.125, the highest channel; 801 is a number beyond it, and with the x it is no number at
  // all. The field must therefore let letters through instead of blocking them.
  QTest::keyClick(chan, Qt::Key_8);
  EXPECT_EQ(freq->text(), "Frequency: 858.125 MHz  (base 850.125 + CHAN 8)");
  QTest::keyClick(chan, Qt::Key_0);
  EXPECT_EQ(freq->text(), "Frequency: 930.125 MHz  (base 850.125 + CHAN 80)");
  QTest::keyClick(chan, Qt::Key_1);
  EXPECT_EQ(freq->text(), "Frequency: channel out of range for this band (max 80)");
  QTest::keyClick(chan, Qt::Key_X);
  EXPECT_EQ(freq->text(), "Frequency: invalid channel");

  form.set_model(model_named("E220-400T30"));
  // Looked up again, because the label of the earlier model may be gone after set_model and the
  // old pointer must not be used.
  freq = frequency_of(form);
  EXPECT_EQ(freq->text(), "Frequency: 433.125 MHz  (base 410.125 + CHAN 23)");
  EXPECT_TRUE(widget_captioned(form, "Channel (0-83 dec / 0x00-53H):") != nullptr);
  RegisterSettings read = *model_defaults(model_named("E220-400T30"));
  // Channel 0 is valid and gives the base frequency itself. show_settings has to update the label
  // without a key press.
  read.channel = 0;
  form.show_settings(read);
  EXPECT_EQ(freq->text(), "Frequency: 410.125 MHz  (base 410.125 + CHAN 0)");
}

// ---- Languages and size ------------------------------------------------------------------

// The window is 760 pixels wide; its frame leaves the form 744.
constexpr int kRoomAcross = 744;

class RegisterFormLanguages : public RegisterFormTest,
                              public ::testing::WithParamInterface<const char*> {
 protected:
  // The language applies to the whole application, so English is restored for the tests that
  // compare English text. Qt posts the change to the widgets, and no event loop runs here, so the
  // events are delivered by hand.
  void TearDown() override {
    language.choose(QStringLiteral("en"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  }
  Language language;
};

// What the form shows as its Save Mode and Listen Before Talk captions, and whether it keeps the
// channel typed, in the language now in effect.
void expect_in_language(const RegisterForm& form, const Model& model, const QString& chan) {
  const QString off = in_language(E32_TEXT("e32::RegisterForm", "Off"));
  // The caption is taken from the field table and translated here, so the form must use the same
  // source text for its own label.
  const QString save_mode = in_language(find_field(&FormTexts::save)->caption);
  EXPECT_NE(widget_captioned(form, save_mode), nullptr) << save_mode.toStdString();
  QComboBox* lbt =
      drop_down_captioned(form, in_language(E32_TEXT("e32::RegisterForm", "Listen Before Talk:")));
  EXPECT_EQ(lbt->itemText(0), off);
  const int max = model.band.max_channel;
  // Builds the complete caption, so a wrong limit or a wrong translation means that no entry is
  // found. A limit of 83 is passed as 83 and 53.
  const QString chan_caption =
      in_language(Message(CHANNEL_CAPTION, max, QString::number(max, 16).toUpper().toStdString()));
  QLineEdit* entry = entry_captioned(form, chan_caption);
  EXPECT_EQ(entry->text(), chan);
}

TEST_P(RegisterFormLanguages, TheFormSpeaksTheLanguageAndFitsTheWindow) {
  const QString code = QString::fromUtf8(GetParam());
  for (const char* name : {"E22-400T30", "E220-900T30"}) {
    SCOPED_TRACE(name);
    const Model& model = model_named(name);
    // Built in the language, then retranslated to English and back, the values kept.
    language.choose(code);
    // Delivered before the fields are built, so that the first check sees text made in this
    // language and not text repaired by a late event.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // A missing translation falls back to English, and the expectations would fall back with it
    // and still agree. This check makes that case fail.
    if (code != "en") {
      EXPECT_NE(in_language(find_field(&FormTexts::save)->caption), "Save Mode:")
          << "no translation of " << GetParam();
    }
    form.set_model(model);
    expect_in_language(form, model, QString::number(model.default_channel));
    // The minimum size hint tells how narrow the layout can get, so a long translation that would
    // not fit into the window shows up without showing the form.
    const QSize size = form.minimumSizeHint();
    std::cout << "[ size ] " << name << ' ' << GetParam() << ' ' << size.width() << 'x'
              << size.height() << '\n';
    EXPECT_LE(size.width(), kRoomAcross) << name << " in " << GetParam();

    for (QLineEdit* edit : form.findChildren<QLineEdit*>()) {
      // The channel entry is found by its content, which spares a translated caption. This needs
      // the default channel to differ from what the other entries hold. 7 is valid for both
      // models.
      if (edit->text() == QString::number(model.default_channel)) edit->setText("7");
    }
    // Retranslating must change the captions only. The typed 7 would be lost if the form were
    // rebuilt from the model's defaults.
    language.choose(QStringLiteral("en"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    expect_in_language(form, model, QStringLiteral("7"));
    language.choose(code);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    expect_in_language(form, model, QStringLiteral("7"));
    // Measured again, because captions replaced in place could widen the layout in a way that
    // building it afresh did not.
    EXPECT_LE(form.minimumSizeHint().width(), kRoomAcross);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, RegisterFormLanguages,
                         ::testing::Values("en", "de", "ru", "zh_CN", "es", "pt_BR"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // The language codes can serve as case names unchanged, since zh_CN and
                           // pt_BR contain underscores and no hyphens.
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace e32::testing
