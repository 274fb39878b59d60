// e32ctl provision: one profile for a batch of modules, an address for each unit, and a line
// per unit that says later which unit got which address.
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "e32ctl/commands.hpp"
#include "e32ctl/module_commands.hpp"
#include "e32ctl/output.hpp"
#include "e32ctl/stop.hpp"
#include "link/device_names.hpp"
#include "profiles/file_names.hpp"

namespace e32::cli {
namespace {

using Clock = std::chrono::steady_clock;

// How often a module is asked for its record while the loop waits for one to come or to go.
// Each read waits as long as a write's reads do: a module that answers late must be neither
// taken for one gone, nor its late answer for the answer to the next read.
constexpr std::chrono::milliseconds POLL_PERIOD{250};

// What a unit was written: its address, its channel and the frame as a log shows it.
struct Written {
  int address;
  int channel;
  std::string frame;
};

std::optional<Written> written_of(const Outcome& o) {
  if (o.written)
    return Written{o.written->address(), o.written->chan, hex_text(o.written->bytes())};
  if (o.written_registers)
    return Written{o.written_registers->address, o.written_registers->channel, o.written_text};
  return std::nullopt;
}

// One finished unit, as the report keeps it.
struct UnitLine {
  std::string port;
  std::string serial_number;
  std::string usb_id;
  std::optional<Written> written;
  bool verified = false;
};

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

QJsonObject unit_json(const UnitLine& u, const QString& time) {
  const auto text = [](const std::string& s) { return json_string(s); };
  const auto known = [&](const std::string& s) { return s.empty() ? QJsonValue() : text(s); };
  QJsonObject o{{QStringLiteral("time"), time},
                {QStringLiteral("port"), text(u.port)},
                {QStringLiteral("adapter_serial"), known(u.serial_number)},
                {QStringLiteral("usb_vid_pid"), known(u.usb_id)},
                {QStringLiteral("verified"), u.verified}};
  if (u.written) {
    o.insert(QStringLiteral("address"), u.written->address);
    o.insert(QStringLiteral("channel"), u.written->channel);
    o.insert(QStringLiteral("frame"), text(u.written->frame));
  } else {
    for (const char* key : {"address", "channel", "frame"})
      o.insert(QLatin1String(key), QJsonValue());
  }
  return o;
}

// The report file: every line goes to the disk before the next unit starts, so that a crash or
// a power cut loses no finished unit. Opened by the bytes of its name, as it was given.
class Report {
 public:
  // Opens FILE for appending, a regular file only: a FIFO or a device would hold the batch
  // before anything is sent, or take no line to the disk. The error, or none.
  std::optional<std::string> open(const std::string& path) {
    jsonl_ = path.ends_with(".jsonl");
    file_ = open_file_to_append(path);
    if (!file_) return "cannot open the report " + path + ": " + std::strerror(errno);
    if (!is_regular_file(file_.get())) {
      file_.reset();
      return english(not_a_regular_file("the report " + path));
    }
    if (std::fseek(file_.get(), 0, SEEK_END) != 0)
      return "cannot read the report " + path + ": " + std::strerror(errno);
    if (std::ftell(file_.get()) == 0) {
      if (jsonl_) return std::nullopt;
      return append("time,port,adapter_serial,usb_vid_pid,address,channel,frame,verified\n");
    }
    // A line cut short by a failed append is ended, so that every record starts a line.
    const int last = std::fseek(file_.get(), -1, SEEK_END) == 0 ? std::fgetc(file_.get()) : EOF;
    if (last == EOF) return "cannot read the report " + path + ": " + std::strerror(errno);
    (void)std::fseek(file_.get(), 0, SEEK_END);  // due between a read and a write
    return last == '\n' ? std::nullopt : append("\n");
  }
  [[nodiscard]] bool is_open() const { return file_ != nullptr; }

