// What the window's two source files share: e32_configurator.cpp builds the window and talks
// to the module, menus.cpp does the menu bar's work. For those two alone.
#pragma once

#include <chrono>
#include <exception>

#include "window/e32_configurator.hpp"

namespace e32 {

// The window's title, and the program's name in the About box.
inline constexpr const char* kTitle = "Tervanix Lora-RS485 Converter Configurator";
// The settings key of the Language menu's choice, read before the widgets are made.
inline constexpr const char* kLanguageKey = "window/language";

// How long a read of the port waits for a byte.
inline constexpr auto kReadTimeout = std::chrono::milliseconds(1500);

// What an exception says: a serial error's message, another's English as it is.
inline Message said(const std::exception& e) {
  if (const auto* serial = dynamic_cast<const link::SerialError*>(&e)) return serial->message();
  return as_it_is(e.what());
}

// The T20S of a band of the Frequency Band drop-down, the window's first two models.
const Model* t20s_of(const BandEntry& band);
bool is_t20s(const Model& model);

template <typename Fn>
void E32Configurator::_guarded(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    //: Log line of a fault of the program itself; %1: what went wrong, as the program says it
    _log(tr("Internal error: %1").arg(QString::fromUtf8(e.what())));
  } catch (...) {
    //: Log line of a fault of the program itself
    _log(tr("Internal error."));
  }
}

template <typename Widget, typename Base>
void E32Configurator::_say(Widget* widget, void (Base::*show)(const QString&), const char* source) {
  _on_language([widget, show, source] { (widget->*show)(tr(source)); });
}

}  // namespace e32
