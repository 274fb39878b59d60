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

// A one-line entry `chars` characters wide.
QLineEdit* entry(int chars);

}  // namespace e32
