#pragma once

class QAccessibleInterface;
class QLineEdit;
class TMemo;

// The texts of the question box and of the fields as screen readers read
// them: the text, the caret, the selection, where each character lies, and
// the character, word, sentence or line at an offset, each call answered at
// once whatever its arguments. Which control gets which interface is decided in
// ControlInterfaces; names and descriptions are Names'.
namespace Accessible {

// A single-line field, of the program's own or the text of a drop-down: its
// one line is its whole text.
QAccessibleInterface* EditInterface(QLineEdit* edit);

// The read-only question box, read by the lines it shows once the user moves
// its caret, and whole before.
QAccessibleInterface* MemoInterface(TMemo* memo);

} // namespace Accessible
