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

namespace e32::emulator {
namespace {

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

// The pseudo-terminal: the module on its master side, clients on its slave side, their opens
// and closes seen through inotify.
class PtyLine final : public Line {
 public:
  PtyLine() {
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
  }

  [[nodiscard]] const std::string& device() const { return device_; }

  Ready wait(std::chrono::nanoseconds limit) override {
    std::array<pollfd, 3> fds{
        {{watch_.get(), POLLIN, 0}, {master_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}}};
    const timespec slice = timespec_of(limit);
    if (::ppoll(fds.data(), fds.size(), &slice, nullptr) < 0) return {};
    if ((fds[2].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      (void)::read(wake_.get(), &count, sizeof count);
    }
    return {(fds[1].revents & POLLIN) != 0, (fds[0].revents & POLLIN) != 0};
  }

  bool wait_clients(std::chrono::nanoseconds limit) override {
    const timespec slice = timespec_of(limit);
    pollfd p{watch_.get(), POLLIN, 0};
    return ::ppoll(&p, 1, &slice, nullptr) > 0 && (p.revents & POLLIN) != 0;
  }

  std::size_t read(std::span<std::uint8_t> into) override {
    const ssize_t n = ::read(master_.get(), into.data(), into.size());
    return static_cast<std::size_t>(std::max<ssize_t>(n, 0));
  }

  std::size_t write(ByteView bytes) override {
    const ssize_t n = ::write(master_.get(), bytes.data(), bytes.size());
    return static_cast<std::size_t>(std::max<ssize_t>(n, 0));
  }

  void wake() override {
    const std::uint64_t one = 1;
    (void)::write(wake_.get(), &one, sizeof one);
  }

  // Qt Serial Port clears its exclusive mark only when it closes the port normally, so a client
  // that died would leave every later one refused: once no client holds the port, the mark goes.
  bool follow_clients() override {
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
          unheard_ = false;
        }
        // inotify merges like events in a row: two closes may come as one, so a count left
        // above zero is checked.
        if ((event.mask & IN_CLOSE) != 0) {
          if (--clients_ > 0) recount = true;
          // Only a count that plainly reached zero: a holder a recount cannot see still hears.
          if (clients_ == 0) unheard_ = true;
        }
        // Lost events: a client may have come meanwhile, and the count is taken afresh.
        if ((event.mask & IN_Q_OVERFLOW) != 0) opened = recount = true;
      }
    }
    // The recount errs toward clearing: a holder it cannot see (another user's process) counts
    // as gone, since a mark cleared too soon only weakens one client's hold, while a mark kept
    // too long locks every later client out.
    if (recount) clients_ = holders_of(device_, slave_.get());
    clients_ = std::max(clients_, 0);
    // A client the recount found may be one whose open was among the events lost.
    if (clients_ > 0) unheard_ = false;
    if (clients_ == 0) ::ioctl(slave_.get(), TIOCNXCL);
    return opened;
  }

  [[nodiscard]] bool heard() const override { return clients_ > 0; }
  [[nodiscard]] bool unheard() const override { return unheard_; }

  void forget_output() override { ::tcflush(slave_.get(), TCIFLUSH); }

 private:
  static timespec timespec_of(std::chrono::nanoseconds limit) {
    const auto ns = std::max<std::int64_t>(limit.count(), 0);
    return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  }

  Fd master_;
  Fd slave_;
  Fd watch_;  // the opens and closes of the device by clients
  Fd wake_;
  int clients_ = 0;
  bool unheard_ = false;
  std::string device_;
};

VirtualModule::VirtualModule(Module module, std::string link)
    : line_(std::make_unique<PtyLine>()),
      served_(std::move(module), *line_),
      link_(std::move(link)) {
  if (!link_.empty()) make_link();
}

VirtualModule::VirtualModule(Module module, std::string link, Air& air, Mode mode)
    : line_(std::make_unique<PtyLine>()),
      served_(std::move(module), *line_, air, mode),
      link_(std::move(link)) {
  if (!link_.empty()) make_link();
}

const std::string& VirtualModule::device() const { return line_->device(); }

void VirtualModule::make_link() {
  const std::string& own = device();
  // A name that is free takes the link in one step, and symlink() refuses it should it be taken
  // meanwhile: then it is looked at again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::string why;
    const Place place = place_of(link_, own, why);
    if (place == Place::refused) throw LinkRefused(why);
    if (place == Place::free) {
      if (::symlink(own.c_str(), link_.c_str()) == 0) return;
      if (errno == EEXIST) continue;
      throw system_error("cannot make the link " + link_);
    }
    // rename() puts the new link in the old one's place in one step: no moment without a link,
    // and no other module's link removed in between.
    const std::string beside = link_ + ".new-" + std::to_string(::getpid());
    if (!link_target(beside).empty()) ::unlink(beside.c_str());  // left by a process of our pid
    if (::symlink(own.c_str(), beside.c_str()) != 0)
      throw system_error("cannot make the link " + beside);
    if (::rename(beside.c_str(), link_.c_str()) == 0) return;
    const auto error = system_error("cannot put the link in place at " + link_);
    ::unlink(beside.c_str());
    throw error;
  }
  throw std::runtime_error("cannot make the link " + link_ + ": its name keeps being taken");
}

VirtualModule::~VirtualModule() {
  // Left alone when another module has taken the name since.
  if (!link_.empty() && link_target(link_) == device()) ::unlink(link_.c_str());
}

}  // namespace e32::emulator
