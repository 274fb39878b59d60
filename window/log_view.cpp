/*
 * Stores log lines, draws them wrapped in a scroll area and reports them to screen readers. An
 * append goes into LogText, its wrapped rows are counted into tail_, and update_range() turns that
 * count into the scroll bar's maximum. The bar's value is the index of the top line, and painting,
 * hit testing and the rectangles each lay lines out again from there with lay_out(), so their
 * geometry agrees. Selection is a pair of text positions, which appends leave valid because text
 * grows at the end. tail_ depends on width, height and font, so a change of these must rebuild it
 * before the range is set.
 */
#include "window/log_view.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextLayout>
#include <climits>
#include <memory>

namespace e32 {

// ---- The text ------------------------------------------------------------------------------

void LogText::append_line(const QString& line) {
  // The test runs until one character needs UTF-16; after that the store stays wide until clear()
  // replaces it. The conversion keeps each position in starts_ valid, because one Latin-1 byte
  // becomes exactly one UTF-16 unit.
  if (!wide_) {
    const bool fits =
        std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() < 0x100; });
    if (!fits) {
      utf16_ = QString::fromLatin1(latin1_);
      latin1_ = QByteArray();
      wide_ = true;
    }
  }
  if (wide_) {
    // The '\n' goes before every line but the first, so the text has no trailing break. starts_
    // tells the first line, not the size: after one empty line the size is still 0, yet the next
    // line needs its break and starts at 1.
    if (!starts_.empty()) utf16_ += QLatin1Char('\n');
    starts_.push_back(utf16_.size());
    utf16_ += line;
  } else {
    if (!starts_.empty()) latin1_ += '\n';
    starts_.push_back(latin1_.size());
    latin1_ += line.toLatin1();
  }
}

// The index is not checked: it must be from 0 to line_count() - 1.
qsizetype LogText::line_start(qsizetype line) const {
  return starts_[static_cast<std::size_t>(line)];
}

qsizetype LogText::line_length(qsizetype line) const {
  const qsizetype end =
      line + 1 < line_count() ? line_start(line + 1) - 1 : size();  // less the '\n'
  return end - line_start(line);
}

qsizetype LogText::line_at(qsizetype position) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
  return std::max<qsizetype>(0, static_cast<qsizetype>(after - starts_.begin()) - 1);
}

QString LogText::line(qsizetype line) const { return mid(line_start(line), line_length(line)); }

// Out-of-range requests are cut to the text, so a screen reader's offsets need no check of their
// own; a negative length gives an empty string.
QString LogText::mid(qsizetype from, qsizetype length) const {
  from = std::clamp<qsizetype>(from, 0, size());
  length = std::clamp<qsizetype>(length, 0, size() - from);
  if (wide_) return utf16_.mid(from, length);
  return QString::fromLatin1(latin1_.constData() + from, length);
}

// ---- Accessibility -------------------------------------------------------------------------

