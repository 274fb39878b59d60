// Whole-process time of `e32ctl read` against the virtual module, beside a pyserial script doing
// the same read and the wire time; ten and thirty-two modules at once against one, where that
// time goes, and what this system itself takes for a thread and a lock file per port; a batch
// provisioned; the link test's latency over the simulated air beside the air model; and a read
// of an E22 beside one of an E32.
// bench_e32ctl E32CTL PYTHON_SCRIPT
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <latch>
#include <memory>
#include <string>
#include <thread>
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
// `started` and `ended`, when given, take the moments it was spawned and reaped, and `faults`
// its page faults.
double timed_run(const std::vector<std::string>& args, Clock::time_point* started = nullptr,
                 Clock::time_point* ended = nullptr, long* faults = nullptr) {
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
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = Clock::now();
  if (started != nullptr) *started = start;
  if (ended != nullptr) *ended = end;
  if (faults != nullptr) *faults = usage.ru_minflt + usage.ru_majflt;
  const double took = ms(end - start).count();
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

// The moments of a run of e32ctl over several modules, each in ms.
struct Phases {
  std::vector<double> first_byte;  // from the spawn to the first byte any module received
  std::vector<double> spread;      // from that to the last module's first byte
  std::vector<double> slowest;     // the longest of the modules' first byte to last reply byte
  std::vector<double> tail;        // from the last reply byte of all to the process reaped
  std::vector<double> faults;      // e32ctl's page faults

  void add(const std::vector<std::unique_ptr<e32::testing::PtyModule>>& modules,
           const std::vector<std::size_t>& before, Clock::time_point started,
           Clock::time_point ended, long page_faults) {
    Clock::time_point first = Clock::time_point::max();
    Clock::time_point last_first = Clock::time_point::min();
    Clock::time_point last_reply = Clock::time_point::min();
    double longest = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      const auto at = modules[i]->received_at();
      if (at.size() <= before[i]) return;  // a module that heard nothing: no figure
      const auto begun = at[before[i]];
      const auto replied = modules[i]->last_reply_byte_at();
      first = std::min(first, begun);
      last_first = std::max(last_first, begun);
      last_reply = std::max(last_reply, replied);
      longest = std::max(longest, ms(replied - begun).count());
    }
    first_byte.push_back(ms(first - started).count());
    spread.push_back(ms(last_first - first).count());
    slowest.push_back(longest);
    tail.push_back(ms(ended - last_reply).count());
    faults.push_back(static_cast<double>(page_faults));
  }
};

