// Virtual modules within the program, behind the serial interface: their names, the one client
// each, their pins on RTS and DTR, what they keep, and the air between them. No device and no
// display: the same on every system.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "emulator/module.hpp"
#include "emulator/virtual_ports.hpp"
#include "link/transaction.hpp"
#include "protocol/frames.hpp"
#include "tests/support/fake_port.hpp"

namespace e32::testing {
namespace {

using namespace std::chrono_literals;
using emulator::VirtualName;

// ---- Names ------------------------------------------------------------------------------

struct NameCase {
  const char* name;
  std::optional<VirtualName> module;  // none: refused, or the system's (below)
  bool virtual_name = true;           // false: a port of the system's
};

TEST(VirtualName, EachNameMeansOneModuleAndTheRestAreRefusedOrTheSystems) {
  const BandEntry* b400 = &BAND_TABLE[0];
  const BandEntry* b900 = &BAND_TABLE[1];
  const NameCase cases[] = {
      {"virtual", VirtualName{b400, 1}},
      {"virtual:1", VirtualName{b400, 1}},
      {"virtual:400", VirtualName{b400, 1}},
      {"virtual:400:1", VirtualName{b400, 1}},
      {"virtual:900", VirtualName{b900, 1}},
      {"virtual:900:1", VirtualName{b900, 1}},
      {"virtual:2", VirtualName{b400, 2}},
      {"virtual:99", VirtualName{b400, 99}},
      {"virtual:900:2", VirtualName{b900, 2}},
      {"virtual:400:17", VirtualName{b400, 17}},
      {"virtual:", std::nullopt},
      {"virtual:0", std::nullopt},
      {"virtual:100", std::nullopt},
      {"virtual:02x", std::nullopt},
      {"virtual:+2", std::nullopt},
      {"virtual:433", std::nullopt},
      {"virtual:2:900", std::nullopt},
      {"virtual:900:", std::nullopt},
      {"virtual:900:0", std::nullopt},
      {"virtual:900:2:1", std::nullopt},
      {"virtual::2", std::nullopt},
      {"/dev/ttyUSB0", std::nullopt, false},
      {"COM3", std::nullopt, false},
      {"virtualx", std::nullopt, false},
      {"Virtual", std::nullopt, false},
      {"./virtual", std::nullopt, false},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = emulator::virtual_name(c.name);
    ASSERT_EQ(got.has_value(), c.virtual_name);
    if (!got) continue;
    if (c.module) {
      ASSERT_TRUE(std::holds_alternative<VirtualName>(*got)) << std::get<std::string>(*got);
      EXPECT_EQ(std::get<VirtualName>(*got), *c.module);
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(*got));
      EXPECT_EQ(std::get<std::string>(*got),
                "no virtual module has this name; the names are virtual, virtual:900, "
                "virtual:N, virtual:900:N, virtual:MODEL or virtual:MODEL:N (N from 1 to 99)");
    }
  }
}

TEST(VirtualName, TheShortNameOfEachBandsFirstModuleNamesIt) {
  EXPECT_EQ(emulator::virtual_port(BAND_TABLE[0]), "virtual");
  EXPECT_EQ(emulator::virtual_port(BAND_TABLE[1]), "virtual:900");
  for (const BandEntry& band : BAND_TABLE) {
    const auto got = emulator::virtual_name(emulator::virtual_port(band));
    ASSERT_TRUE(got && std::holds_alternative<VirtualName>(*got)) << band.label;
    EXPECT_EQ(std::get<VirtualName>(*got), (VirtualName{&band, 1}));
  }
}

// ---- The system ---------------------------------------------------------------------------

class VirtualPorts : public ::testing::Test {
 protected:
  std::unique_ptr<link::SerialPort> open(const std::string& name) {
    return serial->open({name, 9600, 300ms, {}});
  }
  // One transaction, as the window and e32ctl run it; the reply, or none.
  static std::optional<Bytes> ask(link::SerialPort& port, ByteView command, std::size_t len,
                                  bool auto_drive = false) {
    return link::run_transaction(port, auto_drive, command, len, "TEST", [](const Message&) {})
        .reply;
  }
  static std::string record_of(link::SerialPort& port) {
    const auto reply = ask(port, CMD_READ_PARAMS, PARAM_REPLY_LEN);
    return reply && !reply->empty() ? hex_text(*reply) : "none";
  }

