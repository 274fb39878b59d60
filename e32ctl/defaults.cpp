#include "e32ctl/commands.hpp"
#include "e32ctl/output.hpp"
#include "profiles/profile_json.hpp"

namespace e32::cli {

int defaults_command(const Request& r) {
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

}  // namespace e32::cli
