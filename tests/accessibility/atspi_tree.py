"""What the AT-SPI tests share: finding the program and its controls in the
accessibility tree, waiting for them, and running their actions."""

import sys
import time

import pyatspi
from gi.repository import GLib

# A command that opens a modal dialog is answered only once the dialog closes;
# a short timeout lets the test go on meanwhile.
pyatspi.setTimeout(800, 15000)


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, seconds=10.0):
    """The first true result of probe() within the time, or the test fails."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = probe()
        except GLib.GError:
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail("no " + what)


def descendants(root):
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        try:
            stack.extend(reversed([node.getChildAtIndex(i) for i in range(node.childCount)]))
        except GLib.GError:
            pass


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find(root, role, name=None, only_showing=True):
    for node in descendants(root):
        if node.getRoleName() != role:
            continue
        if name is not None and node.name != name:
            continue
        if only_showing and not showing(node):
            continue
        return node
    return None


def find_all(root, role):
    return [node for node in descendants(root) if node.getRoleName() == role and showing(node)]


def act(node, *names):
    """Runs the node's action of one of the given names (or its first one)."""
    action = node.queryAction()
    index = 0
    for i in range(action.nActions):
        if action.getName(i) in names:
            index = i
            break
    try:
        action.doAction(index)
    except GLib.GError:
        # The command opened a modal window and is still running.
        pass
    # A button's press is an animated click; presses closer together are lost.
    time.sleep(0.3)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "zet":
            return app
    return None


def shown_dialog(app):
    """The program's dialog on screen, if one is."""
    for window in app:
        if window is not None and window.getRoleName() == "dialog" and showing(window):
            return window
    return None


def file_name_field(dialog):
    """The open dialog's field for the file's name."""
    for node in find_all(dialog, "text"):
        state = node.getState()
        if node.name.startswith(("File name", "Имя файла")) or state.contains(pyatspi.STATE_FOCUSED):
            if state.contains(pyatspi.STATE_EDITABLE):
                return node
    return None
