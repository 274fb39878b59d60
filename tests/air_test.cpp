// The simulated air and modules in Mode 0 on a clock of the test's own: who takes a packet, the
// faults a seed draws, the sub-packets and the fixed header, the UART's pace, and the lines that
// move a bench's pins.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emulator/air.hpp"
#include "emulator/bench.hpp"
#include "emulator/radio.hpp"
#include "protocol/fields.hpp"

namespace e32::emulator {

// Where gtest looks for it: beside the type.
void PrintTo(const AirCounts& counts, std::ostream* os) { *os << counts_line(counts); }

namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;

// Any fixed origin: nothing here looks at the real clock.
const Time T0 = Time{} + 1h;

// The factory bytes of a band read back into a record. std::get throws if gather_param_frame gives
// anything but a frame.
ParamFrame factory_record(const BandEntry& band) {
  return std::get<ParamFrame>(gather_param_frame(factory_defaults(band)));
}

// A 400 band module of factory defaults (9600 8N1, 2.4k, FEC off, transparent), changed as
// asked.
struct StationOf {
  const BandEntry* band = &BAND_TABLE[0];
  int address = 0;
  int channel = 0x17;
  int air_code = 2;
  bool fec = false;
  bool fixed = false;

  // Sped and option are unpacked, changed and packed again, so baud, parity, power and the other
  // fields keep their factory values.
  [[nodiscard]] Station station() const {
    ParamFrame record = factory_record(*band);
    record.set_address(address);
    record.chan = static_cast<std::uint8_t>(channel);
    SpedFields sped = unpack_sped(record.sped);
    sped.air_code = air_code;
    record.sped = pack_sped(sped);
    OptionFields option = unpack_option(record.option);
    option.fec = fec ? 1 : 0;
    option.fixed = fixed ? 1 : 0;
    record.option = pack_option(option);
    return {band, record};
  }
};

// The unit of the time sums below: ten bits at 9600 baud, 1042 us. It fits only a module whose
// UART is left at that pace, so with other receivers it stands for the sender's side.
const microseconds BYTE = uart_byte_time(StationOf{}.station().record);

Bytes text_bytes(const std::string& text) { return {text.begin(), text.end()}; }

// ---- Who takes a packet -------------------------------------------------------------------------

// What one member of the air took.
struct Taken {
  Bytes payload;
  Time at;
};

// An air whose members write what they take into `taken`, one list for each member in the order of
// joining. The tests use the same index for a list and for the member in the air.
class OnTheAir : public ::testing::Test {
 protected:
  explicit OnTheAir(AirFaults faults = {}) : air(faults) {}

  std::size_t join(const Station& station, bool listening = true) {
    // The list must be there before the member joins, since the handler writes to it.
    taken.emplace_back();
    const std::size_t k = taken.size() - 1;
    // The handler keeps the index and not a reference, because a later join may move the lists
    // when `taken` grows.
    return air.join(station, listening, [this, k](ByteView payload, Time at, const Station&) {
      // Copied, because the payload is only a view.
      taken[k].push_back({Bytes(payload.begin(), payload.end()), at});
    });
  }

