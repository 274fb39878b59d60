// The Windows serial system through scripted Win32 calls, for what Wine cannot show: settings
// as the driver gets them, timed and stopped reads, a stuck adapter, a pulled-out one, and the
// lines of a real adapter. A few checks of the real calls at the end run under Wine as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "link/win32_comm.hpp"
#include "link/win_serial.hpp"
#include "tests/support/fake_port.hpp"

namespace e32::testing {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// Fields not set here keep the defaults of PortSettings; the 1500 ms read slice expected for the
// cases without a stop request comes from there.
link::PortSettings settings_of(std::string name, int baud = 9600) {
  link::PortSettings settings;
  settings.name = std::move(name);
  settings.baud = baud;
  return settings;
}

// The one handle the fake gives: any address that is no real handle.
HANDLE port_handle() {
  // The address of a static is unique and stays the same for the whole run, so every fake call can
  // check by comparison that it got the handle that open gave.
  static int port = 0;
  return &port;
}

// Bytes that come on the line, or a failure of the read that is waiting then.
struct Arrival {
  // Time on the fake clock, counted from its epoch and not from the start of the read. An arrival
  // whose time has already passed counts as waiting in the driver's buffer.
  milliseconds at;
  Bytes bytes;
  // When set, the read ends with this error at that time, the arrival is dropped and its bytes are
  // not handed over.
  DWORD error = ERROR_SUCCESS;
};

// Plays the driver on a fake clock. A test fills in the script, the serial system makes its calls,
// and the test then looks at what was recorded. All calls on the handle but close go through
// step(), which logs them, checks the handle and gives the scripted error. Of these calls only
// read() moves the clock.
class FakeComm final : public link::Win32Comm {
 public:
  explicit FakeComm(FakeClock& clock) : clock_(clock) {
    // What a driver may have left from another program: every one of these must be undone.
    driver_state.DCBlength = sizeof(DCB);
    driver_state.BaudRate = 57600;
    driver_state.ByteSize = 7;
    driver_state.StopBits = TWOSTOPBITS;
    driver_state.Parity = MARKPARITY;
    driver_state.fParity = TRUE;
    driver_state.fOutxCtsFlow = TRUE;
    driver_state.fOutxDsrFlow = TRUE;
    driver_state.fDsrSensitivity = TRUE;
    driver_state.fOutX = TRUE;
    driver_state.fInX = TRUE;
    driver_state.fNull = TRUE;
    driver_state.fErrorChar = TRUE;
    driver_state.fAbortOnError = TRUE;
    driver_state.fDtrControl = DTR_CONTROL_HANDSHAKE;
    driver_state.fRtsControl = RTS_CONTROL_TOGGLE;
    driver_state.XonLim = 2048;  // the driver's own, kept
    // As some virtual and Bluetooth ports report them.
    driver_state.XonChar = 0;
    // Equal to XonChar, which set_state() below refuses. An open therefore succeeds only when it
    // gives the two characters different values first.
    driver_state.XoffChar = 0;
  }

  // The script.
  DWORD open_error = ERROR_SUCCESS;
  // Looked up by step(), so an entry works for the calls that go through it. "open" has its own
  // open_error instead. An entry stays in force until the test removes it.
  std::map<std::string, DWORD> fails;  // a call's name: the error it gives every time
  std::deque<Arrival> input;
  std::size_t takes = SIZE_MAX;                         // bytes handed over before writes stall
  std::function<DWORD()> out_queue = [] { return 0; };  // cbOutQue, asked at each poll
  DWORD flush_result = ERROR_SUCCESS;
  DWORD modem = 0;
  // What get_state() hands out. set_state() does not write back to it, so a second open meets the
  // same leftovers again.
  DCB driver_state{};
  std::vector<link::DevicePort> devices;
  std::vector<std::string> registry;

  // What it saw.
  std::vector<std::string> calls;
  std::string path;
  // The last settings passed to set_state(), kept even when that call is made to fail.
  DCB state{};
  COMMTIMEOUTS timeouts{};
  // Noted before the call's result is decided, so a call that fails is seen here too.
  std::vector<DWORD> escapes, purges;
  Bytes written;
  std::vector<milliseconds> flush_waits;
  int closes = 0;
  bool held = false;  // by a flush that never ends: every call but the close would hang

