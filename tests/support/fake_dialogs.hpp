// Message boxes that answer at once and remember what they showed, so the real window can be
// driven without a modal dialog blocking.
#pragma once

#include <string>
#include <vector>

#include "window/dialogs.hpp"

namespace e32::testing {

struct ShownBox {
  std::string kind;  // "error", "warning" or "question"
  std::string title;
  std::string text;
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
  std::vector<ShownBox> shown;
  bool answer = true;
};

}  // namespace e32::testing