  Air air;
  std::vector<std::vector<Taken>> taken;
};

// Both stations are given as changes to the factory defaults, so {} on both sides is a pair that
// hears each other.
struct HearingCase {
  const char* name;
  StationOf sender;
  StationOf receiver;
  // A fixed sender's header: the address and the channel it names; none for transparent.
  std::optional<std::pair<int, int>> header;
  bool listening;  // the receiver in Mode 0
  bool heard;
};

void PrintTo(const HearingCase& c, std::ostream* os) { *os << c.name; }

class Hearing : public OnTheAir, public ::testing::WithParamInterface<HearingCase> {};

TEST_P(Hearing, TheReceiverTakesThePacketWholeOrNotAtAll) {
  const HearingCase& c = GetParam();
  const Station sender = c.sender.station();
  // The sender joins first and so is member 0; the receiver is member 1.
  const std::size_t from = join(sender);
  join(c.receiver.station(), c.listening);
  const Transmission sent =
      c.header ? fixed_from(sender, c.header->first, c.header->second) : transparent_from(sender);
  air.send(from, sent, text_bytes("ping"), T0);
  // Asserted, as the lines below read the first entry.
  ASSERT_EQ(taken[1].size(), c.heard ? 1U : 0U);
  if (c.heard) {
    EXPECT_EQ(taken[1][0].payload, text_bytes("ping"));
    EXPECT_EQ(taken[1][0].at, T0);
  }
  EXPECT_TRUE(taken[0].empty()) << "the sender heard itself";
  // In the order sent, delivered, dropped, corrupted. A packet the receiver may not take is not
  // counted as dropped; that number is for the faults of the air.
  EXPECT_EQ(air.counts(), (AirCounts{1, c.heard ? 1 : 0, 0, 0}));
}

// In AHeaderForIt the sender's own channel is 0x30 and the receiver stays on 0x17: the header's
// channel decides, not the sender's. AReceiverInMode3 is ASamePair with only the listening
// switched off.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hearing,
    ::testing::Values(
        HearingCase{"ASamePair", {}, {}, {}, true, true},
        HearingCase{"AnotherBand", {}, {.band = &BAND_TABLE[1]}, {}, true, false},
        HearingCase{"AnotherChannel", {}, {.channel = 0x18}, {}, true, false},
        HearingCase{"AnotherAirRate", {}, {.air_code = 3}, {}, true, false},
        HearingCase{"TheCodesOfOneRate", {.air_code = 5}, {.air_code = 7}, {}, true, true},
        HearingCase{"FecOnOneSide", {.fec = true}, {}, {}, true, false},
        HearingCase{"AnotherAddress", {.address = 1}, {.address = 2}, {}, true, false},
        HearingCase{"ABroadcastSender", {.address = 0xFFFF}, {.address = 2}, {}, true, true},
        HearingCase{"AMonitoringReceiver", {.address = 1}, {.address = 0xFFFF}, {}, true, true},
        HearingCase{"AHeaderForIt",
                    {.channel = 0x30, .fixed = true},
                    {.address = 5},
                    std::pair{5, 0x17},
                    true,
                    true},
        HearingCase{"AHeaderForAnotherAddress",
                    {.fixed = true},
                    {.address = 5},
                    std::pair{6, 0x17},
                    true,
                    false},
        HearingCase{"AHeaderForAnotherChannel",
                    {.fixed = true},
                    {.address = 5},
                    std::pair{5, 0x18},
                    true,
                    false},
        HearingCase{"ABroadcastHeader",
                    {.fixed = true},
                    {.address = 5},
                    std::pair{0xFFFF, 0x17},
                    true,
                    true},
        HearingCase{"AReceiverInMode3", {}, {}, {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnTheAir, EveryOtherMemberInMode0TakesItAndOneThatLeftOrMovedItsPinsNothing) {
  const Station same = StationOf{}.station();
  for (int k = 0; k < 4; ++k) join(same);
  // Member 2 leaves, but member 3 keeps its index.
  air.leave(2);
  air.set_listening(3, false);
  air.send(0, transparent_from(same), text_bytes("one"), T0);
  air.set_listening(3, true);
  // Sent by member 1 this time, so that member 0 has something to hear.
  air.send(1, transparent_from(same), text_bytes("two"), T0 + 1ms);
  EXPECT_EQ(taken[0].size(), 1U);
  EXPECT_EQ(taken[1].size(), 1U);
  EXPECT_TRUE(taken[2].empty()) << "a member that left";
  ASSERT_EQ(taken[3].size(), 1U) << "only once back in Mode 0";
  EXPECT_EQ(taken[3][0].payload, text_bytes("two"));
  // The first packet reached member 1 alone, the second members 0 and 3: three deliveries.
  EXPECT_EQ(air.counts(), (AirCounts{2, 3, 0, 0}));
}

TEST_F(OnTheAir, AStationChangedSinceItJoinedIsJudgedAsItIsNow) {
  const Station a = StationOf{}.station();
  join(a);
  join(StationOf{.channel = 0x30}.station());
  air.send(0, transparent_from(a), text_bytes("x"), T0);
  // The air judges by the station it was last told, so a module whose settings change has to pass
  // them on through set_station.
  air.set_station(1, a);
  air.send(0, transparent_from(a), text_bytes("y"), T0);
  ASSERT_EQ(taken[1].size(), 1U);
  EXPECT_EQ(taken[1][0].payload, text_bytes("y"));
}

// ---- The faults of the air ----------------------------------------------------------------------

// What a run of packets from member 0 to two listeners gave.
struct FaultRun {
  AirCounts counts;
  std::vector<std::vector<Bytes>> heard;  // by each listener
  std::vector<bool> lost;                 // by packet
};

// The number tells packets apart up to 255 and then starts again. The content follows from n
// alone, so a test can rebuild what was sent and compare.
Bytes packet_of(int n) { return {static_cast<std::uint8_t>(n), 0x55, 0xAA, 0x0F}; }

// Sends numbered packets to two equal listeners. All else is the same from call to call, so two
// runs of one length can differ only through `faults`.
FaultRun run_faults(AirFaults faults, int packets) {
  Air air(faults);
  FaultRun run;
  // Sized before the handlers are made, which write into it by index.
  run.heard.resize(2);
  const Station same = StationOf{}.station();
  // Member 0 only sends; it gets an empty handler because a sender does not hear itself.
  air.join(same, true, {});
  for (std::size_t k = 0; k < 2; ++k)
    air.join(same, true, [&run, k](ByteView payload, Time, const Station&) {
      run.heard[k].emplace_back(payload.begin(), payload.end());
    });
  for (int n = 0; n < packets; ++n) {
    // A packet counts as lost if listener 0 has no more afterwards than before. This works because
    // send calls the handlers before it returns.
    const std::size_t before = run.heard[0].size();
    air.send(0, transparent_from(same), packet_of(n), T0);
    run.lost.push_back(run.heard[0].size() == before);
  }
  run.counts = air.counts();
  return run;
}

TEST(AirFaults, ASeedGivesTheSameFaultsEveryTimeAndTheCountsAddUp) {
  // Drop rate, corruption rate and seed.
  const AirFaults faults{0.3, 0.3, 7};
  const FaultRun first = run_faults(faults, 1000);
  const FaultRun again = run_faults(faults, 1000);
  EXPECT_EQ(first.counts, again.counts);
  EXPECT_EQ(first.heard, again.heard);

  const AirCounts& c = first.counts;
  EXPECT_EQ(c.sent, 1000);
  // About 300 of 1000 are expected; the bounds are wide so that they test the rate and not the
  // exact draws.
  EXPECT_GT(c.dropped, 200);
  EXPECT_LT(c.dropped, 400);
  EXPECT_EQ(c.delivered, 2 * (c.sent - c.dropped)) << "a packet is lost for every receiver";
  EXPECT_EQ(static_cast<long long>(first.heard[0].size()), c.sent - c.dropped);
  EXPECT_EQ(first.heard[0], first.heard[1]) << "a packet is corrupted the same for all";
  // Only packets that got through can be corrupted: 0.3 of about 700 is 210, the middle of the
  // bounds.
  EXPECT_GT(c.corrupted, 150);
  EXPECT_LT(c.corrupted, 270);  // of the packets not lost only

  EXPECT_NE(run_faults({0.3, 0.3, 8}, 1000).lost, first.lost) << "the seed does not matter";
}

TEST(AirFaults, ACorruptedPacketHasExactlyOneBitFlippedAndALostOneIsNotAlsoCorrupted) {
  const FaultRun corrupted = run_faults({0, 1, 1}, 400);
  // A corrupted packet is still delivered to both listeners, and it is counted once for the
  // packet, not once for each listener.
  EXPECT_EQ(corrupted.counts, (AirCounts{400, 800, 0, 400}));
  // One flag for each of the 4 * 8 = 32 bits; 400 packets make about twelve hits for each.
  std::vector<bool> bits_hit(packet_of(0).size() * 8);
  for (std::size_t n = 0; n < corrupted.heard[0].size(); ++n) {
    const Bytes sent = packet_of(static_cast<int>(n));
    const Bytes& got = corrupted.heard[0][n];
    ASSERT_EQ(got.size(), sent.size());
    int flipped = 0;
    for (std::size_t i = 0; i < sent.size(); ++i) {
      // Holds a one for each bit that differs, so the sum of popcounts over the payload is the
      // number of flips.
      const auto diff = static_cast<std::uint8_t>(sent[i] ^ got[i]);
      flipped += std::popcount(diff);
      for (int b = 0; b < 8; ++b)
        if ((diff >> b & 1) != 0) bits_hit[i * 8 + static_cast<std::size_t>(b)] = true;
    }
    EXPECT_EQ(flipped, 1) << "packet " << n;
  }
  EXPECT_TRUE(std::all_of(bits_hit.begin(), bits_hit.end(), [](bool hit) { return hit; }))
      << "some bits of the payload are never flipped";

  // With both rates at 1 every packet is dropped and none counts as corrupted: loss takes
  // precedence.
  EXPECT_EQ(run_faults({1, 1, 1}, 50).counts, (AirCounts{50, 0, 50, 0}));
  const FaultRun clean = run_faults({0, 0, 1}, 50);
  EXPECT_EQ(clean.counts, (AirCounts{50, 100, 0, 0}));
  EXPECT_EQ(clean.heard[0][49], packet_of(49));
}

TEST(AirFaults, TheCountsLineHasItsOneForm) {
  // The order of the numbers here is the one the braces of AirCounts have in the other tests.
  EXPECT_EQ(counts_line({12, 20, 2, 1}), "air: sent 12, delivered 20, dropped 2, corrupted 1");
}

// ---- From the host's bytes to sub-packets -------------------------------------------------------

struct Sent {
  Transmission sent;
  Bytes payload;
  Time at;
};

// One module's transmitter with what it handed to the air.
class Sending : public ::testing::Test {
 protected:
  // take gives back how many bytes did not fit, so zero means that all were stored.
  void write(const Bytes& bytes, Time at) { ASSERT_EQ(tx.take(bytes, at, self), 0U); }
  // Runs the transmitter up to `now`, recording packets and notes, and returns the time of its
  // next event, or Time::max() when nothing is pending.
  Time advance(Time now) {
    return tx.advance(
        now, self,
        [this](const Transmission& t, ByteView payload, Time at) {
          sent.push_back({t, Bytes(payload.begin(), payload.end()), at});
        },
        [this](const std::string& line) { notes.push_back(line); });
  }

  // Handed to take and advance on each call, so a test that wants other settings must assign it
  // before its first write.
  Station self = StationOf{}.station();
  Transmitter tx;
  std::vector<Sent> sent;
  std::vector<std::string> notes;
};

// Consecutive values, so lost, doubled or swapped bytes show. They wrap after 255.
Bytes counting(std::size_t n, int from = 0) {
  Bytes bytes;
  for (std::size_t i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(from + i));
  return bytes;
}

TEST_F(Sending, AShortBurstGoesThreeIdleByteTimesAfterItsLastByteAndArrivesAfterItsAirTime) {
  write(counting(5), T0);
  // The fifth byte is in four byte times after the first; then three idle ones.
  const Time goes = T0 + 7 * BYTE;
  // One microsecond before the idle time is over nothing has gone yet, and the answer is the
  // moment it will.
  EXPECT_EQ(advance(goes - 1us), goes);
  EXPECT_EQ(advance(goes), goes + air_time(5, 2, false)) << "on the air, not yet delivered";
  EXPECT_TRUE(sent.empty());
  // A packet is handed on when its air time ends, and then nothing is left to wait for.
  EXPECT_EQ(advance(goes + air_time(5, 2, false)), Time::max());
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].payload, counting(5));
  EXPECT_EQ(sent[0].at, goes + air_time(5, 2, false));
  const Transmission own = transparent_from(self);
  EXPECT_EQ(sent[0].sent.channel, own.channel);
  EXPECT_EQ(sent[0].sent.address, own.address);
  EXPECT_FALSE(sent[0].sent.fixed);
}

struct SplitCase {
  const char* name;
  int air_code;
  // Each read: when, in byte times from the first, and how many bytes.
  std::vector<std::pair<int, std::size_t>> reads;
  // Each packet: its size, and when it goes in byte times from the first read, or -1 for the
  // moment the packet before it has left the air.
  std::vector<std::pair<std::size_t, int>> packets;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class Splitting : public Sending, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(Splitting, PacketsGoWhenFullOrIdleAndOneAtATime) {
  const SplitCase& c = GetParam();
  self = StationOf{.air_code = c.air_code}.station();
  Bytes all;
  for (const auto& [when, count] : c.reads) {
    // Each read goes on with the values where the one before stopped, so `all` is one rising
    // sequence.
    const Bytes bytes = counting(count, static_cast<int>(all.size()));
    write(bytes, T0 + when * BYTE);
    all.insert(all.end(), bytes.begin(), bytes.end());
  }
  // One call plays the whole ten seconds, so the transmitter must work out each packet's time
  // itself and not use the time of the call.
  EXPECT_EQ(advance(T0 + 10s), Time::max());
  ASSERT_EQ(sent.size(), c.packets.size());
  Bytes through;
  Time free = T0;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const auto [size, goes] = c.packets[i];
    EXPECT_EQ(sent[i].payload.size(), size) << "packet " << i;
    // `free` is the end of the previous packet's air time, which -1 stands for; other times count
    // from the first read.
    const Time start = goes < 0 ? free : T0 + goes * BYTE;
    EXPECT_EQ(sent[i].at, start + air_time(size, c.air_code, false)) << "packet " << i;
    free = sent[i].at;
    through.insert(through.end(), sent[i].payload.begin(), sent[i].payload.end());
  }
  EXPECT_EQ(through, all) << "bytes lost, doubled or out of order";
}

// In ABurstReadInPieces the byte read at 3 comes before the idle time is over at 1 + 3 = 4, and
// moves the packet to 3 + 3 = 6. In AFastAirSendsEachWhenFull a full packet is on the air for
// about 26.4 byte times: the first goes at 57 and ends at 83.4, the second is full at 115 and ends
// at 141.4. The last 14 bytes would be ready at 129 + 3 = 132, so they wait for the air.
INSTANTIATE_TEST_SUITE_P(
    Cases, Splitting,
    ::testing::Values(
        // Read late, a byte is in when it is read, and within the burst still.
        SplitCase{"ABurstReadInPieces", 2, {{0, 2}, {3, 1}}, {{3, 6}}},
        SplitCase{"ThreeIdleByteTimesEndAPacket", 2, {{0, 2}, {4, 2}}, {{2, 4}, {2, -1}}},
        SplitCase{"FiftyEightGoWithoutWaiting", 2, {{0, 58}}, {{58, 57}}},
        SplitCase{"TheFiftyNinthWaitsForTheAir", 2, {{0, 59}}, {{58, 57}, {1, -1}}},
        SplitCase{"ASlowAirHoldsTheRest", 2, {{0, 130}}, {{58, 57}, {58, -1}, {14, -1}}},
        SplitCase{"AFastAirSendsEachWhenFull", 5, {{0, 130}}, {{58, 57}, {58, 115}, {14, -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sending, AFixedMessagesHeaderIsTakenOffAndRoutesEveryPacketOfIt) {
  self = StationOf{.fixed = true}.station();
  // Address high byte first, then the channel: address 5, channel 0x21.
  Bytes first{0x00, 0x05, 0x21};
  const Bytes long_data = counting(100);
  first.insert(first.end(), long_data.begin(), long_data.end());
  write(first, T0);
  // After an idle line: a new message, with a header of its own.
  write({0x01, 0x02, 0x22, 0xAB, 0xCD}, T0 + 1s);
  advance(T0 + 10s);
  ASSERT_EQ(sent.size(), 3U);
  // The first message has 103 - 3 = 100 data bytes, which go as 58 and 42; the second has 5 - 3 =
  // 2.
  const std::vector<std::tuple<std::size_t, int, int>> expected{
      {58, 0x0005, 0x21}, {42, 0x0005, 0x21}, {2, 0x0102, 0x22}};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto [size, address, channel] = expected[i];
    EXPECT_EQ(sent[i].payload.size(), size) << "packet " << i;
    EXPECT_TRUE(sent[i].sent.fixed);
    EXPECT_EQ(sent[i].sent.address, address) << "packet " << i;
    EXPECT_EQ(sent[i].sent.channel, channel) << "packet " << i;
  }
  // The first packet is full with byte 3 + 58 = 61 of the message, which is in 60 byte times after
  // the first, hence the time checked below.
  EXPECT_EQ(sent[0].payload, counting(58));
  EXPECT_EQ(sent[2].payload, (Bytes{0xAB, 0xCD}));
  // The header is no data: 58 bytes after it fill the first packet.
  EXPECT_EQ(sent[0].at, T0 + 60 * BYTE + air_time(58, 2, false));
}

TEST_F(Sending, AFixedMessageNoLongerThanItsHeaderSendsNothingAndTheNextIsWhole) {
  self = StationOf{.fixed = true}.station();
  // First less than a header, then a header with no data behind it. The 100 ms between the writes
  // make each a message of its own.
  write({0x00, 0x05}, T0);
  write({0x00, 0x05, 0x17}, T0 + 100ms);
  // If bytes of the dropped messages had been kept, this header would be read out of step and the
  // address would not be 7.
  write({0x00, 0x07, 0x17, 0x42}, T0 + 200ms);
  advance(T0 + 10s);
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].payload, Bytes{0x42});
  EXPECT_EQ(sent[0].sent.address, 7);
  EXPECT_EQ(notes.size(), 2U) << "each dropped message is noted";
}

TEST_F(Sending, MovingThePinsDropsWhatWaitsAndWhatIsOnTheAir) {
  write(counting(5), T0);
  advance(T0 + 7 * BYTE);  // on the air now
  // The packet has not reached its receivers before its air time ends, so reset can still drop it.
  tx.reset();
  // These three wait in the buffer, not yet sent, when the second reset comes.
  write(counting(3, 9), T0 + 1s);
  tx.reset();
  write(counting(2, 20), T0 + 2s);
  EXPECT_EQ(advance(T0 + 10s), Time::max());
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].payload, counting(2, 20));
  // The second byte is in after one byte time and three idle ones follow, which makes 4; the
  // dropped packets delay nothing.
  EXPECT_EQ(sent[0].at, T0 + 2s + 4 * BYTE + air_time(2, 2, false)) << "a fresh start";
}

