// e32ctl rssi: the ambient noise and the last message's strength that an E22 or E220 reports in
// transmission mode, and how to turn the report on where it is off.
#include <QJsonObject>
#include <memory>

#include "e32ctl/commands.hpp"
#include "e32ctl/module_commands.hpp"
#include "e32ctl/output.hpp"
#include "e32ctl/stop.hpp"
#include "link/transaction.hpp"
#include "protocol/modes.hpp"
#include "protocol/registers.hpp"

namespace e32::cli {
namespace {

// A last-message byte of 0 is -256 dBm, below any radio's floor: the module has heard nothing
// since it was powered up.
constexpr int NOTHING_HEARD_DBM = rssi_dbm(0);

constexpr std::string_view LABEL = "READ RSSI";

std::string enable_hint(const Model& model) {
  return "turn it on with 'e32ctl --model " + std::string(model.name) + " write --ambient-rssi on'";
}

std::string no_answer_causes(const Model& model, bool auto_drive) {
  if (auto_drive)
    return "Likely causes: TX and RX are not crossed (module TXD to adapter RXD, RXD to TXD), "
           "or the module is of another family than --model gives.";
  return "Likely causes: the module is not in transmission mode (Mode 0: M0 and M1 low; or "
         "wire RTS to M0 and DTR to M1 and give --auto-drive), ambient RSSI is off in its "
         "record (" +
         enable_hint(model) + "), or its UART is not at 9600 8N1.";
}

std::unique_ptr<link::SerialPort> open_port(link::SerialSystem& serial, const std::string& name,
                                            int baud, int parity_code) {
  return serial.open({name, baud, link::PortSettings{}.read_timeout, &stop_requested, parity_code});
}

int failed(const std::string& port, const std::string& why) {
  print_err("e32ctl: " + port + ": " + why + "\n");
  return MODULE_FAILED;
}

}  // namespace

int rssi_command(link::SerialSystem& serial, Request r) {
  install_stop_handlers();
  if (r.chosen == nullptr || family_of(*r.chosen).registers == nullptr)
    return refuse(
        {"rssi is an E22's or E220's command: give --model of one; an E32 has no "
         "such command"});
  if (r.ports.size() > 1) return refuse({"rssi takes one port"});
  if (auto error = settle_ports(serial, r.ports)) return refuse({*error});
  const Model& model = *r.chosen;
  const std::string& name = r.ports.front();
  const Job job = port_job(r, nullptr, serial, name, false);

  std::unique_ptr<link::SerialPort> port;
  try {
    port = open_port(serial, name, 9600, 0);
    if (r.auto_drive) {
      // Its record, in configuration: whether it reports at all, and the UART of its Mode 0.
      const Probe probe = probe_record(*port, job);
      if (!probe.registers) {
        if (auto stopped = stopped_status()) return *stopped;
        return failed(name, "its record could not be read in configuration mode" +
                                (probe.fault.empty() ? std::string() : ": " + probe.fault));
      }
      if (!probe.registers->ambient_rssi)
        return failed(
            name, "ambient RSSI is off in its record, so it reports none: " + enable_hint(model));
      const int parity = label_to_code(PARITY_TABLE, probe.registers->parity);
      if (probe.registers->uart_baud != 9600 || parity != 0) {
        port.reset();
        port = open_port(serial, name, probe.registers->uart_baud, parity);
      }
    }
  } catch (const link::SerialError& e) {
    print_err("e32ctl: " + name + ": cannot open the port: " + e.what() + "\n");
    return PORT_FAILED;
  }

  std::string error;
  // Why the pins could not be moved before the command, which then is not sent.
  std::optional<std::string> stuck;
  bool sending = false;
  const link::LogFn log = [&](const Message& said) {
    if (said.id() == link::ERROR_DURING) error = english(said);
    auto why = lines_refused_why(said);
    if (why && !sending) stuck = std::move(why);
    if (job.trace)
      job.trace(said);
    else if (said.id() == link::LINES_REFUSED && sending)
      job.warn(said);
  };
  // Both pins low, transmission mode, for the command alone. A module left in configuration
  // would take its bytes for a register write.
  link::Mode3Lines lines(*port, r.auto_drive, log, link::steady_clock(), NORMAL_PINS);
  lines.engage();
  if (stuck)
    return failed(name, stuck_in_configuration(*stuck) + ", so " + std::string(LABEL) +
                            " was not sent: " + mode0_advice("rssi"));
  sending = true;
  const auto result = link::run_transaction(*port, false, CMD_READ_RSSI,
                                            register_reply_len(RSSI_REPLY_LEN), LABEL, log);
  if (auto stopped = stopped_status()) return *stopped;
  if (!result.reply) return failed(name, error.empty() ? english(result.error) : error);
  const auto figures = rssi_figures(*result.reply);
  if (!figures) {
    if (result.reply->empty())
      return failed(name, "no answer to READ RSSI. " + no_answer_causes(model, r.auto_drive));
    return failed(name, "implausible reply to READ RSSI: " + hex_text(*result.reply) +
                            " (not C1 00 02 and the two figures)");
  }
  const bool heard = figures->last_message_dbm != NOTHING_HEARD_DBM;
  if (r.json) {
    print_out(
        json_text(QJsonObject{{QStringLiteral("ambient_noise_dbm"), figures->ambient_noise_dbm},
                              {QStringLiteral("last_message_dbm"),
                               heard ? QJsonValue(figures->last_message_dbm) : QJsonValue()}}));
  } else {
    print_out("ambient noise: " + std::to_string(figures->ambient_noise_dbm) + " dBm\n" +
              "last message: " +
              (heard ? std::to_string(figures->last_message_dbm) + " dBm" : "none received yet") +
              "\n");
  }
  return DONE;
}

}  // namespace e32::cli
