// The work e32ctl does on one port, run on that port's own thread: the port is opened, used
// and closed there.
#pragma once

#include <QJsonValue>
#include <string>
#include <vector>

#include "e32ctl/command_line.hpp"
#include "e32ctl/profile_json.hpp"
#include "link/serial_port.hpp"
#include "link/transaction.hpp"

namespace e32::cli {

// What a write lays over the module's record, validated before any port is opened.
struct WritePlan {
  Settings settings;  // the profile's, then the field options'
  bool save = true;
  bool verify = true;
  bool dry_run = false;
};

struct Outcome {
  int status = DONE;
  QJsonValue result;               // when done
  std::vector<std::string> lines;  // the human form of the result, or what came before a failure
  std::string error;               // when not done
};

struct Job {
  const Request* request;
  const WritePlan* plan;  // write only
  link::SerialSystem* serial;
  std::string port;
  link::LogFn trace;  // empty without --trace
};

Outcome run_job(const Job& job);

// How long the module is given to apply a write before it is read back, and how often.
inline constexpr std::chrono::milliseconds VERIFY_SETTLE{100};
inline constexpr int VERIFY_READS = 3;

}  // namespace e32::cli
