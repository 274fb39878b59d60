/*
 * Prints default settings, as JSON or as "key: value" lines, from the request alone. A model with
 * registers takes its settings from the model; any other starts from its band's factory form, with
 * the model's own values laid over it when one is chosen. Input is refused before anything is
 * printed.
 */
#include "e32ctl/commands.hpp"
#include "e32ctl/module_commands.hpp"
#include "e32ctl/output.hpp"
#include "profiles/profile_json.hpp"

namespace e32::cli {

int defaults_command(const Request& r) {
  // A copy, since r is const: chosen is read from it only once model_refuses has let the request
  // through.
  Request request = r;
  if (auto refused = model_refuses(request)) return refuse({*refused});
  const Model* model = request.chosen;
  // This branch returns before band_option below, so no band form is built for a register model.
  if (model != nullptr && family_of(*model).registers != nullptr) {
    const RegisterSettings settings = *model_defaults(*model);
    if (r.json) {
      print_out(json_text(register_profile_object(*model, settings)));
      return DONE;
    }
    std::string text = "model: " + std::string(model->name) +
                       "\nfamily: " + std::string(family_of(*model).name) + "\n";
    for (const auto& [key, value] : register_profile(*model, settings))
      text += std::string(key) + ": " + value_text(value) + "\n";
    print_out(text);
    return DONE;
  }
  const auto band = band_option(request.band);
  if (const auto* e = std::get_if<std::string>(&band)) return refuse({*e});
  // The get cannot throw: the error alternative has already returned.
  FormTexts form = factory_defaults(*std::get<const BandEntry*>(band));
  if (model != nullptr) {
    // The kind's own channel and FEC; the rest of the record is its band's.
    lay_model_defaults(*model, form);
    if (r.json) {
      print_out(json_text(model_profile_object(*model, form)));
      return DONE;
    }
    std::string text = "model: " + std::string(model->name) +
                       "\nfamily: " + std::string(family_of(*model).name) + "\n";
    for (const auto& [key, value] : model_form_profile(*model, form))
      text += std::string(key) + ": " + value_text(value) + "\n";
    print_out(text);
    return DONE;
  }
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

}  // namespace e32::cli
