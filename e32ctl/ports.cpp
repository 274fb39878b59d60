#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <array>

#include "e32ctl/commands.hpp"
#include "e32ctl/output.hpp"

namespace e32::cli {
namespace {

constexpr std::size_t COLUMNS = 5;
using Row = std::array<std::string, COLUMNS>;

// Characters, not bytes, so that a maker's name beyond ASCII keeps the columns straight.
std::size_t width(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
  }));
}

// For a person: a header, aligned columns, "-" for what is not known.
std::string table(const std::vector<Row>& rows) {
  std::vector<Row> shown{{"DEVICE", "DESCRIPTION", "MANUFACTURER", "SERIAL", "USB ID"}};
  for (Row row : rows) {
    for (std::string& cell : row)
      if (cell.empty()) cell.push_back('-');
    shown.push_back(std::move(row));
  }
  std::array<std::size_t, COLUMNS> widths{};
  for (const Row& row : shown)
    for (std::size_t c = 0; c < COLUMNS; ++c) widths[c] = std::max(widths[c], width(row[c]));
  std::string text;
  for (const Row& row : shown) {
    std::string line;
    for (std::size_t c = 0; c < COLUMNS; ++c) {
      line += row[c];
      if (c + 1 < COLUMNS) line += std::string(widths[c] - width(row[c]) + 2, ' ');
    }
    text += line + "\n";
  }
  return text;
}

// For a script, as it always was: a line per port, its fields between tabs, no header.
std::string tab_lines(const std::vector<Row>& rows) {
  std::string text;
  for (const Row& row : rows) {
    for (std::size_t c = 0; c < COLUMNS; ++c) text += row[c] + (c + 1 < COLUMNS ? "\t" : "\n");
  }
  return text;
}

}  // namespace

int ports_command(link::SerialSystem& serial, const Request& r) {
  QJsonArray list;
  std::vector<Row> rows;
  for (const link::PortInfo& p : serial.list_ports()) {
    const std::string usb = link::usb_id_text(p);
    list.append(QJsonObject{
        {QStringLiteral("device"), json_string(p.device)},
        {QStringLiteral("description"), json_string(p.description)},
        {QStringLiteral("manufacturer"), json_string(p.manufacturer)},
        {QStringLiteral("serial_number"), json_string(p.serial_number)},
        {QStringLiteral("usb_id"), usb.empty() ? QJsonValue() : QJsonValue(json_string(usb))}});
    rows.push_back({p.device, p.description, p.manufacturer, p.serial_number, usb});
  }
  if (r.json)
    print_out(json_text(list));
  else
    print_out(is_terminal(stdout) ? table(rows) : tab_lines(rows));
  return DONE;
}

}  // namespace e32::cli
