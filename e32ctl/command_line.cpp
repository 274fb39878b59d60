/*
 * Turns the program's arguments into a Request to carry out, or into a Finished with an exit
 * status and the text to print. The line is parsed twice: first against the options of all
 * commands together, which finds the command wherever the options stand, then against that
 * command's own, which refuses the others'. The values are then checked, stored and compared with
 * each other. The help comes from the same tables that drive the parsing, COMMANDS and the two
 * lists of profile fields. No port or profile is opened here, so a Request has been judged by its
 * words alone.
 */
#include "e32ctl/command_line.hpp"

#include <QCommandLineParser>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "e32ctl/arguments.hpp"
#include "emulator/served_module.hpp"
#include "emulator/virtual_ports.hpp"
#include "protocol/probe.hpp"
#include "protocol/whole_number.hpp"

namespace e32::cli {
namespace {

// One command's row: the name find_command matches, the value add_command_options switches on, and
// the texts of both helps. The pointers are to string literals, so nobody owns them and the table
// can be constexpr.
struct CommandInfo {
  Command command;
  // Matched whole and in this very case; usage errors print it too.
  const char* name;
  const char* brief;  // its line in the program's help
  // Printed after 'Usage: e32ctl [options] ' and not wrapped, so it starts with the command's
  // name.
  const char* syntax;
  // Goes through wrapped, so where its literals are split in the source does not matter, as long
  // as a space stands where two words meet.
  const char* summary;
};

// The rows stand in the order in which the program's help lists them. The 12 must equal their
// number: one row more does not compile, and one fewer would leave a row with a null name, which
// program_help would hand to strlen.
constexpr std::array<CommandInfo, 12> COMMANDS{{
    {Command::ports, "ports", "List the serial ports and their adapters.", "ports",
     "The serial ports: device, description, manufacturer, serial number, USB VID:PID."},
    {Command::read, "read", "Read the parameter record and show it as a profile.",
     "read [--band 400|900] [--model NAME]",
     "Read the parameter record and show it as a profile. The band comes from --band or else "
     "from the module's version record. With --model of an E22 or E220: its registers, with the "
     "model, the family and the frequency in MHz by the model's plan, and never the key, which "
     "reads 0. An E32's read answered FF FF FF is said to look like an E22 or E220."},
    {Command::write, "write", "Write a profile or field options, then read it back to verify.",
     "write [PROFILE|-] [FIELD OPTIONS] [--no-save] [--no-verify] "
     "[--dry-run] [--wait-aux cts|dsr]",
     "Read the module's record, lay the profile (a JSON file, or - for standard input) and then "
     "the field options over it, show what changes and the frame, write it (saved unless "
     "--no-save), read it back and compare; a read-back that holds it is read once more and must "
     "agree, so that a late echo of the write is not taken for the record. A band, the profile's "
     "or --band, is checked against the module's version record first: a module of the other "
     "band is refused (status 2), and one whose record cannot tell is written and said to be "
     "unchecked. Keys 'frame' and 'frequency_mhz', as read --json prints them, are ignored. "
     "--dry-run reads the record to show the change and writes nothing. With --model of an E22 "
     "or E220, or a profile whose \"model\" names one: its registers, the settings of its family "
     "(a setting the model lacks is refused); the key (--key) is written, never shown and not "
     "compared, and without it the module keeps its own. An E22 that reads back 2.4k after 0.3k "
     "or 1.2k is said not to take the low rates (status 1)."},
    {Command::version, "version", "Read the version record.", "version",
     "Read the version record. With --model of an E22: its product-information bytes as they are, "
     "whose meaning the maker does not publish; an E220 has none."},
    {Command::reset, "reset", "Reset the module.", "reset [--wait-aux cts|dsr]",
     "Reset the module; with --wait-aux, wait for its AUX pin, wired to the adapter's CTS or "
     "DSR input, to go high again."},
    {Command::defaults, "defaults", "Print a band's factory-default profile; no module needed.",
     "defaults [--band 400|900] [--model NAME]",
     "Print the factory-default profile of a band (400 when none is given), or of the model of "
     "--model; no module needed."},
    {Command::provision, "provision", "Write one profile to a batch of modules, an address each.",
     "provision PROFILE [--address-from N] [--address-step K] [--count M] [--report FILE]",
     "Write one profile to a batch of modules, each unit with the next address (from N, in steps "
     "of K, never past 65535), and verify each as write does. With one port: wait for a module "
     "to answer (a read every 250 ms at most), write and verify it, wait until it stops "
     "answering (taken off the adapter), and go on with the next; a unit that fails is reported "
     "and its address offered to the next; a unit of another band than the profile's is not "
     "written and ends the batch (status 2 when it is the first). An adapter pulled out is said "
     "once and waited for: its port is opened again when the device is back, and the batch goes "
     "on. It ends after --count M units or, without --count, once the next address would pass "
     "65535 (status 0, or 1 when a unit failed); or on SIGINT or SIGTERM, at once between two "
     "units or while it waits, at a safe point within a unit. With several ports: one address "
     "each, in the order of the ports, written together. Without --address-from every unit gets "
     "the profile's address, or keeps its own. --report appends a line per unit as it is done: "
     "CSV with a header, or JSON Lines for a FILE ending in .jsonl."},
    {Command::check, "check", "Say whether modules hear each other, and why not.",
     "check [PROFILE...] [--band 400|900]",
     "Say whether the modules hear each other, every ordered pair: 'A -> B: yes', or 'no' and "
     "why (band, channel, air rate, FEC, address), the three bytes a fixed-mode sender puts in "
     "front of each message, and advice on what is no part of the air. The modules are profile "
     "files (a profile without a band is of --band, else 400) and the --port devices, read as "
     "read does; two at least. Profiles that name a model, and ports of --model, are judged by "
     "their family's rules (E22: channel, air rate, network id and key; E220: channel, air rate "
     "and key); a key read off a module is not compared, and modules of two families never "
     "hear each other. Exit 0 when every pair can talk, 1 when some cannot."},
    {Command::identify, "identify", "Tell which family answers on each port, and at which pins.",
     "identify",
     "Tell which family (E32, E22, E220) answers on each port, at which mode pins, and what its "
     "answer says of the model; only reads are sent. Each family's read is tried at the pins as "
     "they are; with --auto-drive, at each family's configuration pins in turn (E32 and E220: "
     "M0 and M1 high; E22: M0 low, M1 high). An E32 answers its six-byte read, and its version "
     "record gives the band; an E22 or E220 answers that read FF FF FF or not at all, and a "
     "read of its registers instead: nine for an E22, eight for an E220, which refuses the "
     "ninth. A register record tells the band only by a channel above 80. Exit 0 when a module "
     "answered on every port, 1 when none did on some port."},
    {Command::link_test, "link-test",
     "Send probes over the air between two modules and count them.",
     "link-test --port A --port B [--count N] [--size BYTES] [--interval MS] [--one-way] "
     "[--min-success PERCENT] [--to ADDR:CHAN]... [--profile FILE]...",
     "Send N probes (20) of BYTES bytes (32) from A to B and, unless --one-way, N from B to A, "
     "one at a time, each awaited until the air model's time twice over and 200 ms; report "
     "what was sent, received, lost, corrupted and duplicated and the latencies beside the air "
     "model. With --auto-drive both records are read in Mode 3 and checked as check does "
     "(status 1 and the reasons when they cannot talk), then RTS/DTR are released for Mode 0; "
     "an adapter that refuses them (a port without them) leaves its module in configuration, "
     "where a probe is a command, so nothing is sent on either port (status 1). "
     "Without it the modules must be in Mode 0 already: nothing is read, both are taken to be "
     "of factory defaults and transparent, or as --profile gives them (once for each port), and "
     "--to gives the header of a fixed-mode sender (once for each sending port). The modules of "
     "'e32ctl emulate' do not see RTS/DTR: set their mode on the emulator. Those of --port "
     "virtual:N follow RTS/DTR as wired modules do, and a port opens in Mode 3: give "
     "--auto-drive, as in 'e32ctl --port virtual:1 --port virtual:2 --auto-drive link-test'. "
     "With --model of an E22 or E220 both are of that model, read with its pins and judged by its "
     "family's rules; a --profile that names a model gives that port its model. "
     "Exit 0 when every direction got at least --min-success percent (100) intact, 1 "
     "otherwise."},
    {Command::rssi, "rssi", "Read an E22's or E220's noise and last message's strength.",
     "rssi --model NAME",
     "Read the ambient noise and the last message's strength, in dBm, that an E22 or E220 "
     "reports in transmission mode (Mode 0) with ambient RSSI on in its record: C0 C1 C2 C3 00 "
     "02, answered C1 00 02 NOISE LAST, each -(256 - byte) dBm; a last byte of 0 is said as none "
     "received yet. With --auto-drive its record is read in configuration first (a module with "
     "ambient RSSI off is told how to turn it on, and nothing is sent), then both pins are held "
     "low for the command and released after (pins the adapter cannot set leave the module in "
     "configuration: nothing is sent, status 1); without it the module must be in Mode 0 "
     "already, its UART at 9600 8N1. An E32 has no such command (status 2). Exit 0 when it "
     "answered, 1 when not."},
    {Command::emulate, "emulate", "Run virtual modules on pseudo-terminals: no hardware needed.",
     "emulate [--band 400|900] [--model NAME] [--link PATH] [--fault MODE] [--swap-every MS] "
     "[--count N] [--profile FILE]... [--mode config|normal] [--loss P] [--corrupt P] [--seed S] "
     "[--noise-dbm N]",
     "Run a virtual module on a pseudo-terminal until interrupted (SIGINT or SIGTERM). It starts "
     "from its band's factory defaults and, as a module does, skips bytes that start no command "
     "and drops a command cut short once the line is silent for five byte times (about 5 ms) or "
     "a new client opens the port. --model makes it a module of that model, of any family (E32, "
     "E22, E220; the case and the package letters do not matter), from the model's factory "
     "defaults; --band and --model together must agree. An E22 or E220 answers the register "
     "commands (C1 ADDR LEN, C0 and C2 ADDR LEN DATA; its answer to a write comes some 50 ms "
     "late), FF FF FF to what it cannot take, a command cut short included, and its key as 0; "
     "with ambient RSSI on in its record, it answers C0 C1 C2 C3 00 02 in Mode 0 with the "
     "noise of --noise-dbm and the last message's strength. --link makes a symbolic link to its "
     "device and replaces only "
     "a virtual module's link left over: a file, another link, or the link of a virtual module "
     "that still runs is refused with status 2. --fault shapes its answers: silent, partial:N, "
     "trickle:MS, zeros, ignore-write, late-echo:MS (a write is not applied and comes back MS "
     "milliseconds later), late:MS (each answer starts MS milliseconds late). --swap-every MS puts "
     "a new module of the model's factory defaults on the line every MS milliseconds, after half a "
     "second in which nothing answers, as a technician swaps units on an adapter. --count N runs "
     "N modules on one simulated air, linked at PATH0 to PATH{N-1}, module K from the K-th "
     "--profile (the last for the rest); a profile that names an E22 or E220 gives its record, "
     "and must be of --model's model. In Mode 0 (--mode normal) what a host writes goes over "
     "the air, in packets of up to 58 bytes (an E22's or E220's sub-packet), to every other "
     "module in Mode 0 of its family that hears it. --loss "
     "and --corrupt lose packets or flip a bit, repeatably from --seed. Standard input moves the "
     "pins: 'normal [K]', 'config [K]' (its family's configuration pins; all without K); 'counts', "
     "and the stop, print the air's "
     "counts."},
}};

// Shown in the program's help but not in a command's. It is one paragraph, broken into lines by
// wrapped.
const char* const VIRTUAL_TEXT =
    "Virtual modules, no hardware needed: --port virtual is a module of the 400 band within "
    "e32ctl itself, virtual:900 one of the 900 band, and virtual:N and virtual:900:N (N from 1 to "
    "99) are module N of several, all on one simulated air, for check and link-test. "
    "virtual:MODEL and virtual:MODEL:N are of that model, as virtual:E22-900T22 or "
    "virtual:e220-400t30:2, numbered among the units of its band (400 or 900): a number another "
    "model has in the run is refused. Each starts from its model's factory defaults and lasts as "
    "long as the command; its M0 and M1 follow RTS and DTR, which a port asserts as it opens "
    "(Mode 3: an E32's or E220's configuration, an E22's deep sleep; an E22 takes configuration "
    "with RTS released and DTR asserted). 'e32ctl ports' lists none of them, and none is taken as "
    "the one port found.";

// Closes the program's help and each command's. The line end inside it parts two paragraphs, and
// wrapped keeps it.
const char* const EXIT_TEXT =
    "Exit status: 0 done; 1 the module did not answer as asked (time-out, short or implausible "
    "reply, verify mismatch, transaction error, AUX time-out), or was left in configuration by "
    "RTS/DTR that could not be set where a command needs Mode 0; 2 usage or invalid input, or "
    "settings the module cannot take (another band), nothing written; 3 a port could not be "
    "opened; 130, 143 or 129 stopped by SIGINT, SIGTERM or SIGHUP, and 1 when the output could "
    "not be written: each port then ends its command where no frame is cut, releases RTS/DTR and "
    "closes (a second signal ends it at once).\n"
    "Results go to standard output, errors to standard error. With --json one port gives one "
    "JSON object; several ports give an array of {\"port\", \"ok\": true, \"result\"} or "
    "{\"port\", \"ok\": false, \"error\"}.";

// For the program's own texts. What a user typed goes through argument_text instead, since
// fromStdString reads UTF-8 and would put replacement characters for bytes that are not.
QString q(const std::string& s) { return QString::fromStdString(s); }

// The values an E32 setting takes, for its line in the help: on|off for a switch, the listed
// values with a bar between them, or N for a setting that lists none.
std::string choices_of(const ProfileField& field) {
  if (field.kind == ValueKind::boolean) return "on|off";
  std::string out;
  for (const ProfileValue& v : profile_choices(field))
    out += (out.empty() ? "" : "|") + value_text(v);
  return out.empty() ? "N" : out;
}

// The register families that have a setting: "E22" or "E22, E220".
std::string register_families_of(const RegisterProfileField& field) {
  std::string out;
  for (const Family& family : FAMILIES) {
    if (family.registers == nullptr) continue;
    // One model with the setting is enough for its family to be named, so the help can name a
    // family of which some models lack it.
    const bool has = std::any_of(MODELS.begin(), MODELS.end(), [&](const Model& m) {
      return m.family == family.id && model_has(m, field);
    });
    if (has) out += (out.empty() ? "" : ", ") + std::string(family.name);
  }
  return out;
}

// The values a listed setting takes in each register family, families alike together and a
// family whose models differ with each model's list: "E22, E220: 22|17|13|10 or 30|27|24|21".
// A family whose values are `same` is left out; empty for a setting of no listed values.
std::string family_choices_text(const RegisterProfileField& field, const std::string& same = {}) {
  // A vector keeps the rows in the order of FAMILIES, which a map keyed by the values would not.
  std::vector<std::pair<std::string, std::string>> rows;  // (families, values)
  for (const Family& family : FAMILIES) {
    if (family.registers == nullptr) continue;
    std::vector<std::string> lists;
    for (const Model& model : MODELS) {
      // Models of the family that lack the setting are passed over, so they add no empty list to
      // the text.
      if (model.family != family.id || !model_has(model, field)) continue;
      std::string list;
      for (const ProfileValue& v : register_choices(model, field))
        list += (list.empty() ? "" : "|") + value_text(v);
      // A list counts once, however many models share it: two models with 22|17|13|10 and one with
      // 30|27|24|21 leave two lists, joined below by 'or'.
      if (!list.empty() && std::find(lists.begin(), lists.end(), list) == lists.end())
        lists.push_back(list);
    }
    std::string values;
    for (const std::string& list : lists) values += (values.empty() ? "" : " or ") + list;
    // The whole joined text is compared with `same`, so a family whose models differ among
    // themselves is still shown when just one of its lists equals it.
    if (values.empty() || values == same) continue;
    // Families share a row when their texts are equal, the order of the values included: 22|17 and
    // 17|22 would stay two rows.
    const auto alike = std::find_if(rows.begin(), rows.end(),
                                    [&](const auto& row) { return row.second == values; });
    if (alike != rows.end())
      alike->first += ", " + std::string(family.name);
    else
      rows.emplace_back(family.name, values);
  }
  std::string out;
  for (const auto& [families, values] : rows)
    out.append(out.empty() ? "" : "; ").append(families).append(": ").append(values);
  return out;
}

// What the setting takes in the register families that have it; the key's range.
std::string register_choices_text(const RegisterProfileField& field) {
  // The switch, the key and the net_id are answered before the lists are looked at, as their texts
  // are fixed. The ranges are written out here, so a change to what the settings take has to be
  // made in these lines too.
  if (field.kind == ValueKind::boolean) return "on|off";
  if (field.key == "key") return "0-65535, written and never shown";
  if (field.key == "net_id") return "0-255";
  const std::string text = family_choices_text(field);
  // Past this line the text holds at least one row, so the ': ' searched for below is there to be
  // found.
  if (text.empty()) return "N";
  // One list for every family that has it: the families stand before it already.
  return text.find("; ") == std::string::npos ? text.substr(text.find(": ") + 2) : text;
}

// An E32 setting's values, then those of the register families that spell it otherwise.
std::string field_choices_text(const ProfileField& field) {
  // The E32's text is handed on as the values to leave out, so a register family that spells the
  // setting the same way adds nothing. One that differs follows after a semicolon, with its name
  // in front.
  std::string text = choices_of(field);
  const RegisterProfileField* other = find_register_profile_key(field.key);
  const std::string families = other != nullptr ? family_choices_text(*other, text) : "";
  return families.empty() ? text : text + "; " + families;
}

// Used where the option is declared. parse_command_line asks for it by a literal of its own, so
// the two spellings must stay alike.
const QString WAIT_AUX = QStringLiteral("wait-aux");

// Declares the options that every command takes. It fills both parsers that read the line and the
// one behind the program's help, so an option added here is known in all three places.
void add_common(QCommandLineParser& parser) {
  parser.addOption(
      {QStringLiteral("port"),
       QStringLiteral("The serial device, or a virtual module: %1. Repeat it to work on "
                      "several modules at once. Defaults to the one port found.")
           .arg(QString::fromUtf8(emulator::VIRTUAL_NAMES.data(),
                                  static_cast<qsizetype>(emulator::VIRTUAL_NAMES.size()))),
       QStringLiteral("DEVICE")});
  parser.addOption({QStringLiteral("model"),
                    QStringLiteral("The module's model, in any case, package letters (S, D...) "
                                   "or none: %1. Without it: an E32 of the band given.")
                        .arg(q(model_names())),
                    QStringLiteral("NAME")});
  parser.addOption({QStringLiteral("auto-drive"),
                    QStringLiteral("Drive M0/M1 through RTS/DTR around every command: the "
                                   "family's configuration mode (E32, E220: both high; E22: M0 "
                                   "low, M1 high).")});
  parser.addOption(
      {QStringLiteral("trace"), QStringLiteral("Write every TX/RX line to standard error.")});
  parser.addOption({QStringLiteral("json"), QStringLiteral("Print results as JSON.")});
  // Declared by hand and asked for with isSet: the parser's parse, unlike its process, neither
  // prints the help nor ends the program, so both are left to the caller of parse_command_line.
  parser.addOption(
      {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")});
  // Not to be mixed up with the command of the same name, which is a positional argument and reads
  // the module's record.
  parser.addOption({QStringLiteral("version"), QStringLiteral("Show the program's version.")});
}

// For commands that take the band as the module's own. write does not call this: its --band is one
// of the settings in PROFILE_FIELDS, and Qt refuses to declare a name twice.
void add_band(QCommandLineParser& parser) {
  parser.addOption({QStringLiteral("band"), QStringLiteral("The module's frequency band."),
                    QStringLiteral("400|900")});
}

void add_wait_aux(QCommandLineParser& parser) {
  parser.addOption({WAIT_AUX,
                    QStringLiteral("Wait, at most 1 s, for AUX on the adapter's CTS or DSR to go "
                                   "high."),
                    QStringLiteral("cts|dsr")});
}

// Called for provision and for the first pass, which gets --count from here on behalf of link-test
// and emulate as well.
void add_provision(QCommandLineParser& parser) {
  parser.addOption({QStringLiteral("address-from"),
                    QStringLiteral("The first unit's address, 0-65535."), QStringLiteral("N")});
  parser.addOption({QStringLiteral("address-step"),
                    QStringLiteral("What each next unit's address adds, 1-65535 (1)."),
                    QStringLiteral("K")});
  parser.addOption(
      {QStringLiteral("count"), QStringLiteral("End after M units done."), QStringLiteral("M")});
  parser.addOption({QStringLiteral("report"),
                    QStringLiteral("Append a line per unit to FILE: CSV, or JSON Lines (.jsonl)."),
                    QStringLiteral("FILE")});
}

// Fills link-test's own parser and not the first pass, which has count and profile from
// add_provision and add_air already. The names left over are added there by hand, so a new option
// here must be added there too, or the first pass refuses the line as unknown.
void add_link_test(QCommandLineParser& parser) {
  parser.addOption(
      {QStringLiteral("count"), QStringLiteral("Probes each way (20)."), QStringLiteral("N")});
  // The limits in the text are the constants that also bound the value when it is read, so help
  // and check agree.
  parser.addOption({QStringLiteral("size"),
                    QStringLiteral("Bytes a probe, %1-%2 (32: one sub-packet with a header).")
                        .arg(PROBE_MIN)
                        .arg(PROBE_MAX),
                    QStringLiteral("BYTES")});
  parser.addOption({QStringLiteral("interval"), QStringLiteral("A pause between two probes (0)."),
                    QStringLiteral("MS")});
  parser.addOption({QStringLiteral("one-way"), QStringLiteral("Only from A to B.")});
  parser.addOption({QStringLiteral("min-success"),
                    QStringLiteral("The share of probes that must arrive intact (100)."),
                    QStringLiteral("PERCENT")});
  parser.addOption({QStringLiteral("to"),
                    QStringLiteral("Where a fixed-mode sender sends: A's, then B's."),
                    QStringLiteral("ADDR:CHAN")});
  parser.addOption({QStringLiteral("profile"),
                    QStringLiteral("How a port's module is set: A's, then B's."),
                    QStringLiteral("FILE")});
}

void add_swap_every(QCommandLineParser& parser) {
  // Both figures come from the emulator; the first is also the lower bound when the value is read.
  parser.addOption({QStringLiteral("swap-every"),
                    QStringLiteral("Put a new module on the line every MS milliseconds, %1 at "
                                   "least: each swap leaves it %2 ms without one.")
                        .arg(emulator::SHORTEST_SWAP_PERIOD.count())
                        .arg(emulator::SWAP_GAP.count()),
                    QStringLiteral("MS")});
}

// Each of them a thread and a pseudo-terminal: a bench, not a network.
constexpr long long MOST_MODULES = 16;

// The options of emulate that no other command has: taken anywhere on the line. Its --mode is
// write's option of another meaning, and stands in emulate's parser alone.
void add_air(QCommandLineParser& parser) {
  parser.addOption({QStringLiteral("profile"),
                    QStringLiteral("Start a module from a profile; repeat it, one per module."),
                    QStringLiteral("FILE")});
  parser.addOption({QStringLiteral("loss"),
                    QStringLiteral("The chance, 0 to 1, that the air loses a packet."),
                    QStringLiteral("P")});
  parser.addOption({QStringLiteral("corrupt"),
                    QStringLiteral("The chance, 0 to 1, that a bit of a packet flips."),
                    QStringLiteral("P")});
  parser.addOption({QStringLiteral("seed"),
                    QStringLiteral("The seed of the air's faults, 0-4294967295 (1)."),
                    QStringLiteral("S")});
}

// The options of emulate's model, also taken anywhere on the line.
void add_emulated_model(QCommandLineParser& parser) {
  // By the rule in rssi's help, -(256 - byte) dBm, this range is that of the bytes 1 to 255: byte
  // 1 is -255 and byte 255 is -1.
  parser.addOption({QStringLiteral("noise-dbm"),
                    QStringLiteral("The ambient noise an E22 or E220 reports, -255 to -1 dBm (%1).")
                        .arg(emulator::DEFAULT_NOISE_DBM),
                    QStringLiteral("N")});
}

// A chance: a decimal from 0 to 1, digits and at most one point; the text of a usage error when
// it is not. No sign, exponent or blank, which from_chars alone would take.
std::variant<double, std::string> chance_option(const std::string& name, const std::string& text) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // At least one digit is asked for, or a lone point would get through. '0.05' and '1' pass;
  // '-0.1', '1e-3' and '0.1.2' do not.
  const bool plain =
      std::any_of(text.begin(), text.end(), digit) &&
      std::all_of(text.begin(), text.end(), [&](char c) { return digit(c) || c == '.'; }) &&
      std::count(text.begin(), text.end(), '.') <= 1;
  // Starts out of range on purpose: from_chars leaves the value alone when the number cannot be
  // represented, and the 2 then fails the test below.
  double value = 2;
  const char* end = text.data() + text.size();
  // The end is compared as well, so text that from_chars reads in part is refused. The test on
  // plain stands first, so other text never reaches from_chars.
  if (!plain || std::from_chars(text.data(), end, value).ptr != end || value > 1)
    return "--" + name + " takes a chance from 0 to 1, as 0.05, not '" + text + "'.";
  return value;
}

// A whole number option within [low, high]; the text of a usage error when it is not.
std::variant<long long, std::string> bounded(const std::string& name, const std::string& text,
                                             long long low, long long high) {
  // Text that is no number and a number out of range end in the same message, which names the
  // bounds. Both bounds are allowed values.
  const auto n = read_whole_number(text);
  if (!n || *n < low || *n > high)
    return "--" + name + " takes a whole number from " + std::to_string(low) + " to " +
           std::to_string(high) + ", not '" + text + "'.";
  return *n;
}

// Declares what one command takes beyond the common options. parse_command_line calls it with the
// command found, and once with write to fill the first pass. A command's case must hold the
// options its help promises, because the second parse refuses the rest.
void add_command_options(QCommandLineParser& parser, Command command) {
  switch (command) {
    case Command::read:
    case Command::defaults:
      add_band(parser);
      break;
    case Command::write:
      // parse_command_line walks this table again to fetch the values, so both loops must skip the
      // same fields; one declared here and skipped there would be accepted and then ignored.
      for (const ProfileField& field : PROFILE_FIELDS) {
        if (field.key == "save") continue;  // --no-save
        // Both texts go in with a single call of arg, so a percent sign with a digit in the first
        // is not taken for the place of the second.
        parser.addOption(
            {q(std::string(field.option)),
             QStringLiteral("Set '%1': %2.")
                 .arg(q(std::string(field.key)), q(field_choices_text(field))),
             field.kind == ValueKind::number ? QStringLiteral("N") : QStringLiteral("VALUE")});
      }
      for (const RegisterProfileField& field : REGISTER_PROFILE_FIELDS) {
        // A name can be declared once. A setting that both tables have was declared above as the
        // E32's, where field_choices_text has added the register families' values to its line.
        if (find_profile_option(field.option) != nullptr) continue;  // an E32's option too
        parser.addOption(
            {q(std::string(field.option)),
             QStringLiteral("Set '%1' (%2): %3.")
                 .arg(q(std::string(field.key)), q(register_families_of(field)),
                      q(register_choices_text(field))),
             field.kind == ValueKind::number ? QStringLiteral("N") : QStringLiteral("VALUE")});
      }
      parser.addOption(
          {QStringLiteral("no-save"), QStringLiteral("Apply until power-down only (HEAD C2).")});
      parser.addOption({QStringLiteral("no-verify"),
                        QStringLiteral("Do not read it back; a register model's answer to the "
                                       "write must still hold what was sent.")});
      parser.addOption({QStringLiteral("dry-run"),
                        QStringLiteral("Show the change and the frame; write nothing.")});
      add_wait_aux(parser);
      break;
    case Command::reset:
      add_wait_aux(parser);
      break;
    case Command::provision:
      add_provision(parser);
      add_wait_aux(parser);
      break;
    case Command::emulate:
      add_band(parser);
      add_emulated_model(parser);
      parser.addOption({QStringLiteral("link"),
                        QStringLiteral("Make a symbolic link at PATH to the virtual device."),
                        QStringLiteral("PATH")});
      parser.addOption(
          {QStringLiteral("fault"),
           QStringLiteral(
               "silent, partial:N, trickle:MS, zeros, ignore-write, late-echo:MS or late:MS."),
           QStringLiteral("MODE")});
      add_swap_every(parser);
      // The 1-16 is plain text here, while the limit that is checked is MOST_MODULES: change both
      // together.
      parser.addOption({QStringLiteral("count"),
                        QStringLiteral("Run N modules, 1-16, on one air; links PATH0, PATH1..."),
                        QStringLiteral("N")});
      add_air(parser);
      // The first pass knows --mode as write's setting, which takes a value too. Both passes
      // therefore split the line alike, and the word after --mode is not taken for the command.
      parser.addOption(
          {QStringLiteral("mode"),
           QStringLiteral("The pins: config (Mode 3, an E22's Mode 2; the default) or normal "
                          "(Mode 0)."),
           QStringLiteral("config|normal")});
      break;
    case Command::check:
      add_band(parser);
      break;
    case Command::link_test:
      add_band(parser);
      add_link_test(parser);
      break;
    // These take the common options alone, --port and --model among them.
    case Command::ports:
    case Command::version:
    case Command::identify:
    case Command::rssi:
      break;
  }
}

// Gives a pointer into the static table, good for as long as the program runs, or null for a name
// that is not there. Neither a shortened name nor other letter case is accepted.
const CommandInfo* find_command(const QString& name) {
  for (const CommandInfo& info : COMMANDS) {
    if (name == QLatin1String(info.name)) return &info;
  }
  return nullptr;
}

// Each paragraph broken between words to fit a terminal of 80 columns.
std::string wrapped(std::string_view text) {
  // One less than the terminal's 80, so that a full line does not reach the last column.
  constexpr std::size_t COLUMNS = 79;
  std::string out;
  std::size_t line = 0;  // what the current line holds
  std::size_t at = 0;
  while (at < text.size()) {
    // A line end in the text is kept and starts the count anew, so two in a row leave an empty
    // line.
    if (text[at] == '\n') {
      out += '\n';
      line = 0;
      ++at;
      continue;
    }
    // The word ends at a space, a line end or the end of the text. For the last of these the
    // search gives npos, which min turns into the size.
    const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
    const std::string_view word = text.substr(at, end - at);
    // The 1 is the space before the word: after 75 characters a word of 3 still fits, 75 + 1 + 3 =
    // 79, and one of 4 starts a new line.
    if (line > 0 && line + 1 + word.size() > COLUMNS) {
      out += '\n';
      line = 0;
    } else if (line > 0) {
      out += ' ';
      ++line;
    }
    // A word longer than the limit is not cut; it stands on a line of its own and runs past the
    // edge.
    out += word;
    line += word.size();
    // One space is taken along with the word, but a line end is left for the next turn, which has
    // to reset the count. A space just before a line end is dropped this way.
    at = end < text.size() && text[end] == ' ' ? end + 1 : end;
  }
  return out;
}

std::string program_help(QCommandLineParser& parser) {
  std::string text =
      "Usage: e32ctl [--port DEVICE]... [--auto-drive] [--trace] [--json] COMMAND ...\n\n"
      "Configure EBYTE E32 LoRa UART modules in Mode 3 from the command line, and with\n"
      "--model the other E32 kinds, the E22 and the E220.\n"
      "Options may stand before or after the command; see 'e32ctl COMMAND --help'.\n\n"
      "Commands:\n";
  // The width of the column of names. The longest have 9 characters, so 'ports' with its 5 is
  // followed by 9 - 5 + 2 = 6 spaces and the brief texts line up.
  std::size_t widest = 0;
  for (const CommandInfo& info : COMMANDS) widest = std::max(widest, std::strlen(info.name));
  for (const CommandInfo& info : COMMANDS)
    text += "  " + std::string(info.name) + std::string(widest - std::strlen(info.name) + 2, ' ') +
            info.brief + "\n";
  text.append("\n").append(wrapped(VIRTUAL_TEXT)).append("\n");
  // Qt's text starts with a usage line of its own, which would stand beside the one above. It is
  // cut at the heading of the options; should that not be found, the options are left out.
  const std::string generated = parser.helpText().toStdString();
  const auto options = generated.find("Options:");
  if (options != std::string::npos) text += "\n" + generated.substr(options);
  return text + "\n" + wrapped(EXIT_TEXT) + "\n";
}

// The list of options comes from the parser, so it must already hold those of this command. The
// same command's row supplies the rest.
std::string command_help(QCommandLineParser& parser, const CommandInfo& info) {
  std::string generated = parser.helpText().toStdString();
  const auto options = generated.find("Options:");
  return "Usage: e32ctl [options] " + std::string(info.syntax) + "\n\n" + wrapped(info.summary) +
         "\n\n" + (options != std::string::npos ? generated.substr(options) : std::string()) +
         "\n" + wrapped(EXIT_TEXT) + "\n";
}

// Wraps a complaint about the line: status BAD_INPUT, nothing in the middle text, where the helps
// go, and the message in the last with the program's name in front and a line end after it.
// Callers leave both out of their messages.
Finished usage(const std::string& message) { return {BAD_INPUT, {}, "e32ctl: " + message + "\n"}; }

}  // namespace

// Expects the program's name as the first argument, which Qt skips, and the others as
// argument_text makes them, because argument_bytes turns them back into bytes here. The first
// thing found wrong is returned at once, so a line with two mistakes shows one of them.
std::variant<Request, Finished> parse_command_line(const QStringList& arguments) {
  // First every option of every command, to find the command wherever the options stand.
  QCommandLineParser all;
  add_common(all);
  // This also brings in --band, as one of write's settings, on behalf of the commands that declare
  // it with add_band.
  add_command_options(all, Command::write);  // a superset of the others' but for emulate's
  all.addOption({QStringLiteral("link"), QString(), QStringLiteral("PATH")});
  all.addOption({QStringLiteral("fault"), QString(), QStringLiteral("MODE")});
  add_provision(all);
  add_swap_every(all);
  add_air(all);
  add_emulated_model(all);
  // The descriptions stay empty, as no help is made from this parser. What matters is that these
  // take a value: otherwise, in '--size 40 link-test', the 40 would be taken for the command.
  for (const char* name : {"size", "interval", "min-success", "to"})
    all.addOption({QLatin1String(name), QString(), QStringLiteral("VALUE")});
  // Declared without a value, so the word after it is left to be the command or an argument.
  all.addOption({QStringLiteral("one-way"), QString()});
  // The error text can quote an argument with escaped bytes in it, so it goes back through
  // argument_bytes like the arguments themselves.
  if (!all.parse(arguments))
    return usage(argument_bytes(all.errorText()) + " See 'e32ctl --help'.");
  // Asked before the command is looked for, so that --version needs none.
  if (all.isSet(QStringLiteral("version"))) return Finished{DONE, "e32ctl " E32_VERSION "\n", {}};

  const QStringList positional = all.positionalArguments();
  if (positional.isEmpty()) {
    // Holds the common options alone, so the program's help does not list those of every command.
    // `all` could not serve here, with its empty descriptions.
    QCommandLineParser common;
    add_common(common);
    if (all.isSet(QStringLiteral("help"))) return Finished{DONE, program_help(common), {}};
    return usage("no command given. See 'e32ctl --help'.");
  }
  // The first positional argument is the command and the rest are its own. The first pass has
  // taken the options and their values out already, so '--band 900 read' finds read.
  const CommandInfo* info = find_command(positional.front());
  if (info == nullptr)
    return usage("unknown command '" + argument_bytes(positional.front()) +
                 "'. See 'e32ctl --help'.");

  QCommandLineParser parser;
  add_common(parser);
  add_command_options(parser, info->command);
  const std::string see = std::string(" See 'e32ctl ") + info->name + " --help'.";
  // The same whole line again, now with fewer options. One that the first pass knew and this
  // command lacks fails here, as --count does with read, and the message names the command it does
  // not belong to.
  if (!parser.parse(arguments)) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
      return usage("--" + argument_bytes(unknown.front()) + " is not an option of " + info->name +
                   "." + see);
    return usage(argument_bytes(parser.errorText()) + see);
  }
  // Comes after the parse, so an option the command does not have is reported even when --help
  // stands beside it.
  if (parser.isSet(QStringLiteral("help"))) return Finished{DONE, command_help(parser, *info), {}};

