/*
 * Plays the radio module at the master end of a pseudo-terminal, so that a program can open the
 * slave as its serial port. One thread polls the master, logs the bytes with their times, cuts
 * them into frames and writes back what a test's responder or the emulated module answers. Tests
 * steer it and read its logs from their own thread, with one mutex over the shared state. That
 * thread has to end before another one closes the master, which it polls without the lock.
 */
#include "tests/support/pty_module.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

namespace e32::testing {

// The channel byte 0x17 makes this module start on channel 23.
PtyModule::PtyModule()
    : PtyModule(emulator::Module(*ParamFrame::from_bytes(Bytes{0xC0, 0x00, 0x00, 0x1A, 0x17, 0x44}),
                                 emulator::version_of(BAND_TABLE[0]))) {}

PtyModule::PtyModule(emulator::Module module) : module_(std::move(module)) {
  char name[256] = {};
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  // Not handed to a program the test starts: holding the master, it would never see the module
  // vanish.
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  slave_name_ = name;
  termios raw{};
  tcgetattr(slave_, &raw);
  // Without raw mode the line discipline would echo answers back to the master as if the program
  // had sent them, and would translate or hold back some bytes.
  cfmakeraw(&raw);
  tcsetattr(slave_, TCSANOW, &raw);
  // Our own slave descriptor stays open so the master never sees a hang-up between sessions.
  thread_ = std::thread([this] { run(); });
}

PtyModule::~PtyModule() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  close_master();
  if (slave_ >= 0) ::close(slave_);
}

// Takes the mutex itself, so call it without holding the lock. The -1 makes a second call
// harmless.
void PtyModule::close_master() {
  std::lock_guard lock(mutex_);
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

void PtyModule::set_responder(Responder responder) {
  std::lock_guard lock(mutex_);
  responder_ = std::move(responder);
}

void PtyModule::set_byte_gap(std::chrono::microseconds gap) {
  std::lock_guard lock(mutex_);
  byte_gap_ = gap;
}

void PtyModule::set_take_delay(std::chrono::microseconds delay) {
  std::lock_guard lock(mutex_);
  take_delay_ = delay;
}

// Until the gap has passed, frames are still logged and counted as handled, but get no answer.
void PtyModule::swap(emulator::Module next, std::chrono::milliseconds gap) {
  std::lock_guard lock(mutex_);
  module_ = std::move(next);
  absent_until_ = clock::now() + gap;
}

void PtyModule::inject(const Bytes& bytes) {
  std::lock_guard lock(mutex_);
  if (master_ >= 0) (void)::write(master_, bytes.data(), bytes.size());
}

// Joins the thread, so it must be called from another one.
void PtyModule::vanish() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  close_master();
  // The program's side must see the hang-up, not our own descriptor keeping the line up.
  if (slave_ >= 0) ::close(slave_);
  slave_ = -1;
}

Bytes PtyModule::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

Bytes PtyModule::params() const {
  std::lock_guard lock(mutex_);
  const auto bytes = module_.record().bytes();
  return {bytes.begin(), bytes.end()};
}

std::vector<PtyModule::clock::time_point> PtyModule::received_at() const {
  std::lock_guard lock(mutex_);
  return received_at_;
}

PtyModule::clock::time_point PtyModule::last_reply_byte_at() const {
  std::lock_guard lock(mutex_);
  return last_reply_byte_at_;
}

// The count runs from construction, not from this call, and includes frames that got no answer.
// False means the timeout came first.
bool PtyModule::wait_frames(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return handled_.wait_for(lock, timeout, [&] { return frames_handled_.load() >= count; });
}

std::optional<PtyModule::Answer> PtyModule::answer_for(const Bytes& frame) {
  std::lock_guard lock(mutex_);
  if (clock::now() < absent_until_) return std::nullopt;  // no module on the line
  // The responder runs with the mutex held, so it must not call back into the locking methods
  // here. An empty result passes the frame on to the module.
  if (responder_) {
    if (auto custom = responder_(frame)) return custom;
  }
  auto bytes = module_.answer(frame);
  if (!bytes) return std::nullopt;  // writes and resets are not answered
  return Answer{std::move(*bytes), module_.byte_interval(byte_gap_), module_.answer_delay(frame)};
}

void PtyModule::send(const Answer& answer) {
  if (answer.delay.count() > 0) std::this_thread::sleep_for(answer.delay);
  for (std::size_t i = 0; i < answer.bytes.size(); ++i) {
    const std::uint8_t byte = answer.bytes[i];
    // The pause comes before the byte at this index: 2 puts it between the second and third bytes.
    if (i == answer.pause_at) std::this_thread::sleep_for(answer.pause);
    if (answer.byte_gap.count() > 0) std::this_thread::sleep_for(answer.byte_gap);
    int fd = -1;
    {
      // Held only briefly, so that other calls need not wait for a whole slow answer.
      std::lock_guard lock(mutex_);
      fd = master_;
    }
    if (fd < 0 || ::write(fd, &byte, 1) != 1) return;
    std::lock_guard lock(mutex_);
    last_reply_byte_at_ = clock::now();
  }
}

void PtyModule::run() {
  std::uint8_t buf[256];
  while (!stop_) {
    pollfd p{master_, POLLIN, 0};
    // The 5 ms timeout bounds how long an idle thread takes to notice stop_.
    if (::poll(&p, 1, 5) <= 0 || (p.revents & POLLIN) == 0) continue;
    std::chrono::microseconds take_delay{0};
    {
      std::lock_guard lock(mutex_);
      take_delay = take_delay_;
    }
    if (take_delay.count() > 0) std::this_thread::sleep_for(take_delay);
    const auto taken_at = clock::now();
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) continue;
    {
      std::lock_guard lock(mutex_);
      received_.insert(received_.end(), buf, buf + n);
      // One time per byte keeps this log index for index with received_.
      received_at_.insert(received_at_.end(), static_cast<std::size_t>(n), taken_at);
      pending_.insert(pending_.end(), buf, buf + n);
    }
    // Cut complete frames off the front: three-byte commands and six-byte parameter writes.
    for (;;) {
      Bytes frame;
      {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) break;
        const std::size_t need = emulator::complete_frame_length(pending_);
        // An unfinished frame stays pending for the next read: of five bytes with a need of 3, two
        // wait.
        if (need == 0) break;
        frame.assign(pending_.begin(), pending_.begin() + static_cast<long>(need));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(need));
      }
      const auto answer = answer_for(frame);
      if (answer) send(*answer);
      {
        std::lock_guard lock(mutex_);
        // Counted after the answer is sent, so whoever waits for the frame finds its reply already
        // written.
        ++frames_handled_;
      }
      handled_.notify_all();
      if (answer && answer->vanish_after) {
        // The thread cannot join itself, so it closes both ends here and returns.
        stop_ = true;
        close_master();
        std::lock_guard lock(mutex_);
        if (slave_ >= 0) ::close(slave_);
        slave_ = -1;
        return;
      }
    }
  }
}

// Samples every 10 ms until five in a row match, about 50 ms of silence; a new byte restarts the
// count.
std::string settled(const PtyModule& module) {
  Bytes seen = module.received();
  for (int quiet = 0; quiet < 5;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Bytes now = module.received();
    quiet = now == seen ? quiet + 1 : 0;
    seen = std::move(now);
  }
  return hex_text(seen);
}

}  // namespace e32::testing
