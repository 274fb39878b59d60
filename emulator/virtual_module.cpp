#include "emulator/virtual_module.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace e32::emulator {
namespace {

using Clock = std::chrono::steady_clock;

// How long a waiting module goes without looking at its stop flag.
constexpr std::chrono::milliseconds POLL_INTERVAL{20};

std::runtime_error system_error(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// Where a symbolic link points; empty when it is none.
std::string link_target(const std::string& path) {
  std::array<char, 4096> target{};
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size() - 1);
  return n > 0 ? std::string(target.data(), static_cast<std::size_t>(n)) : std::string();
}

// The descriptors of `device` other than our own `own`, in every process this one may look
// into: the count of clients, taken afresh when the watch's count cannot be trusted.
int holders_of(const std::string& device, int own) {
  const std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), &::closedir);
  if (!proc) return 0;
  const std::string self = std::to_string(::getpid());
  const std::string own_name = std::to_string(own);
  int count = 0;
  while (const dirent* process = ::readdir(proc.get())) {
    const std::string pid = process->d_name;
    if (pid.empty() ||
        !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const std::string dir = "/proc/" + pid + "/fd";
    const std::unique_ptr<DIR, int (*)(DIR*)> fds(::opendir(dir.c_str()), &::closedir);
    if (!fds) continue;  // gone, or another user's
    while (const dirent* fd = ::readdir(fds.get())) {
      if (pid == self && own_name == fd->d_name) continue;
      if (link_target(dir + "/" + fd->d_name) == device) ++count;
    }
  }
  return count;
}

enum class Place { free, stale, refused };

