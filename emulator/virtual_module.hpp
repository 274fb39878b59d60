// A module on a pseudo-terminal: a program opens the slave side as it would an adapter, and the
// module answers on the master side with its bytes paced as the wire paces them.
#pragma once

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "emulator/served_module.hpp"

namespace e32::emulator {

// The link asked for belongs to something this module may not replace; the what() says which.
class LinkRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A descriptor that closes itself, so that no way out of a constructor leaks one.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  [[nodiscard]] int get() const { return fd_; }
  void reset();

 private:
  int fd_ = -1;
};

class PtyLine;

class VirtualModule {
 public:
  // Opens the pseudo-terminal and, when `link` is not empty, a symbolic link to its device. A
  // link that exists already is replaced only when it leads into /dev/pts and no virtual module
  // still runs there; else throws LinkRefused. Throws std::runtime_error with the system's reason
  // for any other failure.
  VirtualModule(Module module, std::string link);
  // The same, on `air` with its pins set for `mode`.
  VirtualModule(Module module, std::string link, Air& air, Mode mode);
  ~VirtualModule();  // leaves the air, and removes the link while it still leads here
  VirtualModule(const VirtualModule&) = delete;
  VirtualModule& operator=(const VirtualModule&) = delete;

  [[nodiscard]] const std::string& device() const;

  // As ServedModule's.
  void swap_every(std::chrono::milliseconds every, Module fresh) {
    served_.swap_every(every, std::move(fresh));
  }
  void set_mode(Mode mode) { served_.set_mode(mode); }
  [[nodiscard]] Mode mode() const { return served_.mode(); }
  using LogFn = ServedModule::LogFn;
  void serve(const std::atomic<bool>& stop, const LogFn& log) { served_.serve(stop, log); }

 private:
  void make_link();

  std::unique_ptr<PtyLine> line_;  // first: the module serves on it to the end
  ServedModule served_;
  std::string link_;
};

}  // namespace e32::emulator