namespace {

// The accessibility interface and the scroll bar take int, so larger values stop at INT_MAX
// instead of wrapping to negative ones.
int to_int(qsizetype n) { return static_cast<int>(std::min<qsizetype>(n, INT_MAX)); }

// What a screen reader reads: the whole text, as a read-only multi-line text field gives it.
class LogViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit LogViewAccessible(LogView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

  // The cast to the text interface must come before the conversion to void*: with two base classes
  // its address differs from that of this object.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    s.focusable = true;
    return s;
  }
  [[nodiscard]] QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return view()->toPlainText();
    return QAccessibleWidget::text(t);
  }

  // Both ends stay 0 for an empty selection or an index other than 0, as the view has a single
  // selection at most.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || selectionCount() == 0) return;
    *start = to_int(view()->selectionStart());
    *end = to_int(view()->selectionEnd());
  }
  [[nodiscard]] int selectionCount() const override {
    return view()->selectionStart() == view()->selectionEnd() ? 0 : 1;
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  // Collapses the selection onto the cursor, which keeps its place.
  void removeSelection(int /*index*/) override {
    view()->setSelection(view()->cursorPosition(), view()->cursorPosition());
  }
  void setSelection(int /*index*/, int start, int end) override {
    view()->setSelection(start, end);
  }
  [[nodiscard]] int cursorPosition() const override { return to_int(view()->cursorPosition()); }
  void setCursorPosition(int position) override { view()->setSelection(position, position); }
  [[nodiscard]] QString text(int start, int end) const override {
    return view()->text().mid(start, end - start);
  }
  [[nodiscard]] int characterCount() const override { return to_int(view()->text().size()); }
  // The view answers in viewport coordinates, while assistive tools expect screen ones. A null
  // rectangle is returned as it is, since mapping it would give a character scrolled away a place
  // on the screen.
  [[nodiscard]] QRect characterRect(int offset) const override {
    const QRect r = view()->characterRect(offset);
    if (r.isNull()) return {};
    return {view()->viewport()->mapToGlobal(r.topLeft()), r.size()};
  }
  [[nodiscard]] int offsetAtPoint(const QPoint& point) const override {
    return to_int(view()->positionAt(view()->viewport()->mapFromGlobal(point)));
  }
  // Brings the line holding the start to the top, or as near to it as the scroll bar's maximum
  // lets it.
  void scrollToSubstring(int start, int /*end*/) override {
    view()->scrollToLine(view()->text().line_at(start));
  }
  // One font, one colour: the whole text is a single run without attributes.
  QString attributes(int /*offset*/, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  // The cast holds because the factory below makes this interface for LogView objects alone.
  [[nodiscard]] LogView* view() const { return static_cast<LogView*>(widget()); }
};

// Qt asks its factories by class name; nullptr for other classes lets it go on looking.
QAccessibleInterface* log_view_accessible(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(LogView::staticMetaObject.className()) && object &&
      object->isWidgetType()) {
    return new LogViewAccessible(static_cast<LogView*>(object));
  }
  return nullptr;
}

}  // namespace

// ---- The view ------------------------------------------------------------------------------

LogView::LogView(QWidget* parent) : QAbstractScrollArea(parent) {
  // The factory serves the whole process, so a static local installs it once, however many views
  // are made.
  static const bool factory_installed = [] {
    QAccessible::installFactory(log_view_accessible);
    return true;
  }();
  (void)factory_installed;
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Long lines wrap, so nothing is ever to the side.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  verticalScrollBar()->setSingleStep(1);
  update_range(true);
}

void LogView::append(const QString& text) {
  // Taken before the lines go in, so the text reported below includes the '\n' that joins them to
  // the earlier ones.
  const qsizetype inserted_at = text_.size();
  // Empty pieces count: "a\n" adds two lines, "a" and an empty one, and an empty text adds one
  // empty line.
  for (const auto& piece : QStringView(text).split(QLatin1Char('\n'))) {
    text_.append_line(piece.toString());
    // Must follow append_line(), as the rows are counted from the stored line.
    push_tail(rows_of(text_.line_count() - 1));
  }
  update_range(true);
  viewport()->update();
  if (QAccessible::isActive()) {
    QAccessibleTextInsertEvent event(this, to_int(inserted_at),
                                     text_.mid(inserted_at, text_.size() - inserted_at));
    QAccessible::updateAccessibility(&event);
  }
}

