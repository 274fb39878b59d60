#include <QJsonArray>
#include <QJsonObject>
#include <QThread>
#include <algorithm>
#include <bit>
#include <latch>
#include <memory>
#include <set>
#include <variant>

#include "e32ctl/commands.hpp"
#include "e32ctl/module_commands.hpp"
#include "e32ctl/output.hpp"
#include "e32ctl/port_jobs.hpp"
#include "e32ctl/stop.hpp"
#include "link/device_names.hpp"
#include "link/log_line.hpp"
#include "profiles/profile_json.hpp"

namespace e32::cli {

namespace {

// A register model's write: the profile's settings, then the options', each judged by the model.
std::variant<WritePlan, std::vector<std::string>> plan_register_write(
    const Request& r, const Model& model, const std::optional<ModuleProfile>& profile) {
  WritePlan plan;
  plan.model = &model;
  std::vector<std::string> errors;
  if (profile) {
    errors = english_texts(profile->input.errors);
    plan.registers = profile->registers;
  }
  const std::string name(model.name);
  RegisterSettings probe;
  bool save = true;
  const auto take = [&](const std::string_view option, const RegisterProfileField* field,
                        const std::string& text) {
    if (field == nullptr || !model_has(model, *field)) {
      errors.push_back("--" + std::string(option) + " is no setting of the " + name);
      return;
    }
    auto value = option_value(field->kind, text);
    std::optional<Message> invalid;
    if (const auto* bad = std::get_if<InvalidInput>(&value))
      invalid = bad->text;
    else if (const auto refusal =
                 set_register_value(model, *field, std::get<ProfileValue>(value), probe, save))
      invalid = must_be(*refusal);
    if (invalid && field->field == RegisterField::key) {
      // Not even a mistyped key is repeated.
      const auto range = *register_range(model, RegisterField::key);
      errors.push_back("--" + std::string(option) + " " +
                       english(Message(MUST_BE_FROM_TO, range.first, range.second)));
      return;
    }
    if (invalid) {
      errors.push_back("--" + std::string(option) + " " + english(*invalid) + ", not " + text);
      return;
    }
    std::erase_if(plan.registers, [field](const auto& s) { return s.first == field; });
    plan.registers.emplace_back(field, std::get<ProfileValue>(value));
  };
  for (const auto& [field, text] : r.fields)
    take(field->option, find_register_profile_key(field->key), text);
  for (const auto& [field, text] : r.register_fields) take(field->option, field, text);
  if (!errors.empty()) return errors;
  std::sort(plan.registers.begin(), plan.registers.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  RegisterSettings laid;
  lay_register_settings(model, plan.registers, laid, plan.save);
  if (r.no_save) plan.save = false;
  plan.verify = !r.no_verify;
  plan.dry_run = r.dry_run;
  return plan;
}

}  // namespace

// Everything a write can refuse without a module, so that nothing is sent for bad input.
std::variant<WritePlan, std::vector<std::string>> plan_write(const Request& r) {
  std::optional<ModuleProfile> profile;
  const Model* model = r.chosen;
  if (r.profile) {
    profile = read_module_profile_file(*r.profile, r.chosen);
    if (profile->model != nullptr && r.chosen != nullptr && profile->model != r.chosen)
      return std::vector<std::string>{"the profile names the " + std::string(profile->model->name) +
                                      ", --model the " + std::string(r.chosen->name) +
                                      ": they disagree. Nothing was written."};
    if (profile->model != nullptr) model = profile->model;
  }
  if (model != nullptr && family_of(*model).registers != nullptr)
    return plan_register_write(r, *model, profile);
  WritePlan plan;
  plan.model = model;
  std::vector<std::string> errors;
  if (profile) {
    ProfileInput& input = profile->input;
    // Every fault of the profile at once: its address and channel as the band judges them that
    // the profile gives, else the widest, and again below with the options and the module.
    const std::string source = *r.profile == "-" ? "standard input" : *r.profile;
    auto laid = lay_profile(input, factory_defaults(BAND_TABLE.front()), source);
    if (auto* faults = std::get_if<std::vector<Message>>(&laid)) errors = english_texts(*faults);
    plan.settings = std::move(input.settings);
  }
  for (const auto& [field, text] : r.register_fields) {
    errors.push_back("--" + std::string(field->option) + " is no setting of the " +
                     (model != nullptr ? std::string(model->name) : std::string("E32")) +
                     ": give --model for a module of another family");
  }
  for (const auto& [field, text] : r.fields) {
    auto value = option_value(*field, text);
    FormTexts probe;
    std::optional<Message> invalid;
    if (const auto* bad = std::get_if<InvalidInput>(&value))
      invalid = bad->text;
    else if (const auto refusal =
                 model != nullptr
                     ? set_model_value(*model, *field, std::get<ProfileValue>(value), probe)
                     : set_profile_value(*field, std::get<ProfileValue>(value), probe))
      invalid = must_be(*refusal);
    if (invalid) {
      errors.push_back("--" + std::string(field->option) + " " + english(*invalid) + ", not " +
                       text);
      continue;
    }
    // Over the profile's value of the same key.
    const ProfileField* target = field;
    std::erase_if(plan.settings, [target](const auto& s) { return s.first == target; });
    // A model's power as the form holds it.
    plan.settings.emplace_back(field, model != nullptr && field->key == "tx_power_dbm"
                                          ? profile_value(*field, probe)
                                          : std::get<ProfileValue>(value));
  }
  if (!errors.empty()) return errors;
  for (const auto& [field, value] : plan.settings) {
    if (field->key == "save") plan.save = std::get<bool>(value);
  }
  if (model != nullptr) {
    // The model's band for a profile that gives none, and its channels, fewer on some kinds.
    const ProfileField* band = find_profile_key("band");
    if (std::none_of(plan.settings.begin(), plan.settings.end(),
                     [band](const auto& s) { return s.first == band; }))
      plan.settings.emplace_back(band, band_key(band_of_model(*model)));
    for (const auto& [field, value] : plan.settings) {
      if (field->key == "channel" &&
          std::get<long long>(value) > static_cast<long long>(model->band.max_channel))
        return std::vector<std::string>{"the " + std::string(model->name) + " takes channels 0-" +
                                        std::to_string(model->band.max_channel) + ", not " +
                                        value_text(value)};
    }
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
    return std::vector<std::string>{english(invalid->text)};
  return plan;
}

int module_command(link::SerialSystem& serial, Request r) {
  install_stop_handlers();
  WritePlan plan;
  if (r.command == Command::write) {
    auto planned = plan_write(r);
    if (auto* errors = std::get_if<std::vector<std::string>>(&planned)) return refuse(*errors);
    plan = std::move(std::get<WritePlan>(planned));
    r.chosen = plan.model;
  } else if (auto refused = model_refuses(r)) {
    return refuse({*refused});
  } else if (r.band) {
    const auto band = band_option(r.band);
    if (const auto* e = std::get_if<std::string>(&band)) return refuse({*e});
  }
  if (auto error = settle_ports(serial, r.ports)) return refuse({*error});
  const auto outcomes = run_ports(serial, r, std::vector<WritePlan>(r.ports.size(), plan));
  const bool many = r.ports.size() > 1;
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
      array.append(port_entry(r.ports[i], o));
    } else if (r.json && o.status == DONE) {
      print_out(json_text(o.result));
    }
  }
  if (r.json && many) print_out(json_text(array));
  return stopped_status().value_or(status);
}

std::optional<std::string> model_refuses(Request& r) {
  if (r.chosen == nullptr) return std::nullopt;
  if (family_of(*r.chosen).registers == nullptr) {
    // Another kind of E32 is its band's.
    if (!r.band) r.band = band_key(band_of_model(*r.chosen));
    return std::nullopt;
  }
  if (r.command == Command::reset)
    return "the " + std::string(family_of(*r.chosen).name) +
           " has no reset command; power it off and on";
  if (r.command == Command::link_test) return "link-test sends over the air of E32 modules only";
  return std::nullopt;
}

std::optional<int> stopped_status() {
  if (!stop_requested()) return std::nullopt;
  // A failed output was said where it failed.
  if (stop_signalled()) print_err("e32ctl: stopped by " + stop_cause() + "\n");
  return stop_status();
}

std::optional<std::string> settle_ports(link::SerialSystem& serial,
                                        std::vector<std::string>& ports) {
  if (ports.empty()) {
    const auto found = serial.list_ports();
    if (found.size() != 1) {
      std::string names;
      for (const auto& p : found) names += (names.empty() ? "" : ", ") + p.device;
      return found.empty() ? std::string("no serial port found; give --port DEVICE")
                           : std::to_string(found.size()) + " serial ports found (" + names +
                                 "); choose with --port DEVICE";
    }
    ports.push_back(found.front().device);
  }
  // Two threads on one device would split its replies between them.
  std::set<std::string> devices;
  for (const std::string& port : ports) {
    if (!devices.insert(link::device_key(port)).second)
      return "--port " + port + " names a device given already";
  }
  return std::nullopt;
}

std::optional<std::string> lines_refused_why(const Message& said) {
  if (said.id() != link::LINES_REFUSED) return std::nullopt;
  const auto* why = said.values().empty() ? nullptr : std::get_if<Message>(&said.values()[0]);
  return why != nullptr ? english(*why) : english(said);
}

std::string stuck_in_configuration(const std::string& why) {
  return "RTS/DTR could not be set (" + why + "): the module stays in configuration mode";
}

std::string mode0_advice(const std::string& command) {
  return "tie M0 and M1 low for Mode 0 and run " + command +
         " without --auto-drive, or use an adapter whose RTS and DTR reach M0 and M1";
}

Job port_job(const Request& r, const WritePlan* plan, link::SerialSystem& serial,
             const std::string& port, bool many) {
  const std::string prefix = many ? port + ": " : "";
  // Warnings (a refused RTS or DTR) are shown with or without the trace.
  const link::LogFn warn = [prefix](const Message& line) {
    std::string text = "e32ctl: ";
    text.append(prefix).append(english(line)).append("\n");
    print_err(text);
  };
  link::LogFn trace;
  if (r.trace) {
    trace = [prefix](const Message& line) {
      print_err(prefix + link::log_line(english(line)) + "\n");
    };
  }
  return Job{&r, plan, &serial, port, trace, warn, nullptr};
}

namespace {

// A port's thread goes no deeper than the serial library and a transaction. The system's
// default of megabytes is mapped, and at the end unmapped, for each port; stacks this small
// are kept for reuse instead, and starting and ending many ports costs less.
constexpr uint kPortThreadStack = 512 * 1024;

// The ports' threads, started as a tree: a thread takes most of a millisecond to start here,
// and each one started starts others before its own port, so that the last of 32 starts after
// five starts rather than after 32 made one by one. The first port's share is started by the
// caller, which is running already.
class PortThreads {
 public:
  PortThreads(std::vector<Outcome>& outcomes, std::vector<Job> jobs)
      : outcomes_(outcomes),
        jobs_(std::move(jobs)),
        tried_(static_cast<std::ptrdiff_t>(jobs_.size())) {
    // QThreads: the serial library's notifiers work only in threads Qt started.
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
      threads_.emplace_back(QThread::create([this, i] {
        if (i != 0) start_below(i);
        outcomes_[i] = run_job(jobs_[i]);
      }));
      threads_.back()->setStackSize(kPortThreadStack);
    }
  }
  PortThreads(const PortThreads&) = delete;
  PortThreads& operator=(const PortThreads&) = delete;
  // Every port's thread was tried, and every one started has ended.
  ~PortThreads() {
    tried_.wait();
    for (const auto& thread : threads_) thread->wait();
  }

