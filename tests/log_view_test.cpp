// The log pane: its lines exactly as logged, read-only yet selectable and copyable, wrapping,
// following its end, whole on the accessibility bus, and nothing ever trimmed.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTime>
#include <QWheelEvent>

#include "tests/support/window_fixture.hpp"
#include "window/log_view.hpp"

namespace e32::testing {
namespace {

// A shown view, with the window's size of pane and a fixed-pitch font.
class LogViewTest : public ::testing::Test {
 protected:
  // Sized and shown before any text arrives, with pending events run, so that the rectangles and
  // scroll ranges the tests read belong to a view already laid out.
  void SetUp() override {
    view.setFont(QFont("DejaVu Sans Mono", 9));
    view.resize(700, 300);
    view.show();
    QApplication::processEvents();
  }
  void append_lines(int n, const QString& prefix = QStringLiteral("line ")) {
    for (int i = 0; i < n; ++i) view.append(prefix + QString::number(i));
  }
  // Just inside the left edge of the character at a position, in viewport coordinates.
  [[nodiscard]] QPoint point_of(qsizetype position) const {
    // The drag test needs this point to count as the place before the character; a point in its
    // right half could count as the place after it.
    const QRect r = view.characterRect(position);
    return {r.left() + 1, r.center().y()};
  }
  [[nodiscard]] bool last_line_shown() const {
    // The whole rectangle must lie in the viewport, so a last line that is cut off, or wrapped
    // with a row out of sight, doesn't count as shown.
    const QRect last = view.lineRect(view.lineCount() - 1);
    return !last.isNull() && view.viewport()->rect().contains(last);
  }
  [[nodiscard]] int spacing() const { return view.fontMetrics().lineSpacing(); }

