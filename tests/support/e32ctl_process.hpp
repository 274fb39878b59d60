// The e32ctl process as the tests run it: its arguments, environment and input, and what it
// printed and returned.
#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <chrono>
#include <functional>
#include <string>

namespace e32::testing {

using namespace std::chrono_literals;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  std::chrono::milliseconds took{0};
};

// Runs e32ctl with `extra` in its environment; `started` is told its process id, and
// `in_child` runs in the child once QProcess has laid out its streams, before e32ctl starts.
inline Outcome e32ctl_in(const QStringList& args, const QProcessEnvironment& extra,
                         const std::function<void(pid_t)>& started = {},
                         const QString& program = E32CTL, const QByteArray& input = {},
                         int wait_ms = 30000, const std::function<void()>& in_child = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(extra);
  p.setProcessEnvironment(env);
#ifdef Q_OS_UNIX
  if (in_child) p.setChildProcessModifier(in_child);
#endif
  const auto start = std::chrono::steady_clock::now();
  p.start(program, args);
  EXPECT_TRUE(p.waitForStarted(5000));
  if (started) started(static_cast<pid_t>(p.processId()));
  if (!input.isEmpty()) p.write(input);
  p.closeWriteChannel();
  const bool finished = p.waitForFinished(wait_ms);
  EXPECT_TRUE(finished) << args.join(' ').toStdString() << " still runs";
  if (!finished) {
    p.kill();
    p.waitForFinished(5000);
  }
  Outcome r;
  r.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

inline Outcome e32ctl(const QStringList& args, const QByteArray& input = {}) {
  return e32ctl_in(args, {}, {}, QStringLiteral(E32CTL), input);
}

inline QJsonValue json(const std::string& text) {
  QJsonParseError error{};
  const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
  return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Reads `channel` of `p` until `text` has come, for at most `ms`; all that came.
inline std::string wait_for_text(QProcess& p, QProcess::ProcessChannel channel,
                                 const std::string& text, int ms) {
  p.setReadChannel(channel);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  std::string seen;
  while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
    if (p.bytesAvailable() == 0) p.waitForReadyRead(50);
    seen += p.readAll().toStdString();
  }
  return seen;
}

inline const std::string ANNOUNCED = "Virtual module on ";

// An `e32ctl emulate` with its link; killed at the end should a test leave it running.
class Emulator {
 public:
  explicit Emulator(QString program = QStringLiteral(E32CTL)) : program(std::move(program)) {}
  // Starts it and waits for the line naming its device; false when none came.
  bool start(const QString& link, QStringList options = {}) {
    options << QStringLiteral("emulate") << QStringLiteral("--link") << link;
    process.start(program, options);
    const std::string line = wait_for_text(process, QProcess::StandardOutput, "\n", 5000);
    if (!line.starts_with(ANNOUNCED) || !line.ends_with("\n")) return false;
    device = line.substr(ANNOUNCED.size(), line.size() - ANNOUNCED.size() - 1);
    return true;
  }
  // Starts `count` modules on one air and waits for the line of each; false when one is missing.
  bool start_many(const QString& link, int count, QStringList options = {}) {
    options << QStringLiteral("emulate") << QStringLiteral("--link") << link
            << QStringLiteral("--count") << QString::number(count);
    process.start(program, options);
    for (int k = 0; k < count; ++k) {
      const std::string tail =
          " (module " + std::to_string(k) + ", " + link.toStdString() + std::to_string(k) + ")\n";
      if (!await_out(tail)) return false;
    }
    return out.starts_with(ANNOUNCED);
  }
  ~Emulator() {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(5000);
  }
  [[nodiscard]] pid_t pid() const { return static_cast<pid_t>(process.processId()); }

  // Whether `text` comes on standard output, after what was awaited before, within `ms`.
  bool await_out(const std::string& text, int ms = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    process.setReadChannel(QProcess::StandardOutput);
    for (;;) {
      const auto at = out.find(text, awaited);
      if (at != std::string::npos) {
        awaited = at + text.size();
        return true;
      }
      if (std::chrono::steady_clock::now() >= until) return false;
      if (process.bytesAvailable() == 0) process.waitForReadyRead(50);
      out += process.readAll().toStdString();
    }
  }
  // The air's counts line, as the line 'counts' asks for it; empty when none came.
  std::string counts() {
    process.write("counts\n");
    if (!await_out("air: ")) return {};
    const std::size_t from = awaited - 5;
    if (!await_out("\n")) return {};
    return out.substr(from, awaited - 1 - from);
  }
  // The counts once `sent` packets have gone, asked until then; the last asked for.
  std::string counts_once_sent(long long sent) {
    const std::string wanted = "air: sent " + std::to_string(sent) + ",";
    const auto until = std::chrono::steady_clock::now() + 5s;
    std::string line;
    do {
      line = counts();
    } while (!line.starts_with(wanted) && std::chrono::steady_clock::now() < until);
    return line;
  }

  QString program;
  QProcess process;
  std::string device;
  std::string out;  // standard output as far as it was awaited
  std::size_t awaited = 0;
};

}  // namespace e32::testing
