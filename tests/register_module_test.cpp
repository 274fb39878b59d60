// The emulator's modules of every model: the register commands of the E22 and E220 and what
// they refuse, their key and product information, the late answer to a write, the faults, the
// E32's other kinds, the RSSI answer, and the mode each family's pins give.
#include <gtest/gtest.h>

#include "emulator/module.hpp"
#include "protocol/modes.hpp"
#include "protocol/registers.hpp"

namespace e32::emulator {
namespace {

using namespace std::chrono_literals;

// Sends hex-written command frames to emulated modules and compares the replies, as hex text, with
// fixed strings. Each test builds its own modules, so what a command writes is seen only by later
// steps of that test. Where an answer can't show the state, because a key reads as zero or a fault
// garbles the reply, the tests look at the register record itself. A name passed to this helper
// must be one find_model knows, since the result is dereferenced at once.
const Model& model(std::string_view name) { return *find_model(name); }

// Steps three characters at a time, two digits and a separator that is not looked at, so "C1 00
// 09" gives three bytes from offsets 0, 3 and 6. No trailing space is needed, and an empty string
// gives no bytes.
Bytes frame(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 3)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

// A module that stays silent becomes "-", so silence and bytes can be expected in the same column
// of a table.
std::string text(const std::optional<Bytes>& reply) { return reply ? hex_text(*reply) : "-"; }

// ---- Answers ---------------------------------------------------------------------------------

struct AnswerCase {
  const char* name;
  const char* model;
  std::vector<std::string> commands;  // sent in order
  std::string last;                   // the answer to the last, "-" for none
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class RegisterAnswers : public ::testing::TestWithParam<AnswerCase> {};

// Only the last answer is compared. The earlier commands go to the same module to set up its
// state, as when a key is written and then read back.
TEST_P(RegisterAnswers, AsTheManualsGiveThem) {
  Module m = Module::factory(model(GetParam().model));
  std::optional<Bytes> answer;
  for (const std::string& command : GetParam().commands) answer = m.answer(frame(command));
  EXPECT_EQ(text(answer), GetParam().last);
}

// A command is an opcode, a first register and a count, and a write adds its data. The E22's
// record runs from 00 to 08 and the E220's from 00 to 07, so on an E22 C1 05 04 just fits while C1
// 05 05 would reach 09 and is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterAnswers,
    ::testing::Values(
        AnswerCase{
            "E22Defaults", "E22-400T22", {"C1 00 09"}, "C1 00 09 00 00 00 62 00 17 03 00 00"},
        AnswerCase{
            "E22Of900MHz", "E22-900T30", {"C1 00 09"}, "C1 00 09 00 00 00 62 00 12 03 00 00"},
        AnswerCase{"E220Defaults", "E220-400T22", {"C1 00 08"}, "C1 00 08 00 00 62 00 17 03 00 00"},
        AnswerCase{"APartRead", "E22-400T22", {"C1 02 02"}, "C1 02 02 00 62"},
        AnswerCase{"AWriteIsAnsweredWithC1", "E22-400T22", {"C2 05 01 21"}, "C1 05 01 21"},
        AnswerCase{"AWriteIsKept", "E220-900T22", {"C0 00 02 12 34", "C1 00 02"}, "C1 00 02 12 34"},
        AnswerCase{"TheKeyReadsZero",
                   "E22-400T22",
                   {"C0 07 02 AB CD", "C1 05 04"},
                   "C1 05 04 17 03 00 00"},
        AnswerCase{
            "TheE220KeyReadsZero", "E220-400T30", {"C2 06 02 AB CD", "C1 06 02"}, "C1 06 02 00 00"},
        AnswerCase{"TheE22sProductInformation",
                   "E22-900T22",
                   {"C1 80 07"},
                   "C1 80 07 00 22 10 00 00 00 00"},
        AnswerCase{"APartOfIt", "E22-900T22", {"C1 82 01"}, "C1 82 01 10"},
        // Refused: FF FF FF.
        AnswerCase{"NoProductInformationOnAnE220", "E220-400T22", {"C1 80 07"}, "FF FF FF"},
        AnswerCase{"ReadOnlyProductInformation", "E22-400T22", {"C0 80 01 00"}, "FF FF FF"},
        AnswerCase{"AReadPastTheRecord", "E22-400T22", {"C1 05 05"}, "FF FF FF"},
        AnswerCase{"AReadPastTheE220sRecord", "E220-400T22", {"C1 00 09"}, "FF FF FF"},
        AnswerCase{"AReadOfNothing", "E22-400T22", {"C1 00 00"}, "FF FF FF"},
        AnswerCase{"AWriteOfNothing", "E22-400T22", {"C0 00 00"}, "FF FF FF"},
        AnswerCase{"AWritePastTheRecord", "E22-400T22", {"C0 08 02 00 00"}, "FF FF FF"},
        AnswerCase{"TheE32sRead", "E22-400T22", {"C1 C1 C1"}, "FF FF FF"},
        AnswerCase{"TheE32sVersion", "E220-400T22", {"C3 C3 C3"}, "FF FF FF"},
        AnswerCase{"TheE32sReset", "E22-400T22", {"C4 C4 C4"}, "FF FF FF"}),
    [](const auto& info) { return std::string(info.param.name); });

// C0 changes both the working record and the saved one, C2 the working one alone. The power-down
// is not played out: the saved record stands for what would be left after it.
TEST(RegisterModule, AKeptWriteSurvivesAPowerDownAndATemporaryOneDoesNot) {
  Module m = Module::factory(model("E22-400T22"));
  (void)m.answer(frame("C0 02 01 05"));
  (void)m.answer(frame("C2 05 01 21"));
  EXPECT_EQ(hex_text(m.registers()->record()), "00 00 05 62 00 21 03 00 00");
  EXPECT_EQ(hex_text(m.registers()->saved()), "00 00 05 62 00 17 03 00 00");
  // A failed write changes nothing.
  (void)m.answer(frame("C0 08 02 01 02"));
  // The refused write starts at register 08, which exists, and runs on to 09, which does not. The
  // last byte must still be 00: a write is taken whole or not at all.
  EXPECT_EQ(hex_text(m.registers()->record()), "00 00 05 62 00 21 03 00 00");
}

TEST(RegisterModule, KeepsTheKeyWrittenThoughItReadsZero) {
  Module m = Module::factory(model("E22-400T22"));
  // The answer to the write shows the key bytes as sent; a later read would give zeros, so the
  // record has to prove that they were kept.
  EXPECT_EQ(text(m.answer(frame("C0 07 02 AB CD"))), "C1 07 02 AB CD");
  // Each byte takes three characters in the text, so offset 21 is where byte 7 starts, the first
  // of the two key registers.
  EXPECT_EQ(hex_text(m.registers()->record()).substr(21), "AB CD");
  EXPECT_EQ(m.frame_text(frame("C1 07 02 AB CD")), "C1 07 02 ** **") << "its log masks it";
  EXPECT_EQ(Module::factory(BAND_TABLE[0]).frame_text(frame("C1 07 02 AB CD")), "C1 07 02 AB CD")
      << "an E32 has no key";
}

struct FramingCase {
  Bytes in;
  std::string commands;  // cut in order, separated by " | "
  std::string skipped;
  std::string left;
};

void PrintTo(const FramingCase& c, std::ostream* os) { *os << '"' << hex_text(c.in) << '"'; }

class RegisterFraming : public ::testing::TestWithParam<FramingCase> {};

// next_command takes what it has dealt with off the front of pending and adds the bytes it passes
// over to skipped. It gives nothing once no whole command is left, which ends the loop with a part
// command still in pending.
TEST_P(RegisterFraming, CutsEachCommandByItsLength) {
  const Module m = Module::factory(model("E22-400T22"));
  Bytes pending = GetParam().in;
  Bytes skipped;
  std::string commands;
  while (const auto command = m.next_command(pending, skipped))
    commands += (commands.empty() ? "" : " | ") + hex_text(*command);
  EXPECT_EQ(commands, GetParam().commands);
  EXPECT_EQ(hex_text(skipped), GetParam().skipped);
  EXPECT_EQ(hex_text(pending), GetParam().left);
}

// A read is three bytes long, a write three plus its count. C0 00 03 01 02 has five of its six
// bytes and so waits, while in C3 C1 00 01 the C3 is not followed by two more and is skipped so
// that the read behind it is found.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterFraming,
    ::testing::Values(
        FramingCase{{0xC1, 0x00}, "", "", "C1 00"},
        FramingCase{{0xC1, 0x00, 0x09, 0xC0, 0x05, 0x01, 0x21}, "C1 00 09 | C0 05 01 21", "", ""},
        FramingCase{{0xC0, 0x00, 0x03, 0x01, 0x02}, "", "", "C0 00 03 01 02"},
        // The E32's six-byte write: a write of nothing, and three bytes that start none.
        FramingCase{{0xC0, 0x00, 0x00, 0x1A, 0x17, 0x44}, "C0 00 00", "1A 17 44", ""},
        FramingCase{{0x55, 0xC3, 0xC3, 0xC3, 0xC4, 0xC4, 0xC4}, "C3 C3 C3 | C4 C4 C4", "55", ""},
        FramingCase{{0xC3, 0xC1, 0x00, 0x01}, "C1 00 01", "C3", ""}));

TEST(RegisterModule, ACommandCutShortIsRefusedWhereAnE32DropsIt) {
  EXPECT_EQ(text(Module::factory(model("E220-400T22")).answer_cut_short()), "FF FF FF");
  EXPECT_EQ(text(Module::factory(BAND_TABLE[0]).answer_cut_short()), "-");
  const auto silent = std::get<Fault>(parse_fault("silent"));
  EXPECT_EQ(text(Module::factory(model("E220-400T22"), silent).answer_cut_short()), "-");
}

// ---- Timing and faults -----------------------------------------------------------------------

TEST(RegisterModule, AnswersAWriteLateAndAReadAtOnce) {
  const Module m = Module::factory(model("E22-400T22"));
  EXPECT_EQ(m.answer_delay(frame("C0 05 01 21")), REGISTER_WRITE_DELAY);
  EXPECT_EQ(m.answer_delay(frame("C2 05 01 21")), REGISTER_WRITE_DELAY);
  EXPECT_EQ(m.answer_delay(frame("C1 00 09")), 0ms);
  EXPECT_EQ(m.answer_delay(frame("C0 08 02 00 00")), 0ms) << "a refusal is no write";
  const Module late =
      Module::factory(model("E22-400T22"), std::get<Fault>(parse_fault("late:300")));
  EXPECT_EQ(late.answer_delay(frame("C1 00 09")), 300ms);
  EXPECT_EQ(late.answer_delay(frame("C0 05 01 21")), 300ms + REGISTER_WRITE_DELAY);
  const Module echo =
      Module::factory(model("E22-400T22"), std::get<Fault>(parse_fault("late-echo:150")));
  // Only the 150 ms count here, as this fault sends the command back and writes nothing, which the
  // table of faults below also shows.
  EXPECT_EQ(echo.answer_delay(frame("C0 05 01 21")), 150ms);
}

struct RegisterFaultCase {
  std::string fault;
  std::string read;   // the answer to C1 00 03
  std::string write;  // to C0 02 01 07
  std::string after;  // registers 00H-02H afterwards
};

class RegisterFaults : public ::testing::TestWithParam<RegisterFaultCase> {};

TEST_P(RegisterFaults, ShapeTheAnswersOfARegisterModule) {
  Module m = Module::factory(model("E220-400T22"), std::get<Fault>(parse_fault(GetParam().fault)));
  EXPECT_EQ(text(m.answer(frame("C1 00 03"))), GetParam().read);
  EXPECT_EQ(text(m.answer(frame("C0 02 01 07"))), GetParam().write);
  // Taken from the record, not by a further read, whose answer the fault could spoil too.
  EXPECT_EQ(hex_text(ByteView(m.registers()->record()).first(3)), GetParam().after);
}

// Some faults touch only the answer and others the write as well: partial:2 cuts C1 02 01 07 to C1
// 02 yet 07 is stored, whereas ignore-write and late-echo leave 62 in place. The echo is told from
// a real answer by its first byte, C0 where a register module answers C1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterFaults,
    ::testing::Values(
        RegisterFaultCase{"silent", "-", "-", "00 00 62"},
        RegisterFaultCase{"partial:2", "C1 00", "C1 02", "00 00 07"},
        RegisterFaultCase{"zeros", "00 00 00 00 00 00", "00 00 00 00", "00 00 07"},
        RegisterFaultCase{"ignore-write", "C1 00 03 00 00 62", "-", "00 00 62"},
        RegisterFaultCase{"late-echo:150", "C1 00 03 00 00 62", "C0 02 01 07", "00 00 62"},
        RegisterFaultCase{"trickle:20", "C1 00 03 00 00 62", "C1 02 01 07", "00 00 07"}));