// What stands where the link to `own` is to go, and, when it may not be replaced, why not.
Place place_of(const std::string& path, const std::string& own, std::string& why) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return Place::free;
  const std::string target = link_target(path);
  // Only the link of an earlier virtual module is replaced, never a file or another link.
  if (!S_ISLNK(st.st_mode) || !target.starts_with("/dev/pts/")) {
    why = path + " exists and is not a link this module may replace";
    return Place::refused;
  }
  // A dead module's number, given to us: our own lock is no other module's.
  if (target == own) return Place::stale;
  // Every virtual module locks its device for its life, and a device held exclusively is most
  // likely held by a client of one. A device that cannot be opened otherwise is gone or is no
  // module's, and one that can be locked is a terminal that took the number over: stale.
  const Fd probe(::open(target.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (probe.get() < 0 && errno == EBUSY) {
    why = path + " leads to " + target +
          ", which a program holds for itself, most likely the client of a virtual module that "
          "still runs; stop them or choose another --link";
    return Place::refused;
  }
  if (probe.get() >= 0 && ::flock(probe.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    why = path + " leads to " + target +
          ", the pseudo-terminal of a virtual module that still runs; stop it or choose another "
          "--link";
    return Place::refused;
  }
  return Place::stale;
}

}  // namespace

void Fd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

VirtualModule::VirtualModule(Module module, std::string link)
    : module_(module), link_(std::move(link)) {
  int master = -1;
  int slave = -1;
  std::array<char, 256> name{};
  if (openpty(&master, &slave, name.data(), nullptr, nullptr) != 0)
    throw system_error("cannot open a pseudo-terminal");
  master_ = Fd(master);
  slave_ = Fd(slave);
  device_ = name.data();
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  // A host that reads nothing must not hold the module up: what does not fit is lost.
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  wake_ = Fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (wake_.get() < 0) throw system_error("cannot make an event descriptor");
  // Watched from now on, so that our own slave descriptor is not counted among the clients.
  watch_ = Fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (watch_.get() < 0 || ::inotify_add_watch(watch_.get(), device_.c_str(),
                                              IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0)
    throw system_error("cannot watch " + device_);
  // Held for our life: how another module asked for our link knows that we still run.
  if (::flock(slave, LOCK_EX | LOCK_NB) != 0) throw system_error("cannot lock " + device_);
  termios raw{};
  ::tcgetattr(slave, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(slave, TCSANOW, &raw);
  // Our own slave descriptor stays open, so the master never sees a hang-up between clients.
  if (!link_.empty()) make_link();
}

void VirtualModule::make_link() {
  // A name that is free takes the link in one step, and symlink() refuses it should it be taken
  // meanwhile: then it is looked at again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::string why;
    const Place place = place_of(link_, device_, why);
    if (place == Place::refused) throw LinkRefused(why);
    if (place == Place::free) {
      if (::symlink(device_.c_str(), link_.c_str()) == 0) return;
      if (errno == EEXIST) continue;
      throw system_error("cannot make the link " + link_);
    }
    // rename() puts the new link in the old one's place in one step: no moment without a link,
    // and no other module's link removed in between.
    const std::string beside = link_ + ".new-" + std::to_string(::getpid());
    if (!link_target(beside).empty()) ::unlink(beside.c_str());  // left by a process of our pid
    if (::symlink(device_.c_str(), beside.c_str()) != 0)
      throw system_error("cannot make the link " + beside);
    if (::rename(beside.c_str(), link_.c_str()) == 0) return;
    const auto error = system_error("cannot put the link in place at " + link_);
    ::unlink(beside.c_str());
    throw error;
  }
  throw std::runtime_error("cannot make the link " + link_ + ": its name keeps being taken");
}

VirtualModule::VirtualModule(Module module, std::string link, Air& air, Mode mode)
    : VirtualModule(module, std::move(link)) {
  mode_ = mode;
  downlink_.open(mode == Mode::normal);
  member_ = air.join(station(), mode == Mode::normal,
                     [this](ByteView payload, Time at, const Station& self) {
                       downlink_.deliver(payload, at, uart_byte_time(self.record));
                       wake();
                     });
  air_ = &air;  // only once joined: the destructor leaves what it joined
}

VirtualModule::~VirtualModule() {
  if (air_ != nullptr) air_->leave(member_);
  // Left alone when another module has taken the name since.
  if (!link_.empty() && link_target(link_) == device_) ::unlink(link_.c_str());
}

Station VirtualModule::station() const { return {&module_.band(), module_.record()}; }

void VirtualModule::wake() const {
  const std::uint64_t one = 1;
  (void)::write(wake_.get(), &one, sizeof one);
}

void VirtualModule::set_mode(Mode mode) {
  const std::lock_guard lock(pins_);
  if (mode == mode_) return;  // jumpers left where they are
  const bool normal = mode == Mode::normal;
  // Closing, the air stops before the line is emptied; opening, the line is open before the air
  // brings anything.
  if (!normal && air_ != nullptr) air_->set_listening(member_, false);
  downlink_.open(normal);
  if (normal && air_ != nullptr) air_->set_listening(member_, true);
  mode_ = mode;
  ++moves_;
  wake();
}

void VirtualModule::drop_received() {
  const std::lock_guard lock(pins_);
  downlink_.open(mode_ == Mode::normal);
}

void VirtualModule::swap_every(std::chrono::milliseconds every, Module fresh) {
  swap_ = Swap{every, fresh};
}

bool VirtualModule::send(const Bytes& bytes, std::chrono::microseconds after,
                         const std::atomic<bool>& stop) {
  // Each byte leaves once the bytes before it would have crossed the wire.
  const auto interval = module_.byte_interval(BYTE_TIME);
  auto due = Clock::now() + after;
  bool opened = false;
  for (const std::uint8_t byte : bytes) {
    due += interval;
    opened = pause_until(due, stop) || opened;
    if (stop || ::write(master_.get(), &byte, 1) != 1) break;
  }
  return opened;
}

// A slow answer must neither keep a stop waiting nor a dead client's mark in place: the wait
// looks at both at least once a poll interval.
bool VirtualModule::pause_until(Clock::time_point due, const std::atomic<bool>& stop) {
  bool opened = false;
  for (auto now = Clock::now(); now < due && !stop; now = Clock::now()) {
    const auto slice = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::min<Clock::duration>(due - now, POLL_INTERVAL));
    const timespec wait{0, static_cast<long>(slice.count())};
    pollfd p{watch_.get(), POLLIN, 0};
    if (::ppoll(&p, 1, &wait, nullptr) > 0 && (p.revents & POLLIN) != 0)
      opened = follow_clients() || opened;
  }
  return opened;
}

// Qt Serial Port clears its exclusive mark only when it closes the port normally, so a client
// that died would leave every later one refused: once no client holds the port, the mark goes.
bool VirtualModule::follow_clients() {
  alignas(inotify_event) std::array<char, 4096> buffer{};
  bool opened = false;
  bool recount = false;
  ssize_t n = 0;
  while ((n = ::read(watch_.get(), buffer.data(), buffer.size())) > 0) {
    for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(n);) {
      inotify_event event{};
      std::memcpy(&event, buffer.data() + at, sizeof event);
      at += sizeof event + event.len;
      if ((event.mask & IN_OPEN) != 0) {
        ++clients_;
        opened = true;
      }
      // inotify merges like events in a row: two closes may come as one, so a count left above
      // zero is checked.
      if ((event.mask & IN_CLOSE) != 0 && --clients_ > 0) recount = true;
      // Lost events: a client may have come meanwhile, and the count is taken afresh.
      if ((event.mask & IN_Q_OVERFLOW) != 0) opened = recount = true;
    }
  }
  // The recount errs toward clearing: a holder it cannot see (another user's process) counts as
  // gone, since a mark cleared too soon only weakens one client's hold, while a mark kept too
  // long locks every later client out.
  if (recount) clients_ = holders_of(device_, slave_.get());
  clients_ = std::max(clients_, 0);
  if (clients_ == 0) ::ioctl(slave_.get(), TIOCNXCL);
  return opened;
}

void VirtualModule::forget_line() {
  drop_received();
  ::tcflush(slave_.get(), TCIFLUSH);
}

