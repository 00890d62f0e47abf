"""Starts the Orca screen reader for a test, writing what it would speak to a
log: the same start as Orca's own launcher, under a process name of its own.

Usage: run_orca.py LOG_FILE. Orca's launcher names its process "orca" and
refuses to start while any other process of that name runs for the user, on
the whole machine; its --replace would kill that other screen reader. This
start leaves every other Orca alone. Key echo is off, so that typed digits are
not spoken back and taken for a number the program said; the position of an
object among its siblings ("2 of 3") is spoken. The log is written line by
line as Orca goes, so a test reads what has been said at once.
"""

import ctypes
import sys

from orca import debug

PROCESS_NAME = b"zet-orca"


def name_process(name):
    """Gives the process its own name (PR_SET_NAME)."""
    libc = ctypes.CDLL("libc.so.6")
    libc.prctl(15, ctypes.c_char_p(name), 0, 0, 0)


def main():
    name_process(PROCESS_NAME)
    sys.argv[0] = PROCESS_NAME.decode()
    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")

    from orca import orca

    manager = orca.getSettingsManager()
    manager.activate(None, {"enableKeyEcho": False, "enablePositionSpeaking": True})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
