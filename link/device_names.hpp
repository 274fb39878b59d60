// Names of serial devices as the system compares them. The system's own part.
#pragma once

#include <string>

namespace e32::link {

// The same for two names exactly when they name one device.
std::string device_key(const std::string& name);

}  // namespace e32::link
