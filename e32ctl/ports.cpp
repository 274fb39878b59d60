#include <QJsonArray>
#include <QJsonObject>

#include "e32ctl/commands.hpp"
#include "e32ctl/output.hpp"

namespace e32::cli {

int ports_command(link::SerialSystem& serial, const Request& r) {
  QJsonArray list;
  std::string text;
  for (const link::PortInfo& p : serial.list_ports()) {
    const std::string usb = link::usb_id_text(p);
    list.append(
        QJsonObject{{QStringLiteral("device"), QString::fromStdString(p.device)},
                    {QStringLiteral("description"), QString::fromStdString(p.description)},
                    {QStringLiteral("manufacturer"), QString::fromStdString(p.manufacturer)},
                    {QStringLiteral("serial_number"), QString::fromStdString(p.serial_number)},
                    {QStringLiteral("usb_id"),
                     usb.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(usb))}});
    text += p.device + "\t" + p.description + "\t" + p.manufacturer + "\t" + p.serial_number +
            "\t" + usb + "\n";
  }
  print_out(r.json ? json_text(list) : text);
  return DONE;
}

}  // namespace e32::cli
