#include "window/messages.hpp"

#include <QCoreApplication>
#include <QStringList>

namespace e32 {

QString in_language(const TextId& id) {
  // A text shown as it is in every language has no context to look it up in.
  if (id.context == nullptr) return QString::fromUtf8(id.source);
  return QCoreApplication::translate(id.context, id.source);
}

QString in_language(const Message& message) {
  QStringList values;
  values.reserve(static_cast<qsizetype>(message.values().size()));
  for (const Message::Value& value : message.values()) {
    if (const auto* text = std::get_if<std::string>(&value))
      values << QString::fromStdString(*text);
    else if (const auto* number = std::get_if<long long>(&value))
      values << QString::number(*number);
    else
      values << in_language(std::get<Message>(value));
  }
  // In one pass, so that a value's own %1 stays as it is.
  const QString format = in_language(message.id());
  QString out;
  out.reserve(format.size());
  for (qsizetype i = 0; i < format.size(); ++i) {
    const int n = i + 1 < format.size() ? format[i + 1].digitValue() : -1;
    if (format[i] == QLatin1Char('%') && n >= 1 && n <= values.size()) {
      out += values[n - 1];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace e32
