#!/usr/bin/python3
"""The program's window as a screen reader sees it: read from outside through AT-SPI.

  accessible_tree.py check PID WINDOW_TABLE NAMES_TABLE
      Every control of the window table, found by its place, against the names table: its name,
      role and states, and the field a label names. Prints each mismatch; exit 1 when any.
  accessible_tree.py text PID CONTROL WINDOW_TABLE
      The control's text through AT-SPI's text interface.
  accessible_tree.py watch PID SECONDS
      Until the time is up prints "insert<TAB>name<TAB>text" for each text inserted into a control
      (what a reader that follows the field hears) and "description<TAB>name<TAB>text" for each new
      description of a control (what Orca speaks of the focused control).

Exit 2 when the program's window is not on the accessibility bus (yet).
"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def read_table(path):
    """Rows of a tab-separated table, comment lines left out."""
    with open(path, encoding="utf-8") as table:
        return [line.rstrip("\n").split("\t") for line in table if line.strip() and not line.startswith("#")]


def main_window(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_process_id() != pid:
            continue
        # Its one top-level window: the main window.
        if app.get_child_count() > 0 and app.get_child_at_index(0) is not None:
            return app.get_child_at_index(0)
    sys.stderr.write("the program's window is not on the accessibility bus\n")
    sys.exit(2)


def controls_by_place(window, pid, window_table):
    """Each control of the window table (by name), found among the window's children by its place."""
    # Places on the screen, from the client area's top-left (which the window's own box is).
    origin = window.get_extents(Atspi.CoordType.SCREEN)
    children = {}
    for i in range(window.get_child_count()):
        child = window.get_child_at_index(i)
        box = child.get_extents(Atspi.CoordType.SCREEN)
        children[(box.x - origin.x, box.y - origin.y)] = child
    found = {}
    for row in window_table:
        if row[0] in ("title", "client"):
            continue
        found[row[1]] = children.get((int(row[3]), int(row[4])))
    return found


def states_of(accessible):
    return {state.value_nick for state in accessible.get_state_set().get_states()}


def labelled_by(accessible):
    names = []
    for relation in accessible.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
    return names


def check_states(what, accessible, wanted):
    """Each wanted state present; "-x" wants x absent."""
    states = states_of(accessible)
    faults = []
    for state in wanted.split():
        absent = state.startswith("-")
        if (state.lstrip("-") in states) == absent:
            faults.append("%s: state %s, has [%s]" % (what, state, " ".join(sorted(states))))
    return faults


def check(pid, window_table, names_table):
    window = main_window(pid)
    controls = controls_by_place(window, pid, read_table(window_table))
    faults = []
    for control, name, role, states, label in ((row + [""] * 5)[:5] for row in read_table(names_table)):
        accessible = window if control == "window" else controls.get(control)
        if accessible is None:
            faults.append("%s: not found at its place" % control)
            continue
        if accessible.get_name() != name:
            faults.append("%s: name [%s], expected [%s]" % (control, accessible.get_name(), name))
        if accessible.get_role_name() != role:
            faults.append("%s: role [%s], expected [%s]" % (control, accessible.get_role_name(), role))
        faults += check_states(control, accessible, states)
        if label and labelled_by(accessible) != [label]:
            faults.append("%s: labelled by %s, expected [%s]" % (control, labelled_by(accessible), label))
        print("%s\t%s\t%s\t%s" % (control, accessible.get_name(), accessible.get_role_name(),
                                  " ".join(sorted(states_of(accessible)))))
    for fault in faults:
        print("FAULT " + fault)
    return 1 if faults else 0


def text(pid, control, window_table):
    accessible = controls_by_place(main_window(pid), pid, read_table(window_table)).get(control)
    if accessible is None:
        sys.stderr.write("%s not found at its place\n" % control)
        return 1
    print(Atspi.Text.get_text(accessible, 0, Atspi.Text.get_character_count(accessible)))
    return 0


def watch(pid, seconds):
    main_window(pid)  # the program is there before the watch begins

    kinds = {"object:text-changed:insert": "insert",
             "object:property-change:accessible-description": "description"}

    def heard(event):
        if event.source.get_process_id() == pid:
            # A description that is no text (an object) is nothing a reader can speak.
            said = event.any_data if isinstance(event.any_data, str) else "<%s>" % type(event.any_data).__name__
            print("%s\t%s\t%s" % (kinds[event.type], event.source.get_name(), said), flush=True)

    listener = Atspi.EventListener.new(heard)
    for kind in kinds:
        listener.register(kind)
    print("listening", flush=True)
    loop = GLib.MainLoop()
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()
    return 0


def run():
    Atspi.init()
    command, pid = sys.argv[1], int(sys.argv[2])
    if command == "check":
        return check(pid, sys.argv[3], sys.argv[4])
    if command == "text":
        return text(pid, sys.argv[3], sys.argv[4])
    if command == "watch":
        return watch(pid, float(sys.argv[3]))
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(run())
