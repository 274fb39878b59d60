/*
 * Checks the rules by which two radio modules hear each other, the time a message takes, and the
 * framing of probes. Small builders make a Station from a known base and change single settings;
 * the parameterised suites feed such pairs to check_pair or reasons_not_heard and compare the
 * exact words returned. The timing cases compare air_time, uart_byte_time and message_time with
 * sums worked out by hand. The probe tests pass bytes from make_probe through a ProbeScanner, cut,
 * merged, damaged or mixed with noise, and read the events from feed and then flush.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "protocol/air.hpp"
#include "protocol/probe.hpp"
#include "protocol/registers.hpp"

namespace e32 {
namespace {

// Both point into BAND_TABLE, so the tests rest on its order: 400 MHz first, 900 MHz second. The
// text expected in bands_differ shows if that order changes.
const BandEntry* const BAND_400 = &BAND_TABLE[0];
const BandEntry* const BAND_900 = &BAND_TABLE[1];

// A module of the 400 band: address 7, channel 10, 9600 8N1, 2.4k, FEC on, transparent.
Station station(int address = 7, int chan = 10) {
  Station s{BAND_400, {}};
  s.record.set_address(address);
  // The record holds the channel in one byte, so a chan above 255 would wrap silently.
  s.record.chan = static_cast<std::uint8_t>(chan);
  // In the order parity, baud code, air code: 0 is 8N1, 3 is 9600 baud and 2 is 2.4k.
  s.record.sped = pack_sped({0, 3, 2});
  // The two ones are the IO drive and FEC. The zeros leave the module transparent, with a wake-up
  // of 250 ms and 20 dBm.
  s.record.option = pack_option({0, 1, 0, 1, 0});
  return s;
}

// Replaces all of sped, so a case must give parity and baud again even when it changes the air
// rate alone.
Station with_sped(Station s, SpedFields sped) {
  s.record.sped = pack_sped(sped);
  return s;
}

// Unpacks the option, lets `change` alter single fields and packs it again, so the fields not
// named keep their values. `change` is a plain function pointer: a lambda given here may capture
// nothing.
Station with_option(Station s, void (*change)(OptionFields&)) {
  OptionFields o = unpack_option(s.record.option);
  change(o);
  s.record.option = pack_option(o);
  return s;
}

// With this bit set in the sender, check_pair gives a header and no longer asks for equal
// addresses or channels.
Station fixed(Station s) {
  return with_option(std::move(s), [](OptionFields& o) { o.fixed = 1; });
}

// `from` sends and `to` receives. The two are not interchangeable, since a fixed sender is judged
// by other rules than a fixed receiver.
struct PairCase {
  const char* name;
  Station from;
  Station to;
  std::vector<std::string> reasons;  // none: they talk
};

class PairCheck : public ::testing::TestWithParam<PairCase> {};

// The reasons are compared as a whole list, so their wording and order are fixed too, and `ok`
// must hold exactly when the list is empty.
TEST_P(PairCheck, SaysWhetherAndWhyNot) {
  const PairCase& c = GetParam();
  const PairVerdict verdict = check_pair(c.from, c.to);
  EXPECT_EQ(verdict.ok, c.reasons.empty());
  EXPECT_EQ(verdict.reasons, c.reasons);
}

// Up to the last, a case expects one reason at most, so a failure points to one rule. The last
// breaks four rules at once and pins the order of the reasons: channel, air rate, FEC, address.
INSTANTIATE_TEST_SUITE_P(
    EachRuleAlone, PairCheck,
    ::testing::Values(
        PairCase{"same_settings", station(), station(), {}},
        PairCase{"bands_differ",
                 station(),
                 [] {
                   // Only the band pointer changes and the record stays the same, so nothing but
                   // the band rule can object.
                   Station s = station();
                   s.band = BAND_900;
                   return s;
                 }(),
                 {"the bands differ (400 MHz and 900 MHz)"}},
        PairCase{
            "channels_differ", station(7, 10), station(7, 11), {"the channels differ (10 and 11)"}},
        PairCase{"air_rates_differ",
                 station(),
                 with_sped(station(), {0, 3, 4}),
                 {"the air rates differ (2.4k and 9.6k)"}},
        // Codes 5, 6 and 7 are all 19.2k.
        PairCase{"air_codes_6_and_5_agree",
                 with_sped(station(), {0, 3, 6}),
                 with_sped(station(), {0, 3, 5}),
                 {}},
        PairCase{"fec_differs",
                 station(),
                 with_option(station(), [](OptionFields& o) { o.fec = 0; }),
                 {"FEC differs (on and off)"}},
        PairCase{
            "addresses_differ",
            station(7),
            station(8),
            {"the addresses differ (7 (0x0007) and 8 (0x0008)) and neither is 65535 (0xFFFF)"}},
        PairCase{"sender_broadcasts", station(0xFFFF), station(8), {}},
        PairCase{"receiver_monitors", station(7), station(0xFFFF), {}},
        // A fixed sender reaches any address and channel with the right header.
        PairCase{
            "fixed_sender_other_address_and_channel", fixed(station(7, 10)), station(300, 4), {}},
        PairCase{"fixed_sender_rate_differs",
                 fixed(station()),
                 with_sped(station(300), {0, 3, 0}),
                 {"the air rates differ (2.4k and 0.3k)"}},
        // UART, power and IO drive are no part of the air.
        PairCase{"uart_power_and_drive_differ",
                 station(),
                 with_option(with_sped(station(), {2, 7, 2}),
                             [](OptionFields& o) {
                               // The air code stays 2 while parity and baud change, and these two
                               // fields change beside them; none of the four may give a reason.
                               o.power_code = 3;
                               o.io_drive = 0;
                             }),
                 {}},
        PairCase{
            "several_at_once",
            station(7, 10),
            with_option(with_sped(station(8, 11), {0, 3, 1}), [](OptionFields& o) { o.fec = 0; }),
            {"the channels differ (10 and 11)", "the air rates differ (2.4k and 1.2k)",
             "FEC differs (on and off)",
             "the addresses differ (7 (0x0007) and 8 (0x0008)) and neither is 65535 "
             "(0xFFFF)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The header goes address high byte first, then the channel. Address 0x0107 has two different
// bytes, so a swap would show as 07 01.
TEST(PairCheckHeader, AFixedSenderIsToldTheReceiversAddressAndChannelATransparentOneNothing) {
  const PairVerdict to_fixed = check_pair(fixed(station(7, 10)), station(0x0107, 0x0A));
  // Stops the test if there is no header, since the next line dereferences the optional.
  ASSERT_TRUE(to_fixed.header);
  EXPECT_EQ(hex_text(*to_fixed.header), "01 07 0A");
  EXPECT_FALSE(check_pair(station(), station()).header);
  // A monitoring receiver is reached by a header of its own address: a broadcast.
  EXPECT_EQ(hex_text(*check_pair(fixed(station()), station(0xFFFF, 3)).header), "FF FF 03");
}

// An advisory leaves `ok` true. The expected order is UART, power, IO drive, wake-up, and each is
// known by a part of its text, so the rest of the wording may change.
TEST(PairCheckAdvisories, NameWhatIsNoPartOfTheAirAndAShortWakeUpOnlyAsAdvice) {
  const PairVerdict same = check_pair(station(), station());
  EXPECT_TRUE(same.advisories.empty());

  // Parity 2 with baud code 7 is 115200 8E1; the air code stays 2, so the pair still talks.
  Station rx = with_option(with_sped(station(), {2, 7, 2}), [](OptionFields& o) {
    o.power_code = 3;
    o.io_drive = 0;
    o.wake_code = 3;  // 1000 ms
  });
  const PairVerdict verdict = check_pair(station(), rx);
  EXPECT_TRUE(verdict.ok);
  // The size must be right before the entries are indexed below.
  ASSERT_EQ(verdict.advisories.size(), 4U);
  EXPECT_NE(verdict.advisories[0].find("9600 8N1 and 115200 8E1"), std::string::npos);
  EXPECT_NE(verdict.advisories[1].find("20 and 10 dBm"), std::string::npos);
  EXPECT_NE(verdict.advisories[2].find("IO drives"), std::string::npos);
  // The sender keeps wake-up code 0, 250 ms, which is too short for a receiver that wakes once in
  // 1000 ms.
  EXPECT_NE(verdict.advisories[3].find("250 ms is less than 1000 ms"), std::string::npos);
  // The other way round the sender's wake-up is the longer: no advice on it.
  EXPECT_EQ(check_pair(rx, station()).advisories.size(), 3U);
}

// A fixed header, given as its address and channel, and whether `receiver` takes a packet sent
// under it.
struct HeardCase {
  const char* name;
  int address;
  int channel;
  Station receiver;
  bool heard;
};

class FixedTransmission : public ::testing::TestWithParam<HeardCase> {};

TEST_P(FixedTransmission, IsTakenOnlyWhereItsHeaderLeads) {
  const HeardCase& c = GetParam();
  // The sender sits at address 1 on channel 1, which no receiver below shares, so a packet can be
  // heard only through its header.
  const Transmission sent = fixed_from(fixed(station(1, 1)), c.address, c.channel);
  EXPECT_EQ(reasons_not_heard(sent, c.receiver).empty(), c.heard);
}

// A header of 0xFFFF and a receiver at 0xFFFF both set the address rule aside. The channel still
// counts: broadcast_on_another_channel stays unheard.
INSTANTIATE_TEST_SUITE_P(
    Headers, FixedTransmission,
    ::testing::Values(HeardCase{"right_header", 7, 10, station(7, 10), true},
                      HeardCase{"wrong_address", 8, 10, station(7, 10), false},
                      HeardCase{"wrong_channel", 7, 11, station(7, 10), false},
                      HeardCase{"broadcast_header", 0xFFFF, 10, station(7, 10), true},
                      HeardCase{"broadcast_on_another_channel", 0xFFFF, 11, station(7, 10), false},
                      HeardCase{"monitoring_receiver", 9, 10, station(0xFFFF, 10), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AirModel, PayloadAndOverheadAtTheAirRateAQuarterMoreWithFec) {
  // (10 + 8) bytes * 8 bits at 2400 bit/s = 60 ms; with FEC 75 ms.
  EXPECT_EQ(air_time(10, 2, false), std::chrono::microseconds(60000));
  EXPECT_EQ(air_time(10, 2, true), std::chrono::microseconds(75000));
  // Codes 5 and 7 are the same 19.2k, so the times must agree to the microsecond.
  EXPECT_EQ(air_time(10, 7, false), air_time(10, 5, false));
  // 58 bytes and 8 of overhead with FEC take about 34 ms at code 5 and 2.2 s at code 0, which is
  // 0.3k: a higher code must not come out slower.
  EXPECT_LT(air_time(58, 5, true), air_time(58, 0, true));
  // Eleven bits with parity at 9600 baud.
  EXPECT_EQ(uart_byte_time(3, 0), std::chrono::microseconds(1042));
  // Ten bits at 9600 baud are 1041.7 us and eleven are 1145.8 us; the expected figures are the
  // next whole microsecond.
  EXPECT_EQ(uart_byte_time(3, 2), std::chrono::microseconds(1146));
  // 20 bytes out, 3 idle, 20 on the air, 20 in: 23 + 20 byte times and the air's 112.5 ms.
  const Station s = station();
  EXPECT_EQ(message_time(20, s, s), 43 * uart_byte_time(s.record) + air_time(20, 2, true));
  // A fixed sender's header crosses its UART, not the air nor the receiver's.
  EXPECT_EQ(message_time(23, fixed(s), s),
            26 * uart_byte_time(s.record) + air_time(20, 2, true) + 20 * uart_byte_time(s.record));
}

// 9600 8N1, 19.2k without FEC: a 58-byte packet is 27.5 ms on the air, less than its 60 ms on
// the sender's UART.
Station at_19k2(int baud_code = 3) {
  // Only the baud is left to the caller, so a case can speed up or slow down the receiver's UART
  // and keep the air the same. Code 0 is 1200 baud and code 5 is 38400.
  return with_option(with_sped(station(), {0, baud_code, 5}), [](OptionFields& o) { o.fec = 0; });
}

struct MessageCase {
  const char* name;
  std::size_t bytes;
  Station sender;
  Station receiver;
  // As multiples of the sender's and the receiver's byte times and a sum of air times.
  long tx_bytes;
  // Not the bytes received but those whose time on the receiver's UART adds to the total. In
  // only_the_last_packet_waits 58 bytes at 38400 take 15.1 ms: less than the 27.5 ms the next full
  // packet is on the air, more than the 8.3 ms of the last 12 bytes. So the last packet queues
  // behind the second, and 58 + 12 = 70 count.
  long rx_bytes;
  std::chrono::microseconds air;
};

class MessageTime : public ::testing::TestWithParam<MessageCase> {};

// In slow_receiver a single air time is enough, because from the first packet on the 1200 baud
// line stays busy to the end.
TEST_P(MessageTime, TheReceiversUartPacesOutEachPacketOnceItCameAndTheOneBeforeWentOut) {
  const MessageCase& c = GetParam();
  // For the fixed sender 131 bytes and 3 idle times make 134 on its side, while the receiver gives
  // out 131 - 3 = 128.
  EXPECT_EQ(message_time(c.bytes, c.sender, c.receiver),
            c.tx_bytes * uart_byte_time(c.sender.record) +
                c.rx_bytes * uart_byte_time(c.receiver.record) + c.air);
}

// 128 bytes go as packets of 58, 58 and 12; the sender's UART takes them and 3 idle byte times.
INSTANTIATE_TEST_SUITE_P(
    Receivers, MessageTime,
    ::testing::Values(
        // One packet: its bytes out after its air time, however slow the receiver.
        MessageCase{"one_packet_slow_receiver", 20, station(), with_sped(station(), {0, 0, 2}), 23,
                    20, air_time(20, 2, true)},
        // Each packet out before the next has come: only the last one's bytes count.
        MessageCase{"fast_receiver", 128, station(), with_sped(station(), {0, 7, 2}), 131, 12,
                    2 * air_time(58, 2, true) + air_time(12, 2, true)},
        // At 1200 baud the receiver falls behind from the first packet on: all its bytes count.
        MessageCase{"slow_receiver", 128, at_19k2(), at_19k2(0), 131, 128, air_time(58, 5, false)},
        // At 38400 a 58-byte packet is out before the next, not before the short last one.
        MessageCase{"only_the_last_packet_waits", 128, at_19k2(), at_19k2(5), 131, 70,
                    2 * air_time(58, 5, false)},
        // The header of a fixed sender crosses its UART only.
        MessageCase{"fixed_sender_slow_receiver", 131, fixed(at_19k2()), at_19k2(0), 134, 128,
                    air_time(58, 5, false)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Probes ----------------------------------------------------------------------------------

TEST(Crc16, KnownCheckValue) {
  // The usual nine digits for telling CRC variants apart. 0x29B1 belongs to the CCITT polynomial
  // started at 0xFFFF; started at 0 it would give 0x31C3, so a changed start value is caught here.
  const std::string text = "123456789";
  EXPECT_EQ(crc16_ccitt(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())),
            0x29B1);
}

// Sequence numbers of the whole probes in the order they were found. Corrupted events are passed
// over; tests count those with corrupted().
std::vector<std::uint16_t> intact(const std::vector<ProbeEvent>& events) {
  std::vector<std::uint16_t> seqs;
  for (const ProbeEvent& e : events)
    if (e.kind == ProbeEvent::Kind::intact) seqs.push_back(e.seq);
  return seqs;
}

std::size_t corrupted(const std::vector<ProbeEvent>& events) {
  std::size_t n = 0;
  for (const ProbeEvent& e : events) n += e.kind == ProbeEvent::Kind::corrupted ? 1 : 0;
  return n;
}

// Sets the pieces end to end without a gap, so the scanner gets no hint of where one stops.
Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(ProbeScanner, FindsProbesSplitMergedAndAmongForeignBytes) {
  // Only the first PROBE_HEAD bytes of this one go into the stream, so it opens like a probe and
  // has no body.
  const Bytes foreign = make_probe(5, 7, 40);
  // The stream has a lone first sync byte between two others, two probes back to back, the bare
  // head, and then the smallest and the largest size. The probes to be found are all of run 9.
  const Bytes stream =
      joined({Bytes{0x00, PROBE_SYNC[0], 0x41}, make_probe(9, 1, 20), make_probe(9, 2, 20),
              Bytes(foreign.begin(), foreign.begin() + PROBE_HEAD), make_probe(9, 3, PROBE_MIN),
              make_probe(9, 4, PROBE_MAX)});
  // Byte by byte and all at once find the same.
  ProbeScanner whole;
  const auto all = whole.feed(stream);
  EXPECT_EQ(intact(all), (std::vector<std::uint16_t>{1, 2, 3, 4}));
  ProbeScanner bytewise;
  std::vector<ProbeEvent> events;
  // Each call hands over one byte, and `b` is gone after its round, so the scanner itself must
  // keep what it needs of a half probe.
  for (const std::uint8_t b : stream) {
    const auto found = bytewise.feed(ByteView(&b, 1));
    events.insert(events.end(), found.begin(), found.end());
  }
  EXPECT_EQ(intact(events), (std::vector<std::uint16_t>{1, 2, 3, 4}));
  // A foreign sync with a length looks like a probe cut short: reported, and no probe lost to it.
  EXPECT_EQ(corrupted(all), 1U);
  // The three stray bytes at the start raise no event: the first one already belongs to run 9.
  EXPECT_EQ(all.front().run, 9);
  EXPECT_EQ(all.back().size, PROBE_MAX);
}

// A module left in configuration takes what begins with 0xC0 to 0xC4 as a command of its family
// (C0 or C2 and five bytes, or C0/C1/C2 ADDR LEN...): no probe may hold such a byte, whatever
// its run, number and size, and each must still be found whole.
TEST(Probe, NoByteBeginsACommandAndEachIsFoundIntact) {
  // A fixed seed gives the same numbers on each run, so a failure can be repeated.
  std::mt19937 rng(3);
  // Values where 7, 8 and 14 bits run full, both ends of the range, and 0xC0C0, whose two bytes
  // would both be forbidden if written as they are.
  std::vector<std::uint16_t> seqs{0,      1,      0x7F,   0x80,   0xFF,  0x100,
                                  0x3FFF, 0x4000, 0xC0C0, 0xFFFE, 0xFFFF};
  for (int k = 0; k < 24; ++k) seqs.push_back(static_cast<std::uint16_t>(rng()));
  std::vector<std::uint8_t> runs{0x00, 0x7F, 0x80, 0xC0, 0xC2, 0xC4, 0xFF};
  for (int k = 0; k < 3; ++k) runs.push_back(static_cast<std::uint8_t>(rng()));
  for (const std::uint8_t run : runs) {
    for (const std::uint16_t seq : seqs) {
      // With 35 numbers and 10 runs this makes 350 pairs, each tried in every size from PROBE_MIN
      // to PROBE_MAX.
      for (std::size_t size = PROBE_MIN; size <= PROBE_MAX; ++size) {
        const Bytes probe = make_probe(run, seq, size);
        // A lambda, because building the text for each probe would be wasted work: gtest evaluates
        // what is streamed after an assertion only when it fails.
        const auto where = [&] {
          return "run " + std::to_string(run) + ", seq " + std::to_string(seq) + ", size " +
                 std::to_string(size);
        };
        ASSERT_EQ(probe.size(), size) << where();
        const auto head = std::find_if(probe.begin(), probe.end(),
                                       [](std::uint8_t b) { return b >= 0xC0 && b <= 0xC4; });
        ASSERT_EQ(head, probe.end()) << where() << ": byte " << (head - probe.begin());
        ProbeScanner scanner;
        const auto events = scanner.feed(probe);
        ASSERT_EQ(events.size(), 1U) << where();
        EXPECT_EQ(events[0].kind, ProbeEvent::Kind::intact) << where();
        EXPECT_EQ(events[0].run, run) << where();
        EXPECT_EQ(events[0].seq, seq) << where();
        EXPECT_EQ(events[0].size, size) << where();
        // Nothing may stay behind in the scanner, or it would run into the next probe.
        EXPECT_EQ(scanner.held(), 0U) << where();
      }
    }
  }
}

// Goes through all 24 * 8 = 192 bits, so no part of the probe is left out.
TEST(ProbeScanner, EveryFlippedBitIsCorruptedNeverIntactAndTheNextProbeIsStillFound) {
  const Bytes good = make_probe(1, 5, 24);
  for (std::size_t bit = 0; bit < good.size() * 8; ++bit) {
    Bytes bad = good;
    // Bit 13, for example, is byte 1 with the mask 0x20.
    bad[bit / 8] ^= static_cast<std::uint8_t>(1U << (bit % 8));
    ProbeScanner scanner;
    auto events = scanner.feed(joined({bad, make_probe(1, 6, 24)}));
    // The scanner may still hold bytes that look like a beginning. Flushing settles them, so an
    // intact verdict given only at the end would be seen too.
    const auto rest = scanner.flush();
    events.insert(events.end(), rest.begin(), rest.end());
    EXPECT_EQ(intact(events), std::vector<std::uint16_t>{6}) << "bit " << bit;
  }
}

// ---- The register families -------------------------------------------------------------------

// A register model's station of its factory defaults, changed as asked.
struct RegisterStation {
  const char* model = "E22-400T22";
  int address = 0;
  int net_id = 0;
  int channel = 0x17;
  std::string air_rate = "2.4k";
  int key = 0;
  bool fixed = false;

  [[nodiscard]] Station station() const {
    // `model` must be a name find_model knows, since the result is dereferenced. The station below
    // keeps a pointer to it, so `m` is a reference and not a copy.
    const Model& m = *find_model(model);
    RegisterSettings settings = *model_defaults(m);
    settings.address = address;
    settings.net_id = net_id;
    settings.channel = channel;
    settings.air_rate = air_rate;
    settings.key = key;
    settings.transmit_mode = fixed ? "Fixed-point" : "Transparent";
    // std::get throws if encode_record gives anything but bytes, so a setting the model does not
    // take ends the test. The six-byte record stays at its default and the band is the first entry
    // for a 900 model too: the judgement has to come from the model and its registers.
    return {&BAND_TABLE[0], {}, &m, std::get<Bytes>(encode_record(m, settings))};
  }
};

struct RegisterHearing {
  const char* name;
  Station sender;
  Station receiver;
  std::string reasons;                             // joined by "; ", empty when heard
  std::optional<std::pair<int, int>> header = {};  // a fixed sender's address and channel
};

// gtest finds this by the type and prints the case's name; without it a failure would show the raw
// bytes of the struct.
void PrintTo(const RegisterHearing& c, std::ostream* os) { *os << c.name; }

class RegisterFamilies : public ::testing::TestWithParam<RegisterHearing> {};

TEST_P(RegisterFamilies, HearOnlyTheirOwnFamilyWithWhatTheFamilyMustMatch) {
  const RegisterHearing& c = GetParam();
  // The case's header decides how the packet is sent; the cases that give one also set `fixed` on
  // their sender.
  const Transmission sent = c.header ? fixed_from(c.sender, c.header->first, c.header->second)
                                     : transparent_from(c.sender);
  std::string reasons;
  // One string holds all the reasons, so an unexpected second one fails the case as well.
  for (const std::string& r : reasons_not_heard(sent, c.receiver))
    reasons += (reasons.empty() ? "" : "; ") + r;
  EXPECT_EQ(reasons, c.reasons);
}

// Two E22 must agree in network id, key, channel and air rate, while their power may differ. Where
// the families differ, that is the only reason expected. Differing keys are reported without their
// values.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterFamilies,
    ::testing::Values(
        RegisterHearing{"TwoE22Alike", RegisterStation{}.station(), RegisterStation{}.station(),
                        ""},
        RegisterHearing{"TwoE22OfOtherPowers", RegisterStation{}.station(),
                        RegisterStation{.model = "E22-400T30"}.station(), ""},
        RegisterHearing{"E22OfOtherNetIds", RegisterStation{.net_id = 1}.station(),
                        RegisterStation{.net_id = 2}.station(), "the network ids differ (1 and 2)"},
        RegisterHearing{"E22OfOtherKeys", RegisterStation{.key = 0x1234}.station(),
                        RegisterStation{.key = 0x4321}.station(), "the keys differ"},
        RegisterHearing{"E22OfOtherChannels", RegisterStation{.channel = 1}.station(),
                        RegisterStation{.channel = 2}.station(), "the channels differ (1 and 2)"},
        RegisterHearing{"E22OfOtherRates", RegisterStation{.air_rate = "62.5k"}.station(),
                        RegisterStation{.air_rate = "38.4k"}.station(),
                        "the air rates differ (62.5k and 38.4k)"},
        RegisterHearing{"E22OfOtherBands", RegisterStation{}.station(),
                        RegisterStation{.model = "E22-900T22"}.station(),
                        "the bands differ (E22-400T22 and E22-900T22)"},
        RegisterHearing{"TwoE220WithOneKey",
                        RegisterStation{.model = "E220-400T22", .key = 7}.station(),
                        RegisterStation{.model = "E220-400T30", .key = 7}.station(), ""},
        RegisterHearing{
            "TwoE220OfOtherKeys", RegisterStation{.model = "E220-400T22", .key = 7}.station(),
            RegisterStation{.model = "E220-400T22", .key = 8}.station(), "the keys differ"},
        // The E220 has no network id, and its codes 0 to 2 are all 2.4k.
        RegisterHearing{"E220CodesOfOneRate", RegisterStation{.model = "E220-400T22"}.station(),
                        [] {
                          Station s = RegisterStation{.model = "E220-400T22"}.station();
                          // The settings name a rate and not a code, so the code is written
                          // straight into the register: 0xF8 keeps the upper five bits and the
                          // lower three become 0.
                          s.registers[2] = static_cast<std::uint8_t>((s.registers[2] & 0xF8) | 0);
                          return s;
                        }(),
                        ""},
        RegisterHearing{"AnE22AndAnE32", RegisterStation{}.station(), station(0, 0x17),
                        "the families differ (E22 and E32), whose radios do not hear each other"},
        RegisterHearing{"AnE32AndAnE220", station(0, 0x17),
                        RegisterStation{.model = "E220-400T22"}.station(),
                        "the families differ (E32 and E220), whose radios do not hear each other"},
        RegisterHearing{"AnE22AndAnE220", RegisterStation{}.station(),
                        RegisterStation{.model = "E220-400T22"}.station(),
                        "the families differ (E22 and E220), whose radios do not hear each other"},
        RegisterHearing{"OtherAddresses", RegisterStation{.address = 1}.station(),
                        RegisterStation{.address = 2}.station(),
                        "the addresses differ (1 (0x0001) and 2 (0x0002)) and neither is 65535 "
                        "(0xFFFF)"},
        RegisterHearing{"AMonitor", RegisterStation{.address = 1}.station(),
                        RegisterStation{.address = 0xFFFF}.station(), ""},
        RegisterHearing{"AHeaderForIt",
                        RegisterStation{.fixed = true}.station(),
                        RegisterStation{.address = 5, .channel = 9}.station(),
                        "",
                        {{5, 9}}},
        RegisterHearing{"AHeaderForAnother",
                        RegisterStation{.fixed = true}.station(),
                        RegisterStation{.address = 6, .channel = 9}.station(),
                        "the header is for address 5 (0x0005), the receiver's address is 6 "
                        "(0x0006)",
                        {{5, 9}}},
        RegisterHearing{"AHeaderOfAnotherChannel",
                        RegisterStation{.fixed = true}.station(),
                        RegisterStation{.address = 5, .channel = 9}.station(),
                        "the header sends on channel 8, the receiver listens on channel 9",
                        {{5, 8}}},
        RegisterHearing{"ABroadcastHeader",
                        RegisterStation{.fixed = true}.station(),
                        RegisterStation{.address = 6, .channel = 9}.station(),
                        "",
                        {{0xFFFF, 9}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same functions serve both kinds of station: a register model is read from its registers, an
// E32 from the six-byte record.
TEST(RegisterFamilies, TheirTrafficIsTheirRecordsOwn) {
  Station e22 = RegisterStation{.fixed = true}.station();
  EXPECT_TRUE(sends_fixed(e22));
  EXPECT_EQ(sub_packet_of(e22), 240U);
  EXPECT_EQ(sub_packet_of(RegisterStation{.model = "E220-400T22"}.station()), 200U);
  EXPECT_EQ(sub_packet_of(station()), SUB_PACKET);
  EXPECT_EQ(uart_byte_time(e22), uart_byte_time(station().record)) << "both 9600 8N1";
  // 62.5k, which the six-byte record has no code for.
  const Transmission fast = transparent_from(RegisterStation{.air_rate = "62.5k"}.station());
  // (10 + 8) * 8 = 144 bits at 62.5k make 2304 us. The added 62499 rounds a division up, and there
  // is no quarter more for FEC.
  EXPECT_EQ(air_time(10, fast), std::chrono::microseconds((18 * 8 * 1000000 + 62499) / 62500));
  // For an E32 the rate and FEC travel with the transmission: code 2 and FEC on, as station() sets
  // them.
  EXPECT_EQ(air_time(10, transparent_from(station())), air_time(10, 2, true));
}

TEST(ProbeScanner, ACutProbeIsCorruptedAtTheNextWholeOneOrAtTheFlush) {
  const Bytes whole = make_probe(1, 1, 30);
  // The cut keeps 12 of 30 bytes. Filling up the missing 18 from what follows would eat into probe
  // 2, so finding that one whole shows its bytes are not lost.
  const Bytes cut(whole.begin(), whole.begin() + 12);
  ProbeScanner scanner;
  const auto events = scanner.feed(joined({cut, make_probe(1, 2, 30)}));
  EXPECT_EQ(intact(events), std::vector<std::uint16_t>{2});
  EXPECT_EQ(corrupted(events), 1U);

  ProbeScanner alone;
  // Twelve bytes could still grow into a whole probe, so nothing is reported until flush says that
  // no more will come.
  EXPECT_TRUE(alone.feed(cut).empty());
  const auto flushed = alone.flush();
  EXPECT_EQ(corrupted(flushed), 1U);
  EXPECT_TRUE(intact(flushed).empty());
}

TEST(ProbeScanner, RandomBytesGiveNoIntactProbe) {
  // The seed makes the noise the same on each run, so no chance match can fail the test now and
  // then. Corrupted events are allowed, as noise may hold something like a sync.
  std::mt19937 rng(7);
  Bytes noise(20000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
  ProbeScanner scanner;
  auto events = scanner.feed(noise);
  const auto rest = scanner.flush();
  events.insert(events.end(), rest.begin(), rest.end());
  EXPECT_TRUE(intact(events).empty());
}

}  // namespace
}  // namespace e32