TEST_F(Sending, WhatComesWhileTheBufferIsFullIsLost) {
  // All 600 bytes come in one read and only UART_BUFFER of them find room; the return value says
  // how many were lost.
  EXPECT_EQ(tx.take(counting(600), T0, self), 600 - UART_BUFFER);
  // Long enough at 2.4k to empty the whole buffer, so the sum below is complete.
  advance(T0 + 60s);
  std::size_t through = 0;
  for (const Sent& s : sent) through += s.payload.size();
  EXPECT_EQ(through, UART_BUFFER);
}

// ---- From the air to the host -------------------------------------------------------------------

TEST(Downlink, BytesLeaveAtTheReceiversPaceFromTheEndOfTheAirTimeOneAfterAnother) {
  Downlink line;
  line.open(true);
  // The three are due one, two and three byte times after T0: a byte counts once it is fully out,
  // not when it starts.
  line.deliver(Bytes{1, 2, 3}, T0, BYTE);
  line.deliver(Bytes{4}, T0 + BYTE, BYTE);  // while the line is busy: behind the others
  EXPECT_EQ(line.next_due(), T0 + BYTE);
  EXPECT_TRUE(line.take_due(T0 + BYTE - 1us).empty());
  EXPECT_EQ(line.take_due(T0 + BYTE), Bytes{1});
  // A late call collects all that is due, in order.
  EXPECT_EQ(line.take_due(T0 + 3 * BYTE), (Bytes{2, 3}));
  // Byte 4 arrived at one byte time, but the line was busy until three, so it is out at four.
  EXPECT_EQ(line.next_due(), T0 + 4 * BYTE);
  EXPECT_EQ(line.take_due(T0 + 1s), Bytes{4});
  EXPECT_EQ(line.next_due(), Time::max());
  // An idle line sends a packet as it comes.
  line.deliver(Bytes{5}, T0 + 2s, BYTE);
  EXPECT_EQ(line.next_due(), T0 + 2s + BYTE);
}

