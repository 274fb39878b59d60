#include "window/text_var.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace e32 {

void TextVar::bind(QComboBox* combo) {
  combo_ = combo;
  // activated, unlike a change of index, also comes when the same item is chosen again.
  QObject::connect(combo, &QComboBox::activated, combo, [this](int) { notify(); });
}

void TextVar::bind(QLineEdit* edit) { edit_ = edit; }

void TextVar::bind(QLabel* label) { label_ = label; }

QString TextVar::get() const {
  if (combo_ != nullptr) {
    // An item in the window's language carries its English, which the form deals in.
    const QVariant english = combo_->currentData();
    return !combo_->isEditable() && english.isValid() ? english.toString() : combo_->currentText();
  }
  if (edit_ != nullptr) return edit_->text();
  if (label_ != nullptr) return label_->text();
  return {};
}

void TextVar::set(const QString& text) {
  if (combo_ != nullptr) {
    // An editable drop-down (with a read-only editor) may show a text its list lacks.
    if (combo_->isEditable()) {
      combo_->setEditText(text);
    } else {
      const int by_english = combo_->findData(text);
      combo_->setCurrentIndex(by_english >= 0 ? by_english : combo_->findText(text));
    }
  } else if (edit_ != nullptr) {
    edit_->setText(text);
  } else if (label_ != nullptr) {
    label_->setText(text);
  }
  notify();
}

void TextVar::on_write(std::function<void()> listener) { listener_ = std::move(listener); }

void TextVar::notify() const {
  if (listener_) listener_();
}

bool BoolVar::get() const { return box_ != nullptr && box_->isChecked(); }

void BoolVar::set(bool on) {
  if (box_ != nullptr) box_->setChecked(on);
}

}  // namespace e32
