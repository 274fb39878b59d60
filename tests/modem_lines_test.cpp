// The Mode 3 lines through Qt Serial Port and the real window, on a pseudo-terminal that takes
// RTS and DTR through the modem-line shim (LD_PRELOAD), against the emulator's own times.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tests/support/modem_shim.h"
#include "tests/support/pty_window_fixture.hpp"

namespace e32::testing {
namespace {

using namespace std::chrono_literals;
using Time = PtyModule::clock::time_point;

Time at(std::int64_t ns) { return Time(std::chrono::nanoseconds(ns)); }

template <typename Fn>
Fn find(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

// The shim's exports, found at run time so that this test links nothing of it.
struct Shim {
  e32_shim_reset_fn reset = find<e32_shim_reset_fn>(E32_SHIM_RESET);
  e32_shim_requests_fn requests = find<e32_shim_requests_fn>(E32_SHIM_REQUESTS);
  e32_shim_changes_fn changes = find<e32_shim_changes_fn>(E32_SHIM_CHANGES);
  e32_shim_reads_fn reads = find<e32_shim_reads_fn>(E32_SHIM_READS);
  e32_shim_fail_next_write_fn fail_next_write =
      find<e32_shim_fail_next_write_fn>(E32_SHIM_FAIL_NEXT_WRITE);
  e32_shim_failed_write_at_fn failed_write_at =
      find<e32_shim_failed_write_at_fn>(E32_SHIM_FAILED_WRITE_AT);
  e32_shim_output_flushed_at_fn output_flushed_at =
      find<e32_shim_output_flushed_at_fn>(E32_SHIM_OUTPUT_FLUSHED_AT);

  [[nodiscard]] bool loaded() const {
    return reset && requests && changes && reads && fail_next_write && failed_write_at &&
           output_flushed_at;
  }
};

struct Change {
  Time at;
  bool asserted;
  int error;
};

// One command through its button.
struct Command {
  const char* name;
  const char* button_text;
  std::size_t frame_len;
  std::size_t reply_len;  // 0: no reply is awaited and the frame is drained
};

const Command kCommands[] = {
    {"ReadParams", "Read Parameters", 3, 6},
    {"ReadVersion", "Read Version", 3, 4},
    {"WriteParams", "Write Parameters", 6, 0},
    {"Reset", "Reset Module", 3, 0},
};

class ModemLinesTest : public PtyWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shim.loaded()) << "the modem-line shim is not preloaded; run through ctest";
    shim.reset();  // before the port is opened: opening must not touch the lines either
    PtyWindowTest::SetUp();
  }

  void auto_drive_on() {
    rts_dtr_check(*window)->click();
    ASSERT_TRUE(window->rts_dtr_var.get());
  }

  void click(const Command& c) { button(*window, c.button_text)->click(); }

  [[nodiscard]] std::vector<Change> changes(int line) const {
    std::vector<e32_shim_change> all(64);
    all.resize(std::min(all.size(), shim.changes(all.data(), all.size())));
    std::vector<Change> out;
    for (const auto& c : all)
      if (c.line == line) out.push_back({at(c.at_ns), c.asserted != 0, c.error});
    return out;
  }

  // When the program's read that brought reply byte number `count` returned.
  [[nodiscard]] std::optional<Time> read_of_byte(std::size_t count) const {
    std::vector<e32_shim_read> all(256);
    all.resize(std::min(all.size(), shim.reads(all.data(), all.size())));
    std::size_t total = 0;
    for (const auto& r : all) {
      total += r.bytes;
      if (total >= count) return at(r.at_ns);
    }
    return std::nullopt;
  }

  [[nodiscard]] std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (const auto& line : new_log())
      if (line.rfind("Warning", 0) == 0) out.push_back(line);
    return out;
  }

  Shim shim;
};

void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }

const char* line_name(int line) { return line == E32_SHIM_RTS ? "RTS" : "DTR"; }

class ModemLinesCommandTest : public ModemLinesTest,
                              public ::testing::WithParamInterface<Command> {};

