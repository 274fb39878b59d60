// Any bytes as a profile file: reading never crashes; a profile lays over the factory defaults
// either wholly or with every error reading found and those of its keys, and a form it makes,
// written as a profile and read again, makes the same form.
#include <QByteArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "profiles/profile_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace e32;
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const ProfileInput input = read_profile(text, "fuzz");
  const auto laid = lay_profile(input, factory_defaults(BAND_TABLE.front()), "fuzz");
  const auto* form = std::get_if<FormTexts>(&laid);
  if (form == nullptr) {
    // Every fault that reading found is among those laying gives.
    if (std::get<std::vector<Message>>(laid).size() < std::max<std::size_t>(input.errors.size(), 1))
      std::abort();
    return 0;
  }
  if (!input.errors.empty()) std::abort();
  if (find_band(form->band) == nullptr) std::abort();
  const QByteArray again = QJsonDocument(profile_object(*form, true)).toJson();
  const ProfileInput reread = read_profile(again, "again");
  if (!reread.errors.empty()) std::abort();
  const auto relaid = lay_profile(reread, factory_defaults(BAND_TABLE.front()), "again");
  const auto* same = std::get_if<FormTexts>(&relaid);
  if (same == nullptr || !(*same == *form)) std::abort();
  return 0;
}