  // Does not go through step(), as there is no handle to check yet.
  DWORD open(const std::string& p, HANDLE* handle) override {
    calls.push_back("open");
    path = p;
    if (open_error != ERROR_SUCCESS) {
      *handle = INVALID_HANDLE_VALUE;
      return open_error;
    }
    *handle = port_handle();
    return ERROR_SUCCESS;
  }
  // Passes by step() on purpose: closing is the one thing still allowed on a handle held by a
  // flush, so it must not trip the check of `held`.
  void close(HANDLE handle) noexcept override {
    calls.emplace_back("close");
    EXPECT_EQ(handle, port_handle());
    ++closes;
  }
  DWORD get_state(HANDLE handle, DCB* s) override {
    const DWORD e = step("get_state", handle);
    // Filled in on success only, so a caller that ignored the error would go on with its own
    // untouched DCB.
    if (e == ERROR_SUCCESS) *s = driver_state;
    return e;
  }
  // Windows refuses equal flow-control characters, with or without flow control.
  DWORD set_state(HANDLE handle, const DCB& s) override {
    state = s;
    const DWORD e = step("set_state", handle);
    // A scripted error comes first; the characters are looked at only when there is none. With
    // both left at 0, as driver_state has them, the result is ERROR_INVALID_PARAMETER.
    return e == ERROR_SUCCESS && s.XonChar == s.XoffChar ? ERROR_INVALID_PARAMETER : e;
  }
  DWORD set_timeouts(HANDLE handle, const COMMTIMEOUTS& t) override {
    // Also steers the fake: read() takes the length of its wait from the constant kept here.
    timeouts = t;
    return step("set_timeouts", handle);
  }
  DWORD escape(HANDLE handle, DWORD function) override {
    escapes.push_back(function);
    return step("escape", handle);
  }
  DWORD purge(HANDLE handle, DWORD flags) override {
    purges.push_back(flags);
    return step("purge", handle);
  }
  // Only the time-outs that give "at once when bytes come, else after the slice" are known.
  DWORD read(HANDLE handle, void* buffer, DWORD size, DWORD* got) override {
    *got = 0;
    // A scripted failure comes at once, without moving the clock. An Arrival with an error is the
    // way to let a read fail after some time.
    if (const DWORD e = step("read", handle)) return e;
    // Win32 waits for the first byte only with both of these at MAXDWORD and a constant strictly
    // between 0 and MAXDWORD. With other values the simulation below would not match the driver,
    // so they fail the test.
    EXPECT_EQ(timeouts.ReadIntervalTimeout, MAXDWORD);
    EXPECT_EQ(timeouts.ReadTotalTimeoutMultiplier, MAXDWORD);
    EXPECT_GT(timeouts.ReadTotalTimeoutConstant, 0U);
    EXPECT_LT(timeouts.ReadTotalTimeoutConstant, MAXDWORD);
    const milliseconds end = elapsed() + milliseconds(timeouts.ReadTotalTimeoutConstant);
    // A read that times out ends in success with no bytes. Bytes due exactly at the end still
    // count. With 20 ms slices and a byte at 730 ms, the reads end empty at 20, 40 and so on to
    // 720; the next could last until 740, so it moves the clock to 730 and returns the byte.
    if (input.empty() || input.front().at > end) {
      clock_.advance(end - elapsed());
      return ERROR_SUCCESS;
    }
    Arrival& next = input.front();
    // Bytes already due are handed over without moving the clock, which must never go back.
    if (next.at > elapsed()) clock_.advance(next.at - elapsed());
    if (next.error != ERROR_SUCCESS) {
      // Copied out first, since `next` refers to the element that pop_front() destroys.
      const DWORD e = next.error;
      input.pop_front();
      return e;
    }
    *got = static_cast<DWORD>(std::min<std::size_t>(size, next.bytes.size()));
    std::copy_n(next.bytes.begin(), *got, static_cast<std::uint8_t*>(buffer));
    // What did not fit stays at the front with its old time, so the next read gets it at once: of
    // 8 bytes read with a size of 6, 2 are left.
    next.bytes.erase(next.bytes.begin(), next.bytes.begin() + *got);
    if (next.bytes.empty()) input.pop_front();
    return ERROR_SUCCESS;
  }
  DWORD write(HANDLE handle, const void* data, DWORD size, DWORD* put) override {
    *put = 0;
    if (const DWORD e = step("write", handle)) return e;
    *put = static_cast<DWORD>(std::min<std::size_t>(size, takes));
    // The allowance is shared by all writes. With takes at 2, a write of 3 bytes puts 2, and the
    // next one puts 0 and still succeeds, which is how Win32 reports a write that timed out.
    takes -= *put;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    written.insert(written.end(), bytes, bytes + *put);
    return ERROR_SUCCESS;
  }
  DWORD clear_error(HANDLE handle, DWORD* errors, COMSTAT* status) override {
    *errors = 0;
    *status = COMSTAT{};
    if (const DWORD e = step("clear_error", handle)) return e;
    // Asked only when the call succeeds, and once a call, so a function that counts down loses one
    // step a poll.
    status->cbOutQue = out_queue();
    return ERROR_SUCCESS;
  }
  DWORD modem_status(HANDLE handle, DWORD* status) override {
    *status = modem;
    return step("modem_status", handle);
  }
  // ERROR_IO_PENDING: a flush the driver never ends, which holds the handle from then on.
  DWORD flush(HANDLE handle, milliseconds wait) override {
    // Recorded before the outcome, so the tests can check how much of the drain's limit was passed
    // on.
    flush_waits.push_back(wait);
    if (const DWORD e = step("flush", handle)) return e;
    // From here on step() fails the test for every further call on the handle, where a real driver
    // would hang.
    held = flush_result == ERROR_IO_PENDING;
    return flush_result;
  }
  // Made from the number alone, so a test can tell which error reached the caller by comparing
  // texts.
  [[nodiscard]] std::string error_text(DWORD error) const override {
    return "Windows text of " + std::to_string(error);
  }
  [[nodiscard]] std::vector<link::DevicePort> device_ports() const override { return devices; }
  [[nodiscard]] std::vector<std::string> registry_ports() const override { return registry; }

  // The clock's time since its epoch, in whole milliseconds. Nothing advances it before a read or
  // a poll, so after one read it equals the length of that read.
  [[nodiscard]] milliseconds elapsed() const {
    return std::chrono::duration_cast<milliseconds>(clock_.now().time_since_epoch());
  }
  [[nodiscard]] int count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }

 private:
  // The common part of the calls on an open handle. The name is logged first, so count() includes
  // the calls that fail. The result is the error scripted under that name, or ERROR_SUCCESS.
  DWORD step(const std::string& call, HANDLE handle) {
    calls.push_back(call);
    EXPECT_EQ(handle, port_handle()) << call;
    EXPECT_FALSE(held) << call << " waits behind the flush for good";
    const auto failing = fails.find(call);
    return failing == fails.end() ? ERROR_SUCCESS : failing->second;
  }

  // Held by reference: the clock has to outlive this object, which the order of the members in
  // WinSerial sees to.
  FakeClock& clock_;
};

// A loop the test turns by hand.
class FakeLoop final : public link::EventLoop {
 public:
  // Stands for the running watch. The loop's tick is set as long as this lives, so tests see
  // whether a watch runs by asking whether `tick` is empty. It refers to the loop, which must
  // outlive it.
  class FakeTicker final : public link::Ticker {
   public:
    explicit FakeTicker(FakeLoop& loop) : loop_(loop) {}
    // A copy that died would empty the tick while the other ticker still lived.
    FakeTicker(const FakeTicker&) = delete;
    FakeTicker& operator=(const FakeTicker&) = delete;
    ~FakeTicker() override { loop_.tick = nullptr; }

   private:
    FakeLoop& loop_;
  };

  // Only one ticker at a time is known: a new one replaces the tick and period of the last.
  // Nothing is called until the test calls tick() itself.
  std::unique_ptr<link::Ticker> every(milliseconds p, std::function<void()> t) override {
    period = p;
    tick = std::move(t);
    return std::make_unique<FakeTicker>(*this);
  }
  // Only queued. The gap between this and run_posted() lets a test close or destroy a port while a
  // report is on its way.
  void post(std::function<void()> call) override { posted.push_back(std::move(call)); }
  void run_posted() {
    // Runs until nothing is left, calls posted by the calls themselves included.
    while (!posted.empty()) {
      // Taken out of the queue before it runs, so a call that posts another, or destroys its port,
      // does not disturb the element being run.
      auto call = std::move(posted.front());
      posted.pop_front();
      call();
    }
  }

  std::function<void()> tick;  // empty when no ticker lives
  milliseconds period{};
  std::deque<std::function<void()>> posted;
};

