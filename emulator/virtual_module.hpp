// A module on a pseudo-terminal: a program opens the slave side as it would an adapter, and the
// module answers on the master side with its bytes paced as the wire paces them.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "emulator/module.hpp"

namespace e32::emulator {

class VirtualModule {
 public:
  // Opens the pseudo-terminal and, when `link` is not empty, a symbolic link to its device; a
  // link that exists already is replaced only when it is a symbolic link. Throws
  // std::runtime_error with the system's reason.
  VirtualModule(Module module, std::string link);
  ~VirtualModule();  // removes the link
  VirtualModule(const VirtualModule&) = delete;
  VirtualModule& operator=(const VirtualModule&) = delete;

  [[nodiscard]] const std::string& device() const { return device_; }

  using LogFn = std::function<void(const std::string&)>;
  // Answers commands until `stop` is set, noting each frame and answer through `log`.
  void serve(const std::atomic<bool>& stop, const LogFn& log);

 private:
  void send(const Bytes& bytes, std::chrono::microseconds after) const;

  Module module_;
  int master_ = -1;
  int slave_ = -1;
  std::string device_;
  std::string link_;
};

}  // namespace e32::emulator
