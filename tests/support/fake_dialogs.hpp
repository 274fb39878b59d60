// Message boxes and file dialogs that answer at once and remember what they showed, so the real
// window can be driven without a modal dialog blocking.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "window/dialogs.hpp"

namespace e32::testing {

struct ShownBox {
  std::string kind;  // "error", "warning", "question", "about", "document", "open" or "save"
  std::string title;
  std::string text;  // a file dialog's: where it starts
};

class FakeDialogs final : public Dialogs {
 public:
  void error(QWidget*, const QString& title, const QString& text) override {
    shown.push_back({"error", title.toStdString(), text.toStdString()});
  }
  void warning(QWidget*, const QString& title, const QString& text) override {
    shown.push_back({"warning", title.toStdString(), text.toStdString()});
  }
  bool ask_yes_no(QWidget*, const QString& title, const QString& text) override {
    shown.push_back({"question", title.toStdString(), text.toStdString()});
    return answer;
  }
  void about(QWidget*, const QString& title, const QString& text) override {
    shown.push_back({"about", title.toStdString(), text.toStdString()});
  }
  void document(QWidget*, const QString& title, const QString& markdown) override {
    shown.push_back({"document", title.toStdString(), markdown.toStdString()});
  }
  std::optional<QString> file_to_open(QWidget*, const FileRequest& request) override {
    return file("open", request);
  }
  std::optional<QString> file_to_save(QWidget*, const FileRequest& request) override {
    return file("save", request);
  }
  std::vector<ShownBox> shown;
  bool answer = true;
  // The files the next file dialogs give, in turn; none left is a cancel.
  std::deque<QString> files;
  std::vector<FileRequest> requests;

 private:
  std::optional<QString> file(const char* kind, const FileRequest& request) {
    shown.push_back({kind, request.title.toStdString(), request.start.toStdString()});
    requests.push_back(request);
    if (files.empty()) return std::nullopt;
    QString next = files.front();
    files.pop_front();
    return next;
  }
};

}  // namespace e32::testing
