/*
 * Runs each virtual module on its own thread and turns typed lines into changes of their pins.
 * follow_input gathers bytes into lines and hands each to command, which returns its answer or
 * complaint as text and leaves the printing to the caller. The module threads share one halt flag,
 * which stop raises before it joins them; nothing lowers it again, so stop followed by start is no
 * restart.
 */
#include "emulator/bench.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

#include "protocol/whole_number.hpp"

namespace e32::emulator {
namespace {

// How long the input is left unread before the stop flag is looked at again.
constexpr int INPUT_POLL_MS = 20;
// A line longer than any the bench takes is no line of it.
constexpr std::size_t LONGEST_LINE = 256;

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  while (!(text = trimmed(text)).empty()) {
    // The last word has no blank after it, so npos is cut to the size left. The words are views
    // into the text, which must outlive them.
    const auto end = std::min(text.find_first_of(" \t"), text.size());
    words.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return words;
}

// Digits only: a sign or a blank names no module.
std::optional<std::size_t> index_of(std::string_view text) {
  // all_of is true for an empty text, so that is refused by itself.
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const auto n = read_whole_number(text);
  if (!n) return std::nullopt;
  return static_cast<std::size_t>(*n);
}

}  // namespace

Bench::Bench(const std::vector<Unit>& units, Mode mode, AirFaults faults, Air::LogFn trace)
    : air_(faults, std::move(trace)) {
  for (const Unit& unit : units)
    modules_.push_back(std::make_unique<VirtualModule>(unit.module, unit.link, air_, mode));
}

// The threads use the modules, and a std::thread destroyed while joinable ends the program, so
// they are joined before the members go.
Bench::~Bench() { stop(); }

void Bench::start(const LogFn& log) {
  for (std::size_t k = 0; k < modules_.size(); ++k) {
    // Each thread has its own copy of log, but the copies may run at the same time, so what they
    // write to must bear that.
    threads_.emplace_back([this, k, log] {
      // Nothing may leave a thread: a module that fails says so and stops serving.
      try {
        modules_[k]->serve(halt_, [&](const std::string& line) { log(k, line); });
      } catch (const std::exception& e) {
        try {
          log(k, std::string("stopped: ") + e.what());
        } catch (...) {  // nowhere left to say it
        }
      }
    });
  }
}

void Bench::stop() {
  halt_ = true;
  for (std::thread& t : threads_) {
    if (t.joinable()) t.join();
  }
  threads_.clear();
}

Bench::Reply Bench::command(std::string_view line) {
  const auto words = words_of(line);
  if (words.empty()) return {};
  if (words.size() == 1 && words[0] == "counts") return {counts_line(air_.counts()) + "\n", {}};
  const bool normal = words[0] == "normal";
  if ((!normal && words[0] != "config") || words.size() > 2)
    return {{},
            "unknown line '" + std::string(trimmed(line)) + "'; the lines are " +
                std::string(BENCH_LINES) + "\n"};
  // The range stops before last: with three modules, "normal" covers 0 up to 3 and "config 1"
  // covers 1 up to 2.
  std::size_t first = 0;
  std::size_t last = modules_.size();
  if (words.size() == 2) {
    const auto k = index_of(words[1]);
    if (!k || *k >= modules_.size())
      return {{},
              "no module " + std::string(words[1]) + "; the modules are 0 to " +
                  std::to_string(modules_.size() - 1) + "\n"};
    first = *k;
    last = *k + 1;
  }
  Reply reply;
  for (std::size_t k = first; k < last; ++k) {
    modules_[k]->set_mode(normal ? Mode::normal : Mode::config);
    reply.out += "module " + std::to_string(k) + ": " + (normal ? "normal" : "config") + "\n";
  }
  return reply;
}

void Bench::follow_input(int fd, const std::atomic<bool>& stop, const PrintFn& out,
                         const PrintFn& err) {
  std::string partial;
  bool open = true;
  bool overlong = false;  // the rest of a line too long is skipped up to its end
  const auto take = [&](std::string_view line) {
    const Reply reply = command(line);
    if (!reply.out.empty()) out(reply.out);
    if (!reply.err.empty()) err(reply.err);
  };
  while (!stop) {
    // After the input's end the loop only sleeps and looks at stop, so the caller stays here until
    // it is set.
    if (!open) {
      ::poll(nullptr, 0, INPUT_POLL_MS);
      continue;
    }
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, INPUT_POLL_MS) <= 0) continue;
    std::array<char, 256> buffer{};
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0) {
      // A background job's terminal refuses it (EIO): asked again later, not in a spin.
      if (errno == EIO) ::poll(nullptr, 0, INPUT_POLL_MS);
      open = errno == EIO || errno == EINTR || errno == EAGAIN;
      continue;
    }
    if (n == 0) {
      // A last line without a newline still counts.
      if (!overlong) take(partial);
      open = false;
      continue;
    }
    partial.append(buffer.data(), static_cast<std::size_t>(n));
    for (auto end = partial.find('\n'); end != std::string::npos; end = partial.find('\n')) {
      if (!overlong) take(std::string_view(partial).substr(0, end));
      overlong = false;
      partial.erase(0, end + 1);
    }
    // Only text still without its newline is measured. With 200 characters held and 100 more read,
    // 300 are over 256: they are dropped with one complaint, and what follows is skipped up to the
    // next newline.
    if (partial.size() > LONGEST_LINE) {
      if (!overlong)
        err("a line of more than " + std::to_string(LONGEST_LINE) + " characters is ignored\n");
      overlong = true;
      partial.clear();
    }
  }
}

}  // namespace e32::emulator
