// The simulated air: who takes a packet, and the faults a seed draws.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "emulator/air.hpp"
#include "protocol/fields.hpp"

namespace e32::emulator {

// Where gtest looks for it: beside the type.
void PrintTo(const AirCounts& counts, std::ostream* os) { *os << counts_line(counts); }

namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;

// Any fixed origin: nothing here looks at the real clock.
const Time T0 = Time{} + 1h;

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


Bytes text_bytes(const std::string& text) { return {text.begin(), text.end()}; }

// ---- Who takes a packet -------------------------------------------------------------------------

// What one member of the air took.
struct Taken {
  Bytes payload;
  Time at;
};

class OnTheAir : public ::testing::Test {
 protected:
  explicit OnTheAir(AirFaults faults = {}) : air(faults) {}

  std::size_t join(const Station& station, bool listening = true) {
    taken.emplace_back();
    const std::size_t k = taken.size() - 1;
    return air.join(station, listening, [this, k](ByteView payload, Time at, const Station&) {
      taken[k].push_back({Bytes(payload.begin(), payload.end()), at});
    });
  }

  Air air;
  std::vector<std::vector<Taken>> taken;
};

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
  const std::size_t from = join(sender);
  join(c.receiver.station(), c.listening);
  const Transmission sent =
      c.header ? fixed_from(sender, c.header->first, c.header->second) : transparent_from(sender);
  air.send(from, sent, text_bytes("ping"), T0);
  ASSERT_EQ(taken[1].size(), c.heard ? 1U : 0U);
  if (c.heard) {
    EXPECT_EQ(taken[1][0].payload, text_bytes("ping"));
    EXPECT_EQ(taken[1][0].at, T0);
  }
  EXPECT_TRUE(taken[0].empty()) << "the sender heard itself";
  EXPECT_EQ(air.counts(), (AirCounts{1, c.heard ? 1 : 0, 0, 0}));
}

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
  air.leave(2);
  air.set_listening(3, false);
  air.send(0, transparent_from(same), text_bytes("one"), T0);
  air.set_listening(3, true);
  air.send(1, transparent_from(same), text_bytes("two"), T0 + 1ms);
  EXPECT_EQ(taken[0].size(), 1U);
  EXPECT_EQ(taken[1].size(), 1U);
  EXPECT_TRUE(taken[2].empty()) << "a member that left";
  ASSERT_EQ(taken[3].size(), 1U) << "only once back in Mode 0";
  EXPECT_EQ(taken[3][0].payload, text_bytes("two"));
  EXPECT_EQ(air.counts(), (AirCounts{2, 3, 0, 0}));
}

TEST_F(OnTheAir, AStationChangedSinceItJoinedIsJudgedAsItIsNow) {
  const Station a = StationOf{}.station();
  join(a);
  join(StationOf{.channel = 0x30}.station());
  air.send(0, transparent_from(a), text_bytes("x"), T0);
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

Bytes packet_of(int n) { return {static_cast<std::uint8_t>(n), 0x55, 0xAA, 0x0F}; }

FaultRun run_faults(AirFaults faults, int packets) {
  Air air(faults);
  FaultRun run;
  run.heard.resize(2);
  const Station same = StationOf{}.station();
  air.join(same, true, {});
  for (std::size_t k = 0; k < 2; ++k)
    air.join(same, true, [&run, k](ByteView payload, Time, const Station&) {
      run.heard[k].emplace_back(payload.begin(), payload.end());
    });
  for (int n = 0; n < packets; ++n) {
    const std::size_t before = run.heard[0].size();
    air.send(0, transparent_from(same), packet_of(n), T0);
    run.lost.push_back(run.heard[0].size() == before);
  }
  run.counts = air.counts();
  return run;
}

TEST(AirFaults, ASeedGivesTheSameFaultsEveryTimeAndTheCountsAddUp) {
  const AirFaults faults{0.3, 0.3, 7};
  const FaultRun first = run_faults(faults, 1000);
  const FaultRun again = run_faults(faults, 1000);
  EXPECT_EQ(first.counts, again.counts);
  EXPECT_EQ(first.heard, again.heard);

  const AirCounts& c = first.counts;
  EXPECT_EQ(c.sent, 1000);
  EXPECT_GT(c.dropped, 200);
  EXPECT_LT(c.dropped, 400);
  EXPECT_EQ(c.delivered, 2 * (c.sent - c.dropped)) << "a packet is lost for every receiver";
  EXPECT_EQ(static_cast<long long>(first.heard[0].size()), c.sent - c.dropped);
  EXPECT_EQ(first.heard[0], first.heard[1]) << "a packet is corrupted the same for all";
  EXPECT_GT(c.corrupted, 150);
  EXPECT_LT(c.corrupted, 270);  // of the packets not lost only

  EXPECT_NE(run_faults({0.3, 0.3, 8}, 1000).lost, first.lost) << "the seed does not matter";
}

TEST(AirFaults, ACorruptedPacketHasExactlyOneBitFlippedAndALostOneIsNotAlsoCorrupted) {
  const FaultRun corrupted = run_faults({0, 1, 1}, 400);
  EXPECT_EQ(corrupted.counts, (AirCounts{400, 800, 0, 400}));
  std::vector<bool> bits_hit(packet_of(0).size() * 8);
  for (std::size_t n = 0; n < corrupted.heard[0].size(); ++n) {
    const Bytes sent = packet_of(static_cast<int>(n));
    const Bytes& got = corrupted.heard[0][n];
    ASSERT_EQ(got.size(), sent.size());
    int flipped = 0;
    for (std::size_t i = 0; i < sent.size(); ++i) {
      const auto diff = static_cast<std::uint8_t>(sent[i] ^ got[i]);
      flipped += std::popcount(diff);
      for (int b = 0; b < 8; ++b)
        if ((diff >> b & 1) != 0) bits_hit[i * 8 + static_cast<std::size_t>(b)] = true;
    }
    EXPECT_EQ(flipped, 1) << "packet " << n;
  }
  EXPECT_TRUE(std::all_of(bits_hit.begin(), bits_hit.end(), [](bool hit) { return hit; }))
      << "some bits of the payload are never flipped";

  EXPECT_EQ(run_faults({1, 1, 1}, 50).counts, (AirCounts{50, 0, 50, 0}));
  const FaultRun clean = run_faults({0, 0, 1}, 50);
  EXPECT_EQ(clean.counts, (AirCounts{50, 100, 0, 0}));
  EXPECT_EQ(clean.heard[0][49], packet_of(49));
}

TEST(AirFaults, TheCountsLineHasItsOneForm) {
  EXPECT_EQ(counts_line({12, 20, 2, 1}), "air: sent 12, delivered 20, dropped 2, corrupted 1");
}

}  // namespace
}  // namespace e32::emulator
