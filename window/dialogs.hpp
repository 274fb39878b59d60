// Modal message boxes behind an interface of our own, so tests can answer them.
#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace e32 {

class Dialogs {
 public:
  Dialogs() = default;
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;
  virtual ~Dialogs() = default;

  virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
  virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
  // True for yes.
  virtual bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) = 0;
};

std::shared_ptr<Dialogs> make_message_boxes();

}  // namespace e32
