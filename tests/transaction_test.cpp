// The command transaction against a scripted port: order of calls, replies, errors, timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/transaction.hpp"
#include "protocol/registers.hpp"
#include "tests/support/fake_port.hpp"

namespace e32::testing {
namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;

// These tests drive link::run_transaction through a FakePort that takes its replies from a queue
// in FakePortState and writes down each call as text. The fake clock adds its sleeps to that same
// list, so a single comparison checks the order of line changes, waits, writes and reads. Log
// messages are turned into English and collected beside it. A test queues its reads or arms a
// failure first, runs one exchange, then compares the result, the calls and the log. The later
// tests call the timing helpers, the line switching and its scope guard directly.
class Transaction : public ::testing::Test {
 protected:
  // Uses the overload without a Framing, which drives both lines to 1 and logs frames as plain
  // hex.
  link::TransactionResult run(ByteView data, std::size_t expect_len, bool auto_drive = false,
                              std::string_view label = "READ PARAMS") {
    return link::run_transaction(
        port, auto_drive, data, expect_len, label,
        [this](const Message& line) { log.push_back(english(line)); }, clock);
  }
  // The time a read takes passes on the fake clock only. The default of 1 ms keeps a complete
  // reply far from the 2-second deadline.
  ReadStep bytes(Bytes b, link::Clock::duration took = 1ms) {
    ReadStep step;
    step.bytes = std::move(b);
    step.took = took;
    return step;
  }

  // Without this link the sleeps would be missing from the call list, and the place of the settle
  // between the lines and the discard could not be checked.
  void SetUp() override { clock.calls = &state->calls; }

