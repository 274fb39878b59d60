// The parameter form of the register families (E22, E220): the window shows it in place of the
// six-byte record's grid when a register model is chosen.
#pragma once

#include <QWidget>
#include <functional>
#include <variant>
#include <vector>

#include "protocol/families.hpp"
#include "protocol/message.hpp"
#include "protocol/registers.hpp"

class QComboBox;
class QLabel;
class QLineEdit;

namespace e32 {

// The parameter form of a register model (E22, E220): each setting its family has, in the
// manuals' order and words, the model's power table and channel range, and the write-only key.
class RegisterForm : public QWidget {
  Q_OBJECT
 public:
  explicit RegisterForm(QWidget* parent = nullptr);
  ~RegisterForm() override;
  RegisterForm(const RegisterForm&) = delete;
  RegisterForm& operator=(const RegisterForm&) = delete;
  // Lays out the fields of `model`'s family (a model that keeps registers) and fills them with
  // the model's factory settings (model_defaults), persistence kept (C0).
  void set_model(const Model& model);
  [[nodiscard]] const Model* model() const;  // none before set_model
  // The settings the fields hold, the key only when one was typed (else nullopt: a write
  // leaves the module's key); or the text of the "Invalid input" box (a Message, rendered by the
  // window through in_language()).
  [[nodiscard]] std::variant<RegisterSettings, Message> settings() const;
  // The "Save Mode:" drop-down: kept across power-down (C0) or lost at it (C2).
  [[nodiscard]] Persistence persistence() const;
  void set_persistence(Persistence persistence);
  // Fills every field from `settings` (a read, a profile, the defaults); the key field is
  // emptied whatever settings.key holds: the module never gives its key back.
  void show_settings(const RegisterSettings& settings);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  struct Field;

  void build();
  // Runs `update` now and again at each change of language.
  void on_language(std::function<void()> update);
  void update_freq_label();

  const Model* model_ = nullptr;
  // Made again for each model, so that a family's fields are the only ones there.
  QWidget* body_ = nullptr;
  QComboBox* save_combo_ = nullptr;
  QLabel* chan_caption_ = nullptr;
  QLineEdit* chan_entry_ = nullptr;
  QLabel* freq_label_ = nullptr;
  std::vector<Field> fields_;
  std::vector<std::function<void()>> retranslations_;
};

}  // namespace e32
