/*
 * Checks the byte-level protocol: the tables between form labels and register codes, the reading
 * of whole numbers from typed text, the six-byte parameter frame and the four-byte version reply.
 * Form values pass through the tables into bit fields and from there into a frame, and a reply
 * goes the opposite way. Worked frames are compared with literal hex, so a packing error that
 * unpacking mirrors still shows. The tests share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "protocol/code_tables.hpp"
#include "protocol/frames.hpp"
#include "protocol/whole_number.hpp"

namespace e32 {
namespace {

// ---- Code tables ---------------------------------------------------------------------------

TEST(CodeTables, LookupsFindTheirRowAndFallBackToTheFirst) {
  EXPECT_EQ(label_to_code(BAUD_TABLE, 9600LL), 3);
  EXPECT_EQ(label_to_code(BAUD_TABLE, 115200LL), 7);
  // 300 has no row, so the answer is the first row's code. The caller gets no sign of the miss:
  // 1200 has the same code 0.
  EXPECT_EQ(label_to_code(BAUD_TABLE, 300LL), 0);
  EXPECT_EQ(value_to_label(BAUD_TABLE, 7), 115200);
  EXPECT_EQ(value_to_label(BAUD_TABLE, 8), 1200);

  EXPECT_EQ(label_to_code(PARITY_TABLE, std::string_view("8E1")), 2);
  EXPECT_EQ(label_to_code(PARITY_TABLE, std::string_view("8n1")), 0);  // exact, case-sensitive
  // This line is what proves the match case-sensitive. 8E1 has code 2, so folding case would give
  // 2 here, while 8n1 gives 0 either way because 8N1 is the first row itself.
  EXPECT_EQ(label_to_code(PARITY_TABLE, std::string_view("8e1")), 0);
  EXPECT_EQ(value_to_label(PARITY_TABLE, 3), "8N1");

  EXPECT_EQ(label_to_code(POWER_TABLE, 20LL), 0);
  EXPECT_EQ(label_to_code(POWER_TABLE, 10LL), 3);
  EXPECT_EQ(value_to_label(POWER_TABLE, 1), 17);

  EXPECT_EQ(label_to_code(WAKEUP_TABLE, 2000LL), 7);
  EXPECT_EQ(label_to_code(AIRRATE_TABLE, std::string_view("19.2k")), 5);
  EXPECT_EQ(label_to_code(AIRRATE_TABLE, std::string_view("38.4k")), 0);
}

// Codes 5, 6 and 7 share the label 19.2k, but the label maps back to 5 alone, so a raw 6 or 7 does
// not survive a trip through the form. Codes outside 0-7 give 2.4k and not 0.3k, the label of code
// 0.
TEST(CodeTables, EveryRawAirCodeHasALabelAndSixAndSevenReadAsTheFastest) {
  const std::vector<std::string_view> expected{"0.3k", "1.2k",  "2.4k",  "4.8k",
                                               "9.6k", "19.2k", "19.2k", "19.2k"};
  for (int code = 0; code < 8; ++code) EXPECT_EQ(airrate_label_for_raw(code), expected[code]);
  EXPECT_EQ(airrate_label_for_raw(8), "2.4k");
  EXPECT_EQ(airrate_label_for_raw(-1), "2.4k");
}

TEST(CodeTables, BandsInOrderWithTheirRanges) {
  // ASSERT ends the test here, because the lines below index both rows.
  ASSERT_EQ(BAND_TABLE.size(), 2U);
  EXPECT_EQ(BAND_TABLE[0].label, "400 MHz (410-525MHz)");
  // The highest channel must land on the upper edge that the label promises: from a base of 410
  // that takes 115 channels, as 410 + 115 = 525.
  EXPECT_EQ(BAND_TABLE[0].base + BAND_TABLE[0].max_chan, 525);
  EXPECT_EQ(BAND_TABLE[1].label, "900 MHz (862-931MHz)");
  EXPECT_EQ(BAND_TABLE[1].base + BAND_TABLE[1].max_chan, 931);
  // The result points at the table's own row, and only the full label matches. Unlike the code
  // lookups there is no fallback row, so a caller must check for nullptr.
  EXPECT_EQ(find_band("900 MHz (862-931MHz)"), &BAND_TABLE[1]);
  EXPECT_EQ(find_band("900 MHz"), nullptr);
  EXPECT_EQ(find_band(""), nullptr);
}

// ---- Whole-number reading ------------------------------------------------------------------

struct NumberCase {
  std::string text;
  // nullopt means that the text is no whole number; a number too large to hold still has a value.
  std::optional<long long> value;
};

class WholeNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(WholeNumber, ReadsOnlyBlanksSignAndDigits) {
  EXPECT_EQ(read_whole_number(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Oversized input is clamped to this magnitude on both sides. Fifty nines after a minus give
// -kMax, which is one above the smallest long long.
constexpr long long kMax = std::numeric_limits<long long>::max();

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNumber,
    ::testing::Values(NumberCase{"0", 0}, NumberCase{"60", 60}, NumberCase{"007", 7},
                      NumberCase{"  42  ", 42}, NumberCase{"\t42\n", 42}, NumberCase{"+5", 5},
                      NumberCase{"-5", -5}, NumberCase{" -0 ", 0}, NumberCase{"", std::nullopt},
                      NumberCase{"   ", std::nullopt}, NumberCase{"+", std::nullopt},
                      NumberCase{"-", std::nullopt}, NumberCase{"1.0", std::nullopt},
                      NumberCase{"0x10", std::nullopt}, NumberCase{"abc", std::nullopt},
                      NumberCase{"12a", std::nullopt}, NumberCase{"1 2", std::nullopt},
                      NumberCase{"+-1", std::nullopt}, NumberCase{"- 1", std::nullopt},
                      NumberCase{"1_000", std::nullopt}, NumberCase{"\xd9\xa3", std::nullopt},
                      NumberCase{"9223372036854775807", kMax},
                      NumberCase{"9223372036854775808", kMax},
                      NumberCase{std::string(50, '9'), kMax},
                      NumberCase{"-" + std::string(50, '9'), -kMax}));

// A range check has to see an oversized entry as out of range, not as zero or a wrapped value.
// After clamping, the first number is above 65535 and the second below 0.
TEST(WholeNumberRange, FiftyDigitsIsAHugeNumberNotZeroNorInvalid) {
  const auto huge = read_whole_number("1" + std::string(49, '0'));
  ASSERT_TRUE(huge.has_value());
  EXPECT_GT(*huge, 65535);
  const auto tiny = read_whole_number("-1" + std::string(49, '0'));
  ASSERT_TRUE(tiny.has_value());
  EXPECT_LT(*tiny, 0);
}

// ---- Frames --------------------------------------------------------------------------------

TEST(Frames, CommandsHeadsAndReplyLengths) {
  EXPECT_EQ(hex_text(CMD_READ_PARAMS), "C1 C1 C1");
  EXPECT_EQ(hex_text(CMD_READ_VERSION), "C3 C3 C3");
  EXPECT_EQ(hex_text(CMD_RESET), "C4 C4 C4");
  EXPECT_EQ(HEAD_SAVE, 0xC0);
  EXPECT_EQ(HEAD_NO_SAVE, 0xC2);
  // A parameter reply is the head, two address bytes, sped, chan and option, hence six.
  EXPECT_EQ(PARAM_REPLY_LEN, 6U);
  EXPECT_EQ(VERSION_REPLY_LEN, 4U);
}

TEST(Frames, HexTextIsUppercasePairsWithOneBlankBetween) {
  EXPECT_EQ(hex_text(Bytes{}), "");
  EXPECT_EQ(hex_text(Bytes{0x0A}), "0A");
  EXPECT_EQ(hex_text(Bytes{0x00, 0xFF, 0xab}), "00 FF AB");
}

struct WorkedFrame {
  const char* name;
  int address;
  int chan;
  std::uint8_t head;
  // Parity, baud and air rate, taking 2, 3 and 3 bits from the top. {2, 7, 5} is 10 111 101, or
  // 0xBD.
  SpedFields sped;
  // These take 1, 1, 3, 1 and 2 bits from the top. {1, 0, 7, 1, 3} is 1 0 111 1 11, or 0xBF.
  OptionFields option;
  const char* hex;
};

class WorkedFrames : public ::testing::TestWithParam<WorkedFrame> {};

TEST_P(WorkedFrames, PackToTheFrameAndUnpackBack) {
  const WorkedFrame& w = GetParam();
  ParamFrame frame;
  frame.head = w.head;
  frame.set_address(w.address);
  frame.sped = pack_sped(w.sped);
  frame.chan = static_cast<std::uint8_t>(w.chan);
  frame.option = pack_option(w.option);
  EXPECT_EQ(hex_text(frame.bytes()), w.hex);

  const auto bytes = frame.bytes();
  const auto back = ParamFrame::from_bytes(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->address(), w.address);
  EXPECT_EQ(unpack_sped(back->sped), w.sped);
  EXPECT_EQ(unpack_option(back->option), w.option);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, WorkedFrames,
    ::testing::Values(
        // save, address 0, channel 60, 9600 baud, 8N1, 2.4k, 20 dBm, transparent, push-pull, FEC
        // off, 250 ms
        WorkedFrame{"defaults400", 0, 60, 0xC0, {0, 3, 2}, {0, 1, 0, 0, 0}, "C0 00 00 1A 3C 40"},
        WorkedFrame{"defaults900", 0, 6, 0xC0, {0, 3, 2}, {0, 1, 0, 1, 0}, "C0 00 00 1A 06 44"},
        // no save, 258, channel 23, 115200, 8E1, 19.2k, 10 dBm, fixed, open-drain, 2000 ms, FEC on
        WorkedFrame{"third", 258, 23, 0xC2, {2, 7, 5}, {1, 0, 7, 1, 3}, "C2 01 02 BD 17 BF"}),
    [](const auto& info) { return std::string(info.param.name); });

// 258 is 1 * 256 + 2, so addh is 01 and addl is 02. 255 and 256 lie on either side of the carry
// into the high byte.
TEST(Frames, AddressTravelsHighByteFirst) {
  for (const auto& [address, hex] : std::vector<std::pair<int, std::string>>{
           {0, "00 00"}, {255, "00 FF"}, {256, "01 00"}, {258, "01 02"}, {65535, "FF FF"}}) {
    ParamFrame frame;
    frame.set_address(address);
    EXPECT_EQ(hex_text(Bytes{frame.addh, frame.addl}), hex) << address;
    EXPECT_EQ(frame.address(), address);
  }
}

TEST(Frames, UnpackingEdgeBytes) {
  EXPECT_EQ(unpack_sped(0xC0), (SpedFields{3, 0, 0}));
  EXPECT_EQ(unpack_sped(0xFF), (SpedFields{3, 7, 7}));
  EXPECT_EQ(unpack_option(0xFF), (OptionFields{1, 1, 7, 1, 3}));
  EXPECT_EQ(unpack_option(0x00), (OptionFields{0, 0, 0, 0, 0}));
}

// The fields cover all eight bits of either byte, so even codes without a label of their own
// survive. The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop
// would not end.
TEST(Frames, EveryByteUnpacksAndPacksToItself) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    EXPECT_EQ(pack_sped(unpack_sped(byte)), byte);
    EXPECT_EQ(pack_option(unpack_option(byte)), byte);
  }
}

TEST(Frames, AFieldTooWideCannotSpillIntoItsNeighbours) {
  // 8 is 1000 in binary and the air rate keeps three bits, which leaves 000. Unmasked, the fourth
  // bit would land in the baud field and give 0x08.
  EXPECT_EQ(pack_sped({0, 0, 8}), 0x00);
  EXPECT_EQ(pack_option({0, 0, 0, 0, 4}), 0x00);
}

TEST(Frames, RoundTripNormalisationTouchesOnlyWhatTheFormCannotHold) {
  // The result of from_bytes is dereferenced unchecked, so each input here needs at least six
  // bytes.
  const auto normalised = [](Bytes b) {
    return hex_text(round_trip_normalised(*ParamFrame::from_bytes(b)).bytes());
  };
  EXPECT_EQ(normalised({0xC0, 0x01, 0x02, 0x1A, 0x17, 0xFF}), "C0 01 02 1A 17 FF");
  EXPECT_EQ(normalised({0xC2, 0x01, 0x02, 0x1A, 0x17, 0xFF}), "C2 01 02 1A 17 FF");
  EXPECT_EQ(normalised({0xC1, 0x00, 0x00, 0x1A, 0x3C, 0x40}), "C2 00 00 1A 3C 40");  // any head
  EXPECT_EQ(normalised({0x00, 0x00, 0x00, 0x1A, 0x3C, 0x40}), "C2 00 00 1A 3C 40");
  EXPECT_EQ(normalised({0xC0, 0x00, 0x00, 0xC0, 0x3C, 0x40}), "C0 00 00 00 3C 40");  // parity 3
  // 0x1E is 00 011 110. Air code 6 becomes 5, the code of the label 19.2k, which gives 00 011 101,
  // or 0x1D. In 0xFF below, parity 3 also drops to 0, leaving 00 111 101, or 0x3D.
  EXPECT_EQ(normalised({0xC0, 0x00, 0x00, 0x1E, 0x3C, 0x40}), "C0 00 00 1D 3C 40");  // air 6
  EXPECT_EQ(normalised({0xC0, 0x00, 0x00, 0xFF, 0x3C, 0x40}), "C0 00 00 3D 3C 40");  // both
}

TEST(Frames, ShortRepliesAreNoFrameAndSurplusIsIgnored) {
  EXPECT_FALSE(ParamFrame::from_bytes(Bytes{0xC0, 0, 0, 0x1A, 0x3C}));
  const auto frame = ParamFrame::from_bytes(Bytes{0xC0, 0, 0, 0x1A, 0x3C, 0x40, 0x99});
  ASSERT_TRUE(frame);
  EXPECT_EQ(hex_text(frame->bytes()), "C0 00 00 1A 3C 40");
}

// ---- Version reply -------------------------------------------------------------------------

TEST(Version, FrequencyCodesAndTheirFallback) {
  const std::vector<std::pair<std::uint8_t, std::string>> cases{
      {0x32, "433MHz"}, {0x38, "470MHz"},         {0x45, "868MHz"},        {0x44, "915MHz"},
      {0x46, "170MHz"}, {0x99, "unknown (0x99)"}, {0x0A, "unknown (0x0A)"}};
  for (const auto& [code, text] : cases) EXPECT_EQ(band_text(code), text);
}

// The head is not compared with 0xC3: a reply that starts with 0x00 decodes as well. Only the
// length can make decoding fail.
TEST(Version, DecodesAnyFirstByteAndNeedsFourBytes) {
  const auto info = decode_version(Bytes{0xC3, 0x32, 0x27, 0x30});
  ASSERT_TRUE(info);
  EXPECT_EQ(english(version_line(*info)),
            "Frequency band: 433MHz, Firmware version: 0x27, raw features byte: 0x30");
  const auto other = decode_version(Bytes{0x00, 0x99, 0x0B, 0xFF});
  ASSERT_TRUE(other);
  EXPECT_EQ(english(version_line(*other)),
            "Frequency band: unknown (0x99), Firmware version: 0x0B, raw features byte: 0xFF");
  // The bytes need a named object, since the views below only refer to them. Length 0 is the empty
  // reply that a time-out leaves.
  const Bytes full{0xC3, 0x32, 0x27, 0x30};
  for (std::size_t n = 0; n < 4; ++n)
    EXPECT_FALSE(decode_version(ByteView(full).first(n))) << n << " bytes";
}

}  // namespace
}  // namespace e32
