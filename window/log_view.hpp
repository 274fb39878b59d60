// The log pane: a read-only, selectable, wrapping view over a compact store of its lines.
#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QRect>
#include <QString>
#include <algorithm>
#include <deque>
#include <vector>

class QMenu;
class QTextLayout;

namespace e32 {

// The log's text as one string, lines joined by '\n'. It is kept as Latin-1, one byte a
// character, until a character outside Latin-1 arrives, and as UTF-16 from then on; positions
// count UTF-16 units of the whole text either way.
class LogText {
 public:
  void append_line(const QString& line);
  [[nodiscard]] qsizetype line_count() const { return static_cast<qsizetype>(starts_.size()); }
  [[nodiscard]] qsizetype size() const { return wide_ ? utf16_.size() : latin1_.size(); }
  [[nodiscard]] qsizetype line_start(qsizetype line) const;
  [[nodiscard]] qsizetype line_length(qsizetype line) const;
  [[nodiscard]] qsizetype line_at(qsizetype position) const;
  [[nodiscard]] QString line(qsizetype line) const;
  [[nodiscard]] QString mid(qsizetype from, qsizetype length) const;

 private:
  QByteArray latin1_;
  QString utf16_;
  bool wide_ = false;
  std::vector<qsizetype> starts_;
};

class LogView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Blank pixels around the text, as a text document keeps by default.
  static constexpr int kMargin = 4;

  explicit LogView(QWidget* parent = nullptr);

  // Appends the text as it is, one line for each of its own; the view then shows the end.
  void append(const QString& text);

  [[nodiscard]] QString toPlainText() const { return text_.mid(0, text_.size()); }
  [[nodiscard]] qsizetype lineCount() const { return text_.line_count(); }
  [[nodiscard]] bool isReadOnly() const { return true; }
  [[nodiscard]] QString selectedText() const;
  void selectAll();
  void copy() const;
  // Empties the view; what it held is gone.
  void clear();
  // Copy, Select All and Clear; the caller owns the menu.
  [[nodiscard]] QMenu* createStandardContextMenu();

  // Where a line shows in the viewport, all its wrapped rows; empty when it is scrolled away.
  [[nodiscard]] QRect lineRect(qsizetype line) const;

  // For the accessibility interface: positions count UTF-16 units of toPlainText().
  [[nodiscard]] const LogText& text() const { return text_; }
  [[nodiscard]] qsizetype selectionStart() const { return std::min(anchor_, cursor_); }
  [[nodiscard]] qsizetype selectionEnd() const { return std::max(anchor_, cursor_); }
  [[nodiscard]] qsizetype cursorPosition() const { return cursor_; }
  void setSelection(qsizetype anchor, qsizetype cursor);
  [[nodiscard]] qsizetype positionAt(QPoint viewport_point) const;
  [[nodiscard]] QRect characterRect(qsizetype position) const;
  void scrollToLine(qsizetype line);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  [[nodiscard]] int text_width() const;
  [[nodiscard]] int visible_rows() const;
  // Lays the line out at the view's width; returns its number of rows.
  int lay_out(qsizetype line, QTextLayout& layout) const;
  [[nodiscard]] int rows_of(qsizetype line) const;
  void push_tail(int rows);
  void rebuild_tail();
  void update_range(bool to_end);

  LogText text_;
  qsizetype anchor_ = 0;
  qsizetype cursor_ = 0;
  bool selecting_ = false;
  // Rows of the last lines that together fit the viewport: scrolled to the end, the view shows
  // them, so only these are laid out on an append and the cost stays the same however long the
  // log grows.
  std::deque<int> tail_;
  int tail_rows_ = 0;
};

}  // namespace e32
