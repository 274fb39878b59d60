#include "emulator/virtual_ports.hpp"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "emulator/local_module.hpp"
#include "protocol/profile.hpp"

namespace e32::emulator {
namespace {

// How long a close waits for the module to take what was written: it takes it at once, unless
// its thread has stopped.
constexpr std::chrono::milliseconds CLOSING_WAIT{1000};

// A unit's number: digits alone, 1 to MOST_VIRTUAL_UNITS.
std::optional<int> unit_of(std::string_view text) {
  if (text.empty() || text.size() > 2 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int n = 0;
  for (const char c : text) n = n * 10 + (c - '0');
  if (n < 1 || n > MOST_VIRTUAL_UNITS) return std::nullopt;
  return n;
}

// The fields after "virtual:", split at each colon.
std::vector<std::string_view> fields_of(std::string_view text) {
  std::vector<std::string_view> fields;
  for (;;) {
    const auto colon = text.find(':');
    fields.push_back(text.substr(0, colon));
    if (colon == std::string_view::npos) return fields;
    text.remove_prefix(colon + 1);
  }
}

// The port of a virtual module: the host's end of its line. Every call but the waits returns at
// once; none fails, since no device can go.
class VirtualPort final : public link::SerialPort {
 public:
  VirtualPort(std::shared_ptr<Air> air, std::shared_ptr<LocalModule> module,
              const link::PortSettings& settings)
      : air_(std::move(air)),
        module_(std::move(module)),
        read_timeout_(settings.read_timeout),
        stop_requested_(settings.stop_requested) {
    // An adapter's driver asserts both lines as the port opens.
    module_->set_rts(true);
    module_->set_dtr(true);
  }
  ~VirtualPort() override { close(); }

  [[nodiscard]] bool is_open() const override { return module_ != nullptr; }

  void close() noexcept override {
    if (!module_) return;
    // As a driver's close waits for what was written to leave before it releases the lines:
    // else a command written just before would reach the module in Mode 0.
    (void)module_->line().host_drain(CLOSING_WAIT);
    module_->set_rts(false);
    module_->set_dtr(false);
    module_->line().close();
    module_.reset();
  }

  void set_rts(bool asserted) override { open_module().set_rts(asserted); }
  void set_dtr(bool asserted) override { open_module().set_dtr(asserted); }
  void discard_input() override { open_module().line().host_discard_input(); }
  void write(ByteView data) override { open_module().line().host_write(data); }

  void drain(std::chrono::milliseconds limit) override {
    if (!open_module().line().host_drain(limit))
      throw link::SerialError(
          Message(link::SENDING_NOT_FINISHED_WITHIN, static_cast<long long>(limit.count())));
  }

  void discard_output() noexcept override {
    if (module_) module_->line().host_discard_output();
  }

  Bytes read(std::size_t max_bytes) override {
    LocalLine& line = open_module().line();
    const auto deadline = std::chrono::steady_clock::now() + read_timeout_;
    for (;;) {
      const auto left = deadline - std::chrono::steady_clock::now();
      const auto slice = stop_requested_ ? std::min<std::chrono::nanoseconds>(left, link::STOP_POLL)
                                         : std::chrono::nanoseconds(left);
      Bytes got = line.host_read(max_bytes, slice);
      if (!got.empty()) return got;
      if (stop_requested_ && stop_requested_())
        throw link::SerialError(Message(link::STOPPED_WAITING));
      if (std::chrono::steady_clock::now() >= deadline) return {};
    }
  }

  // Its AUX, wired to either input, is high: it is never busy for long.
  bool input_line(link::InputLine /*line*/) override {
    (void)open_module();
    return true;
  }

  void on_device_gone(std::function<void(const std::string&)> /*handler*/) override {}

 private:
  LocalModule& open_module() {
    if (!module_) throw link::SerialError(Message(link::PORT_NOT_OPEN));
    return *module_;
  }

  // The air first: the module, which may outlive the system it came from, leaves it as it goes.
  std::shared_ptr<Air> air_;
  std::shared_ptr<LocalModule> module_;
  std::chrono::milliseconds read_timeout_;
  std::function<bool()> stop_requested_;
};

class VirtualModules final : public link::SerialSystem {
 public:
  explicit VirtualModules(std::shared_ptr<link::SerialSystem> system)
      : system_(std::move(system)) {}

  [[nodiscard]] bool available() const override { return system_->available(); }
  [[nodiscard]] std::vector<link::PortInfo> list_ports() const override {
    return system_->list_ports();
  }

  [[nodiscard]] std::unique_ptr<link::SerialPort> open(
      const link::PortSettings& settings) override {
    const auto name = virtual_name(settings.name);
    if (!name) return system_->open(settings);
    if (const auto* why = std::get_if<std::string>(&*name)) throw link::SerialError(*why);
    const VirtualName& unit = std::get<VirtualName>(*name);
    std::shared_ptr<LocalModule> module;
    try {
      module = module_of(unit);
    } catch (const std::exception& e) {  // no thread to be had for it
      throw link::SerialError(e.what());
    }
    if (!module->line().open())
      throw link::SerialError(
          "this program has that virtual module open already, by this name or another (virtual "
          "is virtual:1, virtual:900 is virtual:900:1)");
    return std::make_unique<VirtualPort>(air_, std::move(module), settings);
  }

 private:
  struct Unit {
    const Model* model = nullptr;
    std::shared_ptr<LocalModule> module;
  };

  std::shared_ptr<LocalModule> module_of(const VirtualName& name) {
    const std::lock_guard lock(mutex_);
    const std::pair key{name.band->base, name.unit};
    Unit& unit = modules_[key];
    if (unit.module && unit.model != name.model)
      throw link::SerialError("this program has unit " + std::to_string(name.unit) + " of the " +
                              band_key(*name.band) + " band as an " +
                              model_name(*name.band, unit.model) +
                              " already, and a unit number names one module: give the " +
                              model_name(*name.band, name.model) + " another number");
    if (!unit.module) {
      unit.model = name.model;
      unit.module = std::make_shared<LocalModule>(
          name.model != nullptr ? Module::factory(*name.model) : Module::factory(*name.band), *air_,
          [](const std::string&) {});
    }
    return unit.module;
  }

  static std::string model_name(const BandEntry& band, const Model* model) {
    return std::string(model != nullptr ? model->name : e32_model_of(band).name);
  }

  std::shared_ptr<link::SerialSystem> system_;
  std::mutex mutex_;
  std::shared_ptr<Air> air_ = std::make_shared<Air>();  // before the modules: they leave it
  std::map<std::pair<int, int>, Unit> modules_;
};

}  // namespace

std::string virtual_port(const BandEntry& band) {
  std::string name(VIRTUAL_PORT);
  if (&band != &BAND_TABLE.front()) name.append(":").append(band_key(band));
  return name;
}

std::optional<std::variant<VirtualName, std::string>> virtual_name(std::string_view name) {
  if (name == VIRTUAL_PORT) return VirtualName{&BAND_TABLE.front(), 1};
  if (!name.starts_with(VIRTUAL_PORT) || name.substr(VIRTUAL_PORT.size(), 1) != ":")
    return std::nullopt;
  const auto fields = fields_of(name.substr(VIRTUAL_PORT.size() + 1));
  const BandEntry* band = band_of_key(fields.front());
  const Model* model = band == nullptr ? find_model(fields.front()) : nullptr;
  std::optional<int> unit = 1;
  if (fields.size() == 1 && band == nullptr && model == nullptr)
    unit = unit_of(fields[0]);
  else if (fields.size() == 2 && (band != nullptr || model != nullptr))
    unit = unit_of(fields[1]);
  else if (fields.size() != 1)
    unit.reset();
  if (!unit) return "no virtual module has this name; the names are " + std::string(VIRTUAL_NAMES);
  if (model != nullptr) {
    band = &band_of(*model);
    // The band's own kind is the module its band's name gives.
    if (model == &e32_model_of(*band)) model = nullptr;
  }
  return VirtualName{band != nullptr ? band : &BAND_TABLE.front(), *unit, model};
}

std::shared_ptr<link::SerialSystem> with_virtual_modules(
    std::shared_ptr<link::SerialSystem> system) {
  return std::make_shared<VirtualModules>(std::move(system));
}

}  // namespace e32::emulator