  LogView view;
};

// ---- Lines exactly as logged ---------------------------------------------------------------

TEST_F(WindowTest, ALogLineIsStampedWithTheLocalTimeOfDayIn24Hours) {
  // The clock is read on both sides of the call, so the stamp can be bounded without knowing the
  // exact moment it was taken.
  const QTime before = QTime::currentTime();
  window->_log("RX [READ PARAMS]: C0 00 00 1A 17 44");
  const QTime after = QTime::currentTime();
  const QString last = window->log->toPlainText().split('\n').last();
  const auto match =
      QRegularExpression(R"(^\[(\d\d:\d\d:\d\d)\] RX \[READ PARAMS\]: C0 00 00 1A 17 44$)")
          .match(last);
  ASSERT_TRUE(match.hasMatch()) << last.toStdString();
  const QTime stamp = QTime::fromString(match.captured(1), "HH:mm:ss");
  // The pattern alone would let 99:99:99 through; parsing it as a time refuses hours above 23 and
  // minutes or seconds above 59.
  ASSERT_TRUE(stamp.isValid());
  // Within the second before and after, also across midnight.
  const QTime from = before.addMSecs(-before.msec());
  // The stamp has whole seconds, so the lower bound drops its milliseconds: a stamp of 10:00:05 is
  // right for a call at 10:00:05.700. Across midnight, say from 23:59:59 to 00:00:00.100, no time
  // is both after the first and before the second, so either side is enough.
  EXPECT_TRUE(from <= after ? stamp >= from && stamp <= after : stamp >= from || stamp <= after)
      << match.captured(1).toStdString();
}

struct TextCase {
  const char* what;
  std::vector<QString> appended;
  QString expected;
};
// GoogleTest finds this by argument lookup and names a failing case by its description instead of
// dumping the struct's bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class LogTextCases : public LogViewTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(LogTextCases, TheWholeTextIsTheAppendedTextsJoinedByLineBreaks) {
  for (const QString& text : GetParam().appended) view.append(text);
  EXPECT_EQ(view.toPlainText(), GetParam().expected);
  // A trailing break opens one more, empty line: "a\n\nb\n\nc\n" has five breaks and so six lines,
  // the last of them empty.
  EXPECT_EQ(view.lineCount(), GetParam().expected.count('\n') + 1);
  const QStringList lines = GetParam().expected.split('\n');
  for (qsizetype i = 0; i < view.lineCount(); ++i) {
    EXPECT_EQ(view.text().line(i), lines[i]) << i;
  }
}

const QString kCyrillic = QString::fromUtf8("\xd0\x9f\xd0\xbe\xd1\x80\xd1\x82");  // outside Latin-1
const QString kLatin1 = QString::fromUtf8("caf\xc3\xa9");

INSTANTIATE_TEST_SUITE_P(
    Cases, LogTextCases,
    ::testing::Values(TextCase{"one", {"a"}, "a"}, TextCase{"several", {"a", "b", "c"}, "a\nb\nc"},
                      TextCase{
                          "line breaks kept", {"first\nsecond", "next"}, "first\nsecond\nnext"},
                      TextCase{"empty lines kept", {"a\n\nb", "", "c\n"}, "a\n\nb\n\nc\n"},
                      TextCase{"Latin-1 kept", {kLatin1, "x"}, kLatin1 + "\nx"},
                      TextCase{"beyond Latin-1, earlier lines kept",
                               {"a", kLatin1, kCyrillic, "z"},
                               "a\n" + kLatin1 + "\n" + kCyrillic + "\nz"},
                      TextCase{"tabs and carriage returns kept", {"a\tb\r", "c"}, "a\tb\r\nc"}),
    [](const auto& info) {
      std::string name = info.param.what;
      // Test names may hold only letters, digits and underscores, so "Latin-1 kept" becomes
      // Latin_1_kept. The cast matters because isalnum is undefined for negative char values.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(LogViewTest, NothingIsTrimmedAfterManyLines) {
  constexpr int kLines = 70000;  // past any 16-bit count
  append_lines(kLines);
  ASSERT_EQ(view.lineCount(), kLines);
  const QString text = view.toPlainText();
  EXPECT_EQ(text.count('\n'), kLines - 1);
  EXPECT_TRUE(text.startsWith("line 0\nline 1\n"));
  EXPECT_TRUE(text.endsWith("\nline 69999"));
  // A line from the middle, found by its index; the checks above see just the count of breaks and
  // the two ends.
  EXPECT_EQ(view.text().line(40000), "line 40000");
}

// ---- Read-only, selectable, copyable -------------------------------------------------------

TEST_F(LogViewTest, NoKeyChangesTheText) {
  append_lines(3);
  const QString before = view.toPlainText();
  // Paste needs something to insert, or its round below would pass without proving anything.
  QApplication::clipboard()->setText("pasted");
  view.setFocus();
  QTest::keyClicks(&view, "typed");
  for (const QKeySequence& keys :
       {QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Return),
        QKeySequence(QKeySequence::Paste), QKeySequence(QKeySequence::Cut),
        QKeySequence(QKeySequence::Undo)}) {
    // Selected anew for each key, so that Backspace, Delete and Cut have the whole text to remove
    // and Paste has it to replace.
    view.selectAll();
    QTest::keySequence(&view, keys);
    EXPECT_EQ(view.toPlainText(), before) << keys.toString().toStdString();
  }
  EXPECT_TRUE(view.isReadOnly());
}

TEST_F(LogViewTest, SelectAllAndCopyByKeyboardGiveTheWholeText) {
  append_lines(5);
  view.append("two\nlines");
  // The clipboard outlives a single test, so text left by an earlier one must not be what the
  // check finds.
  QApplication::clipboard()->clear();
  view.setFocus();
  QTest::keySequence(&view, QKeySequence::SelectAll);
  QTest::keySequence(&view, QKeySequence::Copy);
  EXPECT_EQ(QApplication::clipboard()->text(), view.toPlainText());
}

TEST_F(LogViewTest, TheContextMenuCopiesOnlyOnceThereIsASelection) {
  append_lines(3);
  // A known text, so the last check also fails if the second menu has no Copy or its Copy does
  // nothing.
  QApplication::clipboard()->setText("before");
  const std::unique_ptr<QMenu> menu(view.createStandardContextMenu());
  QAction* copy = nullptr;
  QAction* select_all = nullptr;
  // The ampersands marking keyboard mnemonics are taken out before comparing, as they may stand
  // anywhere in the caption.
  for (QAction* action : menu->actions()) {
    if (action->text().remove('&') == "Copy") copy = action;
    if (action->text().remove('&') == "Select All") select_all = action;
  }
  ASSERT_TRUE(copy && select_all);
  EXPECT_FALSE(copy->isEnabled());
  select_all->trigger();
  const std::unique_ptr<QMenu> again(view.createStandardContextMenu());
  for (QAction* action : again->actions()) {
    if (action->text().remove('&') == "Copy") {
      EXPECT_TRUE(action->isEnabled());
      action->trigger();
    }
  }
  EXPECT_EQ(QApplication::clipboard()->text(), "line 0\nline 1\nline 2");
}

TEST_F(LogViewTest, DraggingTheMouseSelectsFromWhereItWasPressed) {
  view.append("alpha one");
  view.append("beta two");
  view.append("gamma three");
  // Positions run through the whole text, breaks included: "alpha one" and its break take 0 to 9,
  // so this is 10 and the press is at 15. The third line starts at 19 and the release is at 24,
  // which leaves the space itself out of the selection.
  const qsizetype beta = view.text().line_start(1);
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, point_of(beta + 5));  // "t" of two
  QTest::mouseMove(view.viewport(), point_of(view.text().line_start(2) + 5));  // the space
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, point_of(view.text().line_start(2) + 5));
  EXPECT_EQ(view.selectedText(), "two\ngamma");
  QTest::keySequence(&view, QKeySequence::Copy);
  EXPECT_EQ(QApplication::clipboard()->text(), "two\ngamma");

  // A double click drops the dragged selection and takes just the word under the pointer.
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, point_of(beta + 1));
  EXPECT_EQ(view.selectedText(), "beta");
}

