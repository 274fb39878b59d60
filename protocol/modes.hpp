// What a module does at each level of its mode pins, family by family: it takes configuration
// commands at its family's configuration pins, sends and receives with both low, and an E22
// sleeps with both high. The other levels (wake-up, power saving) are no concern of this tool.
#pragma once

#include <array>

#include "protocol/families.hpp"

namespace e32 {

enum class PinMode : std::uint8_t { normal, configuration, deep_sleep, other };

// Mode 0 of every family.
inline constexpr ModePins NORMAL_PINS{false, false};

struct SleepPins {
  FamilyId family;
  ModePins pins;
};

// Mode 3 of the E22: it answers nothing. The E32's and E220's Mode 3 is their configuration.
inline constexpr std::array<SleepPins, 1> DEEP_SLEEP_PINS{{{FamilyId::e22, {true, true}}}};

constexpr PinMode pin_mode(const Family& family, ModePins pins) {
  if (pins == family.configuration) return PinMode::configuration;
  if (pins == NORMAL_PINS) return PinMode::normal;
  for (const SleepPins& row : DEEP_SLEEP_PINS) {
    if (row.family == family.id && row.pins == pins) return PinMode::deep_sleep;
  }
  return PinMode::other;
}

// The manuals' number of a mode: M1 its high bit, M0 its low one.
constexpr int mode_number(ModePins pins) { return (pins.m1 ? 2 : 0) + (pins.m0 ? 1 : 0); }

}  // namespace e32
