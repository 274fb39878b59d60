// Widgets sized in characters, as desktop toolkits count them, and the log's font.
#pragma once

#include <QFont>
#include <QStringList>

class QComboBox;
class QLineEdit;

namespace e32 {

// Consolas at 9 points where the desktop has it, else the first fixed-pitch font that is there.
QFont log_font();

// A drop-down `chars` characters wide.
QComboBox* drop_down(const QStringList& items, int chars, bool editable = false);

// A drop-down of drop_down() as wide as its widest item where that is wider than its
// characters, as a translation may be; `chars` wide again where none is.
void fit_items(QComboBox* combo, int chars);

// A one-line entry `chars` characters wide.
QLineEdit* entry(int chars);

}  // namespace e32