TEST(Downlink, AClosedLineTakesNothingAndClosingDropsWhatWaits) {
  Downlink line;
  line.deliver(Bytes{1}, T0, BYTE);
  EXPECT_EQ(line.next_due(), Time::max()) << "a new line is closed, as Mode 3 is";
  line.open(true);
  line.deliver(Bytes{1, 2}, T0, BYTE);
  // Closing empties the queue for good: after the line opens again only byte 3 comes.
  line.open(false);
  EXPECT_TRUE(line.take_due(T0 + 1s).empty());
  line.open(true);
  line.deliver(Bytes{3}, T0 + 2s, BYTE);
  EXPECT_EQ(line.take_due(T0 + 3s), Bytes{3});
}

// ---- Modules on one air, by the test's clock ----------------------------------------------------

// Modules in Mode 0 as the virtual module wires them: each transmitter hands its packets to the
// air, which puts them on the others' downlinks.
class Room : public ::testing::Test {
 protected:
  struct Unit {
    Station station;
    Transmitter tx;
    Downlink rx;
  };

  // Modules must join through here, since run_until uses one index for both `units` and the air.
  std::size_t add(const Station& station) {
    // On the heap, because the handler keeps a reference to the unit, which must not move when
    // `units` grows.
    units.push_back(std::make_unique<Unit>());
    Unit& u = *units.back();
    u.station = station;
    u.rx.open(true);
    return air.join(station, true, [&u](ByteView payload, Time at, const Station& self) {
      // Paced by the receiver's own UART, whatever the sender's is.
      u.rx.deliver(payload, at, uart_byte_time(self));
    });
  }
  void write(std::size_t k, const Bytes& bytes, Time at) {
    (void)units[k]->tx.take(bytes, at, units[k]->station);
  }
  // Every transmitter up to `until`.
  void run_until(Time until) {
    // Each transmitter runs to the end before the next begins, so packets of several senders would
    // not reach the air in order of time. The tests below let only member 0 write.
    for (std::size_t k = 0; k < units.size(); ++k)
      units[k]->tx.advance(
          until, units[k]->station,
          [this, k](const Transmission& t, ByteView p, Time at) { air.send(k, t, p, at); }, {});
  }
  // Takes the bytes out, so a second call gives only what came due since the first.
  Bytes heard(std::size_t k, Time by) { return units[k]->rx.take_due(by); }

