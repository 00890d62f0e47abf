#pragma once

// While a menu holds the keyboard (the menu bar entered with Alt or F10, or a
// menu open), screen readers are told of no control taking the focus: moving
// from one menu to the next, Qt gives the focus back to the window's control
// for the moment between the one closing and the other opening, and a reader
// would read that control as if the menus had closed. A control that still
// has the focus once no menu holds the keyboard is told then. What the menus
// themselves tell is Qt's; what a control is called is Names'.
namespace Accessible {

// Holds back such focus notices from now on. Done once for the application,
// with the program's interfaces (ControlInterfaces).
void HoldFocusWhileMenusHoldKeyboard();

} // namespace Accessible
