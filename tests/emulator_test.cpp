// The emulator's module: what it answers, what it keeps, and how each fault shapes it.
#include <gtest/gtest.h>

#include "emulator/module.hpp"

namespace e32::emulator {
namespace {

using namespace std::chrono_literals;

// Copies a frame into the Bytes that hex_text and the comparisons take. The result of bytes() is
// kept in a local so that begin and end belong to the same container.
Bytes bytes_of(const ParamFrame& f) {
  const auto b = f.bytes();
  return {b.begin(), b.end()};
}

// Every byte after the HEAD differs from the 400 band's defaults 00 00 1A 3C 40, so a byte that a
// write failed to store shows up in the comparison.
const Bytes kWrite{0xC0, 0x01, 0x02, 0xBD, 0x17, 0xBF};
// The HEAD C2 asks for the settings to be applied but not saved. The values differ from those of
// kWrite too, so the tests can tell which of the two writes a module holds.
const Bytes kWriteNoSave{0xC2, 0x00, 0x05, 0x1A, 0x0A, 0x44};

// The two bands differ in the channel, 3C against 06, in the last byte, 40 against 44, and in the
// second version byte, 32 against 45.
TEST(EmulatedModule, AFreshModuleHoldsItsBandsDefaultsAndVersion) {
  Module m400 = Module::factory(BAND_TABLE[0]);
  EXPECT_EQ(hex_text(*m400.answer(CMD_READ_PARAMS)), "C0 00 00 1A 3C 40");
  EXPECT_EQ(hex_text(*m400.answer(CMD_READ_VERSION)), "C3 32 27 30");
  Module m900 = Module::factory(BAND_TABLE[1]);
  EXPECT_EQ(hex_text(*m900.answer(CMD_READ_PARAMS)), "C0 00 00 1A 06 44");
  EXPECT_EQ(hex_text(*m900.answer(CMD_READ_VERSION)), "C3 45 27 30");
}

// The order matters: the saved write comes first, then the unsaved one over it, so that the reset
// has something to undo and something other than the factory defaults to return to.
TEST(EmulatedModule, SavedWritesSurviveAResetAndUnsavedOnesDoNot) {
  Module m = Module::factory(BAND_TABLE[0]);
  EXPECT_FALSE(m.answer(kWrite)) << "writes are not answered";
  EXPECT_EQ(hex_text(*m.answer(CMD_READ_PARAMS)), "C0 01 02 BD 17 BF");
  EXPECT_FALSE(m.answer(kWriteNoSave));
  EXPECT_EQ(hex_text(*m.answer(CMD_READ_PARAMS)), "C0 00 05 1A 0A 44")
      << "applied, and reported with the saving HEAD";
  // The saved copy is kept apart from the record in use, and the C2 write has left it alone.
  EXPECT_EQ(hex_text(bytes_of(m.saved())), "C0 01 02 BD 17 BF");
  // A reset gives no answer, like a write; its effect is seen in the next read, which shows the
  // saved settings again.
  EXPECT_FALSE(m.answer(CMD_RESET));
  EXPECT_EQ(hex_text(*m.answer(CMD_READ_PARAMS)), "C0 01 02 BD 17 BF");
}

// The first bytes begin like a read, but a command of this kind repeats its byte three times. The
// record is checked as well, since a module could stay quiet and still change.
TEST(EmulatedModule, UnknownCommandsAreIgnored) {
  Module m = Module::factory(BAND_TABLE[0]);
  EXPECT_FALSE(m.answer(Bytes{0xC1, 0xC1, 0xC2}));
  EXPECT_FALSE(m.answer(Bytes{0x12, 0x34, 0x56}));
  EXPECT_EQ(hex_text(bytes_of(m.record())), "C0 00 00 1A 3C 40");
}

// One fault and its effect on a fresh module of the 400 band: two reads, then a saving write.
struct FaultCase {
  std::string text;
  std::string params;   // the answer to C1 C1 C1, "-" for none
  std::string version;  // to C3 C3 C3
  // The record after kWrite, taken from the module itself, as a silent one could not be asked for
  // it.
  std::string after_write;
};

class Faults : public ::testing::TestWithParam<FaultCase> {};

// Both reads come before the write, so params shows the factory defaults as the fault lets them
// through. For partial:4 that is the first four bytes, C0 00 00 1A, while the version answer, four
// bytes long, comes whole.
TEST_P(Faults, ShapeEveryAnswer) {
  auto parsed = parse_fault(GetParam().text);
  // The streamed message is evaluated on failure alone, when the variant does hold the error text;
  // otherwise std::get would throw here.
  ASSERT_TRUE(std::holds_alternative<Fault>(parsed)) << std::get<std::string>(parsed);
  Module m = Module::factory(BAND_TABLE[0], std::get<Fault>(parsed));
  // Keeps no answer, shown as "-", apart from an answer of no bytes, shown as "". That is the
  // difference between silent and partial:0.
  const auto text = [](const std::optional<Bytes>& b) { return b ? hex_text(*b) : "-"; };
  EXPECT_EQ(text(m.answer(CMD_READ_PARAMS)), GetParam().params);
  EXPECT_EQ(text(m.answer(CMD_READ_VERSION)), GetParam().version);
  (void)m.answer(kWrite);
  EXPECT_EQ(hex_text(bytes_of(m.record())), GetParam().after_write);
}

// Faults that concern timing leave the bytes as they are: trickle and late answer like a sound
// module. Both ignore-write and late-echo keep the old record after the write, while partial and
// zeros spoil answers but still store it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Faults,
    ::testing::Values(
        FaultCase{"silent", "-", "-", "C0 00 00 1A 3C 40"},
        FaultCase{"partial:4", "C0 00 00 1A", "C3 32 27 30", "C0 01 02 BD 17 BF"},
        FaultCase{"partial:0", "", "", "C0 01 02 BD 17 BF"},
        FaultCase{"zeros", "00 00 00 00 00 00", "00 00 00 00", "C0 01 02 BD 17 BF"},
        FaultCase{"ignore-write", "C0 00 00 1A 3C 40", "C3 32 27 30", "C0 00 00 1A 3C 40"},
        FaultCase{"trickle:20", "C0 00 00 1A 3C 40", "C3 32 27 30", "C0 01 02 BD 17 BF"},
        FaultCase{"late-echo:150", "C0 00 00 1A 3C 40", "C3 32 27 30", "C0 00 00 1A 3C 40"},
        FaultCase{"late:300", "C0 00 00 1A 3C 40", "C3 32 27 30", "C0 01 02 BD 17 BF"}));

// The longer of the two times wins. With trickle:20 the usual byte time becomes 20 ms, but on a
// line whose bytes take 30 ms the interval stays 30.
TEST(Faults, TrickleSetsTheTimeBetweenBytesAndNeverGoesBelowTheWire) {
  const auto trickle = std::get<Fault>(parse_fault("trickle:20"));
  EXPECT_EQ(Module::factory(BAND_TABLE[0], trickle).byte_interval(BYTE_TIME), 20ms);
  EXPECT_EQ(Module::factory(BAND_TABLE[0]).byte_interval(BYTE_TIME), BYTE_TIME);
  EXPECT_EQ(Module::factory(BAND_TABLE[0], trickle).byte_interval(30ms), 30ms);
}

// The echo is the written frame unchanged, C2 included, where a read afterwards would report C0.
TEST(Faults, ALateEchoAnswersAWriteWithItselfAfterItsTime) {
  Module m = Module::factory(BAND_TABLE[0], std::get<Fault>(parse_fault("late-echo:150")));
  EXPECT_EQ(m.answer_delay(kWrite), 150ms);
  EXPECT_EQ(hex_text(*m.answer(kWriteNoSave)), "C2 00 05 1A 0A 44");
  EXPECT_EQ(m.answer_delay(CMD_READ_PARAMS), 0ms) << "only a write comes back late";
  EXPECT_EQ(Module::factory(BAND_TABLE[0]).answer_delay(kWrite), 0ms);
}

// The wait falls before the answer, not between its bytes, so late and trickle each leave the
// other's figure alone.
TEST(Faults, LateDelaysTheAnswerAloneAndOnlyItDoes) {
  const auto late = std::get<Fault>(parse_fault("late:300"));
  EXPECT_EQ(Module::factory(BAND_TABLE[0], late).answer_delay(CMD_READ_PARAMS), 300ms);
  EXPECT_EQ(Module::factory(BAND_TABLE[0], late).byte_interval(BYTE_TIME), BYTE_TIME);
  EXPECT_EQ(Module::factory(BAND_TABLE[0], std::get<Fault>(parse_fault("trickle:20")))
                .answer_delay(CMD_READ_PARAMS),
            0ms);
}

// Names are matched exactly, with no capitals or spaces allowed. The rows probe the edges:
// partial:6 is refused where partial:0 and partial:4 are taken, and times of 0 and 10001 are
// refused for each fault that has one.
TEST(Faults, MalformedTextsAreRefusedWithTheList) {
  for (const char* text :
       {"", "Silent", "partial", "partial:", "partial:6", "partial:-1", "partial: 2", "trickle:0",
        "trickle:x", "trickle:10001", "zero", "late-echo", "late-echo:0", "late-echo:10001", "late",
        "late:0", "late:-5", "late:10001"}) {
    const auto parsed = parse_fault(text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << '"' << text << '"';
  }
  // The whole sentence is compared, so a fault added to the parser has to be added here too.
  EXPECT_EQ(std::get<std::string>(parse_fault("loud")),
            "unknown fault 'loud'; the faults are silent, partial:N, trickle:MS, zeros, "
            "ignore-write, late-echo:MS, late:MS");
}

// A length of 0 means that more bytes are needed. The HEAD decides the size, three for C1 and six
// for C0 and C2, and surplus bytes are not counted: C1 C1 C1 C3 gives 3, leaving C3 for the next
// command.
TEST(Frames, CommandsAreCutWhenWhole) {
  EXPECT_EQ(complete_frame_length(Bytes{}), 0U);
  EXPECT_EQ(complete_frame_length(Bytes{0xC1, 0xC1}), 0U);
  EXPECT_EQ(complete_frame_length(Bytes{0xC1, 0xC1, 0xC1, 0xC3}), 3U);
  EXPECT_EQ(complete_frame_length(Bytes{0xC0, 0, 0, 0x1A, 0x3C}), 0U);
  EXPECT_EQ(complete_frame_length(Bytes{0xC2, 0, 0, 0x1A, 0x3C, 0x40}), 6U);
}

// A stretch of input and the three places its bytes can end up in; together they account for all
// of it.
struct FramingCase {
  Bytes in;
  std::string commands;  // cut in order, separated by " | "
  std::string skipped;
  std::string left;  // the front of a command still to come
};

void PrintTo(const FramingCase& c, std::ostream* os) { *os << '"' << hex_text(c.in) << '"'; }

class Framing : public ::testing::TestWithParam<FramingCase> {};

// Drains the input until no whole command is left. For C3 C3 C1 C1 C1 C1 the third byte shows that
// C3 C3 starts nothing, so those two are skipped, C1 C1 C1 is cut, and the last C1 stays as a
// possible beginning.
TEST_P(Framing, CutsWholeCommandsAndSkipsBytesThatStartNone) {
  // A copy, because next_command takes what it has dealt with off the front and the parameter is
  // constant.
  Bytes pending = GetParam().in;
  Bytes skipped;
  std::string commands;
  // The skipped bytes pile up over all the calls, including the last one that returns no command.
  while (const auto command = next_command(pending, skipped))
    commands += (commands.empty() ? "" : " | ") + hex_text(*command);
  EXPECT_EQ(commands, GetParam().commands);
  EXPECT_EQ(hex_text(skipped), GetParam().skipped);
  EXPECT_EQ(hex_text(pending), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Framing,
    ::testing::Values(
        FramingCase{{}, "", "", ""}, FramingCase{{0xC1, 0xC1}, "", "", "C1 C1"},
        FramingCase{{0xC0, 0x01, 0x02}, "", "", "C0 01 02"},
        FramingCase{{0x12, 0x55, 0xFF, 0xC3, 0xC3, 0xC3}, "C3 C3 C3", "12 55 FF", ""},
        FramingCase{{0xC5, 0xBF, 0x00}, "", "C5 BF 00", ""},
        FramingCase{{0xC1, 0xC3, 0xC3, 0xC3}, "C3 C3 C3", "C1", ""},
        FramingCase{{0xC4, 0xC4, 0xC1, 0xC1, 0xC1}, "C1 C1 C1", "C4 C4", ""},
        FramingCase{{0xC3, 0xC3, 0xC1, 0xC1, 0xC1, 0xC1}, "C1 C1 C1", "C3 C3", "C1"},
        FramingCase{{0xC2, 0, 0, 0x1A, 0x3C, 0x40, 0xC4, 0xC4, 0xC4, 0xC1, 0xC1, 0xC1},
                    "C2 00 00 1A 3C 40 | C4 C4 C4 | C1 C1 C1",
                    "",
                    ""},
        // A write takes any five bytes: only a silence on the line tells a stray head apart.
        FramingCase{{0xC0, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3}, "C0 C3 C3 C3 C3 C3", "", ""}));

}  // namespace
}  // namespace e32::emulator