  std::optional<std::string> add(const UnitLine& u, const QString& time) {
    if (jsonl_)
      return append(QJsonDocument(unit_json(u, time)).toJson(QJsonDocument::Compact).toStdString() +
                    "\n");
    const auto number = [](int n) { return std::to_string(n); };
    std::string line = csv_field(time.toStdString()) + "," + csv_field(u.port) + "," +
                       csv_field(u.serial_number) + "," + csv_field(u.usb_id) + ",";
    if (u.written)
      line +=
          number(u.written->address) + "," + number(u.written->channel) + "," + u.written->frame;
    else
      line += ",,";
    return append(line + "," + (u.verified ? "true" : "false") + "\n");
  }

 private:
  std::optional<std::string> append(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size() ||
        std::fflush(file_.get()) != 0)
      return std::string("cannot write the report: ") + std::strerror(errno);
    if (!sync_to_disk(file_.get())) return "cannot write the report to the disk";
    return std::nullopt;
  }

  FileHandle file_{nullptr, &std::fclose};
  bool jsonl_ = false;
};

// What a unit's port tells of its adapter, among the ports the system lists.
UnitLine unit_on(const std::vector<link::PortInfo>& listed, const std::string& port) {
  UnitLine u;
  u.port = port;
  const std::string device = link::device_key(port);
  for (const link::PortInfo& info : listed) {
    if (link::device_key(info.device) != device) continue;
    u.serial_number = info.serial_number;
    u.usb_id = link::usb_id_text(info);
    break;
  }
  return u;
}

// The profile with `address` in place of its own.
WritePlan with_address(WritePlan plan, std::optional<long long> address) {
  if (!address) return plan;
  if (plan.model != nullptr && family_of(*plan.model).registers != nullptr) {
    const RegisterProfileField* field = find_register_profile_key("address");
    std::erase_if(plan.registers, [field](const auto& s) { return s.first == field; });
    plan.registers.emplace_back(field, ProfileValue{*address});
    return plan;
  }
  const ProfileField* field = find_profile_key("address");
  std::erase_if(plan.settings, [field](const auto& s) { return s.first == field; });
  plan.settings.emplace_back(field, ProfileValue{*address});
  return plan;
}

std::string seconds_text(Clock::duration d) {
  const double s = std::chrono::duration<double>(d).count();
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.3f s", s);
  return text.data();
}

class Provisioning {
 public:
  Provisioning(link::SerialSystem& serial, const Request& r, const WritePlan& plan)
      : serial_(serial), r_(r), plan_(plan), next_address_(r.address_from) {}

  std::optional<std::string> open_report() {
    if (!r_.report) return std::nullopt;
    return report_.open(*r_.report);
  }

  // The addresses that --count units take must all exist before anything is written.
  [[nodiscard]] std::optional<std::string> addresses_beyond(long long units) const {
    if (!r_.address_from) return std::nullopt;
    const long long last = *r_.address_from + r_.address_step * (units - 1);
    if (last <= 0xFFFF) return std::nullopt;
    return std::to_string(units) + " units from address " + std::to_string(*r_.address_from) +
           " in steps of " + std::to_string(r_.address_step) + " would reach " +
           std::to_string(last) + ", past 65535. Nothing was written.";
  }

  // Several adapters: one address each, in the order given, written together.
  int on_many_ports() {
    std::vector<WritePlan> plans;
    for (std::size_t i = 0; i < r_.ports.size(); ++i) {
      plans.push_back(with_address(plan_, next_address_));
      advance();
    }
    const auto outcomes = run_ports(serial_, r_, plans);
    // Once for every adapter: each listing asks the system for all its ports.
    const auto listed = serial_.list_ports();
    int status = DONE;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
      const Outcome& o = outcomes[i];
      status = std::max(status, o.status);
      const std::string name = r_.ports[i] + ": ";
      if (o.status == DONE) {
        print_human(name + address_text(o) + "written and verified");
      } else {
        print_human(name + address_text(o) + "not done: " + o.error);
        print_err("e32ctl: " + name + o.error + "\n");
      }
      if (written_of(o) && !finish(unit_on(listed, r_.ports[i]), o, name)) status = MODULE_FAILED;
    }
    return stopped_status().value_or(status);
  }

