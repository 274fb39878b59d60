#include "window/register_form.hpp"

namespace e32 {

RegisterForm::RegisterForm(QWidget* parent) : QWidget(parent) {}

void RegisterForm::set_model(const Model& model) {
  model_ = &model;
  persistence_ = Persistence::kept;
}

const Model* RegisterForm::model() const { return model_; }

std::variant<RegisterSettings, Message> RegisterForm::settings() const {
  if (model_ == nullptr) return RegisterSettings{};
  return model_defaults(*model_).value_or(RegisterSettings{});
}

Persistence RegisterForm::persistence() const { return persistence_; }

void RegisterForm::set_persistence(Persistence persistence) { persistence_ = persistence; }

void RegisterForm::show_settings(const RegisterSettings& /*settings*/) {}

}  // namespace e32
