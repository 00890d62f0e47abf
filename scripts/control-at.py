"""Prints where to click a control of the running program, found by the name
screen readers know it by: "X Y", the middle of the control on the screen.

Usage: control-at.py NAME [ROLE]. The program must be running on the same
accessibility bus. Only a control that is showing counts, so of two controls
that share a place and a name (the editor's two "OK") the one on screen is
found; ROLE (an AT-SPI role name such as "push button", "radio button",
"text", "combo box") tells a control from a label of the same text. Waits up
to ten seconds for the control to appear.
"""

import sys
import time

import pyatspi
from gi.repository import GLib

NAME = sys.argv[1]
ROLE = sys.argv[2] if len(sys.argv) > 2 else None


def wanted(node):
    return (
        node is not None
        and node.name == NAME
        and (ROLE is None or node.getRoleName() == ROLE)
        and node.getState().contains(pyatspi.STATE_SHOWING)
    )


def find():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "zet":
            return pyatspi.findDescendant(app, wanted)
    return None


deadline = time.monotonic() + 10
while True:
    try:
        control = find()
    except GLib.GError:
        control = None
    if control is not None:
        break
    if time.monotonic() > deadline:
        print("no showing control named %r" % NAME, file=sys.stderr)
        sys.exit(1)
    time.sleep(0.1)

x, y, width, height = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
print(x + width // 2, y + height // 2)