// ---- The E32's other kinds -------------------------------------------------------------------

struct KindCase {
  const char* model;
  std::string record;
  std::string version;
};

class E32Kinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(E32Kinds, AreTheSixByteModuleWithTheirBandAndDefaults) {
  Module m = Module::factory(model(GetParam().model));
  EXPECT_EQ(&m.model(), &model(GetParam().model));
  EXPECT_EQ(m.registers(), nullptr);
  EXPECT_EQ(text(m.answer(CMD_READ_PARAMS)), GetParam().record);
  EXPECT_EQ(text(m.answer(CMD_READ_VERSION)), GetParam().version);
  // No answer at all is expected: FF FF FF is how the register models refuse.
  EXPECT_FALSE(m.answer(frame("C1 00 06"))) << "no register commands";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, E32Kinds,
    ::testing::Values(KindCase{"E32-400T20S", "C0 00 00 1A 3C 40", "C3 32 27 30"},
                      KindCase{"E32-900T20S", "C0 00 00 1A 06 44", "C3 45 27 30"},
                      KindCase{"E32-433T20D", "C0 00 00 1A 17 44", "C3 32 27 30"},
                      KindCase{"E32-433T30D", "C0 00 00 1A 17 44", "C3 32 27 30"},
                      KindCase{"E32-900T30D", "C0 00 00 1A 06 44", "C3 45 27 30"}));

