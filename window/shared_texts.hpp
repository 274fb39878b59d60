// The window's words for the English that shared code gives it: the form's captions, drop-down
// words and labels, the link's log lines and errors, the reasons a form or a profile is refused,
// and the README's wiring. e32ctl prints that English as it is, so the shared code stays in
// English and the window looks each text up by it, its values taken as %1, %2, ...
#pragma once

#include <QString>
#include <string_view>

namespace e32 {

// A caption, a drop-down's word or a live label of the form, in the window's language; the
// English as it is where that language has no word for it.
QString form_text(std::string_view english);
QString form_text(const QString& english);

// One line of the shared code's: a log line, an error, one fault of a profile.
QString shared_message(std::string_view english);

// The README's Wiring section, paragraph by paragraph, list item by list item and table cell
// by table cell; what the language has no words for stays as the README writes it.
QString wiring_page(const QString& markdown);

}  // namespace e32