  // One adapter: module after module until --count units are done, the addresses run out, or
  // a stop.
  int on_one_port() {
    // The read time-out is a write's own, for the probes too.
    settings_.name = r_.ports.front();
    settings_.stop_requested = &stop_requested;
    try {
      port_ = serial_.open(settings_);
    } catch (const link::SerialError& e) {
      print_err("e32ctl: " + settings_.name + ": cannot open the port: " + e.what() + "\n");
      return PORT_FAILED;
    }
    adapter_ = unit_on(serial_.list_ports(), settings_.name);
    const Job job = port_job(r_, nullptr, serial_, settings_.name, false);
    bool taken_off = false;  // whether the module on the adapter must go before the next unit
    int failures = 0;
    int done = 0;
    for (int unit = 1; !r_.count || done < *r_.count; ++unit) {
      if (!await_new_unit(job, taken_off)) break;
      const WritePlan plan = with_address(plan_, next_address_);
      Job unit_job = job;
      unit_job.plan = &plan;
      const auto start = Clock::now();
      const Outcome o = run_on_port(*port_, unit_job);
      if (o.status == DONE) {
        ++done;
        advance();
      }
      const bool last = o.other_band ||
                        (o.status == DONE && ((r_.count && done == *r_.count) || !address_left()));
      // With the adapter gone there is nothing to swap until it is back.
      const std::string then = last || o.device_gone ? "" : "; swap the module";
      const std::string name = "unit " + std::to_string(unit) + ": ";
      if (o.status == DONE) {
        std::string line = name;
        line.append(address_text(o)).append("written and verified, ");
        print_human(line.append(seconds_text(Clock::now() - start)).append(then));
      } else {
        ++failures;
        std::string line = name;
        print_human(line.append(address_text(o)).append("not done: ").append(o.error).append(then));
        print_err("e32ctl: " + name + o.error + "\n");
      }
      if (written_of(o) && !finish(adapter_, o, name)) return MODULE_FAILED;
      // Settings of another band are no mistake of one unit: the batch ends, refused when no unit
      // came before.
      if (o.other_band) return done == 0 && failures == 1 ? BAD_INPUT : MODULE_FAILED;
      // A unit that failed may be tried again as it is, with the same address.
      taken_off = o.status == DONE;
      if (!r_.count && !address_left()) {
        print_human("the next address, " + std::to_string(*next_address_) +
                    ", is past 65535: the batch ends here");
        break;
      }
      if (stop_requested()) break;
    }
    if (r_.count && done < *r_.count) {
      if (auto stopped = stopped_status()) return *stopped;
    }
    return failures > 0 ? MODULE_FAILED : DONE;
  }

 private:
  // Polls until a module answers with a record once the one on the adapter, when `taken_off`,
  // has been seen gone: by a read that nothing answers, or with its adapter. Whatever answers
  // then is the next unit, whatever it holds: the units of a batch may all hold one record.
  // False on a stop.
  bool await_new_unit(const Job& job, bool taken_off) {
    bool gone = !taken_off;
    bool told = false;
    while (!stop_requested()) {
      const auto asked_at = Clock::now();
      const auto probe = probe_record(*port_, job);
      if (probe.device_gone) {
        if (!await_adapter()) return false;
        gone = true;
        continue;
      }
      const bool answered = probe.record || probe.registers;
      if (answered && gone) return true;
      if (!answered) gone = true;
      // A module that answers with nothing to use is no unit; said once, as read says it.
      if (!probe.fault.empty() && !told) {
        print_err("e32ctl: " + settings_.name + ": " + probe.fault + "\n");
        told = true;
      }
      pause_until(asked_at + POLL_PERIOD);
    }
    return false;
  }