// What this system itself takes for what e32ctl does once per port, beside the same done once:
// a thread started and joined, and a lock file made, synced and removed as the serial library
// does it, all at once from threads of their own; and the first write to a page of memory, which
// each port's thread does for its stack and its buffers.
void system_floor(std::size_t count) {
  // With the stack e32ctl gives its ports' threads.
  const auto threads = [](std::size_t n) {
    constexpr std::size_t kStack = std::size_t{512} * 1024;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kStack);
    const auto start = Clock::now();
    std::vector<pthread_t> started(n);
    std::size_t made = 0;
    while (made < n &&
           pthread_create(
               &started[made], &attr, [](void*) -> void* { return nullptr; }, nullptr) == 0)
      ++made;
    for (std::size_t i = 0; i < made; ++i) pthread_join(started[i], nullptr);
    pthread_attr_destroy(&attr);
    return ms(Clock::now() - start).count();
  };
  const char* folder = access("/var/lock", W_OK) == 0 ? "/var/lock" : "/tmp";
  // Timed from when every thread is ready to when every one has done: the threads' start apart.
  const auto locks = [folder](std::size_t n) {
    std::latch ready(static_cast<std::ptrdiff_t>(n) + 1);
    std::latch done(static_cast<std::ptrdiff_t>(n));
    std::vector<std::thread> started;
    started.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      started.emplace_back([folder, i, &ready, &done] {
        ready.arrive_and_wait();
        const std::string path = std::string(folder) + "/e32-bench-" + std::to_string(getpid()) +
                                 "-" + std::to_string(i);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
          const std::string text = std::to_string(getpid()) + "\ne32ctl\nhost\n";
          (void)!write(fd, text.data(), text.size());
          fdatasync(fd);
          close(fd);
          unlink(path.c_str());
        }
        done.count_down();
      });
    }
    const auto start = Clock::now();
    ready.arrive_and_wait();
    done.wait();
    const double took = ms(Clock::now() - start).count();
    for (auto& t : started) t.join();
    return took;
  };
  // Microseconds a page, over fresh pages written once each.
  const auto first_write = [] {
    constexpr std::size_t kPages = 256;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* mapped =
        mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return -1.0;
    auto* bytes = static_cast<volatile char*>(mapped);
    const auto start = Clock::now();
    for (std::size_t i = 0; i < kPages; ++i) bytes[i * page] = 1;
    const double took = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    munmap(mapped, kPages * page);
    return took / kPages;
  };
  constexpr int kFloorRuns = 20;
  std::vector<double> thread_one, thread_many, lock_one, lock_many, page_first;
  for (int i = 0; i < kFloorRuns; ++i) {
    thread_one.push_back(threads(1));
    thread_many.push_back(threads(count));
    lock_one.push_back(locks(1));
    lock_many.push_back(locks(count));
    page_first.push_back(first_write());
  }
  const auto median = [](const std::vector<double>& v) { return e32::bench::percentile(v, 0.5); };
  std::printf("This system's own, beside e32ctl (medians of %d):\n", kFloorRuns);
  std::printf("  threads started and joined: one %.2f ms, %zu %.2f ms\n", median(thread_one), count,
              median(thread_many));
  std::printf("  lock files made, synced and removed in %s: one %.2f ms, %zu at once %.2f ms\n",
              folder, median(lock_one), count, median(lock_many));
  std::printf("  a page of memory written for the first time: %.2f us\n", median(page_first));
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
  std::array<Phases, kAtOnce.size() + 1> phases;  // one, then each of kAtOnce
  const auto timed_read = [&](std::size_t count, std::vector<double>& times, Phases& into) {
    std::vector<std::size_t> before;
    for (std::size_t i = 0; i < count; ++i) before.push_back(modules[i]->received().size());
    Clock::time_point started;
    Clock::time_point ended;
    long faults = 0;
    const double t = timed_run(read_of(count), &started, &ended, &faults);
    if (t < 0) {
      std::fprintf(stderr, "run failed: %zu modules\n", count);
      return;
    }
    times.push_back(t);
    into.add(modules, before, started, ended, faults);
  };
  for (int run = 0; run < kAtOnceRuns; ++run) {
    timed_read(1, one_times, phases[0]);
    for (std::size_t k = 0; k < kAtOnce.size(); ++k)
      timed_read(kAtOnce[k], many_times[k], phases[k + 1]);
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
  // Where it goes: e32ctl before its first byte and after the last reply, its ports' start
  // spread, and the emulators' own pace.
  std::printf(
      "Where it goes (medians, ms): from the spawn to the first command byte; the spread of the "
      "modules' first bytes; the slowest module's exchange; from the last reply byte to the "
      "process's end; and e32ctl's page faults\n");
  for (std::size_t k = 0; k <= kAtOnce.size(); ++k) {
    const Phases& p = phases[k];
    const std::string what =
        "  " + std::to_string(k == 0 ? 1 : kAtOnce[k - 1]) + " module" + (k == 0 ? "" : "s");
    std::printf("%-30s start %6.1f   spread %6.1f   exchange %6.1f   end %6.1f   faults %4.0f\n",
                what.c_str(), e32::bench::percentile(p.first_byte, 0.5),
                e32::bench::percentile(p.spread, 0.5), e32::bench::percentile(p.slowest, 0.5),
                e32::bench::percentile(p.tail, 0.5), e32::bench::percentile(p.faults, 0.5));
  }
  system_floor(kAtOnce.back());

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
