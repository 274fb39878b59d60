// Widgets sized in characters, as desktop toolkits count them, and the log's font.
#pragma once

#include <QFont>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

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

// Frames keep 8 pixels left and right and 4 above and below. Grid cells are 8 pixels apart
// across and 4 down, not 16 and 8, and sit 6 pixels inside their frame: the Linux desktop fonts
// are wider and taller than the 9-point Windows font the layout was drawn for, and the
// parameter grid must fit 760 pixels across with 18 log lines below it in 720.
inline constexpr int kPadX = 8;
inline constexpr int kPadY = 4;
inline constexpr int kCellGapX = 8;
inline constexpr int kCellInsetX = 6;

// The grid of a frame's fields, with the spacing above.
QGridLayout* padded_grid(QWidget* frame);

// A field's caption, right-aligned beside its widget.
QLabel* caption();

}  // namespace e32