  Request request;
  request.command = info->command;
  // Kept in the order given, which link-test's A and B go by. The list is empty when no --port was
  // given; how many a command needs is not judged here.
  for (const QString& port : parser.values(QStringLiteral("port")))
    request.ports.push_back(argument_bytes(port));
  request.auto_drive = parser.isSet(QStringLiteral("auto-drive"));
  request.trace = parser.isSet(QStringLiteral("trace"));
  request.json = parser.isSet(QStringLiteral("json"));

  const QStringList args = positional.mid(1);
  const bool takes_profile = info->command == Command::write || info->command == Command::provision;
  if (info->command == Command::check) {
    // check takes any number of profiles, none included, since its modules may all be on ports.
    // check_command counts the two together.
    for (const QString& path : args) request.profiles.push_back(argument_bytes(path));
  } else if (args.size() > (takes_profile ? 1 : 0)) {
    // All the arguments are quoted, not just the surplus one, so the user sees how the line was
    // split.
    return usage(std::string(info->name) + " takes " +
                 (takes_profile ? "one profile at most" : "no arguments") + ", not '" +
                 argument_bytes(args.join(QLatin1Char(' '))) + "'." + see);
  } else if (!args.isEmpty()) {
    request.profile = argument_bytes(args.front());
  }
  // write may go without a profile, as its field options can stand alone. provision has no such
  // options and would have nothing to write.
  if (info->command == Command::provision && !request.profile)
    return usage("provision takes the profile to write (a JSON file, or - for standard input)." +
                 see);