// Names the cases of a table by their `what`.
struct ByWhat {
  // Works for any case type with a `what`. GoogleTest uses the result in the test's name, so each
  // `what` must be unique in its table and made of letters, digits and underscores.
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.what;
  }
};

// Joins the serial system under test to the fake driver, loop and clock. No test waits in real
// time: the clock moves only when the fakes or the system advance it.
class WinSerial : public ::testing::Test {
 protected:
  std::unique_ptr<link::SerialPort> open(const link::PortSettings& settings = settings_of("COM3")) {
    return system->open(settings);
  }
  // The failure a call ends with; fails the test when it ends without one.
  template <typename Call>
  link::SerialError failure_of(Call call) {
    // Other kinds of exception are not caught here and fail the test through GoogleTest.
    try {
      call();
    } catch (const link::SerialError& e) {
      return e;
    }
    // ADD_FAILURE does not end the test, so an empty error is returned for the caller's checks to
    // go on with.
    ADD_FAILURE() << "no SerialError";
    return link::SerialError("");
  }

  // Declared first and so destroyed last, as both the fake driver and the system are given it by
  // reference. A port in a derived fixture goes before all four of these.
  FakeClock clock;
  std::shared_ptr<FakeComm> comm = std::make_shared<FakeComm>(clock);
  std::shared_ptr<FakeLoop> loop = std::make_shared<FakeLoop>();
  std::shared_ptr<link::SerialSystem> system = link::make_win_serial(comm, loop, clock);
};

// ---- Opening --------------------------------------------------------------------------------

struct OpenCase {
  const char* what;
  const char* name;
  int baud;
  int parity_code;
  bool stoppable;
  const char* path;
  BYTE parity;
  // Without a stop request the whole 1500 ms is one wait. With one it is cut into 20 ms slices, so
  // that the request is asked about in between.
  DWORD read_slice;      // ms
  // Rounded up to whole milliseconds. At 9600 baud 20 bits take 2.08 ms, which gives 3; at 1200
  // they take 16.7 ms, which gives 17; at 115200 they take 0.17 ms, which gives 1.
  DWORD write_per_byte;  // ms: twice a byte's ten bits at the baud
};

class OpenSettings : public WinSerial, public ::testing::WithParamInterface<OpenCase> {};

// The driver starts with the leftovers set in FakeComm's constructor, so an open that changed only
// the baud rate would fail on the flow-control flags here.
TEST_P(OpenSettings, TheDriverGets8BitsOneStopNoFlowControlAndLinesLow) {
  const OpenCase& c = GetParam();
  link::PortSettings settings = settings_of(c.name, c.baud);
  settings.parity_code = c.parity_code;
  // Having a stop request at all selects the short slices, even when it never asks to stop.
  if (c.stoppable) settings.stop_requested = [] { return false; };
  const auto port = open(settings);
  ASSERT_TRUE(port->is_open());
  EXPECT_EQ(comm->path, c.path);

  const DCB& s = comm->state;
  EXPECT_EQ(s.DCBlength, sizeof(DCB));
  EXPECT_EQ(s.BaudRate, static_cast<DWORD>(c.baud));
  EXPECT_EQ(s.ByteSize, 8);
  EXPECT_EQ(s.StopBits, ONESTOPBIT);
  EXPECT_EQ(s.Parity, c.parity);
  // The flag that turns parity on must agree with the kind of parity: the leftover fParity is TRUE
  // and has to be cleared for NOPARITY.
  EXPECT_EQ(s.fParity != 0, c.parity != NOPARITY);
  EXPECT_TRUE(s.fBinary);
  EXPECT_FALSE(s.fOutxCtsFlow);
  EXPECT_FALSE(s.fOutxDsrFlow);
  EXPECT_FALSE(s.fDsrSensitivity);
  EXPECT_FALSE(s.fOutX);
  EXPECT_FALSE(s.fInX);
  EXPECT_FALSE(s.fNull);
  EXPECT_FALSE(s.fErrorChar);
  EXPECT_FALSE(s.fAbortOnError);
  EXPECT_EQ(s.fDtrControl, static_cast<DWORD>(DTR_CONTROL_DISABLE));
  EXPECT_EQ(s.fRtsControl, static_cast<DWORD>(RTS_CONTROL_DISABLE));
  // The driver's own value comes through, which shows that the settings are read from the driver
  // and then changed, not built from zeros.
  EXPECT_EQ(s.XonLim, 2048);
  // The usual XON and XOFF characters. They are set although flow control is off, because equal
  // ones are refused either way.
  EXPECT_EQ(s.XonChar, 0x11);
  EXPECT_EQ(s.XoffChar, 0x13);

  const COMMTIMEOUTS& t = comm->timeouts;
  EXPECT_EQ(t.ReadIntervalTimeout, MAXDWORD);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, MAXDWORD);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, c.read_slice);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 1500U);
  EXPECT_EQ(t.WriteTotalTimeoutMultiplier, c.write_per_byte);
  // Nothing raises a line behind the transaction's back.
  EXPECT_TRUE(comm->escapes.empty());
}

INSTANTIATE_TEST_SUITE_P(Ports, OpenSettings,
                         ::testing::Values(OpenCase{"Com3", "COM3", 9600, 0, false, R"(\\.\COM3)",
                                                    NOPARITY, 1500, 3},
                                           OpenCase{"Com10Odd", "COM10", 115200, 1, true,
                                                    R"(\\.\COM10)", ODDPARITY, 20, 1},
                                           OpenCase{"DevicePathEven", R"(\\.\COM12)", 1200, 2, true,
                                                    R"(\\.\COM12)", EVENPARITY, 20, 17},
                                           // Code 3, as a record may have it, is 8N1 as well.
                                           OpenCase{"LowerCaseParity3", "com4", 2400, 3, false,
                                                    R"(\\.\com4)", NOPARITY, 1500, 9}),
                         ByWhat{});

struct OpenFailure {
  const char* what;
  const char* call;
  DWORD error;
  bool closes;  // whether a handle was there to close
};

// Each step of an open fails in turn: opening the handle, reading the state, setting it, and
// setting the time-outs.
class OpenFails : public WinSerial, public ::testing::WithParamInterface<OpenFailure> {};

