// What e32ctl prints: results on standard output, diagnostics on standard error, from any of
// its threads, one whole text at a time.
#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "protocol/code_tables.hpp"

namespace e32::cli {

// Bytes that are not UTF-8, from a path as it was given, are printed escaped.
void print_out(const std::string& text);
void print_err(const std::string& text);
// Whether a person reads the stream (stdout, stderr), or a script.
bool is_terminal(std::FILE* stream);
// Before anything is printed: a print to standard output is one write to the system, whatever
// it leads to, and one that fails is an error, never a signal. The system's own part.
void prepare_output_streams();
// The system's part of a print: the whole text written through to the system, or the system's
// words for why not.
std::optional<std::string> write_whole(std::FILE* stream, std::string_view text);
// The status a command ends with: 1 for one that succeeded but could not print all it had to.
int output_status(int status);
// A text for JSON, escaped as printed.
QString json_string(const std::string& text);
// Prints each error after the program's name and gives the status of refused input.
int refuse(const std::vector<std::string>& errors);
// Texts as a JSON array of strings.
QJsonArray json_texts(const std::vector<std::string>& texts);
// Each message in English, as e32ctl prints them.
std::vector<std::string> english_texts(const std::vector<Message>& messages);
// The texts one after another, "; " between two.
std::string joined(const std::vector<std::string>& texts);
// An object or an array, indented.
std::string json_text(const QJsonValue& value);
// The --band option as a band (400 when not given), or why not.
std::variant<const BandEntry*, std::string> band_option(const std::optional<std::string>& text);

}  // namespace e32::cli
