// Every text the window shows, each with where it is, in the window's order: for comparing the
// window in one language with itself in another.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/forms.hpp"
#include "window/language.hpp"

namespace e32::testing {

using ShownTexts = std::vector<std::pair<std::string, QString>>;

// Numbers, codes and names, which no language changes: a port's among them, a virtual
// module's too, and a model's as printed on it.
inline bool is_code(const QString& text) {
  static const QRegularExpression code(QStringLiteral(
      R"(^(\d+|\d+(\.\d)?k|8[NOE]1|/dev/\S+|virtual(:\d+)*|virtual:E\d+-\d+T\d+[A-Z]*|E\d+-\d+T\d+[A-Z]*|\d+ MHz \(\d+-\d+MHz\))$)"));
  if (code.match(text).hasMatch() || text == k400 || text == k900 || text == "English") return true;
  return std::any_of(TRANSLATIONS.begin(), TRANSLATIONS.end(),
                     [&](const Translation& t) { return text == QString::fromUtf8(t.name); });
}

inline ShownTexts window_texts(const QWidget& w) {
  ShownTexts out;
  const auto add = [&out](const std::string& where, const QString& text) {
    if (!text.isEmpty()) out.emplace_back(where, text);
  };
  for (const QGroupBox* g : w.findChildren<QGroupBox*>()) add("frame", g->title());
  for (const QLabel* l : w.findChildren<QLabel*>()) add("label", l->text());
  for (const QAbstractButton* b : w.findChildren<QAbstractButton*>()) add("button", b->text());
  for (const QComboBox* c : w.findChildren<QComboBox*>()) {
    for (int i = 0; i < c->count(); ++i) {
      add("drop-down item", c->itemText(i));
      // A tooltip's first line is the adapter's own description.
      const QStringList tip = c->itemData(i, Qt::ToolTipRole).toString().split('\n');
      for (const QString& line : tip.mid(1)) add("tooltip", line);
    }
  }
  if (const auto* bar = w.findChild<QMenuBar*>()) {
    for (const QAction* title : bar->actions()) {
      add("menu", title->text());
      for (const QAction* a : title->menu()->actions()) add("menu item", a->text());
    }
  }
  // What a screen reader says of each widget: mostly a caption's or a button's text again.
  for (QWidget* widget : w.findChildren<QWidget*>()) {
    add("tooltip of a " + std::string(widget->metaObject()->className()), widget->toolTip());
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget))
      add("accessible name of a " + std::string(widget->metaObject()->className()),
          a->text(QAccessible::Name));
  }
  return out;
}

}  // namespace e32::testing
