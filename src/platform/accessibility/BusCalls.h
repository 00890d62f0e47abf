#pragma once

// Calls that come over the accessibility bus (AT-SPI, on Linux), from a screen
// reader or any other program of the user's session, bounded before Qt's
// bridge answers them, for the arguments Qt takes without a bound of its own:
// the extents of a range are measured over the text only, a text inserted is
// at most as long as the text given, and a control not shown offers no action
// and takes none. Everything else, and every answer, is the bridge's, through
// the interfaces ControlInterfaces gives the controls.
namespace Accessible {

// Puts the bounds before the bridge as soon as it is on the bus, and at once if
// it is already. Done with the program's interfaces (ControlInterfaces).
void BoundBusCalls();

} // namespace Accessible
