#include "e32ctl/output.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include "e32ctl/arguments.hpp"
#include "e32ctl/command_line.hpp"
#include "e32ctl/stop.hpp"
#include "protocol/profile.hpp"

namespace e32::cli {

namespace {

std::mutex output_mutex;

// A reader that went away (a pipe into head) stops the command, as SIGPIPE would have.
void print_to(std::FILE* stream, const std::string& bytes) {
  const std::string text = printable(bytes);
  const std::lock_guard lock(output_mutex);
  errno = 0;
  const bool written =
      std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
  if (!written && errno == EPIPE) note_output_failed();
}

}  // namespace

void print_out(const std::string& text) { print_to(stdout, text); }

void print_err(const std::string& text) { print_to(stderr, text); }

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
  if (auto invalid = set_profile_value(field, ProfileValue{*text}, probe))
    return "--band " + invalid->text + ", not " + *text;
  return band_of_key(*text);
}

}  // namespace e32::cli
