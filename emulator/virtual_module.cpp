#include "emulator/virtual_module.hpp"

#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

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

}  // namespace

VirtualModule::VirtualModule(Module module, std::string link)
    : module_(module), link_(std::move(link)) {
  char name[256] = {};
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
    throw system_error("cannot open a pseudo-terminal");
  device_ = name;
  termios raw{};
  tcgetattr(slave_, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave_, TCSANOW, &raw);
  // Our own slave descriptor stays open, so the master never sees a hang-up between clients.
  if (link_.empty()) return;
  struct stat st {};
  if (lstat(link_.c_str(), &st) == 0) {
    // Only the link of an earlier virtual module is replaced, never a file or another link.
    if (!S_ISLNK(st.st_mode) || !link_target(link_).starts_with("/dev/pts/") ||
        ::unlink(link_.c_str()) != 0) {
      const std::string path = link_;
      link_.clear();  // not ours: the destructor leaves it alone
      ::close(master_);
      ::close(slave_);
      throw std::runtime_error(path + " exists and is not a link this module may replace");
    }
  }
  if (::symlink(device_.c_str(), link_.c_str()) != 0) {
    const auto error = system_error("cannot make the link " + link_);
    link_.clear();
    ::close(master_);
    ::close(slave_);
    throw error;
  }
}

VirtualModule::~VirtualModule() {
  // Left alone when another module has taken the name since.
  if (!link_.empty() && link_target(link_) == device_) ::unlink(link_.c_str());
  ::close(master_);
  ::close(slave_);
}

void VirtualModule::send(const Bytes& bytes, std::chrono::microseconds after) const {
  // Each byte leaves once the bytes before it would have crossed the wire.
  const auto interval = module_.byte_interval(BYTE_TIME);
  auto due = std::chrono::steady_clock::now() + after;
  for (const std::uint8_t byte : bytes) {
    due += interval;
    std::this_thread::sleep_until(due);
    if (::write(master_, &byte, 1) != 1) return;
  }
}

void VirtualModule::serve(const std::atomic<bool>& stop, const LogFn& log) {
  Bytes pending;
  std::uint8_t buf[256];
  while (!stop) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0 || (p.revents & POLLIN) == 0) continue;
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) continue;
    pending.insert(pending.end(), buf, buf + n);
    while (const std::size_t len = complete_frame_length(pending)) {
      const Bytes frame(pending.begin(), pending.begin() + static_cast<long>(len));
      pending.erase(pending.begin(), pending.begin() + static_cast<long>(len));
      log("RX " + hex_text(frame));
      const auto answer = module_.answer(frame);
      if (!answer || answer->empty()) continue;
      log("TX " + hex_text(*answer));
      // The command itself took its time on the wire before the module could answer.
      send(*answer, static_cast<long>(frame.size()) * BYTE_TIME);
    }
  }
}

}  // namespace e32::emulator
