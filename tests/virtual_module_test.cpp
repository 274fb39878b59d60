// The virtual module as users run it: the exclusive mark of a client that died, stray bytes on
// the line, stopping while it paces an answer, and the link it makes beside another module's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "emulator/virtual_module.hpp"
#include "protocol/registers.hpp"
#include "tests/support/e32ctl_process.hpp"

namespace e32::emulator {
namespace {

using namespace std::chrono_literals;

// ---- The exclusive mark ----------------------------------------------------------------------

// A descriptor closed on every path out of a test.
struct OwnedFd {
  int fd = -1;
  OwnedFd() = default;
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  ~OwnedFd() { close(); }
  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// A child's exit status when it could not become the unprivileged user.
constexpr int NO_NOBODY = 200;

// In a forked child, as are the helpers below: async-signal-safe calls only. Root may open a
// port held exclusively, so the clients run as nobody; any other user is the real case as it is.
bool become_unprivileged() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

long elapsed_ms(const timespec& since) {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000;
}

// Opens `device` again and again until it opens or `for_ms` have passed: 0, else the errno of
// the last try. The emulator clears a mark on its own time.
int open_within(const char* device, long for_ms) {
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    if (::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK) >= 0) return 0;
    const int error = errno;
    if (elapsed_ms(start) >= for_ms) return error;
    ::poll(nullptr, 0, 10);
  }
}

// Opens `device` and marks it exclusive as Qt Serial Port does: the descriptor, else -errno.
int open_exclusive(const char* device) {
  const int fd = ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -errno;
  return ::ioctl(fd, TIOCEXCL) == 0 ? fd : -errno;
}

// What open_within() gives in an unprivileged child; NO_NOBODY or -1 when it could not run.
int open_in_child(const char* device, long for_ms) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(become_unprivileged() ? open_within(device, for_ms) : NO_NOBODY);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A client in a child process: it opens the port exclusively, sends `command`, and holds the
// port until let go; then it exits without clearing its mark, as a client that is killed does.
class Holder {
 public:
  Holder(const char* device, ByteView command) {
    std::array<int, 2> ends{};
    if (::pipe(ends.data()) != 0) return;
    ready_[0].fd = ends[0];
    ready_[1].fd = ends[1];
    if (::pipe(ends.data()) != 0) return;
    go_[0].fd = ends[0];
    go_[1].fd = ends[1];
    pid_ = ::fork();
    if (pid_ == 0) hold(device, command);
    ready_[1].close();
    go_[0].close();
  }
  ~Holder() { (void)let_go(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  // 0 once it holds the port; else why not, as its exit status (NO_NOBODY or an errno).
  int held() {
    char byte = 0;
    if (pid_ > 0 && ::read(ready_[0].fd, &byte, 1) == 1) return 0;
    return let_go();
  }
  // Its exit status once it has gone.
  int let_go() {
    go_[1].close();
    if (pid_ <= 0) return -1;
    int status = 0;
    const bool reaped = ::waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return reaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  [[noreturn]] void hold(const char* device, ByteView command) {
    go_[1].close();  // else its read never sees the parent let go
    if (!become_unprivileged()) ::_exit(NO_NOBODY);
    const int fd = open_exclusive(device);
    if (fd < 0) ::_exit(-fd);
    if (::write(fd, command.data(), command.size()) != static_cast<ssize_t>(command.size()))
      ::_exit(errno);
    const char byte = 'h';
    (void)::write(ready_[1].fd, &byte, 1);
    char got = 0;
    (void)::read(go_[0].fd, &got, 1);
    ::_exit(0);
  }

  std::array<OwnedFd, 2> ready_;
  std::array<OwnedFd, 2> go_;
  pid_t pid_ = -1;
};

// The module served in a thread, its device open to every user, its log kept.
class ExclusiveMark : public ::testing::Test {
 protected:
  explicit ExclusiveMark(Fault fault = {}) : module(Module::factory(BAND_TABLE[0], fault), "") {
    ::chmod(module.device().c_str(), 0666);
    server = std::thread([this] {
      module.serve(stop, [this](const std::string& line) {
        {
          const std::lock_guard lock(mutex);
          lines.push_back(line);
        }
        noted.notify_all();
      });
    });
  }
  ~ExclusiveMark() override {
    stop = true;
    server.join();
  }
  [[nodiscard]] const char* device() const { return module.device().c_str(); }
  // Whether the module logs a line that starts with `start` within two seconds.
  bool logs(const std::string& start) {
    std::unique_lock lock(mutex);
    return noted.wait_for(lock, 2s, [&] {
      return std::any_of(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.starts_with(start); });
    });
  }

  VirtualModule module;
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable noted;
  std::vector<std::string> lines;
  std::thread server;
};

#define SKIP_WITHOUT_NOBODY(status) \
  if ((status) == NO_NOBODY) GTEST_SKIP() << "running as root, but cannot become nobody (65534)"

TEST_F(ExclusiveMark, StaysWhileItsClientLivesAndGoesWhenItDies) {
  Holder holder(device(), {});
  const int held = holder.held();
  SKIP_WITHOUT_NOBODY(held);
  ASSERT_EQ(held, 0) << "the holder could not open the port: " << std::strerror(held);
  // Long enough for many turns of the emulator's loop, which must leave a live mark alone.
  EXPECT_EQ(open_in_child(device(), 300), EBUSY) << "a second client opened a port held";
  ASSERT_EQ(holder.let_go(), 0);
  const int next = open_in_child(device(), 2000);
  EXPECT_EQ(next, 0) << "the next client cannot open the port: " << std::strerror(next);
}

// Six bytes two seconds apart: the module is busy answering for twelve seconds.
class ExclusiveMarkWhilePacing : public ExclusiveMark {
 protected:
  ExclusiveMarkWhilePacing() : ExclusiveMark(std::get<Fault>(parse_fault("trickle:2000"))) {}
};

TEST_F(ExclusiveMarkWhilePacing, GoesWhenItsClientDiesAwaitingTheAnswer) {
  Holder holder(device(), CMD_READ_PARAMS);
  const int held = holder.held();
  SKIP_WITHOUT_NOBODY(held);
  ASSERT_EQ(held, 0) << "the holder could not open the port: " << std::strerror(held);
  ASSERT_TRUE(logs("TX ")) << "the module never began its answer";
  ASSERT_EQ(holder.let_go(), 0);
  const int next = open_in_child(device(), 2000);
  EXPECT_EQ(next, 0) << "the next client cannot open the port: " << std::strerror(next);
}

// ---- Clients the watch lost ------------------------------------------------------------------

// The watch keeps this many events, and drops the rest but for a mark that it did.
std::size_t watch_queue() {
  std::size_t events = 0;
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> events;
  return events;
}

// Clients came and went faster than the module followed them, the last to come among the
// events lost: it is counted afresh, and heard, though the last event kept was a close.
TEST(VirtualModuleClients, AClientWhoseOpenTheWatchLostIsAnswered) {
  const std::size_t queue = watch_queue();
  if (queue == 0 || queue % 2 != 0 || queue > 1U << 20)
    GTEST_SKIP() << "a watch queue of " << queue << " events";
  VirtualModule module(Module::factory(BAND_TABLE[0]), "");
  // Not served yet: each open and close waits in the queue, which ends with a close.
  for (std::size_t i = 0; i < queue / 2; ++i) {
    OwnedFd gone;
    gone.fd = ::open(module.device().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(gone.fd, 0) << std::strerror(errno);
  }
  OwnedFd client;
  client.fd = ::open(module.device().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(client.fd, 0) << std::strerror(errno);
  termios raw{};
  ASSERT_EQ(::tcgetattr(client.fd, &raw), 0);
  ::cfmakeraw(&raw);
  ASSERT_EQ(::tcsetattr(client.fd, TCSANOW, &raw), 0);

  std::atomic<bool> stop{false};
  std::thread server([&] { module.serve(stop, [](const std::string&) {}); });
  EXPECT_EQ(::write(client.fd, CMD_READ_VERSION.data(), CMD_READ_VERSION.size()), 3);
  Bytes got;
  const auto until = std::chrono::steady_clock::now() + 2s;
  while (got.size() < VERSION_REPLY_LEN && std::chrono::steady_clock::now() < until) {
    pollfd p{client.fd, POLLIN, 0};
    std::uint8_t byte = 0;
    if (::poll(&p, 1, 50) == 1 && ::read(client.fd, &byte, 1) == 1) got.push_back(byte);
  }
  stop = true;
  server.join();
  EXPECT_EQ(hex_text(got), "C3 32 27 30");
}

// ---- e32ctl emulate as a process -------------------------------------------------------------

using testing::Emulator;
using testing::Outcome;
using testing::wait_for_text;

// The e32ctl process, given `wait_ms` to end.
Outcome e32ctl(const QStringList& args, int wait_ms = 30000) {
  return testing::e32ctl_in(args, {}, {}, QStringLiteral(E32CTL), {}, wait_ms);
}

// A program with the port open that speaks raw bytes.
class RawClient {
 public:
  explicit RawClient(const std::string& path)
      : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    termios raw{};
    if (fd_ < 0 || ::tcgetattr(fd_, &raw) != 0) return;
    ::cfmakeraw(&raw);
    ::tcsetattr(fd_, TCSANOW, &raw);
  }
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  [[nodiscard]] bool is_open() const { return fd_ >= 0; }
  bool send(ByteView bytes) const {
    return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // Up to `count` bytes, as many as came within `within`.
  [[nodiscard]] Bytes receive(std::size_t count, std::chrono::milliseconds within = 2s) const {
    Bytes got;
    const auto until = std::chrono::steady_clock::now() + within;
    while (got.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      std::uint8_t byte = 0;
      if (::read(fd_, &byte, 1) != 1) break;
      got.push_back(byte);
    }
    return got;
  }

 private:
  int fd_;
};

const std::string FACTORY_400 = "C0 00 00 1A 3C 40";
const std::string VERSION_400 = "C3 32 27 30";

struct StrayCase {
  const char* name;
  Bytes stray;
  // The client falls silent after the stray bytes until the module has dropped them.
  bool pause;
};

void PrintTo(const StrayCase& c, std::ostream* os) { *os << c.name; }

class StrayBytes : public ::testing::TestWithParam<StrayCase> {};

TEST_P(StrayBytes, AreLeftBehindAndTheCommandsAfterThemAnswered) {
  QTemporaryDir dir;
  const QString link = dir.filePath("e32");
  Emulator emu;
  ASSERT_TRUE(emu.start(link, {"--trace"}));
  const RawClient client(link.toStdString());
  ASSERT_TRUE(client.is_open());
  ASSERT_TRUE(client.send(GetParam().stray));
  if (GetParam().pause) {
    const std::string dropped = "dropped " + hex_text(GetParam().stray);
    const std::string seen = wait_for_text(emu.process, QProcess::StandardError, dropped, 2000);
    EXPECT_NE(seen.find(dropped), std::string::npos) << seen;
  }
  ASSERT_TRUE(client.send(CMD_READ_VERSION));
  EXPECT_EQ(hex_text(client.receive(4)), VERSION_400);
  ASSERT_TRUE(client.send(CMD_READ_PARAMS));
  EXPECT_EQ(hex_text(client.receive(6)), FACTORY_400) << "the record is unchanged";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrayBytes,
    ::testing::Values(StrayCase{"ALoneSaveHead", {0xC0}, true},
                      StrayCase{"FiveBytesOfAWrite", {0xC2, 0x01, 0x02, 0x03, 0x04}, true},
                      StrayCase{"AWriteHeadBeforeReadHeads", {0xC0, 0xC3, 0xC3}, true},
                      StrayCase{"BytesThatStartNoCommand", {0x55, 0xAA}, false},
                      StrayCase{"AReadHeadBrokenOff", {0xC1, 0xC3}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VirtualModuleFraming, AStrayByteOfAnEarlierClientLeavesTheNextClientsCommandsWhole) {
  QTemporaryDir dir;
  const QString link = dir.filePath("e32");
  Emulator emu;
  ASSERT_TRUE(emu.start(link));
  ASSERT_TRUE(RawClient(link.toStdString()).send(Bytes{HEAD_SAVE}));
  const Outcome version = e32ctl({"--port", link, "version", "--json"});
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_NE(version.out.find("\"frequency_band\": \"433MHz\""), std::string::npos) << version.out;
  const Outcome read = e32ctl({"--port", link, "read", "--json"});
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("\"frame\": \"" + FACTORY_400 + "\""), std::string::npos) << read.out;
}

// A client gone with a thousand commands still unanswered: the next client starts from a clean
// line, answered only for what it asks itself.
TEST(VirtualModuleFraming, AGoneClientsBacklogIsNotAnsweredToTheNextClient) {
  QTemporaryDir dir;
  const QString link = dir.filePath("e32");
  Emulator emu;
  ASSERT_TRUE(emu.start(link));
  ASSERT_TRUE(RawClient(link.toStdString()).send(Bytes(3000, 0xC1)));
  const Outcome version = e32ctl({"--port", link, "version", "--json"});
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_NE(version.out.find("\"frequency_band\": \"433MHz\""), std::string::npos) << version.out;
  const RawClient next(link.toStdString());
  ASSERT_TRUE(next.send(CMD_READ_VERSION));
  EXPECT_EQ(hex_text(next.receive(10, 300ms)), VERSION_400) << "nothing else comes";
}

// What a client wrote before it went was on the wire: a write it did not wait to see answered
// still changes the record, though nobody hears the answer.
TEST(VirtualModuleFraming, AWriteOfAClientThatWentAtOnceIsStillTaken) {
  QTemporaryDir dir;
  const QString link = dir.filePath("e32");
  Emulator emu;
  ASSERT_TRUE(emu.start(link));
  Bytes backlog(600, 0xC1);
  for (const std::uint8_t byte : {0xC0, 0x00, 0x05, 0x1A, 0x3C, 0x40}) backlog.push_back(byte);
  ASSERT_TRUE(RawClient(link.toStdString()).send(backlog));
  const Outcome read = e32ctl({"--port", link, "read", "--json"});
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("\"frame\": \"C0 00 05 1A 3C 40\""), std::string::npos) << read.out;
}

TEST(VirtualModuleStop, ASignalStopsItWhileItPacesAnAnswer) {
  QTemporaryDir dir;
  const QString link = dir.filePath("e32");
  Emulator emu;
  ASSERT_TRUE(emu.start(link, {"--trace", "--fault", "trickle:10000"}));
  const RawClient client(link.toStdString());
  ASSERT_TRUE(client.send(CMD_READ_PARAMS));
  const std::string seen = wait_for_text(emu.process, QProcess::StandardError, "RX C1 C1 C1", 5000);
  ASSERT_NE(seen.find("RX C1 C1 C1"), std::string::npos) << seen;
  ::kill(emu.pid(), SIGTERM);
  // Its answer would take a minute: six bytes ten seconds apart.
  ASSERT_TRUE(emu.process.waitForFinished(5000)) << "still pacing its answer";
  EXPECT_EQ(emu.process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(emu.process.exitCode(), 0);
  EXPECT_FALSE(std::filesystem::is_symlink(link.toStdString())) << "the link is removed";
}

// Whether a `version` through `port` gets the 400 band's answer.
bool answers(const QString& port) {
  const Outcome r = e32ctl({"--port", port, "version", "--json"});
  return r.status == 0 && r.out.find("433MHz") != std::string::npos;
}

TEST(VirtualModuleLink, TheLinkOfAModuleThatRunsIsRefusedAndALeftOverOneTakenOver) {
  QTemporaryDir dir;
  const QString link = dir.filePath("e32");
  const std::string path = link.toStdString();
  auto first = std::make_unique<Emulator>();
  ASSERT_TRUE(first->start(link));

  const Outcome second = e32ctl({"emulate", "--link", link}, 10000);
  EXPECT_EQ(second.status, 2);
  EXPECT_EQ(second.err, "e32ctl: " + path + " leads to " + first->device +
                            ", the pseudo-terminal of a virtual module that still runs; stop it "
                            "or choose another --link\n");
  EXPECT_EQ(std::filesystem::read_symlink(path), first->device);
  EXPECT_TRUE(answers(link)) << "the first module still serves its link";

  // Killed, it leaves its link behind, leading nowhere.
  ::kill(first->pid(), SIGKILL);
  ASSERT_TRUE(first->process.waitForFinished(5000));
  first.reset();
  ASSERT_TRUE(std::filesystem::is_symlink(path));
  Emulator next;
  ASSERT_TRUE(next.start(link));
  EXPECT_EQ(std::filesystem::read_symlink(path), next.device);
  EXPECT_TRUE(answers(link));
  next.process.terminate();
  ASSERT_TRUE(next.process.waitForFinished(5000));

  // A link whose number now belongs to a terminal that no module serves is taken over too.
  OwnedFd master;
  OwnedFd slave;
  std::array<char, 256> name{};
  ASSERT_EQ(::openpty(&master.fd, &slave.fd, name.data(), nullptr, nullptr), 0);
  std::filesystem::create_symlink(name.data(), path);
  Emulator over;
  EXPECT_TRUE(over.start(link));
  EXPECT_EQ(std::filesystem::read_symlink(path), over.device);
}

// The least swap period the help gives is the least one taken.
TEST(VirtualModuleSwap, TheLeastPeriodOfTheHelpIsTaken) {
  const std::string least = std::to_string(SHORTEST_SWAP_PERIOD.count());
  const std::string help = e32ctl({"emulate", "--help"}).out;
  EXPECT_NE(help.find(least + " at least"), std::string::npos) << help;
  QTemporaryDir dir;
  Emulator swapping;
  EXPECT_TRUE(swapping.start(dir.filePath("m"), {"--swap-every", QString::fromStdString(least)}));
}

// ---- Several modules on one air --------------------------------------------------------------

Bytes text_bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string link_of(const QString& link, int k) { return link.toStdString() + std::to_string(k); }

TEST(VirtualAir, AHostsBytesReachTheOthersInMode0AndAModuleMovedToMode3AnswersInstead) {
  QTemporaryDir dir;
  const QString link = dir.filePath("m");
  Emulator emu;
  ASSERT_TRUE(emu.start_many(link, 3, {"--mode", "normal"})) << emu.out;
  const RawClient a(link_of(link, 0));
  const RawClient b(link_of(link, 1));
  const RawClient c(link_of(link, 2));
  ASSERT_TRUE(a.is_open() && b.is_open() && c.is_open());

  ASSERT_TRUE(a.send(text_bytes("hello")));
  EXPECT_EQ(b.receive(5), text_bytes("hello"));
  EXPECT_EQ(c.receive(5), text_bytes("hello"));
  EXPECT_EQ(emu.counts(), "air: sent 1, delivered 2, dropped 0, corrupted 0");

  emu.process.write("config 1\n");
  ASSERT_TRUE(emu.await_out("module 1: config\n"));
  ASSERT_TRUE(a.send(text_bytes("again")));
  EXPECT_EQ(c.receive(5), text_bytes("again"));
  EXPECT_EQ(emu.counts(), "air: sent 2, delivered 3, dropped 0, corrupted 0");
  EXPECT_TRUE(b.receive(1, 50ms).empty()) << "a module in Mode 3 got the air's bytes";
  ASSERT_TRUE(b.send(CMD_READ_PARAMS));
  EXPECT_EQ(hex_text(b.receive(6)), FACTORY_400);

  emu.process.write("sleep 1\n");
  const std::string complaint = "e32ctl: unknown line 'sleep 1'";
  EXPECT_NE(wait_for_text(emu.process, QProcess::StandardError, complaint, 5000).find(complaint),
            std::string::npos);
  emu.process.write("normal 1\n");
  ASSERT_TRUE(emu.await_out("module 1: normal\n"));
  // The end of its input is no stop.
  emu.process.closeWriteChannel();
  ASSERT_TRUE(a.send(text_bytes("x")));
  EXPECT_EQ(b.receive(1), text_bytes("x"));
  EXPECT_EQ(c.receive(1), text_bytes("x"));

  ::kill(emu.pid(), SIGTERM);
  ASSERT_TRUE(emu.process.waitForFinished(5000));
  EXPECT_EQ(emu.process.exitCode(), 0);
  emu.out += emu.process.readAllStandardOutput().toStdString();
  EXPECT_TRUE(emu.out.ends_with("\nair: sent 3, delivered 5, dropped 0, corrupted 0\n")) << emu.out;
  for (int k = 0; k < 3; ++k)
    EXPECT_FALSE(std::filesystem::is_symlink(link_of(link, k))) << "link " << k << " is left";
}

TEST(VirtualAir, EachModuleStartsFromItsProfileWithItsBandAndTheLastProfileServesTheRest) {
  QTemporaryDir dir;
  const QString fixed = dir.filePath("fixed.json");
  const QString five = dir.filePath("five.json");
  std::ofstream(fixed.toStdString())
      << R"({"band": "900", "transmit_mode": "fixed-point", "channel": 10})";
  std::ofstream(five.toStdString()) << R"({"band": "900", "address": 5, "channel": 10})";
  const QString link = dir.filePath("m");
  Emulator emu;
  ASSERT_TRUE(emu.start_many(link, 3, {"--mode", "normal", "--profile", fixed, "--profile", five}))
      << emu.out;
  const RawClient a(link_of(link, 0));
  const RawClient b(link_of(link, 1));
  const RawClient c(link_of(link, 2));

  // To address 5 on channel 10, as the first three bytes say.
  ASSERT_TRUE(a.send(Bytes{0x00, 0x05, 0x0A, 'h', 'i'}));
  EXPECT_EQ(b.receive(2), text_bytes("hi"));
  EXPECT_EQ(c.receive(2), text_bytes("hi"));

  emu.process.write("config\n");
  ASSERT_TRUE(emu.await_out("module 2: config\n"));
  const std::vector<std::pair<const RawClient*, std::string>> records{
      {&a, "C0 00 00 1A 0A C4"}, {&b, "C0 00 05 1A 0A 44"}, {&c, "C0 00 05 1A 0A 44"}};
  for (const auto& [client, record] : records) {
    ASSERT_TRUE(client->send(CMD_READ_PARAMS));
    EXPECT_EQ(hex_text(client->receive(6)), record);
    ASSERT_TRUE(client->send(CMD_READ_VERSION));
    EXPECT_EQ(hex_text(client->receive(4)), "C3 45 27 30") << "not of the profile's band";
  }
}

TEST(VirtualAir, AWriteInMode3ChangesWhatTheAirSeesOfTheModule) {
  QTemporaryDir dir;
  const QString link = dir.filePath("m");
  Emulator emu;
  ASSERT_TRUE(emu.start_many(link, 2)) << emu.out;
  const RawClient b(link_of(link, 1));
  // Channel 0x17 for module 1 alone: the pair no longer hears each other.
  ASSERT_TRUE(b.send(Bytes{0xC0, 0x00, 0x00, 0x1A, 0x17, 0x40}));
  ASSERT_TRUE(b.send(CMD_READ_PARAMS));
  ASSERT_EQ(hex_text(b.receive(6)), "C0 00 00 1A 17 40");
  emu.process.write("normal\n");
  ASSERT_TRUE(emu.await_out("module 1: normal\n"));
  const RawClient a(link_of(link, 0));
  ASSERT_TRUE(a.send(text_bytes("lost")));
  EXPECT_EQ(emu.counts_once_sent(1), "air: sent 1, delivered 0, dropped 0, corrupted 0");
  EXPECT_TRUE(b.receive(1, 50ms).empty());
}

TEST(VirtualAir, AHostThatOpensItsPortLateGetsNothingThatCameBefore) {
  QTemporaryDir dir;
  const QString link = dir.filePath("m");
  Emulator emu;
  ASSERT_TRUE(emu.start_many(link, 2, {"--mode", "normal"})) << emu.out;
  const RawClient a(link_of(link, 0));
  ASSERT_TRUE(a.send(text_bytes("early")));
  ASSERT_EQ(emu.counts_once_sent(1), "air: sent 1, delivered 1, dropped 0, corrupted 0");
  const RawClient b(link_of(link, 1));
  ASSERT_TRUE(a.send(text_bytes("late")));
  EXPECT_EQ(b.receive(4), text_bytes("late"));
}

TEST(VirtualAir, TheAirsFaultsAreAsAskedAndASeedRepeatsThem) {
  QTemporaryDir dir;
  const QString fast = dir.filePath("fast.json");
  // Eight packets in a quarter of a second.
  std::ofstream(fast.toStdString()) << R"({"uart_baud": 115200, "air_rate": "19.2k"})";
  const Bytes eight_packets = [] {
    Bytes bytes;
    for (int i = 0; i < 8 * 58; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
    return bytes;
  }();
  // What module 1 heard of module 0's eight packets, with the air's counts. Each run links
  // afresh: a link left by the run before may lead by now to another program's pseudo-terminal.
  int runs = 0;
  const auto run = [&](const QStringList& faults) {
    const QString link = dir.filePath(QStringLiteral("m%1-").arg(runs++));
    Emulator emu;
    EXPECT_TRUE(
        emu.start_many(link, 2, QStringList{"--mode", "normal", "--profile", fast} + faults));
    const RawClient a(link_of(link, 0));
    const RawClient b(link_of(link, 1));
    EXPECT_TRUE(a.send(eight_packets));
    const std::string counts = emu.counts_once_sent(8);
    return std::pair{counts, b.receive(eight_packets.size(), 200ms)};
  };
  const auto lost = run({"--loss", "1"});
  EXPECT_EQ(lost.first, "air: sent 8, delivered 0, dropped 8, corrupted 0");
  EXPECT_TRUE(lost.second.empty());

  const auto flipped = run({"--corrupt", "1"});
  EXPECT_EQ(flipped.first, "air: sent 8, delivered 8, dropped 0, corrupted 8");
  ASSERT_EQ(flipped.second.size(), eight_packets.size());
  for (std::size_t p = 0; p < 8; ++p) {
    int bits = 0;
    for (std::size_t i = p * 58; i < (p + 1) * 58; ++i)
      bits += std::popcount(static_cast<std::uint8_t>(flipped.second[i] ^ eight_packets[i]));
    EXPECT_EQ(bits, 1) << "packet " << p;
  }

  const QStringList both{"--loss", "0.4", "--corrupt", "0.4", "--seed"};
  const auto first = run(both + QStringList{"3"});
  EXPECT_EQ(run(both + QStringList{"3"}), first);
  EXPECT_NE(run(both + QStringList{"4"}), first) << "--seed does not reach the air";
}

// ---- Models ---------------------------------------------------------------------------------

TEST(VirtualModels, AnE22AnswersTheRegisterCommandsAndItsTraceMasksTheKey) {
  QTemporaryDir dir;
  const QString link = dir.filePath("e22");
  Emulator emu;
  ASSERT_TRUE(emu.start(link, {"--model", "e22-900t22", "--trace"}));
  const RawClient client(link.toStdString());
  ASSERT_TRUE(client.is_open());
  ASSERT_TRUE(client.send(read_registers_frame(0x00, 9)));
  EXPECT_EQ(hex_text(client.receive(12)), "C1 00 09 00 00 00 62 00 12 03 00 00");
  ASSERT_TRUE(client.send(Bytes{0xC0, 0x07, 0x02, 0x5A, 0xA5}));
  EXPECT_EQ(hex_text(client.receive(5)), "C1 07 02 5A A5");
  ASSERT_TRUE(client.send(read_registers_frame(0x07, 2)));
  EXPECT_EQ(hex_text(client.receive(5)), "C1 07 02 00 00") << "the key reads 0";
  ASSERT_TRUE(client.send(CMD_READ_PARAMS));
  EXPECT_EQ(hex_text(client.receive(3)), "FF FF FF") << "no E32 command";
  ASSERT_TRUE(client.send(read_registers_frame(0x80, 7)));
  EXPECT_EQ(hex_text(client.receive(10)), "C1 80 07 00 22 10 00 00 00 00");

  // Its own Mode 2: 'normal' and 'config' put the E22's pins.
  // One move at a time: the module follows the last of two that come between its looks.
  emu.process.write("normal\n");
  ASSERT_TRUE(emu.await_out("module 0: normal\n"));
  std::string trace =
      wait_for_text(emu.process, QProcess::StandardError, "pins: Mode 0 (normal)", 5000);
  emu.process.write("config\n");
  ASSERT_TRUE(emu.await_out("module 0: config\n"));
  trace += wait_for_text(emu.process, QProcess::StandardError, "pins: Mode 2 (config)", 5000);
  EXPECT_NE(trace.find("pins: Mode 2 (config)"), std::string::npos) << trace;
  EXPECT_NE(trace.find("RX C0 07 02 ** **"), std::string::npos) << trace;
  EXPECT_NE(trace.find("TX C1 07 02 ** **"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("5A A5"), std::string::npos) << "the key in the trace: " << trace;
  EXPECT_NE(trace.find("pins: Mode 0 (normal)"), std::string::npos) << trace;
  ASSERT_TRUE(client.send(read_registers_frame(0x05, 1)));
  EXPECT_EQ(hex_text(client.receive(4)), "C1 05 01 12");
}

// A key's bytes cut off from their header, or sent as data on the wrong pins, reach no trace.
TEST(VirtualModels, AnE22TracesNoKeyByteOutsideAWholeCommand) {
  QTemporaryDir dir;
  const QString link = dir.filePath("e22");
  Emulator emu;
  ASSERT_TRUE(emu.start(link, {"--model", "E22-400T22", "--trace"}));
  const RawClient client(link.toStdString());
  ASSERT_TRUE(client.is_open());
  ASSERT_TRUE(client.send(Bytes{0xC0, 0x07, 0x02, 0x5A}));
  EXPECT_EQ(hex_text(client.receive(3)), "FF FF FF") << "a write cut short";
  ASSERT_TRUE(client.send(Bytes{0xA5}));  // the rest of it, now a byte that starts no command
  std::string trace = wait_for_text(emu.process, QProcess::StandardError, "skipped", 5000);
  emu.process.write("normal\n");
  ASSERT_TRUE(emu.await_out("module 0: normal\n"));
  ASSERT_TRUE(client.send(Bytes{0x00, 0xC0, 0x07, 0x02, 0x5A, 0xA5}));
  trace += wait_for_text(emu.process, QProcess::StandardError, "RX 00 C0 07 02", 5000);
  EXPECT_NE(trace.find("skipped 1 byte (starts no command)"), std::string::npos) << trace;
  EXPECT_NE(trace.find("RX 00 C0 07 02 ** **"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("5A"), std::string::npos) << "the key in the trace: " << trace;
  EXPECT_EQ(trace.find("A5"), std::string::npos) << "the key in the trace: " << trace;
}

// The late answer to a write, its cut-short frames refused, and the noise it was given.
TEST(VirtualModels, AnE220AnswersAWriteLateAndReportsTheNoiseItWasGiven) {
  QTemporaryDir dir;
  const QString link = dir.filePath("e220");
  Emulator emu;
  ASSERT_TRUE(emu.start(link, {"--model", "E220-400T30", "--noise-dbm", "-90"}));
  const RawClient client(link.toStdString());
  ASSERT_TRUE(client.is_open());
  ASSERT_TRUE(client.send(Bytes{0xC2, 0x03, 0x01, 0x20}));  // ambient RSSI on
  EXPECT_TRUE(client.receive(4, std::chrono::milliseconds(REGISTER_WRITE_DELAY / 2)).empty())
      << "the answer came at once";
  EXPECT_EQ(hex_text(client.receive(4)), "C1 03 01 20");
  ASSERT_TRUE(client.send(Bytes{0xC0, 0x00, 0x05, 0x1A}));
  EXPECT_EQ(hex_text(client.receive(3)), "FF FF FF") << "a write cut short";
  emu.process.write("normal\n");
  ASSERT_TRUE(emu.await_out("module 0: normal\n"));
  ASSERT_TRUE(client.send(CMD_READ_RSSI));
  EXPECT_EQ(hex_text(client.receive(5)), "C1 00 02 A6 00");
}

// The E32's other kinds through e32ctl's own read: the six-byte record with their defaults.
TEST(VirtualModels, AnE32KindOfItsOwnIsReadAsAnyE32) {
  QTemporaryDir dir;
  const QString link = dir.filePath("e32");
  Emulator emu;
  ASSERT_TRUE(emu.start(link, {"--model", "E32-433T30D", "--band", "400"}));
  const Outcome read = e32ctl({"--port", link, "read", "--json"});
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("\"frame\": \"C0 00 00 1A 17 44\""), std::string::npos) << read.out;
}

TEST(VirtualModels, TwoE22OnOneAirHearEachOtherInMode0) {
  QTemporaryDir dir;
  const QString link = dir.filePath("e22");
  Emulator emu;
  ASSERT_TRUE(emu.start_many(link, 2, {"--model", "E22-400T22", "--mode", "normal"})) << emu.out;
  const RawClient a(link_of(link, 0));
  const RawClient b(link_of(link, 1));
  ASSERT_TRUE(a.send(text_bytes("hello")));
  EXPECT_EQ(b.receive(5), text_bytes("hello"));
  EXPECT_EQ(emu.counts(), "air: sent 1, delivered 1, dropped 0, corrupted 0");
}

struct RefusedAir {
  const char* name;
  QStringList args;       // {dir} stands for a folder of the test's own
  std::string says = {};  // what the error must say, beyond its "e32ctl: "
};

void PrintTo(const RefusedAir& c, std::ostream* os) { *os << c.name; }

class VirtualAirRefused : public ::testing::TestWithParam<RefusedAir> {};

TEST_P(VirtualAirRefused, BeforeAnyModuleIsMade) {
  QTemporaryDir dir;
  std::ofstream(dir.filePath("good.json").toStdString()) << R"({"channel": 10})";
  std::ofstream(dir.filePath("far.json").toStdString()) << R"({"channel": 200})";
  std::ofstream(dir.filePath("of400.json").toStdString()) << R"({"band": "400", "channel": 10})";
  QStringList args{"emulate", "--link", dir.filePath("m")};
  for (QString arg : GetParam().args) args << arg.replace("{dir}", dir.path());
  const Outcome r = e32ctl(args, 10000);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_TRUE(r.err.starts_with("e32ctl: ")) << r.err;
  EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "") << "a module was made";
  for (const char* made : {"m", "m0", "m1"})
    EXPECT_FALSE(std::filesystem::is_symlink(dir.filePath(made).toStdString())) << made;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualAirRefused,
    ::testing::Values(
        RefusedAir{"NoModules", {"--count", "0"}}, RefusedAir{"TooMany", {"--count", "17"}},
        RefusedAir{"ALossAboveOne", {"--loss", "1.5"}},
        RefusedAir{"ANegativeLoss", {"--loss", "-0.1"}},
        RefusedAir{"AnExponent", {"--loss", "1e-1"}},
        RefusedAir{"ACorruptionWithATail", {"--corrupt", "0.5x"}},
        RefusedAir{"ACorruptionOfTwoPoints", {"--corrupt", "0.1.2"}},
        RefusedAir{"ANegativeSeed", {"--seed", "-1"}},
        RefusedAir{"AnUnknownMode", {"--mode", "sleep"}},
        RefusedAir{"AMissingProfile", {"--count", "2", "--profile", "{dir}/none.json"}},
        RefusedAir{"ALaterProfileOutOfItsBand",
                   {"--count", "2", "--profile", "{dir}/good.json", "--profile", "{dir}/far.json"}},
        // Each swap leaves the line without a module for the gap: no longer a period, and there
        // would never be one.
        RefusedAir{"ASwapPeriodOfTheGap",
                   {"--swap-every", QString::number(SWAP_GAP.count())},
                   "from " + std::to_string(SHORTEST_SWAP_PERIOD.count())},
        RefusedAir{"ASwapPeriodWithinTheGap",
                   {"--swap-every", QString::number(SWAP_GAP.count() / 5)},
                   "from " + std::to_string(SHORTEST_SWAP_PERIOD.count())},
        RefusedAir{"AnUnknownModel", {"--model", "E22-900T"}, "no model is named 'E22-900T'"},
        RefusedAir{"ABandOfAnotherModel",
                   {"--band", "400", "--model", "e22-900t22"},
                   "--band 400 and --model e22-900t22 disagree: the E22-900T22 is of the 900 band"},
        RefusedAir{"AnE32ProfileForARegisterModel",
                   {"--model", "E22-400T22", "--profile", "{dir}/good.json"},
                   "the profile is of an E32, --model gives the E22-400T22"},
        RefusedAir{"AProfileOfAnotherBand",
                   {"--model", "E32-900T30D", "--profile", "{dir}/of400.json"},
                   "the profile is of the 400 band, the E32-900T30D of the 900"},
        RefusedAir{"NoiseOfAnE32", {"--noise-dbm", "-90"}, "--noise-dbm is an E22's or E220's"},
        RefusedAir{"NoiseAboveZero", {"--model", "E22-400T22", "--noise-dbm", "0"}, "-255 to -1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e32::emulator
