#!/usr/bin/python3
"""Prints what a screen reader finds in a running program: its AT-SPI accessibility tree.

Each line is role|name|actions, then the description and the notable states when there are any,
indented by depth. Run inside the program's D-Bus session with accessibility on, for example:

  dbus-run-session -- sh -c 'QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 build/app/vantrel & sleep 3;
                             scripts/atspi-tree.py vantrel; kill $!'

Needs python3-pyatspi (with at-spi2-core). Not used by the tests.
"""
import sys

import pyatspi

NOTABLE = [
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_FOCUSABLE, "focusable"),
    (pyatspi.STATE_PRESSED, "pressed"),
    (pyatspi.STATE_SELECTED, "selected"),
]


def describe(node):
    try:
        action = node.queryAction()
        actions = ",".join(action.getName(i) for i in range(action.nActions))
    except NotImplementedError:
        actions = ""
    fields = [node.getRoleName(), node.name or "", actions]
    if node.description:
        fields.append("description=" + node.description)
    states = node.getState()
    marks = [word for state, word in NOTABLE if states.contains(state)]
    if not states.contains(pyatspi.STATE_ENABLED):
        marks.append("unavailable")
    if not states.contains(pyatspi.STATE_VISIBLE):
        marks.append("invisible")
    if marks:
        fields.append("[" + " ".join(marks) + "]")
    return "|".join(fields)


def dump(node, depth=0):
    print("  " * depth + describe(node))
    for child in node:
        if child is not None:
            dump(child, depth + 1)


def main():
    wanted = sys.argv[1] if len(sys.argv) > 1 else "vantrel"
    desktop = pyatspi.Registry.getDesktop(0)
    found = False
    for application in desktop:
        if application is not None and application.name == wanted:
            dump(application)
            found = True
    if not found:
        print("no application named %r on the accessibility bus" % wanted, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
