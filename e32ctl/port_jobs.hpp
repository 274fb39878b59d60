// The work e32ctl does on one port, run on that port's own thread: the port is opened, used
// and closed there.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e32ctl/command_line.hpp"
#include "link/serial_port.hpp"
#include "link/transaction.hpp"
#include "profiles/profile_json.hpp"

namespace e32::cli {

// What a write lays over the module's record, validated before any port is opened.
struct WritePlan {
  Settings settings;  // the profile's, then the field options'
  // A register model's: the model, and its settings as the profile then the options give them.
  const Model* model = nullptr;
  RegisterSettingList registers;
  bool save = true;
  bool verify = true;
  bool dry_run = false;
};

struct Outcome {
  int status = DONE;
  QJsonValue result;               // when done
  std::vector<std::string> lines;  // the human form of the result, or what came before a failure
  std::string error;               // when not done
  // A write: the frame that went out; a read or a write: the record the module held when last
  // read.
  std::optional<ParamFrame> written;
  std::optional<ParamFrame> held;
  // The port failed because its device vanished: the adapter was pulled out.
  bool device_gone = false;
  // Refused: the module's version record gives another band than the one asked for.
  bool other_band = false;
  // A register model's record as last read, and as written with its frame as a log shows it;
  // never its key.
  std::optional<RegisterSettings> held_registers;
  std::optional<RegisterSettings> written_registers;
  std::string written_text;
};

// Why a reply comes short, whatever the module's family.
inline constexpr const char* SHORT_CAUSES =
    "Likely causes: a loose wire or ground, a supply that sags while the module answers, or the "
    "module still busy with an earlier command.";

// Why a port's command did not get done, as a session of either kind of module says it.
struct Failure {
  int status = MODULE_FAILED;
  std::string text;
  bool device_gone = false;
  bool other_band = false;
  bool answered = false;  // a reply came, but none that can be used
};

Outcome done(QJsonValue result, std::vector<std::string> lines);
Outcome failed(Failure f, std::vector<std::string> lines = {});

// One port's entry in a JSON array of several: its name, whether it was done, and its result or
// its error.
QJsonObject port_entry(const std::string& port, const Outcome& o);

// Several ports write together, or none does when any port's input is refused, so that exit
// status 2 still means that nothing was written anywhere.
class WriteGate {
 public:
  explicit WriteGate(std::size_t ports) : left_(ports) {}
  // Once for each port: whether its input was refused. Waits until every port has said, and
  // gives whether all were accepted.
  bool all_accepted(bool refused);
  // For a port that never comes to the gate, its thread not started: no port writes then.
  void never_comes();
  // Once all_accepted gave false: the status and the words for a port that was held back.
  [[nodiscard]] std::pair<int, std::string> held_back() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable all_said_;
  std::size_t left_;
  bool refused_ = false;
  bool missing_ = false;
};

// A port's one say at the gate: given at the point of writing, or, on any other way out, as
// not refused, so that a port that failed for its own reasons holds no other port back.
class GatePass {
 public:
  explicit GatePass(WriteGate* gate) : gate_(gate) {}
  GatePass(const GatePass&) = delete;
  GatePass& operator=(const GatePass&) = delete;
  ~GatePass() { (void)pass(false); }
  bool pass(bool refused) {
    held_ = std::exchange(gate_, nullptr);
    return held_ == nullptr || held_->all_accepted(refused);
  }
  // After pass gave false: why.
  [[nodiscard]] std::pair<int, std::string> held_back() const { return held_->held_back(); }

 private:
  WriteGate* gate_;
  WriteGate* held_ = nullptr;
};

struct Job {
  const Request* request;
  const WritePlan* plan;  // write only
  link::SerialSystem* serial;
  std::string port;
  link::LogFn trace;          // empty without --trace
  link::LogFn warn;           // the warnings, when there is no trace to show them
  WriteGate* gate = nullptr;  // a write to several ports
  // Whether it was said that a module's band could not be checked: once for the job and every
  // copy of it, as for the units of a batch.
  std::shared_ptr<std::atomic<bool>> band_unchecked_said = std::make_shared<std::atomic<bool>>();
};

Outcome run_job(const Job& job);
// The same on a port that is open already and stays open.
Outcome run_on_port(link::SerialPort& port, const Job& job);
// What a read of the module's record found.
struct Probe {
  std::optional<ParamFrame> record;  // when one answered with a plausible one
  bool device_gone = false;          // else, whether the adapter itself is gone
  std::string fault;                 // or what a reply that cannot be used was, as read says it
  std::optional<RegisterSettings> registers = std::nullopt;  // a register model's record
};
Probe probe_record(link::SerialPort& port, const Job& job);
// The outcome of a port whose thread could not be started, `why` being the system's words.
Outcome not_started(const std::string& why);

}  // namespace e32::cli