// Even a code that means a vanished adapter on an open port: there was no device to lose.
TEST_P(OpenFails, WithWindowsTextNeverAsDeviceGoneAndNoHandleLeft) {
  const OpenFailure& c = GetParam();
  // FakeComm's open() does not look in `fails`, so its error has a field of its own.
  if (std::string(c.call) == "open")
    comm->open_error = c.error;
  else
    comm->fails[c.call] = c.error;
  const auto e = failure_of([&] { (void)open(); });
  EXPECT_EQ(std::string(e.what()), comm->error_text(c.error));
  EXPECT_FALSE(e.device_gone());
  // A step that fails after the handle was given must close it before the error leaves, as the
  // caller gets no port to close.
  EXPECT_EQ(comm->closes, c.closes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, OpenFails,
    ::testing::Values(OpenFailure{"InUse", "open", ERROR_ACCESS_DENIED, false},
                      OpenFailure{"Missing", "open", ERROR_FILE_NOT_FOUND, false},
                      OpenFailure{"GetState", "get_state", ERROR_GEN_FAILURE, true},
                      OpenFailure{"BaudRefused", "set_state", ERROR_INVALID_PARAMETER, true},
                      OpenFailure{"SetTimeouts", "set_timeouts", ERROR_BAD_COMMAND, true}),
    ByWhat{});

// ---- Reading --------------------------------------------------------------------------------

struct ReadCase {
  const char* what;
  milliseconds read_timeout;
  bool stoppable;
  std::vector<Arrival> input;
  std::size_t max_bytes;
  Bytes expect;
  // On the fake clock, which starts at 0. Opening takes no time on it, so this is the length of
  // the read itself.
  milliseconds returns_at;
};

class Reads : public WinSerial, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(Reads, ReturnAsSoonAsBytesComeOrWhenTheTimeOutEnds) {
  const ReadCase& c = GetParam();
  link::PortSettings settings = settings_of("COM3");
  settings.read_timeout = c.read_timeout;
  if (c.stoppable) settings.stop_requested = [] { return false; };
  // The script is in place before the port opens; the arrivals must be in order of time, since the
  // fake looks only at the first.
  comm->input.assign(c.input.begin(), c.input.end());
  const auto port = open(settings);
  EXPECT_EQ(port->read(c.max_bytes), c.expect);
  EXPECT_EQ(comm->elapsed(), c.returns_at);
}

// "Sliced" gets its byte in the 37th slice, after 36 empty ones have taken 720 ms. In
// "UnevenLastSlice" 75 slices of 20 ms make 1500, so the last may take only 10 ms; the byte at
// 1600 ms is never reached.
INSTANTIATE_TEST_SUITE_P(
    Timing, Reads,
    ::testing::Values(ReadCase{"Waiting", 1500ms, false, {}, 6, {}, 1500ms},
                      ReadCase{
                          "Early", 1500ms, false, {{300ms, {0xC0, 0x00}}}, 6, {0xC0, 0x00}, 300ms},
                      ReadCase{"Sliced", 1500ms, true, {{730ms, {0xC3}}}, 6, {0xC3}, 730ms},
                      ReadCase{"SlicedWaiting", 1500ms, true, {}, 6, {}, 1500ms},
                      // The last slice is cut to the time left, not a whole STOP_POLL past it.
                      ReadCase{"UnevenLastSlice", 1510ms, true, {{1600ms, {0xC3}}}, 6, {}, 1510ms},
                      ReadCase{"Buffered",
                               1500ms,
                               true,
                               {{0ms, {1, 2, 3, 4, 5, 6, 7, 8}}},
                               6,
                               {1, 2, 3, 4, 5, 6},
                               0ms}),
    ByWhat{});

// The first read returns 6 bytes at 100 ms, the second the 2 left over, and the third waits in
// vain. The counts show that a read without a stop request is a single driver call and that the
// time-outs set at opening serve them all.
TEST_F(WinSerial, AWholeWaitIsOneCallAndBytesLeftOverComeWithTheNextRead) {
  comm->input.push_back({100ms, {1, 2, 3, 4, 5, 6, 7, 8}});
  const auto port = open();
  EXPECT_EQ(port->read(6).size(), 6U);
  EXPECT_EQ(port->read(6), (Bytes{7, 8}));
  EXPECT_EQ(port->read(6), Bytes{});
  EXPECT_EQ(comm->count("read"), 3);
  EXPECT_EQ(comm->count("set_timeouts"), 1);
}

TEST_F(WinSerial, AStopRequestEndsTheReadWithinOnePoll) {
  link::PortSettings settings = settings_of("COM3");
  // The time of every question, so that the gaps between them can be checked and not just the
  // moment the read ended.
  std::vector<milliseconds> asked;
  settings.stop_requested = [&] {
    asked.push_back(comm->elapsed());
    return comm->elapsed() >= 100ms;
  };
  const auto port = open(settings);
  const auto e = failure_of([&] { (void)port->read(6); });
  // A stop is the user's wish and says nothing about the device, so the port must not be reported
  // as lost.
  EXPECT_FALSE(e.device_gone());
  EXPECT_GE(comm->elapsed(), 100ms);
  EXPECT_LE(comm->elapsed(), 100ms + link::STOP_POLL);
  // Starts at 1 because each time is compared with the one before it.
  for (std::size_t i = 1; i < asked.size(); ++i)
    EXPECT_LE(asked[i] - asked[i - 1], link::STOP_POLL);
}

TEST_F(WinSerial, BytesThatCameWinOverAStopRequest) {
  link::PortSettings settings = settings_of("COM3");
  // Asks to stop from the very first question. The byte comes at 5 ms, inside the first slice, and
  // must be returned and not thrown away.
  settings.stop_requested = [] { return true; };
  comm->input.push_back({5ms, {0xC3}});
  const auto port = open(settings);
  EXPECT_EQ(port->read(6), (Bytes{0xC3}));
}

TEST_F(WinSerial, AnAdapterPulledOutDuringAReadIsGone) {
  comm->input.push_back({40ms, {}, ERROR_BAD_COMMAND});
  const auto port = open();
  const auto e = failure_of([&] { (void)port->read(6); });
  EXPECT_EQ(std::string(e.what()), comm->error_text(ERROR_BAD_COMMAND));
  EXPECT_TRUE(e.device_gone());
  // The failure comes out at the moment of the error, without waiting for the rest of the 1500 ms.
  EXPECT_EQ(comm->elapsed(), 40ms);
}

// Wine's reads on a pseudo-terminal whose other side has closed end empty, without an error.
TEST_F(WinSerial, AReadThatGetsNothingAsksWhetherTheDeviceIsStillThere) {
  link::PortSettings settings = settings_of("COM3");
  settings.stop_requested = [] { return false; };
  const auto port = open(settings);
  // Set only after the port is open. The read itself succeeds with no bytes, so the loss shows
  // only through the clear_error call that follows an empty slice.
  comm->fails["clear_error"] = ERROR_NOT_READY;
  const auto e = failure_of([&] { (void)port->read(6); });
  EXPECT_EQ(std::string(e.what()), comm->error_text(ERROR_NOT_READY));
  EXPECT_TRUE(e.device_gone());
  // One slice is enough to notice it; the read does not run out its whole time first.
  EXPECT_EQ(comm->elapsed(), link::STOP_POLL);
}

// ---- Writing and draining -------------------------------------------------------------------

TEST_F(WinSerial, AWriteHandsOverEveryByte) {
  const auto port = open();
  port->write(CMD_READ_PARAMS);
  port->write(Bytes{0xC0, 0x00});
  EXPECT_EQ(comm->written, (Bytes{0xC1, 0xC1, 0xC1, 0xC0, 0x00}));
}

TEST_F(WinSerial, AnAdapterThatStopsTakingBytesFailsTheWriteOnceItsTimeOutEnds) {
  // One byte short of the command's three: the rest is never taken, while each call to the driver
  // still succeeds.
  comm->takes = 2;
  const auto port = open();
  const auto e = failure_of([&] { port->write(CMD_READ_PARAMS); });
  // The write's whole time-out: 1500 ms and 3 ms a byte at 9600 baud.
  EXPECT_EQ(std::string(e.what()), "The adapter did not take the data within 1509 ms");
  EXPECT_FALSE(e.device_gone());
}

TEST_F(WinSerial, DrainWaitsForTheDriversQueueThenFlushesWithTheRestOfTheLimit) {
  // Each poll sees one byte fewer: 30 polls find bytes, 1 ms apart, and the next finds 0. That
  // leaves 970 of the 1000 ms for the flush.
  DWORD queued = 30;
  comm->out_queue = [&] { return queued > 0 ? queued-- : 0; };
  const auto port = open();
  port->drain(1000ms);
  EXPECT_EQ(comm->elapsed(), 30ms);
  EXPECT_EQ(comm->flush_waits, (std::vector<milliseconds>{970ms}));
}

TEST_F(WinSerial, AQueueThatNeverEmptiesFailsTheDrainAtItsLimitWithoutAFlush) {
  comm->out_queue = [] { return 5; };
  const auto port = open();
  const auto e = failure_of([&] { port->drain(400ms); });
  EXPECT_FALSE(e.device_gone());
  EXPECT_GE(comm->elapsed(), 400ms);
  // The limit may be overrun by one poll of 1 ms at most.
  EXPECT_LE(comm->elapsed(), 401ms);
  // A flush waits until everything is sent, so starting one on a queue that does not move would
  // only add to the wait.
  EXPECT_TRUE(comm->flush_waits.empty());
}

TEST_F(WinSerial, TheLastCharactersGetTheirTimeWhenTheQueueTookNearlyAllOfTheLimit) {
  // The queue takes 395 of the 400 ms. The flush gets 100 ms and not the 5 left over: it has a
  // minimum, so a drain may last somewhat longer than its limit.
  DWORD queued = 395;
  comm->out_queue = [&] { return queued > 0 ? queued-- : 0; };
  const auto port = open();
  port->drain(400ms);
  EXPECT_EQ(comm->flush_waits, (std::vector<milliseconds>{100ms}));
}

struct FlushCase {
  const char* what;
  DWORD result;
  std::string text;  // empty: Windows' text of the result
  bool gone;
};

class FlushEnds : public WinSerial, public ::testing::WithParamInterface<FlushCase> {};

TEST_P(FlushEnds, AsTheDrainsFailure) {
  comm->flush_result = GetParam().result;
  const auto port = open();
  const auto e = failure_of([&] { port->drain(700ms); });
  // One side is a std::string, so the characters are compared and not two addresses.
  EXPECT_EQ(e.what(),
            GetParam().text.empty() ? comm->error_text(GetParam().result) : GetParam().text);
  EXPECT_EQ(e.device_gone(), GetParam().gone);
}

// The queue is empty from the start, so the flush gets the whole 700 ms. Both ways of not
// finishing give the same words, but only the flush that could not be cancelled counts as the
// device gone.
INSTANTIATE_TEST_SUITE_P(
    Results, FlushEnds,
    ::testing::Values(FlushCase{"GivenUp", WAIT_TIMEOUT,
                                "The adapter did not finish sending within 700 ms", false},
                      // Not even cancelled: the driver keeps the handle busy for good.
                      FlushCase{"NotCancelled", ERROR_IO_PENDING,
                                "The adapter did not finish sending within 700 ms", true},
                      FlushCase{"Gone", ERROR_GEN_FAILURE, "", true},
                      FlushCase{"Refused", ERROR_INVALID_FUNCTION, "", false}),
    ByWhat{});

// A flush given up says so in the ports' shared words, which the window translates; a stuck
// one says it again for every later call.
TEST_F(WinSerial, AFlushGivenUpSaysItAsEveryPortDoes) {
  const Message said(link::SENDING_NOT_FINISHED_WITHIN, 700);
  // ERROR_IO_PENDING has to come last: it leaves the fake driver held, and even opening another
  // port would then fail the check in step().
  for (const DWORD result : {DWORD{WAIT_TIMEOUT}, DWORD{ERROR_IO_PENDING}}) {
    comm->flush_result = result;
    const auto port = open();
    EXPECT_EQ(failure_of([&] { port->drain(700ms); }).message(), said) << result;
    if (result == ERROR_IO_PENDING)
      EXPECT_EQ(failure_of([&] { (void)port->read(6); }).message(), said);
  }
}

// A flush that not even a cancel ends: the driver holds the handle, and every later call on it
// would wait behind the flush, the transaction's release of the lines included.
class StuckFlush : public WinSerial {
 protected:
  // Nothing is stuck yet after this. The first drain of the port meets the endless flush, and each
  // test starts it in its own way.
  void SetUp() override {
    comm->flush_result = ERROR_IO_PENDING;
    port = open();
  }
  // What reached the driver after the first flush, that call itself left out. Without a flush the
  // test fails and the list is empty.
  [[nodiscard]] std::vector<std::string> calls_after_flush() const {
    const auto flush = std::find(comm->calls.begin(), comm->calls.end(), "flush");
    EXPECT_NE(flush, comm->calls.end());
    return {flush == comm->calls.end() ? flush : flush + 1, comm->calls.end()};
  }
  // The message for a drain limited to 700 ms; the tests that use it must drain with that limit.
  const std::string text = "The adapter did not finish sending within 700 ms";
  std::unique_ptr<link::SerialPort> port;
};

TEST_F(StuckFlush, TheTransactionEndsAtOnceWithTheDeviceGoneAndOnlyTheCloseTouchesTheHandle) {
  std::vector<std::string> log;
  const auto result = link::run_transaction(
      *port, true, CMD_RESET, 0, "RESET",
      [&](const Message& line) { log.push_back(english(line)); }, clock);
  // The transaction chooses its own limit for the drain: the fixed wait plus the time the
  // command's bytes need on the wire.
  const std::string why =
      "The adapter did not finish sending within " +
      std::to_string((link::WRITE_WAIT + link::wire_time(CMD_RESET.size())).count()) + " ms";
  EXPECT_TRUE(result.device_gone);
  EXPECT_EQ(english(result.error), why);
  // Releasing the lines is still tried after the failed drain. It fails with the remembered reason
  // and ends up as a warning, without a call to the driver.
  EXPECT_EQ(log.back(), "Warning: could not toggle RTS/DTR: " + why);
  port->close();
  EXPECT_EQ(calls_after_flush(), (std::vector<std::string>{"close"}));
  EXPECT_EQ(comm->closes, 1);
}

TEST_F(StuckFlush, EveryLaterCallFailsAtOnceAsTheDeviceGone) {
  (void)failure_of([&] { port->drain(700ms); });
  // The calls that must throw. discard_output() is not among them: it keeps its failures to itself
  // and is checked on its own below.
  const std::vector<std::pair<const char*, std::function<void()>>> calls{
      {"set_rts", [&] { port->set_rts(false); }},
      {"set_dtr", [&] { port->set_dtr(false); }},
      {"discard_input", [&] { port->discard_input(); }},
      {"write", [&] { port->write(CMD_READ_PARAMS); }},
      {"drain", [&] { port->drain(700ms); }},
      {"read", [&] { (void)port->read(6); }},
      {"input_line", [&] { (void)port->input_line(link::InputLine::cts); }},
  };
  for (const auto& [name, call] : calls) {
    const auto e = failure_of(call);
    EXPECT_EQ(e.what(), text) << name;
    EXPECT_TRUE(e.device_gone()) << name;
  }
  port->discard_output();
  // A stuck port stays open until it is closed, so the owner still has to close it to give the
  // handle back.
  EXPECT_TRUE(port->is_open());
  EXPECT_TRUE(calls_after_flush().empty());
}

TEST_F(StuckFlush, TheIdleWatchReportsItGoneWithoutAskingTheDriver) {
  std::vector<std::string> reported;
  // Registered before the flush gets stuck, so the watch is already running when the port is lost.
  port->on_device_gone([&](const std::string& why) { reported.push_back(why); });
  (void)failure_of([&] { port->drain(700ms); });
  loop->tick();
  loop->run_posted();
  EXPECT_EQ(reported, (std::vector<std::string>{text}));
  // The report uses the remembered failure; the clear_error call the watch makes on a healthy port
  // would hang here.
  EXPECT_TRUE(calls_after_flush().empty());
}

// ---- Lines ----------------------------------------------------------------------------------

TEST_F(WinSerial, TheLinesAreSetThroughEscapeCommFunction) {
  const auto port = open();
  port->set_rts(true);
  port->set_dtr(true);
  port->set_rts(false);
  port->set_dtr(false);
  EXPECT_EQ(comm->escapes, (std::vector<DWORD>{SETRTS, SETDTR, CLRRTS, CLRDTR}));
}

struct ModemCase {
  const char* what;
  DWORD status;
  bool cts;
  bool dsr;
};

class InputLines : public WinSerial, public ::testing::WithParamInterface<ModemCase> {};

TEST_P(InputLines, AreReadFromTheModemStatus) {
  comm->modem = GetParam().status;
  const auto port = open();
  EXPECT_EQ(port->input_line(link::InputLine::cts), GetParam().cts);
  EXPECT_EQ(port->input_line(link::InputLine::dsr), GetParam().dsr);
}

// The ring and carrier bits are set in some cases to show that each line is tested by its own bit
// and not by comparing the whole status.
INSTANTIATE_TEST_SUITE_P(
    Status, InputLines,
    ::testing::Values(ModemCase{"None", 0, false, false}, ModemCase{"Cts", MS_CTS_ON, true, false},
                      ModemCase{"DsrAndRing", MS_DSR_ON | MS_RING_ON, false, true},
                      ModemCase{"All", MS_CTS_ON | MS_DSR_ON | MS_RLSD_ON, true, true}),
    ByWhat{});

TEST_F(WinSerial, DiscardsPurgeTheirSideAndTheOutputsFailureIsSwallowed) {
  const auto port = open();
  port->discard_input();
  // Set between the two discards, so only the second fails. The fake notes the flags before
  // failing, which is why both are in the list below.
  comm->fails["purge"] = ERROR_BAD_COMMAND;
  port->discard_output();
  EXPECT_EQ(comm->purges, (std::vector<DWORD>{PURGE_RXCLEAR, PURGE_TXABORT | PURGE_TXCLEAR}));
}

// ---- Errors ---------------------------------------------------------------------------------

struct ErrorCase {
  const char* what;
  const char* call;  // the Win32 call that fails
  DWORD error;
  bool gone;
};

class Errors : public WinSerial, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(Errors, CarryWindowsTextAndSayWhenTheDeviceIsGone) {
  const ErrorCase& c = GetParam();
  const auto port = open();
  // Put in force only now, so the port opens normally and the error meets a device that was there.
  comm->fails[c.call] = c.error;
  // Keyed by the same names as `fails`: for each Win32 call, a port method that leads to it. A new
  // case needs its call listed here, or at() throws.
  const std::map<std::string, std::function<void()>> calls{
      {"escape", [&] { port->set_rts(true); }},
      {"purge", [&] { port->discard_input(); }},
      {"write", [&] { port->write(CMD_READ_PARAMS); }},
      {"read", [&] { (void)port->read(6); }},
      {"clear_error", [&] { port->drain(100ms); }},
      {"modem_status", [&] { (void)port->input_line(link::InputLine::cts); }},
  };
  const auto e = failure_of(calls.at(c.call));
  EXPECT_EQ(std::string(e.what()), comm->error_text(c.error));
  EXPECT_EQ(e.device_gone(), c.gone);
}

// ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND, ERROR_GEN_FAILURE and ERROR_BAD_COMMAND also appear
// in the table for OpenFails, where they do not mean a lost device. The same code is judged by
// whether the port was already open.
INSTANTIATE_TEST_SUITE_P(
    Codes, Errors,
    ::testing::Values(
        ErrorCase{"BadCommand", "escape", ERROR_BAD_COMMAND, true},     // usbser, pulled out
        ErrorCase{"AccessDenied", "write", ERROR_ACCESS_DENIED, true},  // FTDI, pulled out
        ErrorCase{"OperationAborted", "read", ERROR_OPERATION_ABORTED, true},
        ErrorCase{"DeviceNotConnected", "modem_status", ERROR_DEVICE_NOT_CONNECTED, true},
        ErrorCase{"GenFailure", "purge", ERROR_GEN_FAILURE, true},
        ErrorCase{"DeviceRemoved", "clear_error", ERROR_DEVICE_REMOVED, true},
        ErrorCase{"NoSuchDevice", "read", ERROR_NO_SUCH_DEVICE, true},
        ErrorCase{"FileNotFound", "write", ERROR_FILE_NOT_FOUND, true},
        ErrorCase{"InvalidHandle", "escape", ERROR_INVALID_HANDLE, true},
        ErrorCase{"NotReady", "write", ERROR_NOT_READY, true},  // Wine's EIO
        // A line Wine cannot set on a pseudo-terminal, drivers' own time-outs.
        ErrorCase{"NotSupported", "escape", ERROR_NOT_SUPPORTED, false},
        ErrorCase{"InvalidParameter", "escape", ERROR_INVALID_PARAMETER, false},
        ErrorCase{"SemTimeout", "write", ERROR_SEM_TIMEOUT, false},
        ErrorCase{"CounterTimeout", "write", ERROR_COUNTER_TIMEOUT, false},
        ErrorCase{"IoDevice", "read", ERROR_IO_DEVICE, false}),
    ByWhat{});

TEST_F(WinSerial, AClosedPortRefusesEveryCallAndClosesItsHandleOnce) {
  const auto port = open();
  port->close();
  // Closing again does nothing; a second close of the handle could hit one that Windows has since
  // given to something else.
  port->close();
  EXPECT_FALSE(port->is_open());
  EXPECT_EQ(comm->closes, 1);
  const auto e = failure_of([&] { (void)port->read(6); });
  EXPECT_FALSE(e.device_gone());
  // Must neither throw nor reach the driver on a closed port, as the purge count below shows.
  port->discard_output();
  EXPECT_EQ(comm->count("read"), 0);
  EXPECT_EQ(comm->count("purge"), 0);
}

// ---- The idle watch -------------------------------------------------------------------------

class IdleWatch : public WinSerial {
 protected:
  void SetUp() override {
    port = open();
    port->on_device_gone([this](const std::string& text) {
      reported.push_back(text);
      // Destroys the port from inside its own report, so the code that delivers the report must
      // not use the port afterwards.
      if (destroy_in_handler) port.reset();
    });
  }
  std::unique_ptr<link::SerialPort> port;
  std::vector<std::string> reported;
  bool destroy_in_handler = false;
};

TEST_F(IdleWatch, AVanishedDeviceIsReportedOnceAndOnlyFromALaterTurnOfTheLoop) {
  ASSERT_TRUE(loop->tick);
  EXPECT_EQ(loop->period, link::IDLE_WATCH);
  // A healthy port first: the watch looks and has nothing to report.
  loop->tick();
  loop->run_posted();
  EXPECT_TRUE(reported.empty());

  comm->fails["clear_error"] = ERROR_BAD_COMMAND;
  loop->tick();
  EXPECT_TRUE(reported.empty());  // not from inside the tick
  loop->run_posted();
  EXPECT_EQ(reported, (std::vector<std::string>{comm->error_text(ERROR_BAD_COMMAND)}));
  // The driver still fails, but the loss has been reported and must not be reported again.
  loop->tick();
  loop->run_posted();
  EXPECT_EQ(reported.size(), 1U);
}

TEST_F(IdleWatch, AnErrorThatIsNoVanishingIsLeftToTheNextCall) {
  // Not one of the codes that mean a lost device, so the watch stays silent and leaves the port
  // open.
  comm->fails["clear_error"] = ERROR_INVALID_PARAMETER;
  loop->tick();
  loop->run_posted();
  EXPECT_TRUE(reported.empty());
}

TEST_F(IdleWatch, AHandlerMayDestroyThePort) {
  destroy_in_handler = true;
  comm->fails["clear_error"] = ERROR_ACCESS_DENIED;
  loop->tick();
  loop->run_posted();
  EXPECT_EQ(reported.size(), 1U);
  EXPECT_FALSE(port);
  EXPECT_FALSE(loop->tick);  // the watch went with it
  EXPECT_EQ(comm->closes, 1);
}

TEST_F(IdleWatch, APortClosedOrDestroyedBeforeTheReportGetsNone) {
  comm->fails["clear_error"] = ERROR_ACCESS_DENIED;
  loop->tick();
  // The report is already queued at this point. It has to find out, when its turn comes, that the
  // port has been closed.
  port->close();
  EXPECT_FALSE(loop->tick);
  loop->run_posted();
  EXPECT_TRUE(reported.empty());

  port = open();
  port->on_device_gone([this](const std::string& text) { reported.push_back(text); });
  loop->tick();
  // Harder than closing: the queued report outlives the port object and must not touch it.
  port.reset();
  loop->run_posted();
  EXPECT_TRUE(reported.empty());
}

// A stop request that runs the event loop must not have the watch look at a port mid-call.
TEST_F(WinSerial, TheIdleWatchLeavesAPortInACallAlone) {
  link::PortSettings settings = settings_of("COM3");
  // Five slices of 20 ms, which the counts below rely on.
  settings.read_timeout = 100ms;
  int ticks = 0;
  settings.stop_requested = [&] {
    // Turns the watch in the middle of the read, as a stop request that handles window events
    // would.
    if (loop->tick) loop->tick();
    ++ticks;
    return false;
  };
  const auto port = open(settings);
  port->on_device_gone([](const std::string&) {});
  EXPECT_EQ(port->read(6), Bytes{});
  EXPECT_EQ(ticks, 5);
  // If the watch had looked as well, its five ticks would have brought the count to 10.
  EXPECT_EQ(comm->count("clear_error"), 5);  // the read's own, one a slice
  EXPECT_TRUE(loop->posted.empty());
}

TEST_F(WinSerial, NoWatchRunsWithoutAHandler) {
  const auto port = open();
  // Opening alone starts no ticker; it comes with the first handler.
  EXPECT_FALSE(loop->tick);
  port->on_device_gone([](const std::string&) {});
  EXPECT_TRUE(loop->tick);
}

// ---- Listing --------------------------------------------------------------------------------

struct ListCase {
  const char* what;
  // Given as the device manager would: port name, name with the port in brackets, plain
  // description, manufacturer, hardware id and instance id.
  link::DevicePort device;
  const char* description;
  const char* serial_number;
  const char* usb_id;  // as usb_id_text gives it
};

class Listing : public WinSerial, public ::testing::WithParamInterface<ListCase> {};

TEST_P(Listing, TakesWhatTheDeviceManagerKnows) {
  comm->devices = {GetParam().device};
  const auto ports = system->list_ports();
  ASSERT_EQ(ports.size(), 1U);
  EXPECT_EQ(ports[0].device, GetParam().device.port_name);
  EXPECT_EQ(ports[0].description, GetParam().description);
  EXPECT_EQ(ports[0].manufacturer, GetParam().device.manufacturer);
  EXPECT_EQ(ports[0].serial_number, GetParam().serial_number);
  EXPECT_EQ(link::usb_id_text(ports[0]), GetParam().usb_id);
}

// The bracketed port name is cut from the description, and either text serves when the other is
// empty. The serial number is taken from the instance id, but not when that part holds "&", the
// sign of an id Windows made up. The USB ids come from either id, in lower case, and a port
// without them gets an empty text.
INSTANTIATE_TEST_SUITE_P(
    Adapters, Listing,
    ::testing::Values(
        ListCase{"UsbSerial",
                 {"COM3", "USB Serial Port (COM3)", "USB Serial Port", "FTDI",
                  R"(USB\VID_0403&PID_6001&REV_0600)", R"(USB\VID_0403&PID_6001\A12345)"},
                 "USB Serial Port",
                 "A12345",
                 "0403:6001"},
        ListCase{
            "FtdiBus",
            {"COM4", "USB Serial Port (COM4)", "", "FTDI", R"(FTDIBUS\COMPORT&VID_0403&PID_6015)",
             R"(FTDIBUS\VID_0403+PID_6015+DN05ABCDA\0000)"},
            "USB Serial Port",
            "DN05ABCDA",
            "0403:6015"},
        ListCase{"MadeUpInstance",
                 {"COM5", "USB-SERIAL CH340 (COM5)", "USB-SERIAL CH340", "wch.cn",
                  R"(USB\VID_1A86&PID_7523&REV_0264)", R"(USB\VID_1A86&PID_7523\5&2E1A3B4C&0&2)"},
                 "USB-SERIAL CH340",
                 "",
                 "1a86:7523"},
        ListCase{"Composite",
                 {"COM6", "", "USB Serial Device", "Microsoft", R"(USB\VID_2341&PID_0043&MI_00)",
                  R"(USB\VID_2341&PID_0043&MI_00\7&1F&0&0000)"},
                 "USB Serial Device",
                 "",
                 "2341:0043"},
        ListCase{"IdsOnlyInHardwareId",
                 {"COM8", "", "Silicon Labs CP210x", "Silicon Labs",
                  R"(USB\VID_10C4&PID_EA60&REV_0100)", R"(SOMEBUS\4&AB&0)"},
                 "Silicon Labs CP210x",
                 "",
                 "10c4:ea60"},
        ListCase{"BuiltIn",
                 {"COM1", "Communications Port (COM1)", "", "(Standard port types)",
                  R"(ACPI\PNP0501)", R"(ACPI\PNP0501\0)"},
                 "Communications Port",
                 "",
                 ""}),
    ByWhat{});

TEST_F(WinSerial, PortsAreListedOnceByComNumberRegistryOnlyOnesIncludedPrintersNot) {
  comm->devices = {{"COM10", "", "Ten", "", "", ""},
                   {"COM3", "", "Three", "", "", ""},
                   {"LPT1", "", "Printer Port", "", "", ""},
                   {"COM3", "", "Three again", "", "", ""}};  // by class and by interface
  // COM3 and COM10 are known as devices already and must not appear twice. The others are found
  // only here and so have no description.
  comm->registry = {"COM3", "CNCA0", "COM7", "com1", "COM10", "COM2"};
  std::vector<std::string> names;
  std::vector<std::string> descriptions;
  for (const auto& p : system->list_ports()) {
    names.push_back(p.device);
    descriptions.push_back(p.description);
  }
  // Sorted by number, as plain text order would put COM10 before COM2. Case does not matter for
  // the order but is kept in the name; a name that is no COM port comes last, and LPT1 is left
  // out.
  EXPECT_EQ(names, (std::vector<std::string>{"com1", "COM2", "COM3", "COM7", "COM10", "CNCA0"}));
  // COM3 keeps the text of its first device entry, "Three"; the later "Three again" is dropped.
  EXPECT_EQ(descriptions, (std::vector<std::string>{"", "", "Three", "", "Ten", ""}));
}

// ---- The real calls, under Wine as on Windows -----------------------------------------------

TEST(Win32Comm, MessagesLoseTheirLineEndAndBecomeUtf8) {
  EXPECT_EQ(link::utf8_message(L"Zugriff verweigert.\r\n"), "Zugriff verweigert.");
  // The blank before the line end goes too, and each accented letter becomes two bytes.
  EXPECT_EQ(link::utf8_message(L"Acc\u00e8s refus\u00e9. \r\n"), "Acc\xc3\xa8s refus\xc3\xa9.");
  EXPECT_EQ(link::utf8_message(L"\r\n"), "");
}

TEST(Win32Comm, WindowsTextIsGivenForItsCodesAndANumberForOthers) {
  const auto comm = link::make_win32_comm();
  const std::string text = comm->error_text(ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
  // The number form is only for codes without a text, so a known code must not fall back to it.
  EXPECT_NE(text, "Windows error 2");
  // Bit 29 marks codes reserved for applications, for which Windows has no text. 0x20001234 is
  // 536875572 in decimal.
  EXPECT_EQ(comm->error_text(0x20001234), "Windows error 536875572");
}

TEST(Win32Comm, APortThatIsNotThereIsRefusedWithWindowsText) {
  const auto comm = link::make_win32_comm();
  // No loop is needed: no handler is registered here, so no watch is started.
  const auto system = link::make_win_serial(comm, nullptr, link::steady_clock());
  try {
    (void)system->open(settings_of("COM250"));
    FAIL() << "opened";
  } catch (const link::SerialError& e) {
    EXPECT_FALSE(e.device_gone());
    EXPECT_TRUE(e.what() == comm->error_text(ERROR_FILE_NOT_FOUND) ||
                e.what() == comm->error_text(ERROR_PATH_NOT_FOUND))
        << e.what();
  }
}

}  // namespace
}  // namespace e32::testing