  // The adapter was pulled out: its port is closed at once, since a device still held may come
  // back under another name, and opened again once the device is there. False on a stop.
  bool await_adapter() {
    port_.reset();
    print_err("e32ctl: " + settings_.name + ": the adapter is gone; waiting for it to come back\n");
    while (!stop_requested()) {
      pause_until(Clock::now() + POLL_PERIOD);
      if (stop_requested()) break;
      try {
        port_ = serial_.open(settings_);
      } catch (const link::SerialError&) {
        continue;  // not there yet, or not yet ready to be opened
      }
      adapter_ = unit_on(serial_.list_ports(), settings_.name);  // it may be another adapter
      print_err("e32ctl: " + settings_.name + ": the adapter is back\n");
      return true;
    }
    return false;
  }

  static void pause_until(Clock::time_point due) {
    while (!stop_requested() && Clock::now() < due)
      std::this_thread::sleep_for(std::min<Clock::duration>(due - Clock::now(), link::STOP_POLL));
  }

  void advance() {
    if (next_address_) *next_address_ += r_.address_step;
  }

  // Whether the next unit has an address to take: a batch without --count ends when not.
  [[nodiscard]] bool address_left() const { return !next_address_ || *next_address_ <= 0xFFFF; }

  [[nodiscard]] static std::string address_text(const Outcome& o) {
    const auto written = written_of(o);
    // A unit refused before its write has no address to name.
    if (!written) return "";
    return "address " + std::to_string(written->address) + " ";
  }

  void print_human(const std::string& line) const {
    if (!r_.json) print_out(line + "\n");
  }

  // A unit's line in the report and, with --json, on standard output. False when the report
  // cannot be written: a batch without its record must not go on.
  bool finish(UnitLine u, const Outcome& o, const std::string& name) {
    u.written = written_of(o);
    u.verified = o.status == DONE && u.written.has_value();
    const QString time = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    if (r_.json)
      print_out(QJsonDocument(unit_json(u, time)).toJson(QJsonDocument::Compact).toStdString() +
                "\n");
    if (!report_.is_open()) return true;
    if (auto error = report_.add(u, time)) {
      print_err("e32ctl: " + name + *error + "\n");
      return false;
    }
    return true;
  }

  link::SerialSystem& serial_;
  const Request& r_;
  const WritePlan& plan_;
  std::optional<long long> next_address_;
  Report report_;
  // One adapter's port, reopened when the adapter comes back, and what it tells of itself.
  link::PortSettings settings_;
  std::unique_ptr<link::SerialPort> port_;
  UnitLine adapter_;
};

// Input refused after a stop was asked for, a profile on standard input cut short by Ctrl+C for
// one, ends as the stop.
int refused(const std::vector<std::string>& errors) {
  if (auto stopped = stopped_status()) return *stopped;
  return refuse(errors);
}

}  // namespace

int provision_command(link::SerialSystem& serial, Request r) {
  install_stop_handlers();
  auto planned = plan_write(r);
  if (auto* errors = std::get_if<std::vector<std::string>>(&planned)) return refused(*errors);
  const WritePlan plan = std::move(std::get<WritePlan>(planned));
  r.chosen = plan.model;
  if (auto error = settle_ports(serial, r.ports)) return refused({*error});
  Provisioning batch(serial, r, plan);
  const long long units =
      r.ports.size() > 1 ? static_cast<long long>(r.ports.size()) : r.count.value_or(1);
  if (auto error = batch.addresses_beyond(units)) return refused({*error});
  if (r.ports.size() > 1 && r.count && *r.count != static_cast<long long>(r.ports.size()))
    return refused({"--count " + std::to_string(*r.count) + " with " +
                    std::to_string(r.ports.size()) + " ports: several ports take one unit each"});
  if (auto error = batch.open_report()) return refused({*error});
  return r.ports.size() > 1 ? batch.on_many_ports() : batch.on_one_port();
}

}  // namespace e32::cli