QString LogView::selectedText() const {
  return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

void LogView::selectAll() { setSelection(0, text_.size()); }

void LogView::copy() const {
  if (selectionStart() == selectionEnd()) return;
  QGuiApplication::clipboard()->setText(selectedText());
}

void LogView::clear() {
  // Copied before the text is replaced, and only when an assistive tool is there to hear of it.
  const QString removed = QAccessible::isActive() ? toPlainText() : QString();
  text_ = LogText();
  anchor_ = cursor_ = 0;
  selecting_ = false;
  tail_.clear();
  tail_rows_ = 0;
  update_range(true);
  viewport()->update();
  if (QAccessible::isActive()) {
    QAccessibleTextRemoveEvent event(this, 0, removed);
    QAccessible::updateAccessibility(&event);
  }
}

QMenu* LogView::createStandardContextMenu() {
  auto* menu = new QMenu(this);
  //: Log pane's context menu: copies the selected lines; & marks the access key
  //~ menu log
  QAction* copy_action = menu->addAction(tr("&Copy"), this, &LogView::copy);
  copy_action->setShortcut(QKeySequence::Copy);
  copy_action->setEnabled(selectionStart() != selectionEnd());
  menu->addSeparator();
  //: Log pane's context menu: selects every line
  //~ menu log
  QAction* all = menu->addAction(tr("Select All"), this, &LogView::selectAll);
  all->setShortcut(QKeySequence::SelectAll);
  all->setEnabled(text_.size() > 0);
  menu->addSeparator();
  //: Log pane's context menu: empties the log
  //~ menu log
  QAction* clear_action = menu->addAction(tr("Clear"), this, &LogView::clear);
  // Goes by lines, not size: a log of one empty line has no characters to select but can still be
  // cleared.
  clear_action->setEnabled(text_.line_count() > 0);
  return menu;
}

// The anchor may lie after the cursor, as when dragging backwards; selectionStart() and
// selectionEnd() put them in order.
void LogView::setSelection(qsizetype anchor, qsizetype cursor) {
  anchor_ = std::clamp<qsizetype>(anchor, 0, text_.size());
  cursor_ = std::clamp<qsizetype>(cursor, 0, text_.size());
  viewport()->update();
  if (QAccessible::isActive()) {
    QAccessibleTextSelectionEvent event(this, to_int(selectionStart()), to_int(selectionEnd()));
    event.setCursorPosition(to_int(cursor_));
    QAccessible::updateAccessibility(&event);
  }
}

int LogView::text_width() const { return std::max(1, viewport()->width() - 2 * kMargin); }

// Counts whole rows: a viewport 108 high with a spacing of 15 gives (108 - 8) / 15 = 6. The least
// is 1, however small the view.
int LogView::visible_rows() const {
  return std::max(1, (viewport()->height() - 2 * kMargin) / fontMetrics().lineSpacing());
}

int LogView::lay_out(qsizetype line, QTextLayout& layout) const {
  layout.setText(text_.line(line));
  layout.setFont(font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const int spacing = fontMetrics().lineSpacing();
  int rows = 0;
  layout.beginLayout();
  for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
    row.setLineWidth(text_width());
    // Rows are set at multiples of the font's line spacing, so a line's height is its rows times
    // that spacing; the other geometry methods rely on this.
    row.setPosition(QPointF(0, rows * spacing));
    ++rows;
  }
  layout.endLayout();
  return std::max(1, rows);
}

int LogView::rows_of(qsizetype line) const {
  QTextLayout layout;
  return lay_out(line, layout);
}

void LogView::push_tail(int rows) {
  tail_.push_back(rows);
  tail_rows_ += rows;
  // Drops the oldest lines until the rest fit. With 10 visible rows and a tail of 4 and 5, adding
  // 3 makes 12, so the 4 goes and 8 remain. The newest line stays even when it alone is taller
  // than the view.
  while (tail_.size() > 1 && tail_rows_ > visible_rows()) {
    tail_rows_ -= tail_.front();
    tail_.pop_front();
  }
}

// Counts backwards from the last line and stops at the first that does not fit, so a long log is
// not laid out whole. It keeps the same rule as push_tail(): the last line is taken whatever its
// height.
void LogView::rebuild_tail() {
  tail_.clear();
  tail_rows_ = 0;
  for (qsizetype line = text_.line_count() - 1; line >= 0; --line) {
    const int rows = rows_of(line);
    if (!tail_.empty() && tail_rows_ + rows > visible_rows()) break;
    tail_.push_front(rows);
    tail_rows_ += rows;
  }
}

// The scroll bar counts lines: the top line shown. At its maximum the last lines fit the view.
void LogView::update_range(bool to_end) {
  QScrollBar* bar = verticalScrollBar();
  const qsizetype last_top = text_.line_count() - static_cast<qsizetype>(tail_.size());
  {
    // The area hears of a new range through a queued call, to show or hide an as-needed bar;
    // both of ours are fixed, and unheard it queues no event for every line appended.
    const QSignalBlocker quiet(bar);
    bar->setRange(0, to_int(std::max<qsizetype>(0, last_top)));
  }
  bar->setPageStep(std::max(1, static_cast<int>(tail_.size())));
  // Outside the blocker, so that the move is signalled and the view scrolls.
  if (to_end) bar->setValue(bar->maximum());
}

void LogView::scrollToLine(qsizetype line) { verticalScrollBar()->setValue(to_int(line)); }

QRect LogView::lineRect(qsizetype line) const {
  const qsizetype top = verticalScrollBar()->value();
  if (line < top || line >= text_.line_count()) return {};
  const int spacing = fontMetrics().lineSpacing();
  int y = kMargin;
  for (qsizetype i = top; i < line; ++i) {
    y += rows_of(i) * spacing;
    // Ends the walk at the bottom edge, so a line far below costs no more layouts than a
    // screenful.
    if (y >= viewport()->height()) return {};
  }
  return {kMargin, y, text_width(), rows_of(line) * spacing};
}

// Walks down from the top line. With a margin of 4 and a spacing of 15, a first line of two rows
// ends at 34; a point at y 50 in the next, three-row line is in row (50 - 34) / 15 = 1. A point
// above the text takes the top line's first row, one below it the end of the text.
qsizetype LogView::positionAt(QPoint point) const {
  const int spacing = fontMetrics().lineSpacing();
  int y = kMargin;
  for (qsizetype i = verticalScrollBar()->value(); i < text_.line_count(); ++i) {
    QTextLayout layout;
    const int rows = lay_out(i, layout);
    if (point.y() < y + rows * spacing) {
      const int row = std::clamp((point.y() - y) / spacing, 0, layout.lineCount() - 1);
      const QTextLine text_row = layout.lineAt(row);
      const int column = text_row.isValid() ? text_row.xToCursor(point.x() - kMargin) : 0;
      // The column counts from the start of the line, not of the wrapped row, so it adds straight
      // to the line's start.
      return text_.line_start(i) + std::max(0, column);
    }
    y += rows * spacing;
  }
  return text_.size();
}

QRect LogView::characterRect(qsizetype position) const {
  if (text_.line_count() == 0) return {};
  const qsizetype line = text_.line_at(position);
  const QRect shown = lineRect(line);
  if (shown.isNull()) return {};
  QTextLayout layout;
  lay_out(line, layout);
  const int column = static_cast<int>(position - text_.line_start(line));
  const QTextLine row = layout.lineForTextPosition(column);
  if (!row.isValid()) return {};
  const auto x = static_cast<int>(row.cursorToX(column));
  const auto next = static_cast<int>(row.cursorToX(column + 1));
  // At the end of a line both edges meet, so the width is kept to at least one pixel.
  return {shown.left() + x, shown.top() + static_cast<int>(row.y()), std::max(1, next - x),
          fontMetrics().lineSpacing()};
}

void LogView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  QTextCharFormat selected;
  selected.setBackground(palette().brush(QPalette::Highlight));
  selected.setForeground(palette().brush(QPalette::HighlightedText));
  const int spacing = fontMetrics().lineSpacing();
  int y = kMargin;
  for (qsizetype i = verticalScrollBar()->value();
       i < text_.line_count() && y < viewport()->height(); ++i) {
    QTextLayout layout;
    const int rows = lay_out(i, layout);
    QList<QTextLayout::FormatRange> ranges;
    const qsizetype start = text_.line_start(i);
    // Cuts the selection to this line, in columns. For a line of 20 characters starting at 100, a
    // selection from 90 to 105 becomes 0 to 5; a line outside the selection gets from >= to and no
    // highlight.
    const qsizetype from = std::max(selectionStart(), start) - start;
    const qsizetype to = std::min(selectionEnd(), start + text_.line_length(i)) - start;
    if (from < to) {
      ranges.append({static_cast<int>(from), static_cast<int>(to - from), selected});
    }
    layout.draw(&painter, QPointF(kMargin, y), ranges);
    y += rows * spacing;
  }
}