  Air air;
  std::vector<std::unique_ptr<Unit>> units;
};

TEST_F(Room, AFixedSendersHeaderReachesTheModuleItNamesAndABroadcastEveryoneOnTheChannel) {
  add(StationOf{.channel = 0x30, .fixed = true}.station());
  add(StationOf{.address = 5}.station());
  add(StationOf{.address = 6}.station());
  write(0, {0x00, 0x05, 0x17, 'h', 'i'}, T0);
  // A second later the line has long been idle, so this is read as a new message with its own
  // header.
  write(0, {0xFF, 0xFF, 0x17, 'a', 'l', 'l'}, T0 + 1s);
  run_until(T0 + 5s);
  EXPECT_EQ(heard(1, T0 + 5s), text_bytes("hiall"));
  EXPECT_EQ(heard(2, T0 + 5s), text_bytes("all"));
  // Member 1 took both packets, member 2 the broadcast only: three deliveries.
  EXPECT_EQ(air.counts(), (AirCounts{2, 3, 0, 0}));
}

TEST_F(Room, TheLastByteReachesTheOtherHostAtTheMessageTimeOfTheAirModel) {
  const Station sender = StationOf{}.station();
  StationOf fast{};
  Station receiver = fast.station();
  SpedFields sped = unpack_sped(receiver.record.sped);
  sped.baud_code = 7;  // 115200 baud: the receiver's own pace
  receiver.record.sped = pack_sped(sped);
  add(sender);
  add(receiver);
  // The 20 bytes are in after 19 byte times and go after 3 idle ones, at 22, where message_time
  // counts 23.
  write(0, counting(20), T0);
  run_until(T0 + 5s);
  // message_time counts the first byte's own time on the wire; the model has it in once read.
  const Time last = T0 + message_time(20, sender, receiver) - BYTE;
  // Takes the 19 bytes due earlier, which leaves the last one, with the value 19, for the next
  // line.
  EXPECT_EQ(heard(1, last - 1us).size(), 19U);
  EXPECT_EQ(heard(1, last), Bytes{19});
}