  std::shared_ptr<FakeSerialSystem> system = std::make_shared<FakeSerialSystem>();
  std::shared_ptr<link::SerialSystem> serial = emulator::with_virtual_modules(system);
};

TEST_F(VirtualPorts, AreNeverListedAndLeaveTheSystemsPortsToIt) {
  system->ports = {"/dev/ttyUSB0"};
  (void)open("virtual");
  const auto listed = serial->list_ports();
  ASSERT_EQ(listed.size(), 1U);
  EXPECT_EQ(listed[0].device, "/dev/ttyUSB0");
  EXPECT_TRUE(system->opened.empty()) << "a virtual module is none of the system's ports";
  (void)open("/dev/ttyUSB0");
  ASSERT_EQ(system->opened.size(), 1U);
  EXPECT_EQ(system->opened[0].name, "/dev/ttyUSB0");
  system->is_available = false;
  EXPECT_FALSE(serial->available()) << "the system's library, whatever the virtual modules";
}

TEST_F(VirtualPorts, ARefusedNameOpensNothing) {
  try {
    (void)open("virtual:0");
    ADD_FAILURE() << "opened";
  } catch (const link::SerialError& e) {
    EXPECT_NE(std::string(e.what()).find("no virtual module has this name"), std::string::npos);
  }
  EXPECT_TRUE(system->opened.empty());
}

TEST_F(VirtualPorts, AModuleAnswersAsItsBandsFactoryDefaultsAndKeepsWhatIsWritten) {
  auto port = open("virtual");
  EXPECT_EQ(record_of(*port), "C0 00 00 1A 3C 40");
  const auto version = ask(*port, CMD_READ_VERSION, VERSION_REPLY_LEN);
  ASSERT_TRUE(version);
  EXPECT_EQ(hex_text(*version).substr(0, 5), "C3 32") << "433 MHz: the 400 band";
  const Bytes write{0xC0, 0x12, 0x34, 0x1A, 0x0A, 0x44};
  ASSERT_TRUE(ask(*port, write, 0));
  ASSERT_TRUE(port->is_open());
  port->drain(1s);
  EXPECT_EQ(record_of(*port), "C0 12 34 1A 0A 44");

  // Closed and opened again, by another of its names: the same module, as written.
  port.reset();
  port = open("virtual:400:1");
  EXPECT_EQ(record_of(*port), "C0 12 34 1A 0A 44");
  auto other = open("virtual:900");
  EXPECT_EQ(record_of(*other), "C0 00 00 1A 06 44") << "a module of its own, of the 900 band";
  const auto v900 = ask(*other, CMD_READ_VERSION, VERSION_REPLY_LEN);
  ASSERT_TRUE(v900);
  EXPECT_EQ(hex_text(*v900).substr(0, 5), "C3 45") << "868 MHz";
}

TEST_F(VirtualPorts, OneClientAtATimeByAnyOfItsNames) {
  auto first = open("virtual:900");
  EXPECT_THROW((void)open("virtual:900:1"), link::SerialError);
  auto another = open("virtual:900:2");  // another module
  EXPECT_TRUE(another->is_open());
  first->close();
  EXPECT_FALSE(first->is_open());
  EXPECT_THROW(first->write(CMD_READ_PARAMS), link::SerialError) << "a closed port";
  auto again = open("virtual:900:1");
  EXPECT_EQ(record_of(*again), "C0 00 00 1A 06 44");
}

// As a driver's close waits for the output before the lines drop: a write that comes while
// the module is still busy answering is taken in Mode 3 all the same.
TEST_F(VirtualPorts, AWriteJustBeforeTheCloseIsTakenInMode3) {
  for (std::uint8_t round = 0; round < 3; ++round) {
    auto port = open("virtual");
    port->write(CMD_READ_PARAMS);
    ASSERT_EQ(port->read(1).size(), 1U) << "its answer has begun";
    const Bytes write{0xC0, 0x00, round, 0x1A, 0x0A, 0x44};
    port->write(write);
    port.reset();
    port = open("virtual");
    ASSERT_EQ(record_of(*port), hex_text(write)) << "round " << int{round};
  }
}

// A new client hears nothing of what an earlier one left unread.
TEST_F(VirtualPorts, ANewClientStartsWithNothingToRead) {
  auto port = open("virtual");
  port->write(CMD_READ_PARAMS);
  std::this_thread::sleep_for(50ms);  // answered meanwhile, never read
  port.reset();
  port = open("virtual");
  EXPECT_TRUE(port->read(6).empty());
}

// The answer crosses the wire at 9600 baud after the command did: 3 + 6 bytes of ten bits.
TEST_F(VirtualPorts, AnAnswerIsPacedAtTheWiresRate) {
  auto port = open("virtual");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(record_of(*port), "C0 00 00 1A 3C 40");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 9 * emulator::BYTE_TIME);
}

