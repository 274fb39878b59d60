// The real window with a model chosen in its Module menu, driven through the commands of the
// model's family: for the tests in process and on a pseudo-terminal alike.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "protocol/registers.hpp"
#include "tests/support/window_fixture.hpp"
#include "window/register_form.hpp"

namespace e32::testing {

using Lines = std::vector<std::string>;

inline bool has_line(const Lines& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

inline std::string joined(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// What a model's commands show: the frames of its read, its write with the key 0x1234 typed
// and the channel 10, its version line, and its product information.
struct FamilyCase {
  std::string_view model;
  std::string read_tx;       // the traffic line of Read Parameters
  std::string write_bytes;   // the confirm box's bytes, key masked
  std::string version_line;  // a line Read Version logs
  bool version_sends;        // whether Read Version sends anything
  bool resets;
};

inline const FamilyCase kFamilies[] = {
    {"E22-400T30", "TX [READ REGISTERS]: C1 00 09", "C0 00 09 00 00 00 62 00 0A 03 ** **",
     "Product information (registers 80H up): ", true, false},
    {"E220-900T22", "TX [READ REGISTERS]: C1 00 08", "C0 00 08 00 00 62 00 0A 03 ** **",
     "The E220 has neither a version command nor product information: nothing was sent.", false,
     false},
    {"E32-433T30D", "TX [READ PARAMS]: C1 C1 C1", "C0 00 00 1A 0A 44", "Frequency band: 433MHz",
     true, true},
};

inline std::string case_name(const ::testing::TestParamInfo<FamilyCase>& info) {
  std::string name(info.param.model);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

inline const Model& model_named(std::string_view name) { return *find_model(name); }

class FamilyWindow : public WindowFixture {
 protected:
  void make_window(std::shared_ptr<link::SerialSystem> serial) {
    window.reset();
    window = std::make_unique<E32Configurator>(
        Services{std::move(serial), dialogs, &link::steady_clock(), fake_port_watcher(watch),
                 settings.factory()});
  }
  void choose(std::string_view model) {
    QAction* item = menu_item(*window, "Module",
                              QString::fromUtf8(model.data(), static_cast<int>(model.size())));
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_EQ(window->chosen_model().name, model);
  }
  [[nodiscard]] bool registers() const {
    return family_of(window->chosen_model()).registers != nullptr;
  }
  // The channel entry of the form shown.
  QLineEdit* channel() const {
    return registers() ? qobject_cast<QLineEdit*>(captioned(*window->register_form(), "Channel"))
                       : chan_entry(*window);
  }
  QLineEdit* key() const {
    return qobject_cast<QLineEdit*>(captioned(*window->register_form(), "Key"));
  }
  Lines press(const QString& text) {
    mark_log();
    button(*window, text)->click();
    return new_log();
  }

  // Read, Write (channel 10, a key where the family has one), Read again, Version and Defaults:
  // each as the family's frames and lines say.
  void drive(const FamilyCase& c) {
    const Model& model = model_named(c.model);
    Lines read = press("Read Parameters");
    EXPECT_TRUE(has_line(read, c.read_tx)) << joined(read);
    EXPECT_EQ(read.back(), "Form updated from module reply.") << joined(read);

    channel()->setText("10");
    if (registers()) key()->setText("4660");  // 0x1234
    dialogs->shown.clear();
    Lines written = press("Write Parameters");
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.front().title, "Confirm write");
    EXPECT_NE(dialogs->shown.front().text.find("Bytes: " + c.write_bytes), std::string::npos)
        << dialogs->shown.front().text;
    EXPECT_EQ(dialogs->shown.front().text.find("12 34"), std::string::npos);
    if (registers()) {
      EXPECT_TRUE(has_line(written, "TX [WRITE REGISTERS (SAVE)]: " + c.write_bytes))
          << joined(written);
      EXPECT_EQ(written.back(),
                "Write confirmed: the module's answer holds the registers written (the key, "
                "which it answers as 0, aside).")
          << joined(written);
      EXPECT_TRUE(key()->text().isEmpty());
    } else {
      EXPECT_TRUE(has_line(written, "TX [WRITE PARAMS (SAVE)]: " + c.write_bytes))
          << joined(written);
    }
    EXPECT_EQ(joined(written).find("12 34"), std::string::npos) << joined(written);

    channel()->setText("3");
    read = press("Read Parameters");
    EXPECT_EQ(channel()->text(), "10") << joined(read);

    const Lines version = press("Read Version");
    EXPECT_TRUE(has_line(version, c.version_line)) << joined(version);
    EXPECT_EQ(has_line(version, "TX ["), c.version_sends) << joined(version);

    const Lines defaults = press("Restore Factory Defaults (local form only)");
    EXPECT_TRUE(has_line(defaults, "This does NOT send anything")) << joined(defaults);
    EXPECT_FALSE(has_line(defaults, "TX [")) << joined(defaults);
    EXPECT_EQ(channel()->text().toInt(), model.default_channel);
    if (registers()) {
      const auto held = window->register_form()->settings();
      ASSERT_TRUE(std::holds_alternative<RegisterSettings>(held));
      EXPECT_EQ(std::get<RegisterSettings>(held), *model_defaults(model));
    }

    QPushButton* reset = button(*window, "Reset Module");
    EXPECT_EQ(reset->isEnabled(), c.resets);
    EXPECT_EQ(reset->toolTip().isEmpty(), c.resets);
  }
};

}  // namespace e32::testing