// ---- Scrolling and wrapping ----------------------------------------------------------------

TEST_F(LogViewTest, EveryAppendLeavesTheLastLineInSight) {
  const QString long_line(450, QLatin1Char('x'));
  for (int i = 0; i < 300; ++i) {
    // Short, wrapped and many-line texts, as the log gets them.
    view.append(i % 7 == 0 ? long_line : i % 11 == 0 ? "a\nb\nc" : QString("line %1").arg(i));
    ASSERT_TRUE(last_line_shown()) << i;
    ASSERT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum()) << i;
  }
  // Without a range to scroll, value and maximum would both be 0 and the loop's comparison would
  // hold for nothing.
  EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
  // Scrolled away by the user, the next line brings the end back, as before.
  view.verticalScrollBar()->setValue(0);
  // Makes sure the end really is out of sight, so that the append below has something to bring
  // back.
  EXPECT_FALSE(last_line_shown());
  view.append("after");
  EXPECT_TRUE(last_line_shown());
  // A narrower or shorter pane still shows the end.
  view.resize(300, 150);
  QApplication::processEvents();
  EXPECT_TRUE(last_line_shown());
}

TEST_F(LogViewTest, ALongLineWrapsAtThePaneWidthWithoutSidewaysScrolling) {
  append_lines(3);
  // 18 characters and 24 times 18 more make 450, several rows at this pane's width.
  const QString long_line =
      QString("RX [READ PARAMS]: ") + QString("C0 00 00 1A 17 44 ").repeated(24);
  ASSERT_GE(long_line.size(), 440);
  view.append(long_line);
  QApplication::processEvents();
  EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
  EXPECT_TRUE(view.verticalScrollBar()->isVisible());
  const QRect rect = view.lineRect(view.lineCount() - 1);
  const int chars_across = view.viewport()->width() / view.fontMetrics().horizontalAdvance('0');
  // The font is fixed-pitch, so the division gives the rows the text fills at the least: with 90
  // characters across, 450 / 90 = 5. Margins or breaks between words can only add rows.
  EXPECT_GE(rect.height(), spacing() * (long_line.size() / chars_across));
  EXPECT_LE(rect.right(), view.viewport()->rect().right());
  // Its last character is drawn inside the pane, on a row below its first.
  const QRect first = view.characterRect(view.text().line_start(view.lineCount() - 1));
  // The line ends in a space, so the last visible character is the one before it, at size() - 2.
  const QRect last = view.characterRect(view.text().size() - 2);
  EXPECT_TRUE(view.viewport()->rect().contains(last)) << last.x() << "," << last.y();
  EXPECT_GT(last.top(), first.top() + 2 * spacing());
  // Wrapping is for display alone: the stored line gets no breaks from it.
  EXPECT_EQ(view.text().line(view.lineCount() - 1), long_line);
}

