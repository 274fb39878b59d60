// The stamp of a log line, "[HH:MM:SS] " in local time, as every front end shows its traffic.
#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace e32::link {

inline std::string log_stamp(std::chrono::system_clock::time_point at) {
  const std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);  // the reentrant form: lines are stamped from several threads
  char out[16] = {};
  std::strftime(out, sizeof out, "[%H:%M:%S] ", &local);
  return out;
}

inline std::string log_line(const std::string& message, std::chrono::system_clock::time_point at =
                                                            std::chrono::system_clock::now()) {
  return log_stamp(at) + message;
}

}  // namespace e32::link
