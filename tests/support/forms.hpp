// Whole forms the tests expect, written out field by field rather than computed.
#pragma once

#include <ostream>

#include "protocol/fields.hpp"

namespace e32 {

inline void PrintTo(const FormTexts& f, std::ostream* os) {
  *os << "{band '" << f.band << "', save '" << f.save << "', addr '" << f.addr << "', chan '"
      << f.chan << "', baud '" << f.baud << "', parity '" << f.parity << "', air '" << f.airrate
      << "', power '" << f.power << "', txmode '" << f.txmode << "', io '" << f.io << "', fec '"
      << f.fec << "', wake '" << f.wake << "'}";
}

namespace testing {

inline constexpr const char* k400 = "400 MHz (410-525MHz)";
inline constexpr const char* k900 = "900 MHz (862-931MHz)";

// The factory defaults of a band: C0 00 00 1A 3C 40 (400 MHz) and C0 00 00 1A 06 44 (900 MHz).
inline FormTexts defaults_form(const char* band, const char* chan, const char* fec) {
  return {.band = band,
          .save = "Save (0xC0)",
          .addr = "0",
          .chan = chan,
          .baud = "9600",
          .parity = "8N1",
          .airrate = "2.4k",
          .power = "20",
          .txmode = "Transparent",
          .io = "Push-pull (default)",
          .fec = fec,
          .wake = "250"};
}

inline const FormTexts kDefaults400 = defaults_form(k400, "60", "Off");
inline const FormTexts kDefaults900 = defaults_form(k900, "6", "On (default)");

// Not saved, address 258, channel 23, 115200 baud, 8E1, 19.2k, 10 dBm, fixed-point,
// open-drain, 2000 ms, FEC on: the frame C2 01 02 BD 17 BF.
inline const FormTexts kThirdFrameForm{.band = k400,
                                       .save = "No Save (0xC2)",
                                       .addr = "258",
                                       .chan = "23",
                                       .baud = "115200",
                                       .parity = "8E1",
                                       .airrate = "19.2k",
                                       .power = "10",
                                       .txmode = "Fixed-point",
                                       .io = "Open-drain",
                                       .fec = "On (default)",
                                       .wake = "2000"};

}  // namespace testing
}  // namespace e32
