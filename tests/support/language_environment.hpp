// The variables the system's language is read from, set for one test and put back after it.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <map>
#include <optional>
#include <string>

namespace e32::testing {

class LanguageEnvironment {
 public:
  static constexpr std::array<const char*, 4> kNames{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  LanguageEnvironment() {
    for (const char* name : kNames) {
      saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
      qunsetenv(name);
    }
  }
  ~LanguageEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        qputenv(name.c_str(), *value);
      else
        qunsetenv(name.c_str());
    }
  }
  LanguageEnvironment(const LanguageEnvironment&) = delete;
  LanguageEnvironment& operator=(const LanguageEnvironment&) = delete;
  // Each of LANGUAGE, LC_ALL, LC_MESSAGES and LANG in that order; null leaves it unset.
  void set(const std::array<const char*, 4>& values) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      if (values[i] != nullptr)
        qputenv(kNames[i], values[i]);
      else
        qunsetenv(kNames[i]);
    }
  }

 private:
  std::map<std::string, std::optional<QByteArray>> saved_;
};

}  // namespace e32::testing
