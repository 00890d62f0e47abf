#pragma once

class QAccessibleInterface;
class TEdit;
class TMemo;

// The texts of the question box and of the fields as screen readers read
// them: the text, the caret, the selection, where each character lies, and
// the line at an offset. Which control gets which interface is decided in
// ControlInterfaces; names and descriptions are Names'.
namespace Accessible {

// A single-line field: its one line is its whole text.
QAccessibleInterface* EditInterface(TEdit* edit);

// The read-only question box, read by the lines it shows once the user moves
// its caret, and whole before.
QAccessibleInterface* MemoInterface(TMemo* memo);

} // namespace Accessible
