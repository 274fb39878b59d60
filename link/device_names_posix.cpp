#include <filesystem>
#include <system_error>

#include "link/device_names.hpp"

namespace e32::link {

// The file a name leads to, links followed; the name itself where it leads nowhere.
std::string device_key(const std::string& name) {
  std::error_code error;
  const auto device = std::filesystem::canonical(name, error);
  return error ? name : device.string();
}

}  // namespace e32::link
