// A text field bound to the widget that shows it: reading gives what the widget shows,
// writing changes what it shows. A drop-down's item that carries its English as its data (see
// E32Configurator's form) is read and written by that English, whatever language it shows.
#pragma once

#include <QString>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace e32 {

class TextVar {
 public:
  void bind(QComboBox* combo);
  void bind(QLineEdit* edit);
  void bind(QLabel* label);

  [[nodiscard]] QString get() const;
  [[nodiscard]] std::string str() const { return get().toStdString(); }
  void set(const QString& text);
  void set(const std::string& text) { set(QString::fromStdString(text)); }
  void set(const char* text) { set(QString::fromUtf8(text)); }

  // Runs after every write, by the program or by the user's choice, even of the same text.
  void on_write(std::function<void()> listener);

  // The drop-down that shows the field, if a drop-down does.
  [[nodiscard]] QComboBox* combo() const { return combo_; }

 private:
  void notify() const;

  QComboBox* combo_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QLabel* label_ = nullptr;
  std::function<void()> listener_;
};

class BoolVar {
 public:
  void bind(QCheckBox* box) { box_ = box; }
  [[nodiscard]] bool get() const;
  void set(bool on);

 private:
  QCheckBox* box_ = nullptr;
};

}  // namespace e32
