// The README's wiring page in the window's language.
#pragma once

#include <QString>

namespace e32 {

// The README's Wiring section, paragraph by paragraph, list item by list item and table cell
// by table cell; what the language has no words for stays as the README writes it.
QString wiring_page(const QString& markdown);

}  // namespace e32
