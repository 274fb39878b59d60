// Modal message boxes and file dialogs behind an interface of our own, so tests can answer them.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace e32 {

// What a file dialog asks: where it starts (a folder, or a suggested file in it), which files
// it shows, and the suffix a typed name without one gets.
struct FileRequest {
  QString title;
  QString start;
  QString filter;
  QString suffix;
};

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
  virtual void about(QWidget* parent, const QString& title, const QString& text) = 0;
  // A page to read, written in Markdown.
  virtual void document(QWidget* parent, const QString& title, const QString& markdown) = 0;
  // The file chosen, as an absolute path; none when the user cancelled.
  virtual std::optional<QString> file_to_open(QWidget* parent, const FileRequest& request) = 0;
  // The same; a file that exists has been confirmed for replacing.
  virtual std::optional<QString> file_to_save(QWidget* parent, const FileRequest& request) = 0;
};

std::shared_ptr<Dialogs> make_message_boxes();

}  // namespace e32
