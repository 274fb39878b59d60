#include "window/dialogs.hpp"

#include <QMessageBox>

namespace e32 {
namespace {

class MessageBoxes final : public Dialogs {
 public:
  void error(QWidget* parent, const QString& title, const QString& text) override {
    QMessageBox::critical(parent, title, text);
  }
  void warning(QWidget* parent, const QString& title, const QString& text) override {
    QMessageBox::warning(parent, title, text);
  }
  bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override {
    // No is the default: a reflexive Enter must not send anything to a module.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  }
};

}  // namespace

std::shared_ptr<Dialogs> make_message_boxes() { return std::make_shared<MessageBoxes>(); }

}  // namespace e32