TEST(E32Kinds, TheWindowsTwoBandsAreTheirE32Kinds) {
  EXPECT_EQ(Module::factory(BAND_TABLE[0]).model().name, "E32-400T20S");
  EXPECT_EQ(Module::factory(BAND_TABLE[1]).model().name, "E32-900T20S");
  EXPECT_EQ(&band_of(model("E22-900T22")), &BAND_TABLE[1]) << "850 MHz is nearest the 900 band";
  EXPECT_EQ(&band_of(model("E220-400T30")), &BAND_TABLE[0]);
}

// ---- RSSI ------------------------------------------------------------------------------------

TEST(RegisterModule, AnswersRssiOnlyWithAmbientRssiOn) {
  Module m = Module::factory(model("E22-400T22"));
  EXPECT_FALSE(m.rssi_answer(true)) << "ambient_rssi is off by default";
  (void)m.answer(frame("C0 04 01 20"));  // REG1 bit 5
  // A level is sent as 256 plus its dBm: -110 gives 146, hex 92, and -60 gives 196, hex C4. The
  // ambient level comes first and the last message's second, 00 until something was heard.
  EXPECT_EQ(text(m.rssi_answer(false)), "C1 00 02 92 00") << "-110 dBm; nothing heard yet";
  EXPECT_EQ(text(m.rssi_answer(true)), "C1 00 02 92 C4") << "-60 dBm";
  m.set_noise_dbm(-90);
  const auto figures = rssi_figures(*m.rssi_answer(true));
  ASSERT_TRUE(figures);
  EXPECT_EQ(*figures, (RssiFigures{-90, LAST_MESSAGE_DBM}));
  EXPECT_FALSE(Module::factory(BAND_TABLE[0]).rssi_answer(true)) << "an E32 has none";
}