// The link test waits by the model: it must never say sooner than the air delivers, however the
// receiver's UART compares with the air.
class ModelAgainstTheAir : public Room, public ::testing::WithParamInterface<int> {};

TEST_P(ModelAgainstTheAir, EveryByteOfAMessageOfThreePacketsHasComeByTheMessageTime) {
  const Station sender = StationOf{.air_code = 5}.station();
  Station receiver = sender;
  SpedFields sped = unpack_sped(receiver.record.sped);
  // A code and not a baud rate: 7 is 115200, 3 is 9600 and 0 is 1200.
  sped.baud_code = GetParam();
  receiver.record.sped = pack_sped(sped);
  add(sender);
  add(receiver);
  write(0, counting(128), T0);
  run_until(T0 + 5s);
  const Time last = T0 + message_time(128, sender, receiver) - BYTE;
  // The model may be later than the air but not earlier. In byte times, the third packet is
  // through the air at about 141.4 + 8 = 149.4, while the model allows 130 + 2 * 26.4 + 8 = 190.8,
  // since it lets no air time overlap with the sender's UART.
  EXPECT_EQ(heard(1, last).size(), 128U);
}

// Faster than the air, slower, and much slower.
INSTANTIATE_TEST_SUITE_P(ReceiverBauds, ModelAgainstTheAir, ::testing::Values(7, 3, 0));