TEST_F(LogViewTest, TheWheelTheKeysAndTheScrollBarMoveThroughTheLog) {
  append_lines(200);
  QScrollBar* bar = view.verticalScrollBar();
  // Appending has left the bar at its maximum, so any move up shows as a smaller value.
  const int end = bar->maximum();
  const QPoint middle = view.viewport()->rect().center();
  // An angle delta of 120 is one notch of a common wheel, and positive turns it away from the
  // user, towards earlier lines.
  QWheelEvent up(middle, view.viewport()->mapToGlobal(middle), {}, {0, 120}, Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &up);
  EXPECT_LT(bar->value(), end);
  view.setFocus();
  QTest::keySequence(&view, QKeySequence::MoveToStartOfDocument);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(view.lineRect(0).top(), LogView::kMargin);
  QTest::keyClick(&view, Qt::Key_PageDown);
  EXPECT_GT(bar->value(), 0);
  bar->setValue(100);
  EXPECT_FALSE(view.lineRect(100).isNull());
  EXPECT_TRUE(view.lineRect(99).isNull());
  QTest::keySequence(&view, QKeySequence::MoveToEndOfDocument);
  EXPECT_TRUE(last_line_shown());
}

// ---- Accessibility -------------------------------------------------------------------------

TEST_F(LogViewTest, TheAccessibleTextIsTheWholeLogText) {
  view.append("first\nsecond");
  view.append(kCyrillic);
  append_lines(100);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::EditableText);
  // The role is the same for text that can be edited; this state is what tells a screen reader
  // that it can't be.
  EXPECT_TRUE(accessible->state().readOnly);
  EXPECT_TRUE(accessible->state().multiLine);
  EXPECT_EQ(accessible->text(QAccessible::Value), view.toPlainText());
  QAccessibleTextInterface* text = accessible->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), view.toPlainText().size());
  EXPECT_EQ(text->text(0, text->characterCount()), view.toPlainText());
  // "first" and its break fill offsets 0 to 5, so "second" is 6 up to, but not including, 12.
  EXPECT_EQ(text->text(6, 12), "second");
}

TEST_F(WindowTest, TheWindowsLogReadsTheSameOnTheAccessibilityBus) {
  window->_log("a\nb");
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window->log);
  ASSERT_NE(accessible, nullptr);
  ASSERT_NE(accessible->textInterface(), nullptr);
  EXPECT_EQ(accessible->text(QAccessible::Value), window->log->toPlainText());
  // The stamp stands once, before the first line; the message's second line follows without one.
  EXPECT_TRUE(window->log->toPlainText().endsWith("] a\nb"));
}

TEST_F(LogViewTest, TheAccessibleSelectionAndGeometryMatchTheView) {
  append_lines(30);
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->selectionCount(), 0);
  // A line near the end, since appending leaves the end in sight and the geometry checks below
  // need a character that is shown.
  const auto start = static_cast<int>(view.text().line_start(28));
  text->setSelection(0, start, start + 7);
  EXPECT_EQ(view.selectedText(), "line 28");
  // Values no selection can have, so a call that leaves them unset is noticed.
  int from = -1, to = -1;
  text->selection(0, &from, &to);
  EXPECT_EQ(from, start);
  EXPECT_EQ(to, start + 7);
  // A character's rectangle on screen leads back to that character.
  const int five = start + 5;
  const QRect on_screen = text->characterRect(five);
  ASSERT_FALSE(on_screen.isNull());
  // The accessible rectangle is in screen coordinates, unlike the view's own, and offsetAtPoint
  // takes the same, so the point goes back without mapping.
  EXPECT_EQ(text->offsetAtPoint({on_screen.left() + 1, on_screen.center().y()}), five);
  EXPECT_TRUE(text->characterRect(0).isNull()) << "scrolled away";
}

}  // namespace
}  // namespace e32::testing