void LogView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Read before update_range() moves the maximum: a view that was at the end stays there, one
  // scrolled back keeps its top line where the new range allows.
  const bool at_end = verticalScrollBar()->value() == verticalScrollBar()->maximum();
  try {
    // A new width wraps lines differently and a new height fits another number of them. If this
    // throws, tail_ holds the lines counted so far, and tail_rows_ still matches it.
    rebuild_tail();
  } catch (...) {  // out of memory: keep what is shown rather than end the program
  }
  update_range(at_end);
}

void LogView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // Other changes leave the row counts as they are; a new font alters both wrapping and spacing.
  if (event->type() != QEvent::FontChange) return;
  const bool at_end = verticalScrollBar()->value() == verticalScrollBar()->maximum();
  try {
    rebuild_tail();
  } catch (...) {  // as in resizeEvent
  }
  update_range(at_end);
  viewport()->update();
}

// The movement keys scroll the view and leave the cursor and selection alone. A key not handled
// here is ignored, so that it passes on to the parent widget.
void LogView::keyPressEvent(QKeyEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  if (event->matches(QKeySequence::Copy)) {
    copy();
  } else if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
  } else if (event->matches(QKeySequence::MoveToPreviousPage)) {
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  } else if (event->matches(QKeySequence::MoveToNextPage)) {
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  } else if (event->matches(QKeySequence::MoveToPreviousLine)) {
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  } else if (event->matches(QKeySequence::MoveToNextLine)) {
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  } else if (event->matches(QKeySequence::MoveToStartOfDocument)) {
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
  } else if (event->matches(QKeySequence::MoveToEndOfDocument)) {
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
  } else {
    event->ignore();  // read-only: typing changes nothing
  }
}

