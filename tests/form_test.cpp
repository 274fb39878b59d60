// The parameter form in the real window: initial texts, live labels, factory defaults.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "tests/support/window_fixture.hpp"

namespace e32::testing {
namespace {

using Lines = std::vector<std::string>;

// Takes the drop-down from the form variable itself, so a test names the variable and needs no
// position among the window's children.
QComboBox* combo_showing(E32Configurator&, const TextVar& var) { return var.combo(); }

TEST_F(WindowTest, TheFormStartsWithTheFirstBandsFactoryDefaults) {
  // The whole form is compared in one go, so a start that fills one field wrongly fails here. The
  // labels below follow from the same defaults: channel 60 on base 410 gives 470 MHz.
  EXPECT_EQ(window->_form_texts(), kDefaults400);
  EXPECT_EQ(window->chan_label_var.get(), "Channel (0-115 dec / 0x00-73H):");
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: 470 MHz  (base 410 + CHAN 60)");
  // Building the form writes nothing to the log but the port list.
  EXPECT_EQ(log_messages(*window).size(), 1U);
}

TEST_F(WindowTest, DropDownsOfferTheirTextsInListOrder) {
  EXPECT_EQ(items(combo_showing(*window, window->band_var)), (QStringList{k400, k900}));
  EXPECT_EQ(items(combo_showing(*window, window->baud_var)),
            (QStringList{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
  EXPECT_EQ(items(combo_showing(*window, window->power_var)),
            (QStringList{"20", "17", "14", "10"}));
  EXPECT_EQ(items(combo_showing(*window, window->airrate_var)),
            (QStringList{"0.3k", "1.2k", "2.4k", "4.8k", "9.6k", "19.2k"}));
  EXPECT_EQ(items(combo_showing(*window, window->io_var)),
            (QStringList{"Push-pull (default)", "Open-drain"}));
  EXPECT_EQ(items(combo_showing(*window, window->wake_var)).size(), 8);
  // The port box is left out, so this loop says nothing about whether a port can be typed in. The
  // others must not be editable, which keeps their texts to the lists checked above.
  for (QComboBox* c : window->findChildren<QComboBox*>()) {
    if (c != window->port_combo) {
      EXPECT_FALSE(c->isEditable()) << c->currentText().toStdString();
    }
  }
}

// WindowText is the palette role a label draws its text in, so the colour is read from there and
// compared exactly.
TEST_F(WindowTest, TheFrequencyLabelIsGreen) {
  EXPECT_EQ(freq_label(*window)->palette().color(QPalette::WindowText), QColor(0x00, 0xaa, 0x55));
}

// setCurrentIndex never emits activated, which Qt keeps for a user's choice, so the signal is sent
// by hand. The index goes first, so that a slot reading the box finds the new text. With an
// unchanged index the signal still goes out, and the test below relies on that to choose the same
// band twice.
void choose(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  emit combo->activated(index);  // what a user's choice sends
}

TEST_F(WindowTest, ChoosingTheOtherBandRelabelsAtOnce) {
  QComboBox* band = combo_showing(*window, window->band_var);
  // Stops the test here, because choose uses the pointer unchecked.
  ASSERT_NE(band, nullptr);
  choose(band, 1);
  // Channel 60 is inside 0-69, so the 900 MHz band shows its frequency.
  EXPECT_EQ(window->chan_label_var.get(), "Channel (0-69 dec / 0x00-45H):");
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: 922 MHz  (base 862 + CHAN 60)");
  // The write alone moves no label; the choice after it does. Channel 70 lies just past the 900
  // MHz band's limit of 69, yet inside the other band's 115, where it gives 410 + 70 = 480 MHz.
  window->chan_var.set("70");
  choose(band, 1);  // the same band again still relabels
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: channel out of range for this band (max 69)");
  choose(band, 0);
  EXPECT_EQ(window->chan_label_var.get(), "Channel (0-115 dec / 0x00-73H):");
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: 480 MHz  (base 410 + CHAN 70)");
}

TEST_F(WindowTest, AWriteToTheBandRelabelsEvenWithTheSameText) {
  window->chan_var.set("6");  // typing by the program is no key release: labels stay
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: 470 MHz  (base 410 + CHAN 60)");
  // The band already has this text, so a relabelling that waited for a changed value would leave
  // 470 on show. The write itself must make the label catch up with channel 6.
  window->band_var.set(k400);
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: 416 MHz  (base 410 + CHAN 6)");
  window->band_var.set(k900);
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: 868 MHz  (base 862 + CHAN 6)");
}

// Text typed into an emptied channel entry, and the frequency label expected after the last key
// under the default 400 MHz band.
struct TypedChannel {
  std::string typed;
  std::string freq_label;
};

class TypingAChannel : public WindowTest, public ::testing::WithParamInterface<TypedChannel> {};

TEST_P(TypingAChannel, RelabelsOnEveryKeyRelease) {
  window->show();
  chan_entry(*window)->setFocus();
  // Emptying the entry first makes the typed text the whole content instead of an addition to the
  // default 60. For "23" the label then passes through channel 2 before it settles on 410 + 23 =
  // 433 MHz.
  chan_entry(*window)->clear();
  QTest::keyClicks(chan_entry(*window), QString::fromStdString(GetParam().typed));
  // The variable keeps the text exactly as typed, so " 23 " still has its blanks although the
  // label reads it as 23.
  EXPECT_EQ(window->chan_var.str(), GetParam().typed);
  EXPECT_EQ(window->freq_label_var.str(), GetParam().freq_label);
}

// Outer blanks and a plus sign are accepted. "-3" is a whole number, so it counts as out of range
// and not as invalid, while "1.0", "0x10" and "ab" are no decimal whole numbers. 115 and 116 stand
// on either side of the band's limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypingAChannel,
    ::testing::Values(TypedChannel{"23", "Frequency: 433 MHz  (base 410 + CHAN 23)"},
                      TypedChannel{" 23 ", "Frequency: 433 MHz  (base 410 + CHAN 23)"},
                      TypedChannel{"+23", "Frequency: 433 MHz  (base 410 + CHAN 23)"},
                      TypedChannel{"-3", "Frequency: channel out of range for this band (max 115)"},
                      TypedChannel{"0", "Frequency: 410 MHz  (base 410 + CHAN 0)"},
                      TypedChannel{"115", "Frequency: 525 MHz  (base 410 + CHAN 115)"},
                      TypedChannel{"116",
                                   "Frequency: channel out of range for this band (max 115)"},
                      TypedChannel{"1.0", "Frequency: invalid channel"},
                      TypedChannel{"0x10", "Frequency: invalid channel"},
                      TypedChannel{"ab", "Frequency: invalid channel"}));

TEST_F(WindowTest, ClearingTheChannelWithBackspaceSaysInvalid) {
  window->show();
  chan_entry(*window)->setFocus();
  // Puts the cursor at the end with nothing selected, so each Backspace takes one character: "60"
  // becomes "6", then the entry is empty.
  chan_entry(*window)->end(false);
  QTest::keyClick(chan_entry(*window), Qt::Key_Backspace);
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: 416 MHz  (base 410 + CHAN 6)");
  QTest::keyClick(chan_entry(*window), Qt::Key_Backspace);
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: invalid channel");
}

TEST_F(WindowTest, TypingTheAddressChangesNoLabel) {
  window->show();
  addr_entry(*window)->setFocus();
  QTest::keyClicks(addr_entry(*window), "x");
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: 470 MHz  (base 410 + CHAN 60)");
}

struct DefaultsCase {
  FormTexts form;
  const char* freq_label;
};

class RestoringDefaults : public WindowTest, public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(RestoringDefaults, FillsTheFormForTheChosenBandAndSendsNothing) {
  connect_port();
  FormTexts scrambled = kThirdFrameForm;  // every field away from its default
  // Restoring keeps the chosen band and resets the rest to that band's defaults, so the band is
  // the one field set to its expected value beforehand.
  scrambled.band = GetParam().form.band;
  scrambled.fec = GetParam().form.fec == "Off" ? "On (default)" : "Off";
  window->_write_form(scrambled);
  // Marked after the form is scrambled, so that new_log holds just what the button writes.
  mark_log();

  button(*window, "Restore Factory Defaults (local form only)")->click();
  EXPECT_EQ(window->_form_texts(), GetParam().form);
  EXPECT_EQ(window->freq_label_var.get(), GetParam().freq_label);
  EXPECT_EQ(new_log(), (Lines{"Form reset to factory-default values for " + GetParam().form.band +
                              ". This does NOT send anything to the module."}));
  // The port is connected, so an empty call list shows that the button sent nothing, and not that
  // there was nowhere to send it.
  EXPECT_TRUE(port().calls.empty());
  EXPECT_TRUE(dialogs->shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Bands, RestoringDefaults,
    ::testing::Values(DefaultsCase{kDefaults400, "Frequency: 470 MHz  (base 410 + CHAN 60)"},
                      DefaultsCase{kDefaults900, "Frequency: 868 MHz  (base 862 + CHAN 6)"}));

TEST_F(WindowTest, RestoringDefaultsNeedsNoConnection) {
  button(*window, "Restore Factory Defaults (local form only)")->click();
  EXPECT_TRUE(dialogs->shown.empty());
  EXPECT_EQ(log_messages(*window).back(),
            "Form reset to factory-default values for 400 MHz (410-525MHz). This does NOT send "
            "anything to the module.");
}

}  // namespace
}  // namespace e32::testing
