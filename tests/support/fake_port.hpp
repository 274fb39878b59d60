// Stand-ins for the serial library and the clock, so the transaction and the window can be
// driven through every path without hardware.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/serial_port.hpp"
#include "link/transaction.hpp"

namespace e32::testing {

class FakeClock final : public link::Clock {
 public:
  [[nodiscard]] time_point now() const override { return now_; }
  // Also noted among the port's calls, so a test sees what went out before the settle.
  void sleep(duration d) override {
    slept.push_back(d);
    if (calls != nullptr)
      calls->push_back(
          "sleep " +
          std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) + "ms");
    now_ += d;
  }
  void advance(duration d) { now_ += d; }
  std::vector<duration> slept;
  std::vector<std::string>* calls = nullptr;

 private:
  time_point now_{};
};

// One answer of the fake port to a read call.
struct ReadStep {
  Bytes bytes;                       // empty: the read time-out runs out
  link::Clock::duration took{};      // time the read takes
  std::optional<std::string> error;  // the read fails with this text
  bool gone = false;                 // ... because the device vanished
};

struct Failure {
  std::string text;
  bool gone = false;
  std::optional<Message> message{};  // our own words in place of the text, when set
};

// What the port saw, in order, and what it is scripted to do; shared with the test because
// the window owns the port itself.
struct FakePortState {
  std::vector<std::string> calls;
  std::deque<ReadStep> reads;
  std::optional<Failure> fail_rts, fail_dtr, fail_discard, fail_write, fail_drain;
  std::vector<std::chrono::milliseconds> drain_limits;
  bool open = true;
  // The levels the input lines read, one a call; the last one stays.
  std::deque<bool> cts{true}, dsr{true};
  std::optional<Failure> fail_input;
  std::function<void(const std::string&)> gone_handler;
  link::Clock::duration read_timeout = std::chrono::milliseconds(1500);
};

class FakePort final : public link::SerialPort {
 public:
  FakePort(std::shared_ptr<FakePortState> state, FakeClock* clock)
      : s_(std::move(state)), clock_(clock) {}
  [[nodiscard]] bool is_open() const override { return s_->open; }
  void close() noexcept override {
    if (s_->open) s_->calls.emplace_back("close");
    s_->open = false;
  }
  void set_rts(bool on) override { step(std::string("rts ") + (on ? "1" : "0"), s_->fail_rts); }
  void set_dtr(bool on) override { step(std::string("dtr ") + (on ? "1" : "0"), s_->fail_dtr); }
  void discard_input() override { step("discard", s_->fail_discard); }
  void write(ByteView data) override { step("write " + hex_text(data), s_->fail_write); }
  void drain(std::chrono::milliseconds limit) override {
    s_->drain_limits.push_back(limit);
    step("drain", s_->fail_drain);
  }
  void discard_output() noexcept override { s_->calls.emplace_back("discard output"); }
  Bytes read(std::size_t max_bytes) override {
    s_->calls.push_back("read " + std::to_string(max_bytes));
    if (s_->reads.empty()) {
      advance(s_->read_timeout);
      return {};
    }
    ReadStep next = std::move(s_->reads.front());
    s_->reads.pop_front();
    advance(next.bytes.empty() && !next.error && next.took == link::Clock::duration{}
                ? s_->read_timeout
                : next.took);
    if (next.error) throw link::SerialError(*next.error, next.gone);
    if (next.bytes.size() > max_bytes) {
      ReadStep rest;
      rest.bytes.assign(next.bytes.begin() + static_cast<long>(max_bytes), next.bytes.end());
      rest.took = std::chrono::milliseconds(1);
      next.bytes.resize(max_bytes);
      s_->reads.push_front(std::move(rest));
    }
    return next.bytes;
  }
  bool input_line(link::InputLine line) override {
    const bool cts = line == link::InputLine::cts;
    step(cts ? "cts" : "dsr", s_->fail_input);
    std::deque<bool>& levels = cts ? s_->cts : s_->dsr;
    const bool level = levels.front();
    if (levels.size() > 1) levels.pop_front();
    return level;
  }
  void on_device_gone(std::function<void(const std::string&)> handler) override {
    s_->gone_handler = std::move(handler);
  }

 private:
  void step(std::string call, const std::optional<Failure>& failure) {
    s_->calls.push_back(std::move(call));
    if (failure && failure->message) throw link::SerialError(*failure->message, failure->gone);
    if (failure) throw link::SerialError(failure->text, failure->gone);
  }
  void advance(link::Clock::duration d) {
    if (clock_ != nullptr) clock_->advance(d);
  }
  std::shared_ptr<FakePortState> s_;
  FakeClock* clock_;
};

class FakeSerialSystem final : public link::SerialSystem {
 public:
  explicit FakeSerialSystem(FakeClock* clock = nullptr) : clock_(clock) {}
  [[nodiscard]] bool available() const override { return is_available; }
  [[nodiscard]] std::vector<link::PortInfo> list_ports() const override {
    if (!infos.empty()) return infos;
    std::vector<link::PortInfo> out;
    for (const std::string& name : ports) {
      link::PortInfo info;
      info.device = name;
      out.push_back(std::move(info));
    }
    return out;
  }
  [[nodiscard]] std::unique_ptr<link::SerialPort> open(const link::PortSettings& s) override {
    opened.push_back(s);
    if (open_refusal) throw link::SerialError(*open_refusal);
    if (open_error) throw link::SerialError(*open_error);
    port = std::make_shared<FakePortState>();
    if (clock_ != nullptr) clock_->calls = &port->calls;
    return std::make_unique<FakePort>(port, clock_);
  }

  bool is_available = true;
  std::vector<std::string> ports;
  std::vector<link::PortInfo> infos;  // when set, listed instead of `ports`
  std::optional<std::string> open_error;
  std::optional<Message> open_refusal;  // in our own words
  std::vector<link::PortSettings> opened;
  std::shared_ptr<FakePortState> port;  // the last one opened

 private:
  FakeClock* clock_;
};

}  // namespace e32::testing
