#include "window/sizing.hpp"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <algorithm>

namespace e32 {
namespace {

// Judged by the glyphs themselves: some monospaced fonts do not carry the fixed-pitch flag.
bool is_monospaced(const QFont& font) {
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QLatin1Char('0'));
  for (const char c : {'i', 'W', 'm', '.', '|', '_'}) {
    if (metrics.horizontalAdvance(QLatin1Char(c)) != width) return false;
  }
  return true;
}

// Room for `chars` digits: a character of width is that of a '0'.
int text_width(const QWidget* widget, int chars) {
  return widget->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0')));
}

// The text area as wide as the characters, plus the arrow button and the frame.
int drop_down_width(const QComboBox* combo, int chars) {
  const int frame = combo->style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth, nullptr, combo);
  const int arrow = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
  return text_width(combo, chars) + arrow + 2 * frame;
}

}  // namespace

// The compact fixed-pitch fonts first, so that 18 lines fit the window.
QFont log_font() {
  QFont consolas("Consolas", 9);
  consolas.setStyleHint(QFont::Monospace);
  if (QFontInfo(consolas).family() == consolas.family() && is_monospaced(consolas)) return consolas;
  QFont system_fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  system_fixed.setPointSize(9);
  for (const QFont& candidate : {QFont("DejaVu Sans Mono", 9), QFont("Liberation Mono", 9),
                                 system_fixed, QFont("Courier New", 9)}) {
    if (is_monospaced(candidate)) return candidate;
  }
  return system_fixed;
}

QComboBox* drop_down(const QStringList& items, int chars, bool editable) {
  auto* combo = new QComboBox;
  combo->addItems(items);
  combo->setEditable(editable);
  combo->setFixedWidth(drop_down_width(combo, chars));
  return combo;
}

void fit_items(QComboBox* combo, int chars) {
  int widest = 0;
  // The drop-down's own hint counts a text's bounding box, which a glyph's overhang can make
  // wider than its advance ("Receptor").
  const QFontMetrics metrics = combo->fontMetrics();
  for (int i = 0; i < combo->count(); ++i) {
    const QString item = combo->itemText(i);
    widest =
        std::max({widest, metrics.horizontalAdvance(item), metrics.boundingRect(item).width()});
  }
  // What the style wants around the text, as the drop-down's own size hint counts it.
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  const QSize text(widest, combo->fontMetrics().height());
  const int wanted =
      combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, combo).width();
  combo->setFixedWidth(std::max(drop_down_width(combo, chars), wanted));
}

QLineEdit* entry(int chars) {
  auto* edit = new QLineEdit;
  QStyleOptionFrame option;
  option.initFrom(edit);
  const QSize content(text_width(edit, chars), edit->fontMetrics().height());
  edit->setFixedWidth(
      edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, edit).width() + 4);
  return edit;
}

QGridLayout* padded_grid(QWidget* frame) {
  auto* grid = new QGridLayout(frame);
  grid->setContentsMargins(kCellInsetX, kPadY, kCellInsetX, kPadY);
  grid->setHorizontalSpacing(kCellGapX);
  grid->setVerticalSpacing(kPadY);
  return grid;
}

QLabel* caption() {
  auto* label = new QLabel;
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace e32
