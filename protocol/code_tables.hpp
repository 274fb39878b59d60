// Translation between what the form shows and the codes the module keeps in its bit fields.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "protocol/message.hpp"

namespace e32 {

template <typename Label>
struct CodeRow {
  Label label;
  int code;
};

using NumberRow = CodeRow<long long>;
using TextRow = CodeRow<std::string_view>;

// Row order is the order of the drop-down lists; the first row is the fallback of both look-ups.
inline constexpr std::array<NumberRow, 8> BAUD_TABLE{
    {{1200, 0}, {2400, 1}, {4800, 2}, {9600, 3}, {19200, 4}, {38400, 5}, {57600, 6}, {115200, 7}}};

inline constexpr std::array<TextRow, 3> PARITY_TABLE{{{"8N1", 0}, {"8O1", 1}, {"8E1", 2}}};

// Codes 6 and 7 exist in the module but are never written.
inline constexpr std::array<TextRow, 6> AIRRATE_TABLE{
    {{"0.3k", 0}, {"1.2k", 1}, {"2.4k", 2}, {"4.8k", 3}, {"9.6k", 4}, {"19.2k", 5}}};

// Every raw 3-bit air-rate code, as read back from a module.
inline constexpr std::array<std::string_view, 8> AIRRATE_RAW_TO_LABEL{
    "0.3k", "1.2k", "2.4k", "4.8k", "9.6k", "19.2k", "19.2k", "19.2k"};

// The code rises as the power falls.
inline constexpr std::array<NumberRow, 4> POWER_TABLE{{{20, 0}, {17, 1}, {14, 2}, {10, 3}}};

inline constexpr std::array<NumberRow, 8> WAKEUP_TABLE{
    {{250, 0}, {500, 1}, {750, 2}, {1000, 3}, {1250, 4}, {1500, 5}, {1750, 6}, {2000, 7}}};

// The words of the two-valued settings' drop-downs, each in the order of its table below.
inline constexpr std::array<TextId, 2> SAVE_WORDS{
    //: Save Mode item: the write is kept across power-down; 0xC0 is the command byte, keep it
    E32_TEXT("e32::Form", "Save (0xC0)"),
    //: Save Mode item: the write is lost at power-down; 0xC2 is the command byte, keep it
    E32_TEXT("e32::Form", "No Save (0xC2)")};
inline constexpr std::array<TextId, 2> TXMODE_WORDS{
    //: Transmit Mode item: every module on the channel and address receives what is sent
    E32_TEXT("e32::Form", "Transparent"),
    //: Transmit Mode item: each message starts with the address and channel it goes to
    E32_TEXT("e32::Form", "Fixed-point")};
inline constexpr std::array<TextId, 2> IO_WORDS{
    //: IO Drive item: pins driven high and low (push-pull output); the usual setting
    E32_TEXT("e32::Form", "Push-pull (default)"),
    //: IO Drive item: pins only pulled low (open-drain output), for an external pull-up
    E32_TEXT("e32::Form", "Open-drain")};
inline constexpr std::array<TextId, 2> FEC_WORDS{
    //: FEC item: forward error correction on; the usual setting
    E32_TEXT("e32::Form", "On (default)"),
    //: FEC item: forward error correction off
    E32_TEXT("e32::Form", "Off")};

// The two-valued settings, as tables like the others so that every setting is looked up the
// same way. Their codes are the bits of the frame; the save mode's code is the HEAD itself.
inline constexpr std::array<TextRow, 2> SAVE_TABLE{
    {{SAVE_WORDS[0].english(), 0xC0}, {SAVE_WORDS[1].english(), 0xC2}}};
inline constexpr std::array<TextRow, 2> TXMODE_TABLE{
    {{TXMODE_WORDS[0].english(), 0}, {TXMODE_WORDS[1].english(), 1}}};
inline constexpr std::array<TextRow, 2> IO_TABLE{
    {{IO_WORDS[0].english(), 1}, {IO_WORDS[1].english(), 0}}};
inline constexpr std::array<TextRow, 2> FEC_TABLE{
    {{FEC_WORDS[0].english(), 1}, {FEC_WORDS[1].english(), 0}}};

struct BandEntry {
  std::string_view label;
  int base;  // MHz of channel 0
  int max_chan;
  int default_chan;
  bool default_fec_on;
};

// The first band is the one chosen at start-up and the fallback of the factory defaults.
inline constexpr std::array<BandEntry, 2> BAND_TABLE{{
    {"400 MHz (410-525MHz)", 410, 115, 60, false},
    {"900 MHz (862-931MHz)", 862, 69, 6, true},
}};

template <typename Table>
constexpr auto value_to_label(const Table& table, int value) {
  for (const auto& row : table) {
    if (row.code == value) return row.label;
  }
  return table.front().label;
}

template <typename Table, typename Label>
constexpr int label_to_code(const Table& table, const Label& label) {
  for (const auto& row : table) {
    if (row.label == label) return row.code;
  }
  return table.front().code;
}

// The band entry named by label, or nullptr when the label names no band.
constexpr const BandEntry* find_band(std::string_view label) {
  for (const auto& band : BAND_TABLE) {
    if (band.label == label) return &band;
  }
  return nullptr;
}

// Label of a raw air-rate code as read from a module; "2.4k" for a code outside the 3-bit range.
constexpr std::string_view airrate_label_for_raw(int code) {
  if (code < 0 || code >= static_cast<int>(AIRRATE_RAW_TO_LABEL.size())) return "2.4k";
  return AIRRATE_RAW_TO_LABEL[static_cast<std::size_t>(code)];
}

}  // namespace e32
