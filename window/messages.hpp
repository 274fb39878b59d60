// What the shared code says, in the window's language: each text translated whole in its
// context, its placeholders filled in one pass, each message among its values the same way.
// A text the language lacks stays in English.
#pragma once

#include <QString>

#include "protocol/message.hpp"

namespace e32 {

QString in_language(const TextId& id);
QString in_language(const Message& message);

}  // namespace e32
