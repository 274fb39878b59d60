#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "e32ctl/commands.hpp"
#include "e32ctl/output.hpp"
#include "e32ctl/stop.hpp"
#include "emulator/bench.hpp"
#include "link/log_line.hpp"
#include "profiles/profile_json.hpp"
#include "protocol/families.hpp"

namespace e32::cli {
namespace {

// A module as a profile file has it, as a unit of that band comes from the factory; of the
// model asked for, when one was, and of the model the profile names, which must be the same.
std::variant<emulator::Module, std::vector<std::string>> module_of(const std::string& path,
                                                                   const BandEntry& band,
                                                                   const Model* model,
                                                                   const emulator::Fault& fault) {
  auto station = station_of_module_profile_file(path, band);
  if (auto* errors = std::get_if<std::vector<Message>>(&station)) return english_texts(*errors);
  const Station& s = std::get<Station>(station);
  const bool of_registers = model != nullptr && family_of(*model).registers != nullptr;
  if (s.model != nullptr || of_registers) {
    if (model != nullptr && s.model != model)
      return std::vector<std::string>{
          path + ": the profile is of " +
          (s.model != nullptr ? "the " + std::string(s.model->name) : std::string("an E32")) +
          ", --model gives the " + std::string(model->name)};
    return emulator::Module(emulator::RegisterFile(*s.model, s.registers), fault);
  }
  if (model == nullptr) return emulator::Module(s.record, emulator::version_of(*s.band), fault);
  if (s.band != &band)
    return std::vector<std::string>{path + ": the profile is of the " + band_key(*s.band) +
                                    " band, the " + std::string(model->name) + " of the " +
                                    band_key(band)};
  return emulator::Module(s.record, emulator::version_of(band), fault, *model);
}

// A fresh module of the model asked for, else of the band.
emulator::Module fresh_module(const BandEntry& band, const Model* model,
                              const emulator::Fault& fault, const Request& r) {
  emulator::Module module = model != nullptr ? emulator::Module::factory(*model, fault)
                                             : emulator::Module::factory(band, fault);
  if (r.noise_dbm) module.set_noise_dbm(static_cast<int>(*r.noise_dbm));
  return module;
}

// Every module the request asks for, or every error of its input.
std::variant<std::vector<emulator::Bench::Unit>, std::vector<std::string>> units_of(
    const Request& r, const BandEntry& band, const Model* model, const emulator::Fault& fault) {
  std::vector<emulator::Module> starts;
  std::vector<std::string> errors;
  for (const std::string& path : r.profiles) {
    auto module = module_of(path, band, model, fault);
    if (auto* e = std::get_if<std::vector<std::string>>(&module))
      errors.insert(errors.end(), e->begin(), e->end());
    else
      starts.push_back(std::get<emulator::Module>(module));
    if (r.noise_dbm && !starts.empty()) starts.back().set_noise_dbm(static_cast<int>(*r.noise_dbm));
  }
  if (!errors.empty()) return errors;
  if (starts.empty()) starts.push_back(fresh_module(band, model, fault, r));
  std::vector<emulator::Bench::Unit> units;
  const auto count = static_cast<std::size_t>(r.modules.value_or(1));
  for (std::size_t k = 0; k < count; ++k) {
    // Numbered only when asked for a number of them: one module keeps its link as given.
    const std::string link = r.link.empty() || !r.modules ? r.link : r.link + std::to_string(k);
    units.push_back({starts[std::min(k, starts.size() - 1)], link});
  }
  return units;
}

std::string announced(const emulator::Bench::Unit& unit, emulator::Bench& bench, std::size_t k,
                      bool numbered) {
  std::string line = "Virtual module on " + bench.module(k).device();
  if (numbered)
    line += " (module " + std::to_string(k) + (unit.link.empty() ? "" : ", " + unit.link) + ")";
  return line + "\n";
}

// The model --model names and --band agrees with; none without --model; or why not.
std::variant<const Model*, std::string> model_option(const Request& r, const BandEntry& band) {
  if (!r.model) {
    if (r.noise_dbm) return std::string("--noise-dbm is an E22's or E220's: give their --model");
    return static_cast<const Model*>(nullptr);
  }
  const Model* model = find_model(*r.model);
  if (model == nullptr) {
    std::string names;
    for (const Model& m : MODELS) names += (names.empty() ? "" : ", ") + std::string(m.name);
    return "--model: no model is named '" + *r.model + "'; the models are " + names;
  }
  if (r.band && &emulator::band_of(*model) != &band)
    return "--band " + *r.band + " and --model " + *r.model + " disagree: the " +
           std::string(model->name) + " is of the " + band_key(emulator::band_of(*model)) + " band";
  if (r.noise_dbm && family_of(*model).registers == nullptr)
    return "--noise-dbm is an E22's or E220's, not an " + std::string(model->name) + "'s";
  return model;
}

}  // namespace

int emulate_command(const Request& r) {
  const auto band_given = band_option(r.band);
  if (const auto* e = std::get_if<std::string>(&band_given)) return refuse({*e});
  const auto model_given = model_option(r, *std::get<const BandEntry*>(band_given));
  if (const auto* e = std::get_if<std::string>(&model_given)) return refuse({*e});
  const Model* model = std::get<const Model*>(model_given);
  // The model's band, when --band did not say it.
  const BandEntry* band =
      model != nullptr ? &emulator::band_of(*model) : std::get<const BandEntry*>(band_given);
  emulator::Fault fault;
  if (r.fault) {
    auto parsed = emulator::parse_fault(*r.fault);
    if (const auto* e = std::get_if<std::string>(&parsed)) return refuse({"--fault: " + *e});
    fault = std::get<emulator::Fault>(parsed);
  }
  auto planned = units_of(r, *band, model, fault);
  if (const auto* errors = std::get_if<std::vector<std::string>>(&planned)) return refuse(*errors);
  const auto& units = std::get<std::vector<emulator::Bench::Unit>>(planned);
  // A closed terminal stops it cleanly too, and removes its links.
  install_stop_handlers();
  // Run in the background of a shell, it must not be stopped for reading the terminal.
  std::signal(SIGTTIN, SIG_IGN);
  const auto trace = [&](const std::string& line) {
    if (r.trace) print_err(link::log_line(line) + "\n");
  };
  try {
    emulator::Bench bench(units, r.normal_mode ? emulator::Mode::normal : emulator::Mode::config,
                          {r.loss, r.corrupt, static_cast<std::uint64_t>(r.seed)}, trace);
    std::string lines;
    for (std::size_t k = 0; k < bench.size(); ++k) {
      // A new unit off the shelf holds its model's factory defaults, whatever the first held.
      if (r.swap_every)
        bench.module(k).swap_every(*r.swap_every,
                                   fresh_module(units[k].module.band(), model, fault, r));
      lines += announced(units[k], bench, k, r.modules.has_value());
    }
    print_out(lines);
    bench.start([&](std::size_t k, const std::string& line) {
      trace(r.modules ? "module " + std::to_string(k) + ": " + line : line);
    });
    bench.follow_input(
        STDIN_FILENO, stop_flag(), [](const std::string& text) { print_out(text); },
        [](const std::string& text) { print_err("e32ctl: " + text); });
    bench.stop();
    print_out(emulator::counts_line(bench.counts()) + "\n");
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

}  // namespace e32::cli
