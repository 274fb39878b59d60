// Any bytes as a profile file: reading never crashes; a profile that is accepted lays over the
// factory defaults either wholly or with an error for its keys, and a form it makes, written
// as a profile and read again, makes the same form.
#include <QByteArray>
#include <QJsonDocument>
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "profiles/profile_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace e32;
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const ProfileInput input = read_profile(text, "fuzz");
  if (!input.errors.empty()) return 0;
  const auto laid = lay_profile(input.settings, factory_defaults(BAND_TABLE.front()), "fuzz");
  const auto* form = std::get_if<FormTexts>(&laid);
  if (form == nullptr) {
    if (std::get<std::vector<std::string>>(laid).empty()) std::abort();
    return 0;
  }
  if (find_band(form->band) == nullptr) std::abort();
  const QByteArray again = QJsonDocument(profile_object(*form, true)).toJson();
  const ProfileInput reread = read_profile(again, "again");
  if (!reread.errors.empty()) std::abort();
  const auto relaid = lay_profile(reread.settings, factory_defaults(BAND_TABLE.front()), "again");
  const auto* same = std::get_if<FormTexts>(&relaid);
  if (same == nullptr || !(*same == *form)) std::abort();
  return 0;
}
