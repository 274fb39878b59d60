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
#include <thread>

#include "tests/support/pty_module.hpp"

namespace e32::testing {

using namespace std::chrono_literals;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  std::chrono::milliseconds took{0};
};

// Runs e32ctl with `extra` in its environment; `started` is told its process id.
inline Outcome e32ctl_in(const QStringList& args, const QProcessEnvironment& extra,
                         const std::function<void(pid_t)>& started = {},
                         const QString& program = E32CTL, const QByteArray& input = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(extra);
  p.setProcessEnvironment(env);
  const auto start = std::chrono::steady_clock::now();
  p.start(program, args);
  EXPECT_TRUE(p.waitForStarted(5000));
  if (started) started(static_cast<pid_t>(p.processId()));
  if (!input.isEmpty()) p.write(input);
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(30000)) << args.join(' ').toStdString();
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

// What the module received, once its line has been quiet for a while: the pseudo-terminal may
// still hold bytes that the process wrote just before it ended.
inline std::string settled(const PtyModule& module) {
  Bytes seen = module.received();
  for (int quiet = 0; quiet < 5;) {
    std::this_thread::sleep_for(10ms);
    Bytes now = module.received();
    quiet = now == seen ? quiet + 1 : 0;
    seen = std::move(now);
  }
  return hex_text(seen);
}

}  // namespace e32::testing