// The module's own framing: a command cut short is dropped once the line is silent, and a
// byte that starts no command is skipped.
TEST_F(VirtualPorts, ACommandCutShortIsDroppedAndAStrayByteSkipped) {
  auto port = open("virtual");
  port->write(Bytes{0xC1, 0xC1});
  std::this_thread::sleep_for(30ms);
  port->write(Bytes{0x55, 0xC1, 0xC1, 0xC1});
  Bytes got;
  for (Bytes chunk; !(chunk = port->read(12)).empty();)
    got.insert(got.end(), chunk.begin(), chunk.end());
  EXPECT_EQ(hex_text(got), "C0 00 00 1A 3C 40") << "one answer, to the whole command alone";
}

TEST_F(VirtualPorts, AReadStopsWhenAStopIsAsked) {
  bool stop = false;
  auto port = serial->open({"virtual", 9600, 5s, [&stop] { return stop; }});
  stop = true;
  try {
    (void)port->read(6);
    ADD_FAILURE() << "read on";
  } catch (const link::SerialError& e) {
    EXPECT_STREQ(e.what(), "Stopped while waiting for the reply");
  }
}

// ---- The pins -------------------------------------------------------------------------------

TEST_F(VirtualPorts, ItsPinsFollowRtsAndDtrAndTheOpenAssertsThem) {
  auto port = open("virtual");
  EXPECT_EQ(record_of(*port), "C0 00 00 1A 3C 40") << "opened in Mode 3";
  // Mode 1 and Mode 2 on the way leave it as it was.
  port->set_rts(false);
  EXPECT_EQ(record_of(*port), "C0 00 00 1A 3C 40") << "M0 low, M1 high";
  port->set_dtr(false);
  EXPECT_EQ(record_of(*port), "none") << "Mode 0: the command goes over the air";
  port->set_rts(true);
  EXPECT_EQ(record_of(*port), "none") << "M0 high, M1 low";
  port->set_dtr(true);
  EXPECT_EQ(record_of(*port), "C0 00 00 1A 3C 40") << "Mode 3 again";
  // Auto-drive asserts them around each command, and a write is taken whole before they drop.
  port->set_rts(false);
  port->set_dtr(false);
  const Bytes write{0xC0, 0x00, 0x05, 0x1A, 0x0A, 0x44};
  ASSERT_TRUE(ask(*port, write, 0, true));
  EXPECT_EQ(hex_text(*ask(*port, CMD_READ_PARAMS, PARAM_REPLY_LEN, true)), "C0 00 05 1A 0A 44");
  EXPECT_EQ(record_of(*port), "none") << "released after each";
}

// ---- The air --------------------------------------------------------------------------------

TEST_F(VirtualPorts, ModulesInMode0HearEachOtherOverOneAirByBandAndChannel) {
  auto a = open("virtual:1");
  auto b = open("virtual:2");
  auto far = open("virtual:900:2");
  for (auto* port : {a.get(), b.get(), far.get()}) {
    port->set_rts(false);
    port->set_dtr(false);
  }
  const Bytes message{'h', 'e', 'l', 'l', 'o'};
  a->write(message);
  Bytes heard;
  for (int i = 0; i < 10 && heard.size() < message.size(); ++i) {
    const Bytes chunk = b->read(message.size() - heard.size());
    heard.insert(heard.end(), chunk.begin(), chunk.end());
  }
  EXPECT_EQ(heard, message);
  EXPECT_TRUE(far->read(5).empty()) << "another band hears nothing";
  EXPECT_TRUE(a->read(5).empty()) << "nor the sender itself";
}

// The window's port may go after the system that made it.
TEST_F(VirtualPorts, APortOutlivesItsSystem) {
  auto port = open("virtual");
  serial.reset();
  system.reset();
  EXPECT_EQ(record_of(*port), "C0 00 00 1A 3C 40");
  port->close();
}

}  // namespace
}  // namespace e32::testing