void LogView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const qsizetype at = positionAt(event->position().toPoint());
  // With Shift the old anchor stays and the selection reaches to the click; without it both ends
  // meet there, which clears the selection.
  setSelection(event->modifiers() & Qt::ShiftModifier ? anchor_ : at, at);
  selecting_ = true;
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_) return;
  const QPoint point = event->position().toPoint();
  // Scrolls before the position is looked up, so the selection reaches into the line just
  // revealed. Each move event beyond an edge scrolls one line.
  if (point.y() < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  if (point.y() > viewport()->height()) {
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  }
  setSelection(anchor_, positionAt(point));
}

void LogView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  selecting_ = false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Where the platform has a separate mouse selection, as X11 does, the text goes there once the
  // drag ends; the ordinary clipboard is left to copy().
  if (clipboard->supportsSelection() && selectionStart() != selectionEnd()) {
    clipboard->setText(selectedText(), QClipboard::Selection);
  }
}

void LogView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The word under the pointer: a run of characters between spaces.
  const qsizetype at = positionAt(event->position().toPoint());
  if (text_.line_count() == 0) return;
  const qsizetype line = text_.line_at(at);
  const QString text = text_.line(line);
  // In "TX C0 00" a position of 4 runs back to 3 and on to 5, selecting "C0". The search stays
  // within the line, and between two spaces it selects nothing.
  auto start = static_cast<int>(at - text_.line_start(line));
  int end = start;
  while (start > 0 && !text[start - 1].isSpace()) --start;
  while (end < text.size() && !text[end].isSpace()) ++end;
  setSelection(text_.line_start(line) + start, text_.line_start(line) + end);
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
  // exec() returns when the menu closes, so the chosen action has run before the menu is deleted.
  const std::unique_ptr<QMenu> menu(createStandardContextMenu());
  menu->exec(event->globalPos());
}

// The bar moves in lines, not pixels, and lines differ in height, so the view is repainted rather
// than shifted by the given distance.
void LogView::scrollContentsBy(int /*dx*/, int /*dy*/) { viewport()->update(); }

}  // namespace e32
