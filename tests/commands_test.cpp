// The four module commands through the real window's buttons, with a scripted port.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "tests/support/window_fixture.hpp"

namespace e32::testing {
namespace {

using Lines = std::vector<std::string>;

// Presses the window's real buttons and compares three records: what the port was asked to do,
// which boxes were shown and which lines the log gained. A test connects first, queues the
// module's replies in the port's reads, then clicks; each command takes the next queued reply, and
// one with none left meets a timeout. The fake dialogs say yes unless a test sets their answer to
// false. new_log() is compared with the lines since connect_port() or mark_log(), so a test with
// several steps marks the log between them.
ReadStep reply(Bytes bytes) {
  ReadStep step;
  step.bytes = std::move(bytes);
  step.took = std::chrono::milliseconds(6);
  return step;
}

class CommandTest : public WindowTest {
 protected:
  // Every frame the window wrote to the port.
  Lines writes() {
    Lines out;
    for (const auto& call : port().calls) {
      // Keeps the hex text after the prefix: "write C4 C4 C4" becomes "C4 C4 C4".
      if (call.rfind("write ", 0) == 0) out.push_back(call.substr(6));
    }
    return out;
  }
};

// ---- Read Version --------------------------------------------------------------------------

TEST_F(CommandTest, ReadVersionDecodesTheReplyIntoTheLog) {
  connect_port();
  // After the head byte come the band code (0x32 for 433MHz), the firmware version and the
  // features byte, the last two logged as plain hex.
  port().reads.push_back(reply({0xC3, 0x32, 0x27, 0x30}));
  button(*window, "Read Version")->click();
  EXPECT_EQ(new_log(),
            (Lines{"TX [READ VERSION]: C3 C3 C3", "RX [READ VERSION]: C3 32 27 30",
                   "Frequency band: 433MHz, Firmware version: 0x27, raw features byte: 0x30"}));
}

TEST_F(CommandTest, ReadVersionDecodesWhateverTheFirstByteHolds) {
  connect_port();
  // The first byte is 0x00 instead of 0xC3, and the other three are decoded all the same.
  port().reads.push_back(reply({0x00, 0x44, 0x10, 0x01}));
  button(*window, "Read Version")->click();
  EXPECT_EQ(new_log().back(),
            "Frequency band: 915MHz, Firmware version: 0x10, raw features byte: 0x01");
  port().reads.push_back(reply({0xC3, 0x46, 0x0B, 0xAA}));
  button(*window, "Read Version")->click();
  EXPECT_EQ(new_log().back(),
            "Frequency band: 170MHz, Firmware version: 0x0B, raw features byte: 0xAA");
}

TEST_F(CommandTest, AShortOrMissingVersionReplyAddsNoLine) {
  connect_port();
  // Three bytes where four are needed: they are logged as received, but no decoded line follows.
  port().reads.push_back(reply({0xC3, 0x32, 0x27}));
  button(*window, "Read Version")->click();
  EXPECT_EQ(new_log(), (Lines{"TX [READ VERSION]: C3 C3 C3", "RX [READ VERSION]: C3 32 27"}));
  mark_log();
  // Nothing is queued for this press, so the reply is empty and logged as a timeout.
  button(*window, "Read Version")->click();
  EXPECT_EQ(new_log(),
            (Lines{"TX [READ VERSION]: C3 C3 C3", "RX [READ VERSION]: (no response / timeout)"}));
}

TEST_F(CommandTest, ReadVersionAfterAnErrorLogsOnlyTheError) {
  connect_port();
  port().fail_write = Failure{"Write error"};
  button(*window, "Read Version")->click();
  // No TX line is expected: a frame that could not be written is not logged as sent.
  EXPECT_EQ(new_log(), (Lines{"ERROR during READ VERSION: Write error"}));
}

// ---- Reset ---------------------------------------------------------------------------------

TEST_F(CommandTest, ResetAskedYesSendsTheFrameThenReminds) {
  connect_port();
  button(*window, "Reset Module")->click();
  // ASSERT rather than EXPECT, since the lines below index the first box.
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(dialogs->shown[0].kind, "question");
  EXPECT_EQ(dialogs->shown[0].title, "Confirm reset");
  EXPECT_EQ(dialogs->shown[0].text, "Send reset command to the module?");
  EXPECT_EQ(writes(), (Lines{"C4 C4 C4"}));
  EXPECT_EQ(new_log(),
            (Lines{"TX [RESET]: C4 C4 C4",
                   "Reset command sent. Wait for AUX to go high before further commands."}));
}

TEST_F(CommandTest, ResetAnsweredNoSendsAndLogsNothing) {
  connect_port();
  dialogs->answer = false;
  button(*window, "Reset Module")->click();
  // Checks all recorded calls, not just writes(), so a declined reset must not touch the port in
  // any way.
  EXPECT_TRUE(port().calls.empty());
  EXPECT_TRUE(new_log().empty());
}

TEST_F(CommandTest, ResetThatFailsGivesNoReminder) {
  connect_port();
  port().fail_write = Failure{"Write error"};
  button(*window, "Reset Module")->click();
  // The reminder to wait for AUX belongs to a reset that was sent, so an error must end the
  // command before it.
  EXPECT_EQ(new_log(), (Lines{"ERROR during RESET: Write error"}));
}

// ---- Disconnected --------------------------------------------------------------------------

struct Disconnected {
  // Becomes the suffix of the test's name, where GoogleTest allows no spaces; that is why the
  // button's text is held apart.
  const char* name;
  const char* button_text;
  Lines boxes;  // kinds of box, in order
};

class DisconnectedCommand : public CommandTest,
                            public ::testing::WithParamInterface<Disconnected> {};

TEST_P(DisconnectedCommand, WarnsNotConnectedAndLogsNothing) {
  // This test does not connect, so it marks the log itself to leave out the lines of the window's
  // start.
  mark_log();
  button(*window, GetParam().button_text)->click();
  Lines kinds;
  for (const auto& box : dialogs->shown) kinds.push_back(box.kind);
  // Compares the kinds in order, so a question that came after the warning would fail too.
  EXPECT_EQ(kinds, GetParam().boxes);
  EXPECT_EQ(dialogs->shown.back().title, "Not connected");
  EXPECT_EQ(dialogs->shown.back().text, "Connect to a serial port first.");
  EXPECT_TRUE(new_log().empty());
}

// Reading warns at once. Reset asks its question first, and the warning comes only after the yes.
INSTANTIATE_TEST_SUITE_P(
    Buttons, DisconnectedCommand,
    ::testing::Values(
        Disconnected{"ReadParameters", "Read Parameters", {"warning"}},
        Disconnected{"ReadVersion", "Read Version", {"warning"}},
        Disconnected{"Reset", "Reset Module", {"question", "warning"}},
        // The form is validated and the write confirmed before the connection is looked at.
        Disconnected{"WriteParameters", "Write Parameters", {"question", "warning"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Read Parameters -----------------------------------------------------------------------

TEST_F(CommandTest, ReadParametersLoadsEveryFieldButTheBand) {
  connect_port();
  // Chosen beforehand because the reply carries no band; the load must leave it as it is, and the
  // frequency line depends on it.
  window->band_var.set("900 MHz (862-931MHz)");
  // The address is 0x0102 = 258 and the channel 0x0A = 10. 0xC6 is 11 000 110 in bits: parity 8N1,
  // 1200 baud and 19.2k over the air. 0x47 gives the power, transmission mode, output drive, error
  // correction and wake time.
  port().reads.push_back(reply({0xC0, 0x01, 0x02, 0xC6, 0x0A, 0x47}));
  button(*window, "Read Parameters")->click();
  EXPECT_EQ(new_log(), (Lines{"TX [READ PARAMS]: C1 C1 C1", "RX [READ PARAMS]: C0 01 02 C6 0A 47",
                              "Form updated from module reply."}));
  const FormTexts expected{.band = k900,
                           .save = "Save (0xC0)",
                           .addr = "258",
                           .chan = "10",
                           .baud = "1200",
                           .parity = "8N1",
                           .airrate = "19.2k",
                           .power = "10",
                           .txmode = "Transparent",
                           .io = "Push-pull (default)",
                           .fec = "On (default)",
                           .wake = "250"};
  EXPECT_EQ(window->_form_texts(), expected);
  // 862 + 10 = 872 MHz, so the label follows the loaded channel as well as the band.
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: 872 MHz  (base 862 + CHAN 10)");
}

// A starved or miswired module answers six bytes that are no record; they are loaded as ever,
// but the log says why they are doubtful before anyone writes them back.
struct DoubtfulReply {
  const char* name;
  Bytes reply;
  const char* warning;  // "" for none
};

class ParameterReplyDoubt : public CommandTest,
                            public ::testing::WithParamInterface<DoubtfulReply> {};

TEST_P(ParameterReplyDoubt, IsLoadedAndWarnedOfAfterTheUpdate) {
  connect_port();
  port().reads.push_back(reply(GetParam().reply));
  button(*window, "Read Parameters")->click();
  Lines expected{"TX [READ PARAMS]: C1 C1 C1", "RX [READ PARAMS]: " + hex_text(GetParam().reply),
                 "Form updated from module reply."};
  // The warning is expected last, after the form was updated; an empty text means the log must end
  // with the update line.
  if (*GetParam().warning != '\0') expected.emplace_back(GetParam().warning);
  EXPECT_EQ(new_log(), expected);
  // Byte 4 is the channel. It must reach the form even from a doubtful reply: 0x05 in the
  // ForeignHead case shows as "5".
  EXPECT_EQ(window->chan_var.get(), QString::number(GetParam().reply[4]));
}

// All zeros also has a head that is neither 0xC0 nor 0xC2, yet the expected text names the zeros,
// so that test has to come first. The last case shows that zeros after a valid head are a normal
// record and bring no warning.
INSTANTIATE_TEST_SUITE_P(
    Replies, ParameterReplyDoubt,
    ::testing::Values(
        DoubtfulReply{"AllZero",
                      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
                      "Warning: the reply may be no parameter record (all bytes are zero). Likely "
                      "causes: the module is starved of current (power it from a supply that "
                      "gives enough, not the adapter's 3.3 V pin), it is not in Mode 3, or GND is "
                      "not connected. Check them before writing this form back."},
        DoubtfulReply{"ForeignHead",
                      {0x12, 0x00, 0x00, 0x1A, 0x05, 0x44},
                      "Warning: the reply may be no parameter record (HEAD 0x12 is neither 0xC0 "
                      "nor 0xC2). Likely causes: the module is starved of current (power it from "
                      "a supply that gives enough, not the adapter's 3.3 V pin), it is not in "
                      "Mode 3, or GND is not connected. Check them before writing this form "
                      "back."},
        DoubtfulReply{"SavedRecord", {0xC0, 0x00, 0x00, 0x1A, 0x17, 0x44}, ""},
        DoubtfulReply{"UnsavedRecord", {0xC2, 0x00, 0x00, 0x00, 0x00, 0x00}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandTest, AChannelBeyondTheBandIsLoadedUnchanged) {
  connect_port();
  window->band_var.set("900 MHz (862-931MHz)");
  // The channel byte 0x50 is 80, above the band's highest of 69 (862 + 69 = 931 MHz). The form
  // keeps the module's value, and the frequency label alone tells of the mismatch.
  port().reads.push_back(reply({0xC2, 0x00, 0x00, 0x1A, 0x50, 0x44}));
  button(*window, "Read Parameters")->click();
  EXPECT_EQ(window->chan_var.get(), "80");
  EXPECT_EQ(window->save_var.get(), "No Save (0xC2)");
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: channel out of range for this band (max 69)");
}

TEST_F(CommandTest, AShortOrMissingParameterReplyLeavesTheFormAlone) {
  connect_port();
  // A value the replies do not hold, so that any load into the form would show in the last check.
  window->addr_var.set("77");
  // Four bytes of six: the received part is logged, then refused as a whole, with no fields filled
  // from it.
  port().reads.push_back(reply({0xC0, 0x01, 0x02, 0xC6}));
  button(*window, "Read Parameters")->click();
  EXPECT_EQ(new_log(), (Lines{"TX [READ PARAMS]: C1 C1 C1", "RX [READ PARAMS]: C0 01 02 C6",
                              "Unexpected reply length for parameter read."}));
  mark_log();
  // An empty reply ends in the same refusal as a short one.
  button(*window, "Read Parameters")->click();
  EXPECT_EQ(new_log(),
            (Lines{"TX [READ PARAMS]: C1 C1 C1", "RX [READ PARAMS]: (no response / timeout)",
                   "Unexpected reply length for parameter read."}));
  EXPECT_EQ(window->addr_var.get(), "77");
}

TEST_F(CommandTest, ReadParametersAfterAnErrorLogsOnlyTheError) {
  connect_port();
  // Fails the clearing of old input instead of the write. The log holds no TX line, so this step
  // must come before the frame is logged.
  port().fail_discard = Failure{"Resource error"};
  button(*window, "Read Parameters")->click();
  EXPECT_EQ(new_log(), (Lines{"ERROR during READ PARAMS: Resource error"}));
}

TEST_F(CommandTest, ApplyingAShortReplySaysSoAndChangesNothing) {
  window->addr_var.set("77");
  mark_log();
  // Calls the loader directly with five bytes. The button refuses such a reply earlier and with
  // another message, so this path is not reached through it.
  window->_apply_reply_to_form(Bytes{0xC0, 0x01, 0x02, 0xC6, 0x0A});
  EXPECT_EQ(new_log(), (Lines{"Reply too short to parse."}));
  EXPECT_EQ(window->addr_var.get(), "77");
}

// ---- Write Parameters ----------------------------------------------------------------------

TEST_F(CommandTest, WriteSavedAsksWithTheBytesThenSends) {
  connect_port();
  button(*window, "Write Parameters")->click();
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(dialogs->shown[0].kind, "question");
  EXPECT_EQ(dialogs->shown[0].title, "Confirm write");
  // The bytes in the question, in the port's record below and in the TX line must be the same, so
  // the user confirms exactly what is sent.
  EXPECT_EQ(dialogs->shown[0].text,
            "Write these parameters to the module (SAVE)?\n\nBytes: C0 00 00 1A 3C 40");
  EXPECT_EQ(writes(), (Lines{"C0 00 00 1A 3C 40"}));
  EXPECT_EQ(new_log(), (Lines{"TX [WRITE PARAMS (SAVE)]: C0 00 00 1A 3C 40",
                              "Write sent. Use 'Read Parameters' to verify."}));
}

TEST_F(CommandTest, WriteNotSavedNamesNoSaveAndStartsWithC2) {
  connect_port();
  // Fills the form with a prepared set of values whose save choice turns the head byte into 0xC2;
  // the question and the log label then say NO-SAVE.
  window->_write_form(kThirdFrameForm);
  button(*window, "Write Parameters")->click();
  // at() throws when no box was shown, so a missing question fails the test instead of reading
  // past the end.
  EXPECT_EQ(dialogs->shown.at(0).text,
            "Write these parameters to the module (NO-SAVE)?\n\nBytes: C2 01 02 BD 17 BF");
  EXPECT_EQ(writes(), (Lines{"C2 01 02 BD 17 BF"}));
  EXPECT_EQ(new_log().front(), "TX [WRITE PARAMS (NO-SAVE)]: C2 01 02 BD 17 BF");
}

TEST_F(CommandTest, WriteAnsweredNoSendsNothing) {
  connect_port();
  dialogs->answer = false;
  button(*window, "Write Parameters")->click();
  EXPECT_TRUE(port().calls.empty());
  EXPECT_TRUE(new_log().empty());
}

TEST_F(CommandTest, AWriteThatFailsGivesNoSentLine) {
  connect_port();
  port().fail_write = Failure{"Write error"};
  button(*window, "Write Parameters")->click();
  // The hint to verify with a read must not appear, as it would claim a write that did not happen.
  EXPECT_EQ(new_log(), (Lines{"ERROR during WRITE PARAMS (SAVE): Write error"}));
}

// The texts are typed into the form as they stand, so they can hold what is no number; `text` is
// the message the error box must show.
struct BadForm {
  const char* addr;
  const char* chan;
  const char* band;
  const char* text;
};

class InvalidForm : public CommandTest, public ::testing::WithParamInterface<BadForm> {};

TEST_P(InvalidForm, ShowsTheInputErrorAndNeitherAsksNorSends) {
  connect_port();
  window->band_var.set(GetParam().band);
  window->addr_var.set(GetParam().addr);
  window->chan_var.set(GetParam().chan);
  button(*window, "Write Parameters")->click();
  // Exactly one box, the error, so the confirmation question must not follow it.
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(dialogs->shown[0].kind, "error");
  EXPECT_EQ(dialogs->shown[0].title, "Invalid input");
  EXPECT_EQ(dialogs->shown[0].text, GetParam().text);
  EXPECT_TRUE(port().calls.empty());
  EXPECT_TRUE(new_log().empty());
}

// The numbers sit on the edges. 65536 is one above the highest address, while 65535 passes, so
// that case reaches the channel check and fails there with 116. The channel limit follows the
// band: 410 + 115 = 525 and 862 + 69 = 931. An empty channel counts as no integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidForm,
    ::testing::Values(
        BadForm{"abc", "10", "400 MHz (410-525MHz)", "Address and Channel must be integers."},
        BadForm{"1", "", "400 MHz (410-525MHz)", "Address and Channel must be integers."},
        BadForm{"65536", "10", "400 MHz (410-525MHz)", "Address must be 0-65535."},
        BadForm{"65535", "116", "400 MHz (410-525MHz)",
                "Channel must be 0-115 for the selected band."},
        BadForm{"0", "70", "900 MHz (862-931MHz)", "Channel must be 0-69 for the selected band."}));

TEST_F(CommandTest, WriteWhileDisconnectedLogsNothingAtAll) {
  button(*window, "Write Parameters")->click();
  // Counts the whole log, not just the new lines: the one message is there from the window's
  // start, and the refused write must add none.
  EXPECT_EQ(log_messages(*window).size(), 1U);
}

TEST_F(CommandTest, TheGatherMembersBuildFromTheForm) {
  // 0x1A is 00 011 010 in bits: parity 8N1, 9600 baud and 2.4k over the air.
  EXPECT_EQ(window->_gather_sped_byte(), 0x1A);
  EXPECT_EQ(window->_gather_option_byte(), 0x40);
  const auto frame = window->_gather_param_bytes();
  // The frame is optional, and the next line dereferences it.
  ASSERT_TRUE(frame);
  EXPECT_EQ(hex_text(frame->bytes()), "C0 00 00 1A 3C 40");
  button(*window, "Restore Factory Defaults (local form only)")->click();
  // The band changes between the two restores, so the second one runs with 900 MHz selected. It
  // must give channel 6 and option byte 0x44, where the form began with channel 0x3C = 60 and
  // 0x40.
  window->band_var.set("900 MHz (862-931MHz)");
  button(*window, "Restore Factory Defaults (local form only)")->click();
  EXPECT_EQ(hex_text(window->_gather_param_bytes()->bytes()), "C0 00 00 1A 06 44");
}

}  // namespace
}  // namespace e32::testing