// ---- Pins ------------------------------------------------------------------------------------

struct PinCase {
  FamilyId family;
  ModePins pins;
  PinMode mode;
};

class Pins : public ::testing::TestWithParam<PinCase> {};

TEST_P(Pins, GiveEachFamilyItsOwnModes) {
  EXPECT_EQ(pin_mode(family(GetParam().family), GetParam().pins), GetParam().mode);
}

// The same levels mean different things: with both true the E32 and E220 are in configuration but
// the E22 is in deep sleep, and the E22's configuration, {false, true}, is other on an E32.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pins,
    ::testing::Values(PinCase{FamilyId::e32, {true, true}, PinMode::configuration},
                      PinCase{FamilyId::e32, {false, false}, PinMode::normal},
                      PinCase{FamilyId::e32, {false, true}, PinMode::other},
                      PinCase{FamilyId::e220, {true, true}, PinMode::configuration},
                      PinCase{FamilyId::e220, {true, false}, PinMode::other},
                      PinCase{FamilyId::e22, {false, true}, PinMode::configuration},
                      PinCase{FamilyId::e22, {true, true}, PinMode::deep_sleep},
                      PinCase{FamilyId::e22, {false, false}, PinMode::normal},
                      PinCase{FamilyId::e22, {true, false}, PinMode::other}));

}  // namespace
}  // namespace e32::emulator