  // Fetches an option's value as bytes, or nothing when it was not given.
  const auto text = [&](const char* name) -> std::optional<std::string> {
    const QString option = QLatin1String(name);
    // optionNames lists what was found on the line, so an option this command does not declare
    // gives nothing as well. The code below can therefore ask for any name without looking at the
    // command first, and values.last() has a value to return.
    if (!parser.optionNames().contains(option)) return std::nullopt;
    const QStringList values = parser.values(option);
    return argument_bytes(values.last());  // the last one given wins
  };
  if (info->command == Command::write) {
    // The settings come out in the order of the table, not of the line. Each pointer is to the
    // table's own entry, and the value is still text that has been checked against nothing.
    for (const ProfileField& field : PROFILE_FIELDS) {
      if (field.key == "save") continue;
      // text needs a name that ends in a zero, which a string view does not promise. The temporary
      // string lives until the call is over.
      if (auto value = text(std::string(field.option).c_str()))
        request.fields.emplace_back(&field, std::move(*value));
    }
    for (const RegisterProfileField& field : REGISTER_PROFILE_FIELDS) {
      // A setting in both tables was stored above as an E32's. Without this skip it would stand in
      // both lists.
      if (find_profile_option(field.option) != nullptr) continue;
      if (auto value = text(std::string(field.option).c_str()))
        request.register_fields.emplace_back(&field, std::move(*value));
    }
    request.no_save = parser.isSet(QStringLiteral("no-save"));
    request.no_verify = parser.isSet(QStringLiteral("no-verify"));
    request.dry_run = parser.isSet(QStringLiteral("dry-run"));
  } else {
    // For write this stays empty, because its --band went into the fields. The comparison with the
    // model at the end looks in both places for that reason.
    request.band = text("band");
  }
  // Kept as typed for every command. The entry it names is looked up further down, except for
  // emulate.
  request.model = text("model");
  // Declared for write, reset and provision, and so absent for the rest. The value names the
  // adapter's input that AUX is wired to.
  if (auto aux = text("wait-aux")) {
    if (*aux == "cts")
      request.wait_aux = link::InputLine::cts;
    else if (*aux == "dsr")
      request.wait_aux = link::InputLine::dsr;
    else
      return usage("--wait-aux must be cts or dsr, not '" + *aux + "'.");
  }
  const bool emulating = info->command == Command::emulate;
  if (emulating) {
    for (const QString& profile : parser.values(QStringLiteral("profile")))
      request.profiles.push_back(argument_bytes(profile));
    const auto mode = text("mode");
    if (mode && *mode != "config" && *mode != "normal")
      return usage("--mode must be config or normal, not '" + *mode + "'." + see);
    // An absent --mode compares unequal to the word, so the pins start in configuration.
    request.normal_mode = mode == "normal";
  }
  // Each name stands beside the place its value goes to. A chance that was not given leaves what
  // the Request started with, 0.05 and the like replace it, and a bad one ends the parse.
  for (auto [name, chance] :
       {std::pair{"loss", &request.loss}, std::pair{"corrupt", &request.corrupt}}) {
    const auto given = text(name);
    if (!given) continue;
    auto value = chance_option(name, *given);
    if (const auto* error = std::get_if<std::string>(&value)) return usage(*error + see);
    *chance = std::get<double>(value);
  }
  if (auto link = text("link")) request.link = *link;
  request.fault = text("fault");
  request.report = text("report");
  // Where text keeps the last value, this keeps them all in the order given, which tells A's from
  // B's when an option is repeated.
  const auto all_of = [&](const char* name) {
    std::vector<std::string> values;
    if (parser.optionNames().contains(QLatin1String(name)))
      for (const QString& v : parser.values(QLatin1String(name)))
        values.push_back(argument_bytes(v));
    return values;
  };
  // link-test's profiles go to a field of their own, as they belong to its ports by position. The
  // profiles of check and emulate are in request.profiles.
  if (info->command == Command::link_test) {
    request.port_profiles = all_of("profile");
    request.to = all_of("to");
    request.one_way = parser.isSet(QStringLiteral("one-way"));
  }
  // The bounds of each number option, and where its value goes.
  const auto number = [&](const char* name, long long low, long long high,
                          auto&& store) -> std::optional<Finished> {
    const auto given = text(name);
    if (!given) return std::nullopt;
    auto value = bounded(name, *given, low, high);
    if (const auto* error = std::get_if<std::string>(&value)) return usage(*error + see);
    store(std::get<long long>(value));
    return std::nullopt;
  };
  // The list is built in full before the loop starts, so every option is read first and the error
  // returned is the first in this order, not in that of the line. --count goes to modules for
  // emulate, 16 at most, and to count for provision and link-test, up to 65536: one for each
  // address from 0 to 65535.
  for (auto finished :
       {number("address-from", 0, 0xFFFF, [&](long long n) { request.address_from = n; }),
        number("address-step", 1, 0xFFFF, [&](long long n) { request.address_step = n; }),
        number("count", 1, emulating ? MOST_MODULES : 0xFFFF + 1,
               [&](long long n) { (emulating ? request.modules : request.count) = n; }),
        number("seed", 0, 0xFFFFFFFF, [&](long long n) { request.seed = n; }),
        number("noise-dbm", -255, -1, [&](long long n) { request.noise_dbm = n; }),
        number("swap-every", emulator::SHORTEST_SWAP_PERIOD.count(), 3600000,
               [&](long long n) { request.swap_every = std::chrono::milliseconds(n); }),
        number("size", static_cast<long long>(PROBE_MIN), static_cast<long long>(PROBE_MAX),
               [&](long long n) { request.probe_size = static_cast<std::size_t>(n); }),
        number("interval", 0, 60000,
               [&](long long n) { request.interval = std::chrono::milliseconds(n); }),
        number("min-success", 0, 100, [&](long long n) { request.min_success = n; })}) {
    if (finished) return *finished;
  }
  // --count is shared with provision and may be 65536, one more than is passed on here: that value
  // becomes 65535. Without --count the Request keeps its own number of probes.
  if (info->command == Command::link_test && request.count)
    request.probe_count = static_cast<std::size_t>(std::min<long long>(*request.count, 0xFFFF));
  // A step adds to the address before it, so without a first address it would have nothing to
  // start from.
  if (text("address-step") && !request.address_from)
    return usage("--address-step needs --address-from." + see);
  // emulate judges its own model, its modules' model.
  if (const auto model = emulating ? std::nullopt : text("model")) {
    // Null tells a name that is not in the list of models, and the message then gives them all.
    // chosen is left alone without --model and for emulate, which has the name in request.model.
    request.chosen = find_model(*model);
    if (request.chosen == nullptr)
      return usage("--model " + *model + " is no model this program knows; the models are " +
                   model_names() + "." + see);
    // The model's band as text, to be compared with what --band was given, which is text as well.
    const std::string band = band_key(band_of_model(*request.chosen));
    // write takes --band as a setting, the other commands as the module's band.
    std::optional<std::string> given = request.band;
    // Matters to write alone, as the list is empty for the other commands and request.band serves
    // there.
    for (const auto& [field, value] : request.fields)
      if (field->key == "band") given = value;
    // With no band given there is nothing to disagree with, and the model decides. --band 400
    // beside a model of the 900 band ends here, before any module is asked.
    if (given && *given != band)
      return usage("--band " + *given + " and --model " + std::string(request.chosen->name) +
                   ", a model of the " + band + " band, disagree." + see);
  }
  // Complete as far as the line itself can tell: the profiles are unread, and the ports and the
  // values of write's settings are still the user's own text.
  return request;
}

}  // namespace e32::cli
