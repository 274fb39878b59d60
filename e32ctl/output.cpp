#include "e32ctl/output.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <mutex>

#include "e32ctl/arguments.hpp"
#include "e32ctl/command_line.hpp"
#include "e32ctl/stop.hpp"
#include "protocol/profile.hpp"

namespace e32::cli {

namespace {

std::mutex output_mutex;
// Guarded by the mutex. A stream that failed once takes nothing more: a later write that got
// through would leave a hole in what the reader has.
bool out_failed = false;
bool err_failed = false;

// Whatever the command, output that is lost stops it, as SIGPIPE would have, and fails it.
void print_to(std::FILE* stream, bool& failed, const std::string& bytes) {
  const std::string text = printable(bytes);
  const std::lock_guard lock(output_mutex);
  if (failed) return;
  const auto error = write_whole(stream, text);
  if (!error) return;
  failed = true;
  note_output_failed();
  if (stream == stdout && !err_failed)
    err_failed =
        write_whole(stderr, "e32ctl: cannot write standard output: " + *error + "\n").has_value();
}

}  // namespace

void print_out(const std::string& text) { print_to(stdout, out_failed, text); }

void print_err(const std::string& text) { print_to(stderr, err_failed, text); }

int output_status(int status) {
  const std::lock_guard lock(output_mutex);
  return status == DONE && (out_failed || err_failed) ? MODULE_FAILED : status;
}

QString json_string(const std::string& text) { return QString::fromStdString(printable(text)); }

int refuse(const std::vector<std::string>& errors) {
  for (const std::string& e : errors) print_err("e32ctl: " + e + "\n");
  return BAD_INPUT;
}

QJsonArray json_texts(const std::vector<std::string>& texts) {
  QJsonArray array;
  for (const std::string& text : texts) array.append(json_string(text));
  return array;
}

std::vector<std::string> english_texts(const std::vector<Message>& messages) {
  std::vector<std::string> texts;
  texts.reserve(messages.size());
  for (const Message& message : messages) texts.push_back(english(message));
  return texts;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) out += (out.empty() ? "" : "; ") + text;
  return out;
}

std::string json_text(const QJsonValue& value) {
  const QJsonDocument doc =
      value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
  return doc.toJson(QJsonDocument::Indented).toStdString();
}

// The band option as a band, or why not.
std::variant<const BandEntry*, std::string> band_option(const std::optional<std::string>& text) {
  if (!text) return &BAND_TABLE.front();
  const ProfileField& field = *find_profile_key("band");
  FormTexts probe;
  if (auto refusal = set_profile_value(field, ProfileValue{*text}, probe))
    return "--band " + english(must_be(*refusal)) + ", not " + *text;
  return band_of_key(*text);
}

}  // namespace e32::cli