  void start() {
    if (!jobs_.empty()) start_tree(0);
  }

 private:
  // The threads that `i` starts: i + 2^k for every 2^k above i, the nearest first.
  void start_below(std::size_t i) {
    for (std::size_t step = i == 0 ? 1 : std::bit_floor(i) << 1U; i + step < jobs_.size();
         step <<= 1U)
      start_tree(i + step);
  }

  void start_tree(std::size_t i) {
    QThread& thread = *threads_[i];
    thread.start();
    // start() says nothing of a failure (a limit on processes or tasks) but in a warning.
    const bool started = thread.isRunning() || thread.isFinished();
    if (!started) {
      outcomes_[i] = not_started("the system refused a new thread");
      if (jobs_[i].gate != nullptr) jobs_[i].gate->never_comes();
    }
    tried_.count_down();
    // Those that a thread which did not start would have started are tried from here.
    if (!started || i == 0) start_below(i);
  }

  std::vector<Outcome>& outcomes_;
  const std::vector<Job> jobs_;
  std::latch tried_;
  std::vector<std::unique_ptr<QThread>> threads_;
};

}  // namespace

std::vector<Outcome> run_ports(link::SerialSystem& serial, const Request& r,
                               const std::vector<WritePlan>& plans) {
  const bool many = r.ports.size() > 1;
  WriteGate gate(r.ports.size());
  std::vector<Outcome> outcomes(r.ports.size());
  std::vector<Job> jobs;
  for (std::size_t i = 0; i < r.ports.size(); ++i) {
    jobs.push_back(port_job(r, &plans[i], serial, r.ports[i], many));
    if (many && (r.command == Command::write || r.command == Command::provision))
      jobs.back().gate = &gate;
  }
  {
    PortThreads threads(outcomes, std::move(jobs));
    threads.start();
  }
  return outcomes;  // every port was closed in its own thread
}

}  // namespace e32::cli