  FakeClock clock;
  // Declared after the clock and before the port: members are initialised in this order, and the
  // port is built from both. The test keeps its share of the state to script and inspect the port.
  std::shared_ptr<FakePortState> state = std::make_shared<FakePortState>();
  FakePort port{state, &clock};
  std::vector<std::string> log;
};

// Six bytes, the length the parameter reads ask for, so a single read completes the exchange.
const Bytes kParams{0xC0, 0x00, 0x00, 0x1A, 0x3C, 0x40};

TEST_F(Transaction, AutoDriveWrapsTheWholeExchangeInTheLines) {
  state->reads.push_back(bytes(kParams));
  const auto result = run(CMD_READ_PARAMS, 6, true);
  EXPECT_EQ(state->calls, (Calls{"rts 1", "dtr 1", "sleep 50ms", "discard", "write C1 C1 C1",
                                 "read 6", "rts 0", "dtr 0"}));
  // The settle is the one wait; a reply that is already there adds no sleep.
  EXPECT_EQ(clock.slept, (std::vector<link::Clock::duration>{50ms}));
  ASSERT_TRUE(result.reply);
  EXPECT_EQ(*result.reply, kParams);
  EXPECT_EQ(log, (Calls{"TX [READ PARAMS]: C1 C1 C1", "RX [READ PARAMS]: C0 00 00 1A 3C 40"}));
}

// Each family's configuration pins, and the E22's frames logged with their key masked.
struct FramingCase {
  const char* name;
  FamilyId family;
  Calls lines;  // the levels set before the settle
};

// WithParamInterface rather than TestWithParam, because Transaction already derives from
// ::testing::Test and a second such base would be ambiguous.
class FamilyFraming : public Transaction, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(FamilyFraming, PutsTheLinesAtItsPinsAndLogsItsOwnText) {
  const FramingCase& c = GetParam();
  // The E22's layout serves all three families here: the masking is the same in each case, and
  // only the pins come from the parameter.
  const RegisterLayout& layout = *family(FamilyId::e22).registers;
  // Three leading bytes and nine registers make the 12 that the read asks for. The last two, A5
  // C3, are the ones that must appear in the log as ** **.
  const Bytes write{0xC0, 0x00, 0x09, 0, 0, 0, 0x62, 0, 0x12, 0x03, 0xA5, 0xC3};
  // The reply repeats the frame, so the RX line has to be masked as well as the TX line. The port
  // itself still gets the real bytes.
  state->reads.push_back(bytes(write));
  const link::Framing framing{family(c.family).configuration,
                              [&](ByteView b) { return masked_hex_text(b, layout); }};
  const auto result = link::run_transaction(
      port, true, write, write.size(), "WRITE REGISTERS",
      [this](const Message& line) { log.push_back(english(line)); }, framing, clock);
  ASSERT_TRUE(result.reply);
  // Only the engaged levels differ by family. The release is "rts 0", "dtr 0" for each of them,
  // even for the E22, whose RTS was at 0 already.
  Calls expected = c.lines;
  for (const char* call : {"sleep 50ms", "discard", "write C0 00 09 00 00 00 62 00 12 03 A5 C3",
                           "read 12", "rts 0", "dtr 0"})
    expected.emplace_back(call);
  EXPECT_EQ(state->calls, expected);
  EXPECT_EQ(log, (Calls{"TX [WRITE REGISTERS]: C0 00 09 00 00 00 62 00 12 03 ** **",
                        "RX [WRITE REGISTERS]: C0 00 09 00 00 00 62 00 12 03 ** **"}));
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyFraming,
                         ::testing::Values(FramingCase{"e32", FamilyId::e32, {"rts 1", "dtr 1"}},
                                           FramingCase{"e22", FamilyId::e22, {"rts 0", "dtr 1"}},
                                           FramingCase{"e220", FamilyId::e220, {"rts 1", "dtr 1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The settle belongs to the lines: with auto drive off, it is skipped too.
TEST_F(Transaction, WithoutAutoDriveTheLinesAreNeverWritten) {
  state->reads.push_back(bytes(kParams));
  run(CMD_READ_PARAMS, 6, false);
  EXPECT_EQ(state->calls, (Calls{"discard", "write C1 C1 C1", "read 6"}));
  EXPECT_TRUE(clock.slept.empty());
}

TEST_F(Transaction, ACompleteReplyEndsTheReadsAtOnce) {
  state->reads.push_back(bytes(kParams));
  state->reads.push_back(bytes({0xEE}));  // must never be asked for
  const auto start = clock.now();
  run(CMD_READ_PARAMS, 6);
  EXPECT_EQ(std::count(state->calls.begin(), state->calls.end(), "read 6"), 1);
  // The second queued read is still there, which shows that no read of any length followed the
  // complete reply.
  EXPECT_EQ(state->reads.size(), 1U);
  EXPECT_LT(clock.now() - start, 10ms);
}

// Each read asks only for what is missing: after 2 of 6 bytes the next one asks for 4.
TEST_F(Transaction, AReplyInPiecesIsJoinedIntoOneRxLine) {
  state->reads.push_back(bytes({0xC0, 0x00}));
  state->reads.push_back(bytes({0x00, 0x1A, 0x3C, 0x40}));
  const auto result = run(CMD_READ_PARAMS, 6);
  EXPECT_EQ(state->calls, (Calls{"discard", "write C1 C1 C1", "read 6", "read 4"}));
  EXPECT_EQ(*result.reply, kParams);
  EXPECT_EQ(log.back(), "RX [READ PARAMS]: C0 00 00 1A 3C 40");
}

// A short reply is a result without an error, so a caller has to check the size before using the
// bytes.
TEST_F(Transaction, APartialReplyIsReturnedShortAfterTheTimeOut) {
  state->reads.push_back(bytes({0xC0, 0x00, 0x00, 0x1A}));
  const auto result = run(CMD_READ_PARAMS, 6);
  ASSERT_TRUE(result.reply);
  EXPECT_EQ(result.reply->size(), 4U);
  EXPECT_EQ(log.back(), "RX [READ PARAMS]: C0 00 00 1A");
}

// Silence gives a reply that is present but empty. A failed exchange gives no reply at all, and
// callers can tell the two apart by that.
TEST_F(Transaction, NoReplyIsATimeOutNotAnError) {
  const auto result = run(CMD_READ_VERSION, 4, false, "READ VERSION");
  ASSERT_TRUE(result.reply);
  EXPECT_TRUE(result.reply->empty());
  EXPECT_EQ(log,
            (Calls{"TX [READ VERSION]: C3 C3 C3", "RX [READ VERSION]: (no response / timeout)"}));
}

TEST_F(Transaction, TheDeadlineIsTestedBeforeEachRead) {
  // One byte every 0.9 s: reads start at 0, 0.9 and 1.8 s; the one that would start at 2.7 s
  // is past the 2-second deadline.
  for (int i = 0; i < 6; ++i) state->reads.push_back(bytes({static_cast<std::uint8_t>(i)}, 900ms));
  const auto result = run(CMD_READ_PARAMS, 6);
  EXPECT_EQ(hex_text(*result.reply), "00 01 02");
  EXPECT_EQ(log.back(), "RX [READ PARAMS]: 00 01 02");
}

// The deadline decides whether a read may start and does not cut one short, so an exchange can
// outlast 2 seconds by nearly the length of its last read.
TEST_F(Transaction, AReadStartedBeforeTheDeadlineMayRunItsFullTimeOut) {
  state->reads.push_back(bytes({0xC0}, 1900ms));
  state->reads.push_back(bytes({0x00}, 1500ms));  // starts at 1.9 s, ends at 3.4 s
  const auto start = clock.now();
  const auto result = run(CMD_READ_PARAMS, 6);
  EXPECT_EQ(hex_text(*result.reply), "C0 00");
  EXPECT_EQ(clock.now() - start, 3400ms);
}

// With no lines to lower there is no need to wait for the output either, so no drain appears.
TEST_F(Transaction, NothingAwaitedMeansNoReadAndNoRxLine) {
  const auto result = run(CMD_RESET, 0, false, "RESET");
  EXPECT_EQ(state->calls, (Calls{"discard", "write C4 C4 C4"}));
  ASSERT_TRUE(result.reply);
  EXPECT_TRUE(result.reply->empty());
  EXPECT_EQ(log, (Calls{"TX [RESET]: C4 C4 C4"}));
}

// Where a reply is awaited, its arrival shows that the command went out. Here only the drain keeps
// the lines from dropping while bytes are still being sent.
TEST_F(Transaction, NothingAwaitedWithAutoDriveDrainsBeforeTheLinesDrop) {
  run(CMD_RESET, 0, true, "RESET");
  EXPECT_EQ(state->calls, (Calls{"rts 1", "dtr 1", "sleep 50ms", "discard", "write C4 C4 C4",
                                 "drain", "rts 0", "dtr 0"}));
  // The write wait plus the three bytes' 3.1 ms on the wire.
  EXPECT_EQ(state->drain_limits, (std::vector<std::chrono::milliseconds>{1504ms}));
}

TEST(WireTime, TenBitsAByteAt9600BaudRoundedUp) {
  EXPECT_EQ(link::wire_time(0), 0ms);
  EXPECT_EQ(link::wire_time(3), 4ms);     // 3.125 ms
  EXPECT_EQ(link::wire_time(6), 7ms);     // 6.25 ms
  EXPECT_EQ(link::wire_time(96), 100ms);  // exactly
}

TEST(EmptyOutputWait, ReturnsOnceTheQueueIsEmpty) {
  FakeClock clock;
  std::size_t queued = 3;
  // The queue reads 3, 2, 1 and then 0. Each non-zero reading costs one sleep, hence three sleeps,
  // and the fourth reading ends the wait.
  link::wait_for_empty_output([&] { return queued > 0 ? queued-- : 0; }, 1500ms, clock);
  EXPECT_EQ(queued, 0U);
  EXPECT_EQ(clock.slept.size(), 3U);
}

TEST(EmptyOutputWait, AStalledQueueFailsAtTheLimitInsteadOfHanging) {
  FakeClock clock;
  const auto start = clock.now();
  // This text stays if nothing is thrown, so a missing exception fails the comparison below.
  std::string error = "no error";
  try {
    link::wait_for_empty_output([] { return std::size_t{6}; }, 1507ms, clock);
  } catch (const link::SerialError& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "The adapter did not send the data within 1507 ms");
  EXPECT_GE(clock.now() - start, 1507ms);
  // The wait may overrun its limit only by less than 3 ms, which keeps the pause between two looks
  // at the queue short.
  EXPECT_LT(clock.now() - start, 1510ms);
}

TEST_F(Transaction, AnEmptyLabelLeavesTheBracketsEmpty) {
  run(CMD_READ_PARAMS, 6, false, "");
  EXPECT_EQ(log, (Calls{"TX []: C1 C1 C1", "RX []: (no response / timeout)"}));
}

// The failure stays armed for the whole exchange, so the warning comes twice: once when the lines
// are engaged and once when they are released.
TEST_F(Transaction, ARefusedLineIsAWarningAndTheCommandIsStillWritten) {
  state->fail_rts = Failure{"Inappropriate ioctl for device"};
  state->reads.push_back(bytes(kParams));
  const auto result = run(CMD_READ_PARAMS, 6, true);
  EXPECT_EQ(state->calls, (Calls{"rts 1", "discard", "write C1 C1 C1", "read 6", "rts 0", "dtr 0"}))
      << "the settle is skipped with the refused line, and the release still tries DTR";
  ASSERT_TRUE(result.reply);
  EXPECT_EQ(log, (Calls{"Warning: could not toggle RTS/DTR: Inappropriate ioctl for device",
                        "TX [READ PARAMS]: C1 C1 C1", "RX [READ PARAMS]: C0 00 00 1A 3C 40",
                        "Warning: could not toggle RTS/DTR: Inappropriate ioctl for device"}));
}

TEST_F(Transaction, ARefusedReleaseOfRtsStillReleasesDtr) {
  link::set_mode3_lines(
      &port, true, true, [this](const Message& l) { log.push_back(english(l)); }, clock);
  // Armed only after the lines were engaged, so the release alone fails. Unlike engaging, which
  // stops at a refused RTS, releasing goes on to DTR.
  state->fail_rts = Failure{"Input/output error"};
  link::set_mode3_lines(
      &port, true, false, [this](const Message& l) { log.push_back(english(l)); }, clock);
  EXPECT_EQ(state->calls, (Calls{"rts 1", "dtr 1", "sleep 50ms", "rts 0", "dtr 0"}));
  EXPECT_EQ(log, (Calls{"Warning: could not toggle RTS/DTR: Input/output error"}));
}

struct FailingStep {
  const char* name;
  // A pointer to member names the failure to arm, so one test body serves all three steps.
  std::optional<Failure> FakePortState::*which;
  Calls calls;
  Calls log;
};

class TransactionFailure : public Transaction, public ::testing::WithParamInterface<FailingStep> {};

// An ordinary failure leaves device_gone false; only the port's own report of a lost device sets
// it.
TEST_P(TransactionFailure, GivesNoResultLogsTheErrorAndStillReleasesTheLines) {
  (*state).*GetParam().which = Failure{"Write error"};
  const auto result = run(CMD_RESET, 0, true, "RESET");
  EXPECT_FALSE(result.reply);
  EXPECT_FALSE(result.device_gone);
  EXPECT_EQ(state->calls, GetParam().calls);
  EXPECT_EQ(log, GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TransactionFailure,
    ::testing::Values(
        // Nothing was queued yet, so there is no output to throw away.
        FailingStep{"discard",
                    &FakePortState::fail_discard,
                    {"rts 1", "dtr 1", "sleep 50ms", "discard", "rts 0", "dtr 0"},
                    {"ERROR during RESET: Write error"}},
        // What is left of the frame is thrown away before the lines drop.
        FailingStep{"write",
                    &FakePortState::fail_write,
                    {"rts 1", "dtr 1", "sleep 50ms", "discard", "write C4 C4 C4", "discard output",
                     "rts 0", "dtr 0"},
                    {"ERROR during RESET: Write error"}},
        // The frame was handed over, so its TX line stands before the error.
        FailingStep{"drain",
                    &FakePortState::fail_drain,
                    {"rts 1", "dtr 1", "sleep 50ms", "discard", "write C4 C4 C4", "drain",
                     "discard output", "rts 0", "dtr 0"},
                    {"TX [RESET]: C4 C4 C4", "ERROR during RESET: Write error"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two bytes read before the error are dropped: they give neither a reply nor an RX line. The
// lines are still lowered, though the device is gone.
TEST_F(Transaction, AReadErrorEndsTheTransactionAndTellsWhenTheDeviceIsGone) {
  ReadStep gone;
  gone.error = "Input/output error";
  gone.gone = true;
  state->reads.push_back(bytes({0xC0, 0x00}));
  state->reads.push_back(gone);
  const auto result = run(CMD_READ_PARAMS, 6, true);
  EXPECT_FALSE(result.reply);
  EXPECT_TRUE(result.device_gone);
  EXPECT_EQ(english(result.error), "Input/output error");
  EXPECT_EQ(log,
            (Calls{"TX [READ PARAMS]: C1 C1 C1", "ERROR during READ PARAMS: Input/output error"}));
  EXPECT_EQ(state->calls.back(), "dtr 0");
}

TEST(Mode3LinesGuard, ReleasesOnlyWhatItEngaged) {
  FakeClock clock;
  auto state = std::make_shared<FakePortState>();
  FakePort port(state, &clock);
  const link::LogFn log = [](const Message&) {};
  { link::Mode3Lines idle(port, true, log, clock); }
  EXPECT_TRUE(state->calls.empty());
  {
    // With auto drive off, engage() does nothing, and so the destructor has nothing to release.
    link::Mode3Lines off(port, false, log, clock);
    off.engage();
  }
  EXPECT_TRUE(state->calls.empty());
  {
    link::Mode3Lines on(port, true, log, clock);
    on.engage();
  }
  // This clock is not tied to the call list, so a settle would not show here.
  EXPECT_EQ(state->calls, (Calls{"rts 1", "dtr 1", "rts 0", "dtr 0"}));
}

// The guard outlives the function it was given: built from a temporary, it must keep a copy.
TEST(Mode3LinesGuard, LogsThroughItsOwnCopyOfATemporaryFunction) {
  FakeClock clock;
  auto state = std::make_shared<FakePortState>();
  state->fail_rts = Failure{"Inappropriate ioctl for device"};
  FakePort port(state, &clock);
  std::vector<std::string> logged;
  {
    // Captures too much for the function's small buffer, so it lives on the heap.
    const std::string prefix(64, '>');
    // The function made from this lambda is a temporary that dies at the end of the declaration. A
    // guard holding a mere reference would call a dead object in engage() and again in its
    // destructor.
    link::Mode3Lines lines(
        port, true,
        [&logged, prefix](const Message& line) { logged.push_back(prefix + english(line)); },
        clock);
    lines.engage();
  }
  // One warning comes from engage() and one from the destructor, which is why the guard's block
  // must close before this check.
  ASSERT_EQ(logged.size(), 2U);
  EXPECT_EQ(logged[1], std::string(64, '>') +
                           "Warning: could not toggle RTS/DTR: Inappropriate ioctl for device");
}

}  // namespace
}  // namespace e32::testing