// An E22 as the air sees it: 62.5k on the air, sub-packets of 32 bytes, its UART at `baud`.
Station e22_station(int baud) {
  const Model& model = *find_model("E22-400T22");
  RegisterSettings settings = *model_defaults(model);
  settings.air_rate = "62.5k";
  // Small, so that 100 bytes already make four packets: 32, 32, 32 and 4.
  settings.sub_packet_bytes = 32;
  settings.uart_baud = baud;
  // The six-byte record is left at its default, as the model and its registers speak for this
  // station.
  return {&BAND_TABLE[0], {}, &model, std::get<Bytes>(encode_record(model, settings))};
}

// The model of a register family's message: its own air rates, sub-packets and UART, which no
// six-byte record holds.
class RegisterModelAgainstTheAir : public Room, public ::testing::WithParamInterface<int> {};

TEST_P(RegisterModelAgainstTheAir, OnePacketsLastByteComesAtTheMessageTime) {
  const Station sender = e22_station(9600);
  const Station receiver = e22_station(GetParam());
  add(sender);
  add(receiver);
  write(0, counting(20), T0);
  run_until(T0 + 5s);
  // BYTE is right here because the sender runs at 9600 baud, whatever rate the receiver has.
  const Time last = T0 + message_time(20, sender, receiver) - BYTE;
  EXPECT_EQ(heard(1, last - 1us).size(), 19U);
  EXPECT_EQ(heard(1, last), Bytes{19});
}

