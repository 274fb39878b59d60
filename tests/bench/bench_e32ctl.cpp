// Whole-process time of `e32ctl read` against the virtual module, beside a pyserial script doing
// the same read and the wire time; ten and thirty-two modules at once against one; a batch
// provisioned; the link test's latency over the simulated air beside the air model; and a read
// of an E22 beside one of an E32.
// bench_e32ctl E32CTL PYTHON_SCRIPT
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "link/transaction.hpp"
#include "tests/bench/stats.hpp"
#include "tests/support/pty_module.hpp"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using e32::bench::ms;

constexpr int kRuns = 60;

// Runs a program to its end, its output thrown away; its wall time in ms, or -1 when it failed.
double timed_run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double took = ms(Clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

std::vector<double> runs(const std::vector<std::string>& args, int count) {
  std::vector<double> out;
  for (int i = 0; i < count; ++i) {
    const double t = timed_run(args);
    if (t < 0) {
      std::fprintf(stderr, "run failed: %s\n", args[0].c_str());
      continue;
    }
    out.push_back(t);
  }
  return out;
}

e32::emulator::Module fresh() { return e32::emulator::Module::factory(e32::BAND_TABLE[0]); }

// `e32ctl provision` over `units` modules swapped on one virtual adapter as the tool asks for
// them: the time of each unit as the tool reports it, from the module's first read to verified.
std::vector<double> provision_units(const std::string& e32ctl, int units) {
  e32::testing::PtyModule module(fresh());
  module.set_byte_gap(e32::emulator::BYTE_TIME);
  char profile[] = "/tmp/bench-provision-XXXXXX";
  const int fd = mkstemp(profile);
  if (fd < 0) return {};
  const std::string text = R"({"band": "400"})";
  (void)!write(fd, text.data(), text.size());
  close(fd);
  const std::string command = e32ctl + " provision " + profile + " --address-from 1 --count " +
                              std::to_string(units) + " --port " + module.port_name();
  std::vector<double> seconds;
  if (FILE* out = popen(command.c_str(), "r")) {
    std::array<char, 512> line{};
    while (std::fgets(line.data(), line.size(), out) != nullptr) {
      double s = 0;
      const char* at = std::strstr(line.data(), "verified, ");
      if (at != nullptr && std::sscanf(at, "verified, %lf s", &s) == 1) seconds.push_back(s);
      if (std::strstr(line.data(), "swap the module") != nullptr)
        module.swap(fresh(), std::chrono::milliseconds(300));
    }
    pclose(out);
  }
  unlink(profile);
  return seconds;
}

// The number after `key` in a JSON text, or -1.
double json_number(const std::string& text, const std::string& key) {
  const auto at = text.find("\"" + key + "\": ");
  double value = -1;
  if (at == std::string::npos ||
      std::sscanf(text.c_str() + at + key.size() + 4, "%lf", &value) != 1)
    return -1;
  return value;
}

struct Latency {
  double ours = -1;   // the median of the probes, as link-test measured them
  double model = -1;  // the air model's time for one
};

// `e32ctl emulate ARGS --link LINK` for as long as it is in scope; `ready` once the link
// `wait_for` exists.
class Emulator {
 public:
  Emulator(const std::string& e32ctl, std::vector<std::string> args, const std::string& link,
           const std::string& wait_for) {
    args.insert(args.begin(), {e32ctl, "emulate"});
    args.insert(args.end(), {"--link", link});
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; pid_ != 0 && i < 500 && access(wait_for.c_str(), F_OK) != 0; ++i) usleep(10000);
    ready_ = pid_ != 0 && access(wait_for.c_str(), F_OK) == 0;
  }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;
  ~Emulator() {
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  [[nodiscard]] bool ready() const { return ready_; }

 private:
  pid_t pid_ = 0;
  bool ready_ = false;
};

// link-test over two virtual modules on one simulated air at `air_rate`, in Mode 0.
Latency link_latency(const std::string& e32ctl, const std::string& air_rate) {
  char profile[] = "/tmp/bench-air-XXXXXX";
  const int fd = mkstemp(profile);
  if (fd < 0) return {};
  const std::string text = R"({"band": "400", "air_rate": ")" + air_rate + R"("})";
  (void)!write(fd, text.data(), text.size());
  close(fd);
  const std::string link = std::string(profile) + "-link";
  Latency out;
  {
    const Emulator air(e32ctl, {"--count", "2", "--mode", "normal", "--profile", profile}, link,
                       link + "1");
    if (air.ready()) {
      const std::string command = e32ctl + " link-test --one-way --count 10 --json --port " + link +
                                  "0 --port " + link + "1 --profile " + profile + " --profile " +
                                  profile;
      std::string json;
      if (FILE* report = popen(command.c_str(), "r")) {
        std::array<char, 512> chunk{};
        while (std::fgets(chunk.data(), chunk.size(), report) != nullptr) json += chunk.data();
        pclose(report);
      }
      out.ours = json_number(json, "median");
      out.model = json_number(json, "expected_ms");
    }
  }
  unlink(profile);
  return out;
}

// A read of an E22 and of an E32, each an emulate process on a pseudo-terminal of its own,
// whole e32ctl process, in turn.
void family_reads(const std::string& e32ctl) {
  char dir[] = "/tmp/bench-family-XXXXXX";
  if (mkdtemp(dir) == nullptr) return;
  const std::string e22_link = std::string(dir) + "/e22";
  const std::string e32_link = std::string(dir) + "/e32";
  std::vector<double> e22_times;
  std::vector<double> e32_times;
  {
    const Emulator e22(e32ctl, {"--model", "E22-900T22"}, e22_link, e22_link);
    const Emulator e32(e32ctl, {"--model", "E32-900T20S"}, e32_link, e32_link);
    if (!e22.ready() || !e32.ready()) {
      std::fprintf(stderr, "the emulators did not start\n");
    } else {
      for (int i = 0; i < kRuns; ++i) {
        const auto a = runs({e32ctl, "--model", "E22-900T22", "read", "--port", e22_link}, 1);
        const auto b = runs({e32ctl, "--model", "E32-900T20S", "read", "--port", e32_link}, 1);
        e22_times.insert(e22_times.end(), a.begin(), a.end());
        e32_times.insert(e32_times.end(), b.begin(), b.end());
      }
    }
  }
  rmdir(dir);
  std::printf("\nA read of each family, whole process, %d runs each, in turn:\n", kRuns);
  e32::bench::report("  e32ctl --model E22-900T22 read (C1 00 09, 12 bytes back)", e22_times, "ms");
  e32::bench::report("  e32ctl --model E32-900T20S read (C1 C1 C1, 6 bytes back)", e32_times, "ms");
  const double e22 = e32::bench::percentile(e22_times, 0.5);
  const double e32 = e32::bench::percentile(e32_times, 0.5);
  std::printf("  ratio of the medians, E22 / E32: %.2f\n", e32 > 0 ? e22 / e32 : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_e32ctl E32CTL PYTHON_SCRIPT\n");
    return 2;
  }
  const std::string e32ctl = argv[1];
  const std::string script = argv[2];
  e32::testing::PtyModule module(fresh());
  module.set_byte_gap(e32::emulator::BYTE_TIME);  // paced at 9600 baud
  const double wire =
      9 * std::chrono::duration<double, std::milli>(e32::emulator::BYTE_TIME).count();

  std::printf("One READ PARAMS against the virtual module, whole process, %d runs each:\n", kRuns);
  // Interleaved, so that a busy moment of the machine falls on both alike.
  std::vector<double> ours, python;
  for (int i = 0; i < kRuns; ++i) {
    const auto a = runs({e32ctl, "read", "--band", "400", "--port", module.port_name()}, 1);
    const auto b = runs({"/usr/bin/python3", script, module.port_name()}, 1);
    ours.insert(ours.end(), a.begin(), a.end());
    python.insert(python.end(), b.begin(), b.end());
  }
  e32::bench::report("  e32ctl read --band 400", ours, "ms");
  e32::bench::report("  python3 + pyserial, the same read", python, "ms");
  std::printf("  wire time of 3 + 6 bytes at 9600 baud: %.1f ms\n\n", wire);

  // Ten and thirty-two modules at once against one, each module on a virtual adapter of its
  // own, in turn so that a busy moment of the machine falls on each alike.
  constexpr std::array<std::size_t, 2> kAtOnce{10, 32};
  std::vector<std::unique_ptr<e32::testing::PtyModule>> modules;
  for (std::size_t i = 0; i < kAtOnce.back(); ++i) {
    modules.push_back(std::make_unique<e32::testing::PtyModule>(fresh()));
    modules.back()->set_byte_gap(e32::emulator::BYTE_TIME);
  }
  const auto read_of = [&](std::size_t count) {
    std::vector<std::string> args{e32ctl, "read", "--json"};
    for (std::size_t i = 0; i < count; ++i) {
      args.emplace_back("--port");
      args.push_back(modules[i]->port_name());
    }
    return args;
  };
  constexpr int kAtOnceRuns = 20;
  std::vector<double> one_times;
  std::array<std::vector<double>, kAtOnce.size()> many_times;
  for (int run = 0; run < kAtOnceRuns; ++run) {
    const auto one = runs(read_of(1), 1);
    one_times.insert(one_times.end(), one.begin(), one.end());
    for (std::size_t k = 0; k < kAtOnce.size(); ++k) {
      const auto many = runs(read_of(kAtOnce[k]), 1);
      many_times[k].insert(many_times[k].end(), many.begin(), many.end());
    }
  }
  const double one = e32::bench::percentile(one_times, 0.5);
  std::printf("Modules at once against one (e32ctl read --json, whole process, %d runs each):\n",
              kAtOnceRuns);
  e32::bench::report("  one module", one_times, "ms");
  for (std::size_t k = 0; k < kAtOnce.size(); ++k) {
    const std::string what = "  " + std::to_string(kAtOnce[k]) + " modules, one thread each";
    e32::bench::report(what.c_str(), many_times[k], "ms");
    const double all = e32::bench::percentile(many_times[k], 0.5);
    std::printf("  ratio of the medians, %zu / one: %.2f\n", kAtOnce[k], one > 0 ? all / one : 0.0);
  }

  // The floor: read, write and read-back on the wire at 9600 baud, and the settle before the
  // read-back.
  const auto unit_times = provision_units(e32ctl, 10);
  const double floor = std::chrono::duration<double>((9 + 6 + 9) * e32::emulator::BYTE_TIME +
                                                     e32::link::VERIFY_SETTLE)
                           .count();
  const double per_unit = e32::bench::percentile(unit_times, 0.5);
  std::printf(
      "\nprovision: %.3f s per unit on a virtual module, wire and settle floor %.3f s, "
      "ratio %.2f (median of %zu units)\n",
      per_unit, floor, floor > 0 ? per_unit / floor : 0.0, unit_times.size());

  // One probe of 32 bytes over the simulated air, the median of ten, beside the air model.
  for (const char* rate : {"2.4k", "19.2k"}) {
    const Latency l = link_latency(e32ctl, rate);
    std::printf("link test latency: ours %.1f ms, air model %.1f ms, ratio %.2f (air rate %s)\n",
                l.ours, l.model, l.model > 0 ? l.ours / l.model : 0.0, rate);
  }
  family_reads(e32ctl);
  return 0;
}
