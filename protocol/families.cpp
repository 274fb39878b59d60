#include "protocol/families.hpp"

namespace e32 {
namespace {

constexpr bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

constexpr char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A name without its package letters: the model is decided before them.
constexpr std::string_view without_package(std::string_view name) {
  while (!name.empty() && is_ascii_letter(name.back())) name.remove_suffix(1);
  return name;
}

constexpr bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

}  // namespace

const Model* find_model(std::string_view name) {
  const std::string_view stem = without_package(name);
  // A stem ends in the power's digits; one without them ("E32-433T") would match nothing anyway.
  if (stem.empty()) return nullptr;
  for (const Model& model : MODELS) {
    if (same_letters(stem, without_package(model.name))) return &model;
  }
  return nullptr;
}

std::optional<long long> channel_khz(const Model& model, int channel) {
  if (channel < 0 || channel > model.band.max_channel) return std::nullopt;
  return model.band.base_khz + channel * model.band.step_khz;
}

std::string mhz_text(long long khz) {
  std::string text = std::to_string(khz / KHZ_PER_MHZ);
  long long rest = khz % KHZ_PER_MHZ;
  if (rest == 0) return text;
  std::string fraction = std::to_string(rest + KHZ_PER_MHZ).substr(1);
  while (fraction.back() == '0') fraction.pop_back();
  return text + "." + fraction;
}

}  // namespace e32