TEST_P(RegisterModelAgainstTheAir, EveryByteOfFourSubPacketsHasComeByTheMessageTime) {
  const Station sender = e22_station(9600);
  const Station receiver = e22_station(GetParam());
  add(sender);
  add(receiver);
  write(0, counting(100), T0);
  run_until(T0 + 5s);
  EXPECT_EQ(heard(1, T0 + message_time(100, sender, receiver) - BYTE).size(), 100U);
}

// Baud rates themselves, unlike the codes above: faster than the sender's UART, equal to it, and
// slower.
INSTANTIATE_TEST_SUITE_P(ReceiverBauds, RegisterModelAgainstTheAir,
                         ::testing::Values(115200, 9600, 1200));

// ---- The bench's lines --------------------------------------------------------------------------

class BenchLines : public ::testing::Test {
 protected:
  // Two factory modules of the 400 band that start in normal mode, so a test begins with modes()
  // at "NN".
  BenchLines()
      : bench({{Module::factory(BAND_TABLE[0]), ""}, {Module::factory(BAND_TABLE[0]), ""}},
              Mode::normal, {}, {}) {}

  // One letter for each module in order, N for normal and C for anything else, so one comparison
  // shows both that the named module moved and that the other did not.
  [[nodiscard]] std::string modes() {
    std::string text;
    for (std::size_t k = 0; k < bench.size(); ++k)
      text += bench.module(k).mode() == Mode::normal ? "N" : "C";
    return text;
  }

  Bench bench;
};

TEST_F(BenchLines, MoveThePinsOfOneModuleOrOfEvery) {
  EXPECT_EQ(modes(), "NN");
  EXPECT_EQ(bench.command("config 1").out, "module 1: config\n");
  EXPECT_EQ(modes(), "NC");
  // Leading blanks, a tab between the words and a closing carriage return make no difference.
  EXPECT_EQ(bench.command("  config\t0 \r").out, "module 0: config\n");
  EXPECT_EQ(modes(), "CC");
  // Without a number the line is for both modules, and each answers with a line of its own.
  EXPECT_EQ(bench.command("normal").out, "module 0: normal\nmodule 1: normal\n");
  EXPECT_EQ(modes(), "NN");
  // Moving pins sends nothing, so the counts are still zero.
  EXPECT_EQ(bench.command("counts").out, "air: sent 0, delivered 0, dropped 0, corrupted 0\n");
  const Bench::Reply blank = bench.command(" ");
  EXPECT_TRUE(blank.out.empty() && blank.err.empty());
}

TEST_F(BenchLines, ALineTheyDoNotTakeIsComplainedOfAndMovesNothing) {
  // A module number is plain digits within the range, so even +1 is refused. Words are matched
  // whole and in lower case, and counts takes no argument.
  for (const char* line : {"config 2", "config -1", "config +1", "config x", "normal 0 1", "conf",
                           "Normal", "counts 1", "sleep"}) {
    const Bench::Reply reply = bench.command(line);
    EXPECT_TRUE(reply.out.empty()) << line;
    EXPECT_FALSE(reply.err.empty()) << line;
    // The first newline must also be the last character. For an empty string both sides would be
    // npos and agree, so the check above for some text is needed too.
    EXPECT_EQ(reply.err.find('\n'), reply.err.size() - 1) << "one line: " << reply.err;
    EXPECT_EQ(modes(), "NN") << line;
  }
  EXPECT_EQ(bench.command("config 2").err, "no module 2; the modules are 0 to 1\n");
}

}  // namespace
}  // namespace e32::emulator