TEST_P(ModemLinesCommandTest, TheLinesFrameTheCommandOnTheEmulatorsClock) {
  const Command& c = GetParam();
  // Paced replies come in several reads; a slow line takes a drained frame late.
  module.set_byte_gap(5ms);
  const auto take_delay = c.reply_len == 0 ? 20ms : 0ms;
  module.set_take_delay(take_delay);
  auto_drive_on();
  click(c);
  ASSERT_TRUE(module.wait_frames(1, 3000ms));
  EXPECT_EQ(warnings(), std::vector<std::string>{}) << "the shim should take every request";

  const auto arrived = module.received_at();
  ASSERT_EQ(arrived.size(), c.frame_len);
  std::optional<Time> reply_read;
  if (c.reply_len > 0) {
    reply_read = read_of_byte(c.reply_len);
    ASSERT_TRUE(reply_read) << "the shim saw no complete reply being read";
  }
  for (const int line : {E32_SHIM_RTS, E32_SHIM_DTR}) {
    SCOPED_TRACE(line_name(line));
    const auto seen = changes(line);
    ASSERT_EQ(seen.size(), 2U) << "one assertion and one release";
    ASSERT_TRUE(seen[0].asserted);
    ASSERT_FALSE(seen[1].asserted);
    EXPECT_EQ(seen[0].error, 0);
    EXPECT_EQ(seen[1].error, 0);
    // The stamp less the delay is still no earlier than the byte's arrival.
    EXPECT_GE(arrived.front() - take_delay - seen[0].at, 50ms)
        << "the module needs 50 ms to settle";
    if (c.reply_len > 0) {
      EXPECT_GE(seen[1].at, *reply_read) << "released before the reply was read";
    } else {
      EXPECT_GE(seen[1].at, arrived.back()) << "released before the frame reached the module";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, ModemLinesCommandTest, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModemLinesTest, WithoutAutoDriveNoModemControlRequestIsMade) {
  ASSERT_FALSE(window->rts_dtr_var.get());
  std::size_t sent = 0;
  int frames = 0;
  for (const Command& c : kCommands) {
    click(c);
    sent += c.frame_len;
    ASSERT_TRUE(module.wait_frames(++frames, 3000ms)) << c.name;
  }
  window->connect_btn->click();  // disconnect
  EXPECT_EQ(module.received().size(), sent);
  EXPECT_EQ(shim.requests(), 0U);
  EXPECT_TRUE(changes(E32_SHIM_RTS).empty());
  EXPECT_TRUE(changes(E32_SHIM_DTR).empty());

  // The count is live: with the box ticked the same session does make requests.
  window->connect_btn->click();
  ASSERT_TRUE(window->ser);
  auto_drive_on();
  button(*window, "Read Version")->click();
  EXPECT_GT(shim.requests(), 0U);
}

// The write fails on the real stack: EIO reads as the device gone, ENOSPC as a plain failure.
struct WriteFailure {
  const char* name;
  int error;
  bool device_gone;
};

void PrintTo(const WriteFailure& f, std::ostream* os) { *os << f.name; }

class ModemLinesWriteFailureTest : public ModemLinesTest,
                                   public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(ModemLinesWriteFailureTest, TheLinesAreReleasedAfterTheFailedWrite) {
  const WriteFailure& f = GetParam();
  auto_drive_on();
  for (const Command& c : {kCommands[1], kCommands[3]}) {  // a read, and a drained command
    SCOPED_TRACE(c.name);
    if (!window->ser) connect_port();
    shim.reset();
    mark_log();
    const std::size_t received_before = module.received().size();
    shim.fail_next_write(f.error);
    click(c);
    // Nothing of the failed frame may go out later from the event loop, outside Mode 3.
    QTest::qWait(200);
    EXPECT_EQ(module.received().size(), received_before) << "the failed frame still went out";
    const std::int64_t failed_ns = shim.failed_write_at();
    ASSERT_GE(failed_ns, 0) << "the write never came";
    const auto log = new_log();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& l) { return l.rfind("ERROR during ", 0) == 0; }),
              log.end())
        << ::testing::PrintToString(log);
    EXPECT_EQ(window->ser == nullptr, f.device_gone);
    for (const int line : {E32_SHIM_RTS, E32_SHIM_DTR}) {
      SCOPED_TRACE(line_name(line));
      const auto seen = changes(line);
      ASSERT_EQ(seen.size(), 2U) << "one assertion and one release";
      EXPECT_TRUE(seen[0].asserted);
      EXPECT_FALSE(seen[1].asserted);
      EXPECT_EQ(seen[1].error, 0);
      EXPECT_GE(seen[1].at, at(failed_ns));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Errors, ModemLinesWriteFailureTest,
                         ::testing::Values(WriteFailure{"Eio", EIO, true},
                                           WriteFailure{"Enospc", ENOSPC, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An adapter that stops sending must not hold the window for good: the drain gives up after
// the write wait plus the frame's time on the wire, and the frame is thrown away before the
// lines drop. (A pseudo-terminal cannot take back bytes its other side already holds, so the
// emulator may still see them; a serial driver's queue is emptied.)
TEST_F(ModemLinesTest, AStalledAdapterEndsTheDrainWithAnErrorAndSendsNothingLater) {
  module.set_take_delay(2500ms);
  auto_drive_on();
  click(kCommands[3]);  // reset: nothing awaited, so the frame is drained
  EXPECT_EQ(new_log(),
            (std::vector<std::string>{
                "TX [RESET]: C4 C4 C4",
                "ERROR during RESET: The adapter did not send the data within 1504 ms"}));
  EXPECT_TRUE(window->ser) << "a stalled adapter is not a vanished one";
  const std::int64_t flushed_ns = shim.output_flushed_at();
  ASSERT_GE(flushed_ns, 0) << "the unsent frame was left queued";
  for (const int line : {E32_SHIM_RTS, E32_SHIM_DTR}) {
    SCOPED_TRACE(line_name(line));
    const auto seen = changes(line);
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_FALSE(seen[1].asserted);
    EXPECT_GE(seen[1].at, at(flushed_ns)) << "released before the output was thrown away";
  }
}

// Once the queue is empty, tcdrain still waits for the adapter to report its transmitter empty,
// which a faulty one never does: that wait is bounded by the same limit.
TEST_F(ModemLinesTest, AnAdapterThatNeverReportsItselfEmptyEndsTheDrainAtTheLimit) {
  const auto stall = find<e32_shim_stall_drain_fn>(E32_SHIM_STALL_DRAIN);
  ASSERT_NE(stall, nullptr);
  stall(std::chrono::nanoseconds(4s).count());
  auto_drive_on();
  click(kCommands[3]);
  stall(0);
  EXPECT_EQ(new_log(),
            (std::vector<std::string>{
                "TX [RESET]: C4 C4 C4",
                "ERROR during RESET: The adapter did not finish sending within 1504 ms"}));
  for (const int line : {E32_SHIM_RTS, E32_SHIM_DTR}) {
    SCOPED_TRACE(line_name(line));
    const auto seen = changes(line);
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_FALSE(seen[1].asserted) << "the lines are released after the bounded drain";
  }
  EXPECT_EQ(hex_text(module.received()), "C4 C4 C4");
}

TEST_F(ModemLinesTest, TheDeviceVanishingMidReplyStillAsksForTheRelease) {
  module.set_responder([](const Bytes&) {
    PtyModule::Answer a{{0xC0, 0x00}};
    a.vanish_after = true;
    return std::optional<PtyModule::Answer>(a);
  });
  auto_drive_on();
  button(*window, "Read Parameters")->click();
  EXPECT_FALSE(window->ser);
  // Once gone, the device refuses every request; the first refusal may end the release.
  std::size_t release_requests = 0;
  for (const int line : {E32_SHIM_RTS, E32_SHIM_DTR}) {
    SCOPED_TRACE(line_name(line));
    const auto seen = changes(line);
    ASSERT_GE(seen.size(), 1U);
    ASSERT_LE(seen.size(), 2U);
    EXPECT_TRUE(seen[0].asserted);
    EXPECT_EQ(seen[0].error, 0);
    if (seen.size() < 2) continue;
    ++release_requests;
    EXPECT_FALSE(seen[1].asserted);
    // Stamped before the emulator hangs up, and only the hang-up ends the read.
    EXPECT_GE(seen[1].at, module.last_reply_byte_at()) << "released before the reply came";
  }
  EXPECT_GE(release_requests, 1U) << "the lines were left asserted";
}

}  // namespace
}  // namespace e32::testing
