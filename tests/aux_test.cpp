// Waiting for AUX on the adapter's CTS or DSR input, against a scripted port and clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "link/aux.hpp"
#include "tests/support/fake_port.hpp"

namespace e32::testing {
namespace {

using namespace std::chrono_literals;

class AuxWait : public ::testing::Test {
 protected:
  FakeClock clock;
  std::shared_ptr<FakePortState> state = std::make_shared<FakePortState>();
  FakePort port{state, &clock};
  void SetUp() override { clock.calls = &state->calls; }
};

TEST_F(AuxWait, ReturnsOnceTheLineReadsHighWithTheTimeItTook) {
  state->cts = {false, false, false, true};
  const auto wait = link::wait_for_aux(port, link::InputLine::cts, 1000ms, clock);
  EXPECT_TRUE(wait.high);
  EXPECT_EQ(wait.took, 3ms);
  EXPECT_EQ(state->calls, (std::vector<std::string>{"cts", "sleep 1ms", "cts", "sleep 1ms", "cts",
                                                    "sleep 1ms", "cts"}));
}

// Read late, a module's busy time may begin after the first reading: a line high from the
// start counts as done only once the module had the time to go busy.
TEST_F(AuxWait, ALineHighFromTheStartIsWatchedForTheModuleGoingBusy) {
  const auto wait = link::wait_for_aux(port, link::InputLine::dsr, 1000ms, clock);
  EXPECT_TRUE(wait.high);
  EXPECT_EQ(wait.took, link::AUX_BUSY_START);
  EXPECT_EQ(std::count(state->calls.begin(), state->calls.end(), "cts"), 0)
      << "the other line is not read";
}

TEST_F(AuxWait, ABusyTimeThatBeginsLateIsWaitedOut) {
  state->dsr = {true, true, true, false, false, false, false, true};
  const auto wait = link::wait_for_aux(port, link::InputLine::dsr, 1000ms, clock);
  EXPECT_TRUE(wait.high);
  EXPECT_EQ(wait.took, 7ms) << "high before the busy time is not the end of it";
}

TEST_F(AuxWait, GivesUpAtTheLimit) {
  state->dsr = {false};
  const auto wait = link::wait_for_aux(port, link::InputLine::dsr, 250ms, clock);
  EXPECT_FALSE(wait.high);
  EXPECT_TRUE(wait.error.empty());
  EXPECT_EQ(wait.took, 250ms);
}

TEST_F(AuxWait, APortThatCannotReadItsLinesIsAnErrorNotATimeOut) {
  state->fail_input = Failure{"Inappropriate ioctl for device"};
  const auto wait = link::wait_for_aux(port, link::InputLine::cts, 1000ms, clock);
  EXPECT_FALSE(wait.high);
  EXPECT_EQ(wait.error, "Inappropriate ioctl for device");
  EXPECT_EQ(wait.took, 0ms) << "no waiting on a line that cannot be read";
}

}  // namespace
}  // namespace e32::testing