Clock::time_point VirtualModule::run_radio(const LogFn& log) {
  // Looked at before anything is written, so that a host that has just opened the port gets
  // nothing that came before.
  if (follow_clients()) forget_line();
  const auto now = Clock::now();
  const auto send = [this](const Transmission& sent, ByteView payload, Time at) {
    if (air_ != nullptr) air_->send(member_, sent, payload, at);
  };
  const auto next = transmitter_.advance(now, station(), send, log);
  const Bytes due = downlink_.take_due(now);
  // With no host on the line the bytes go past nobody, as on a module's TX pin.
  if (!due.empty() && clients_ > 0) {
    const ssize_t n = ::write(master_.get(), due.data(), due.size());
    const auto written = static_cast<std::size_t>(std::max<ssize_t>(n, 0));
    if (written < due.size())
      log("lost " + hex_text(ByteView(due).subspan(written)) + " (the host reads nothing)");
  }
  return std::min(next, downlink_.next_due());
}

void VirtualModule::serve(const std::atomic<bool>& stop, const LogFn& log) {
  Bytes pending;
  std::array<std::uint8_t, 256> buffer{};
  // When the bytes of a command cut short go, unless more come before.
  auto stale_at = Clock::time_point::max();
  const auto drop = [&](const std::string& why) {
    if (pending.empty()) return;
    log("dropped " + hex_text(pending) + " (" + why + ")");
    pending.clear();
  };
  auto next_swap = swap_ ? Clock::now() + swap_->every : Clock::time_point::max();
  auto absent_until = Clock::time_point::min();
  // The pins as this thread last looked: a move between two looks is seen at the next.
  unsigned moves = moves_;
  Mode mode = mode_;
  const auto follow_pins = [&] {
    if (moves_ == moves) return;
    moves = moves_;
    mode = mode_;
    transmitter_.reset();
    drop("the pins moved");
    log(mode == Mode::normal ? "pins: Mode 0 (normal)" : "pins: Mode 3 (config)");
  };
  while (!stop) {
    follow_pins();
    auto due = mode == Mode::normal ? run_radio(log) : Clock::time_point::max();
    if (!pending.empty()) due = std::min(due, stale_at);
    const auto wait =
        std::clamp<Clock::duration>(due - Clock::now(), Clock::duration::zero(), POLL_INTERVAL);
    if (swap_ && Clock::now() >= next_swap) {
      module_ = swap_->fresh;
      absent_until = Clock::now() + SWAP_GAP;
      next_swap += swap_->every;
      drop("the module was taken off");
      transmitter_.reset();
      drop_received();
      if (air_ != nullptr) air_->set_station(member_, station());
      log("swapped: a new module, after " + std::to_string(SWAP_GAP.count()) + " ms without one");
    }
    std::array<pollfd, 3> fds{
        {{watch_.get(), POLLIN, 0}, {master_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}}};
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    const timespec slice{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    if (::ppoll(fds.data(), fds.size(), &slice, nullptr) < 0) continue;
    if ((fds[2].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      (void)::read(wake_.get(), &count, sizeof count);
    }
    // Bytes that came after the pins moved belong to the new mode.
    follow_pins();
    // A new client starts afresh: what an earlier one left half sent is not its command, and
    // what the air brought before it listened went past it.
    if ((fds[0].revents & POLLIN) != 0 && follow_clients()) {
      drop("a new client opened the port");
      if (mode == Mode::normal) forget_line();
    }
    if ((fds[1].revents & POLLIN) == 0) {
      if (Clock::now() >= stale_at) drop("cut short, then silence on the line");
      continue;
    }
    const ssize_t n = ::read(master_.get(), buffer.data(), buffer.size());
    if (n <= 0) continue;
    const ByteView got(buffer.data(), static_cast<std::size_t>(n));
    if (Clock::now() < absent_until) {
      log("lost " + hex_text(got) + " (no module on the line)");
      continue;
    }
    if (mode == Mode::normal) {
      log("RX " + hex_text(got));
      // Advanced first, so that a packet due before these bytes came goes without them.
      (void)run_radio(log);
      if (const std::size_t lost = transmitter_.take(got, Clock::now(), station()))
        log("lost " + std::to_string(lost) + " bytes (the module's buffer is full)");
      continue;
    }
    pending.insert(pending.end(), got.begin(), got.end());
    Bytes skipped;
    const auto note_skipped = [&] {
      if (!skipped.empty()) log("skipped " + hex_text(skipped) + " (starts no command)");
      skipped.clear();
    };
    while (const auto frame = next_command(pending, skipped)) {
      note_skipped();
      log("RX " + hex_text(*frame));
      const auto answer = module_.answer(*frame);
      // A write changes what the air sees of it.
      if (air_ != nullptr) air_->set_station(member_, station());
      if (!answer || answer->empty()) continue;
      log("TX " + hex_text(*answer));
      // The command itself took its time on the wire before the module could answer.
      if (send(*answer, static_cast<long>(frame->size()) * BYTE_TIME + module_.answer_delay(),
               stop))
        drop("a new client opened the port");
      if (stop) return;
    }
    note_skipped();
    // Silence counts from here: bytes that came while the module answered are read next.
    stale_at = Clock::now() + COMMAND_GAP;
  }
}

}  // namespace e32::emulator
