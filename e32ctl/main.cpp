// e32ctl: the command-line companion of the configurator window, for scripts and for many
// modules at once. Qt Core only.
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>

#include "e32ctl/command_line.hpp"
#include "e32ctl/port_jobs.hpp"
#include "e32ctl/profile_json.hpp"
#include "e32ctl/stop.hpp"
#include "emulator/virtual_module.hpp"
#include "link/log_line.hpp"

namespace e32::cli {
namespace {

std::mutex output_mutex;

// A reader that went away (a pipe into head) stops the command, as SIGPIPE would have.
void print_to(std::FILE* stream, const std::string& text) {
  const std::lock_guard lock(output_mutex);
  errno = 0;
  const bool written =
      std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
  if (!written && errno == EPIPE) note_output_failed();
}

void print_out(const std::string& text) { print_to(stdout, text); }

void print_err(const std::string& text) { print_to(stderr, text); }

int refuse(const std::vector<std::string>& errors) {
  for (const std::string& e : errors) print_err("e32ctl: " + e + "\n");
  return BAD_INPUT;
}

std::string json_text(const QJsonValue& value) {
  const QJsonDocument doc =
      value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
  return doc.toJson(QJsonDocument::Indented).toStdString();
}

// The band option as a band, or why not.
std::variant<const BandEntry*, std::string> band_option(const std::optional<std::string>& text) {
  if (!text) return &BAND_TABLE.front();
  const ProfileField& field = *find_profile_key("band");
  FormTexts probe;
  if (auto invalid = set_profile_value(field, ProfileValue{*text}, probe))
    return "--band " + invalid->text + ", not " + *text;
  return band_of_key(*text);
}

int defaults(const Request& r) {
  const auto band = band_option(r.band);
  if (const auto* e = std::get_if<std::string>(&band)) return refuse({*e});
  const FormTexts form = factory_defaults(*std::get<const BandEntry*>(band));
  if (r.json) {
    print_out(json_text(profile_object(form, true)));
  } else {
    std::string text;
    for (const auto& [key, value] : form_profile(form))
      text += std::string(key) + ": " + value_text(value) + "\n";
    print_out(text);
  }
  return DONE;
}

int ports(link::SerialSystem& serial, const Request& r) {
  QJsonArray list;
  std::string text;
  for (const link::PortInfo& p : serial.list_ports()) {
    const std::string usb = link::usb_id_text(p);
    list.append(
        QJsonObject{{QStringLiteral("device"), QString::fromStdString(p.device)},
                    {QStringLiteral("description"), QString::fromStdString(p.description)},
                    {QStringLiteral("manufacturer"), QString::fromStdString(p.manufacturer)},
                    {QStringLiteral("serial_number"), QString::fromStdString(p.serial_number)},
                    {QStringLiteral("usb_id"),
                     usb.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(usb))}});
    text += p.device + "\t" + p.description + "\t" + p.manufacturer + "\t" + p.serial_number +
            "\t" + usb + "\n";
  }
  print_out(r.json ? json_text(list) : text);
  return DONE;
}

int emulate(const Request& r) {
  const auto band = band_option(r.band);
  if (const auto* e = std::get_if<std::string>(&band)) return refuse({*e});
  emulator::Fault fault;
  if (r.fault) {
    auto parsed = emulator::parse_fault(*r.fault);
    if (const auto* e = std::get_if<std::string>(&parsed)) return refuse({"--fault: " + *e});
    fault = std::get<emulator::Fault>(parsed);
  }
  // A closed terminal stops it cleanly too, and removes its link.
  install_stop_handlers();
  try {
    emulator::VirtualModule module(
        emulator::Module::factory(*std::get<const BandEntry*>(band), fault), r.link);
    print_out("Virtual module on " + module.device() + "\n");
    module.serve(stop_flag(), [&](const std::string& line) {
      if (r.trace) print_err(link::log_line(line) + "\n");
    });
  } catch (const emulator::LinkRefused& e) {
    // Nothing was taken over: the user chooses another link or stops the other module.
    print_err(std::string("e32ctl: ") + e.what() + "\n");
    return BAD_INPUT;
  } catch (const std::exception& e) {
    print_err(std::string("e32ctl: ") + e.what() + "\n");
    return MODULE_FAILED;
  }
  return DONE;
}

// Everything a write can refuse without a module, so that nothing is sent for bad input.
std::variant<WritePlan, std::vector<std::string>> plan_write(const Request& r) {
  WritePlan plan;
  std::vector<std::string> errors;
  if (r.profile) {
    QFile file;
    const std::string source = *r.profile == "-" ? "standard input" : *r.profile;
    const bool opened = *r.profile == "-" ? file.open(stdin, QIODevice::ReadOnly)
                                          : (file.setFileName(QString::fromStdString(*r.profile)),
                                             file.open(QIODevice::ReadOnly));
    if (!opened)
      return std::vector<std::string>{"cannot read " + source + ": " +
                                      file.errorString().toStdString()};
    ProfileInput input = read_profile(file.readAll(), source);
    errors = std::move(input.errors);
    plan.settings = std::move(input.settings);
  }
  for (const auto& [field, text] : r.fields) {
    auto value = option_value(*field, text);
    FormTexts probe;
    std::optional<InvalidInput> invalid;
    if (const auto* bad = std::get_if<InvalidInput>(&value))
      invalid = *bad;
    else
      invalid = set_profile_value(*field, std::get<ProfileValue>(value), probe);
    if (invalid) {
      errors.push_back("--" + std::string(field->option) + " " + invalid->text + ", not " + text);
      continue;
    }
    // Over the profile's value of the same key.
    const ProfileField* target = field;
    std::erase_if(plan.settings, [target](const auto& s) { return s.first == target; });
    plan.settings.emplace_back(field, std::get<ProfileValue>(value));
  }
  if (!errors.empty()) return errors;
  for (const auto& [field, value] : plan.settings) {
    if (field->key == "save") plan.save = std::get<bool>(value);
  }
  if (r.no_save) plan.save = false;
  plan.verify = !r.no_verify;
  plan.dry_run = r.dry_run;
  // The address and the channel as the window checks them; the channel against the band when
  // the band is given, else against the widest band, and again once the module's band is known.
  FormTexts form = factory_defaults(BAND_TABLE.front());
  for (const auto& [field, value] : plan.settings) (void)set_profile_value(*field, value, form);
  const auto gathered = gather_param_frame(form);
  if (const auto* invalid = std::get_if<InvalidInput>(&gathered))
    return std::vector<std::string>{invalid->text};
  return plan;
}

int module_command(link::SerialSystem& serial, Request r) {
  install_stop_handlers();
  WritePlan plan;
  if (r.command == Command::write) {
    auto planned = plan_write(r);
    if (auto* errors = std::get_if<std::vector<std::string>>(&planned)) return refuse(*errors);
    plan = std::move(std::get<WritePlan>(planned));
  } else if (r.band) {
    const auto band = band_option(r.band);
    if (const auto* e = std::get_if<std::string>(&band)) return refuse({*e});
  }
  if (r.ports.empty()) {
    const auto found = serial.list_ports();
    if (found.size() != 1) {
      std::string names;
      for (const auto& p : found) names += (names.empty() ? "" : ", ") + p.device;
      return refuse({found.empty() ? std::string("no serial port found; give --port DEVICE")
                                   : std::to_string(found.size()) + " serial ports found (" +
                                         names + "); choose with --port DEVICE"});
    }
    r.ports.push_back(found.front().device);
  }
  // Two threads on one device would split its replies between them.
  std::set<std::string> devices;
  for (const std::string& port : r.ports) {
    std::error_code error;
    const auto device = std::filesystem::canonical(port, error);
    if (!devices.insert(error ? port : device.string()).second)
      return refuse({"--port " + port + " names a device given already"});
  }
  const bool many = r.ports.size() > 1;
  WriteGate gate(r.ports.size());
  std::vector<Outcome> outcomes(r.ports.size());
  {
    // QThreads: the serial library's notifiers work only in threads Qt started.
    std::vector<std::unique_ptr<QThread>> workers;
    for (std::size_t i = 0; i < r.ports.size(); ++i) {
      const std::string prefix = many ? r.ports[i] + ": " : "";
      // Warnings (a refused RTS or DTR) are shown with or without the trace.
      const link::LogFn warn = [prefix](const std::string& line) {
        std::string text = "e32ctl: ";
        text.append(prefix).append(line).append("\n");
        print_err(text);
      };
      link::LogFn trace;
      if (r.trace)
        trace = [prefix](const std::string& line) {
          print_err(prefix + link::log_line(line) + "\n");
        };
      WriteGate* const port_gate = many && r.command == Command::write ? &gate : nullptr;
      workers.emplace_back(QThread::create([&, i, trace, warn, port_gate] {
        outcomes[i] = run_job(Job{&r, &plan, &serial, r.ports[i], trace, warn, port_gate});
      }));
      QThread& worker = *workers.back();
      worker.start();
      // start() says nothing of a failure (a limit on processes or tasks) but in a warning.
      if (!worker.isRunning() && !worker.isFinished()) {
        outcomes[i] = not_started("the system refused a new thread");
        if (port_gate != nullptr) port_gate->never_comes();
      }
    }
    for (const auto& worker : workers) worker->wait();
  }  // every port was closed in its own thread
  int status = DONE;
  QJsonArray array;
  for (std::size_t i = 0; i < r.ports.size(); ++i) {
    const Outcome& o = outcomes[i];
    status = std::max(status, o.status);
    const std::string prefix = many ? r.ports[i] + ": " : "";
    if (!r.json || (o.status != DONE && !many)) {
      std::string text;
      if (!r.json)
        for (const std::string& line : o.lines) text += prefix + line + "\n";
      print_out(text);
    }
    if (o.status != DONE) print_err("e32ctl: " + r.ports[i] + ": " + o.error + "\n");
    if (r.json && many) {
      QJsonObject entry{{QStringLiteral("port"), QString::fromStdString(r.ports[i])},
                        {QStringLiteral("ok"), o.status == DONE}};
      if (o.status == DONE)
        entry.insert(QStringLiteral("result"), o.result);
      else
        entry.insert(QStringLiteral("error"), QString::fromStdString(o.error));
      array.append(entry);
    } else if (r.json && o.status == DONE) {
      print_out(json_text(o.result));
    }
  }
  if (r.json && many) print_out(json_text(array));
  if (stop_requested()) {
    print_err("e32ctl: stopped by " + stop_cause() + "\n");
    return stop_status();
  }
  return status;
}

}  // namespace
}  // namespace e32::cli

int main(int argc, char** argv) try {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("e32ctl"));
  QCoreApplication::setApplicationVersion(QStringLiteral(E32_VERSION));
  using namespace e32::cli;
  auto parsed = parse_command_line(QCoreApplication::arguments());
  if (const auto* finished = std::get_if<Finished>(&parsed)) {
    print_out(finished->out);
    print_err(finished->err);
    return finished->status;
  }
  const Request& request = std::get<Request>(parsed);
  switch (request.command) {
    case Command::defaults:
      return defaults(request);
    case Command::emulate:
      return emulate(request);
    case Command::ports: {
      const auto serial = e32::link::make_system_serial();
      return ports(*serial, request);
    }
    default: {
      const auto serial = e32::link::make_system_serial();
      return module_command(*serial, request);
    }
  }
} catch (const std::exception& e) {
  std::fprintf(stderr, "e32ctl: internal error: %s\n", e.what());
  return 1;
}
