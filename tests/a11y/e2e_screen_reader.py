#!/usr/bin/python3
"""The built program as a screen reader meets it, over AT-SPI.

Run inside atspi_session.sh, which provides the display and the buses:
    atspi_session.sh /usr/bin/python3 e2e_screen_reader.py <array-loops executable>
It starts the program, finds it on the accessibility bus, reads the idle window, presses
Start, Next and Stop through their actions as a reader does, and after each press checks the
events the reader hears and what the cells, listing rows and screen say. Then it runs again
by keyboard alone, with real key presses on the X display, and follows the focus.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

from checks import Checks

APP_NAME = "array-loops"
UNKNOWN = "?!"
NOT_USED = "не используется"
READ = "чтение"
WRITTEN = "запись"
END_MESSAGE = "Программа закончена..."

TITLE = "Одномерные массивы. Циклы со счетчиком. ЕГЭ 2011."

WATCHED_EVENTS = (
    "focus:",
    "object:text-changed",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
)


def pump(seconds, done=lambda: False):
    """Lets events arrive for up to the given time, or until done() holds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if done():
            return True
        time.sleep(0.02)
    return done()


def find_application(program, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if program.poll() is not None:
            raise RuntimeError("the program ended with %d before it showed up" % program.returncode)
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == APP_NAME and app.get_process_id() == program.pid:
                return app
        time.sleep(0.2)
    raise RuntimeError("the program did not show up on the accessibility bus")


def find(app, role, name):
    found = pyatspi.findDescendant(app, lambda a: a is not None and a.getRole() == role and
                                   a.name == name)
    if found is None:
        raise RuntimeError("nothing of role %s named %r" % (role, name))
    return found


def fresh(accessible):
    """Asks the program itself, past what the client side keeps."""
    accessible.clear_cache()
    return accessible


def text_of(accessible):
    text = fresh(accessible).queryText()
    return text.getText(0, text.characterCount)


def cell(accessible):
    return text_of(accessible), fresh(accessible).description


def can_press(button):
    return fresh(button).getState().contains(pyatspi.STATE_SENSITIVE)


def has_focus(accessible):
    return fresh(accessible).getState().contains(pyatspi.STATE_FOCUSED)


def xdotool(*args):
    return subprocess.run(["xdotool"] + list(args), check=True, capture_output=True,
                          text=True, stdin=subprocess.DEVNULL).stdout


def press(button):
    action = button.queryAction()
    names = [action.getName(k) for k in range(action.nActions)]
    action.doAction(names.index("Press"))


def registered_events():
    """The events the accessibility registry passes on to listeners, as it lists them."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 10000,
                                None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    try:
        listed = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                               "org.a11y.atspi.Registry", "GetRegisteredEvents", None,
                               GLib.VariantType("(a(ss))"), Gio.DBusCallFlags.NONE, 10000,
                               None).unpack()[0]
    finally:
        bus.close_sync(None)
    return {event.rstrip(":") for _, event in listed}


class Recorder:
    """What a reader hears: (event type, source name, inserted text) in arrival order."""

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self.on_event, *WATCHED_EVENTS)

    def listening(self):
        """Whether the registry lists every event listened to, so that the program, which
        asks the registry, sends them. It spells "object:text-changed" "Object:TextChanged"."""
        def spelt(event):
            return ":".join("".join(w.capitalize() for w in part.split("-"))
                            for part in event.rstrip(":").split(":"))
        return {spelt(e) for e in WATCHED_EVENTS} <= registered_events()

    def on_event(self, event):
        try:
            source = event.source.name
        except Exception:  # the source may be gone already
            source = None
        data = event.any_data if isinstance(event.any_data, str) else None
        self.heard.append((event.type, source, data))

    def has(self, kind, source, data=None):
        return any(k.startswith(kind) and s == source and (data is None or d == data)
                   for k, s, d in self.heard)

    def clear(self):
        self.heard = []


def main():
    exe = sys.argv[1]
    checks = Checks()
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([exe], env=env, stdin=subprocess.DEVNULL)
    try:
        app = find_application(program)
        checks.equal([w.name for w in app if w is not None and w.getRole() == pyatspi.ROLE_FRAME],
                     [TITLE], "the program is on the accessibility bus with its one window")
        buttons = {name: find(app, pyatspi.ROLE_PUSH_BUTTON, name)
                   for name in ("Start", "Next", "Stop", "Auto", "Pause")}
        cells = {name: find(app, pyatspi.ROLE_LABEL, name)
                 for name in ["i"] + ["A[%d]" % k for k in range(11)]}
        screen = find(app, pyatspi.ROLE_TEXT, "Экран")
        row6 = "Строка 6: for i := 0 to 10 do"
        row7 = "Строка 7: A[i] := i - 1;"
        active = ", активный блок"
        current = ", текущая строка"
        rows = pyatspi.findAllDescendants(app, lambda a: a is not None and a.getRole() ==
                                          pyatspi.ROLE_LABEL and a.name.startswith("Строка "))

        def current_rows():
            return [n for n in (fresh(r).name for r in rows) if current in n]

        # Idle: nothing has run.
        checks.equal({n: can_press(b) for n, b in buttons.items()},
                     {"Start": True, "Next": False, "Stop": False, "Auto": True, "Pause": False},
                     "idle: Start and Auto can be pressed")
        checks.equal({n: cell(c) for n, c in cells.items()},
                     {n: (UNKNOWN, NOT_USED) for n in cells},
                     "idle: every cell says ?! and not used")
        names = [fresh(r).name for r in rows]
        checks.expect(len(names) == 15 and row6 + active in names and not current_rows(),
                      "idle: of the 15 rows, row 6 is spoken as part of the active block, none "
                      "as the current line", repr(names))
        checks.equal(text_of(screen), "", "idle: the screen is empty")

        recorder = Recorder()
        checks.expect(pump(10, recorder.listening), "the registry passes the events on",
                      repr(registered_events()))

        # Start performs step 0: i := 0, written; line 6 becomes current.
        recorder.clear()
        press(buttons["Start"])
        checks.expect(pump(10, lambda: recorder.has("object:text-changed:insert", "i", "0")),
                      "Start: the reader hears i's new value 0", repr(recorder.heard))
        pump(10, lambda: can_press(buttons["Next"]))
        checks.equal(cell(cells["i"]), ("0", WRITTEN), "Start: i says 0, written")
        checks.expect(recorder.has("object:property-change:accessible-description", "i"),
                      "Start: the reader hears i's mark change", repr(recorder.heard))
        checks.equal(fresh(find(app, pyatspi.ROLE_LABEL, row6 + current + active)).name,
                     row6 + current + active, "Start: row 6 is the current line")
        checks.expect(recorder.has("object:property-change:accessible-name",
                                   row6 + current + active),
                      "Start: the reader hears row 6 become the current line", repr(recorder.heard))

        # Next performs step 10: A[0] := -1, written; i read.
        recorder.clear()
        press(buttons["Next"])
        checks.expect(pump(10, lambda: recorder.has("object:text-changed:insert", "A[0]", "-1")),
                      "Next: the reader hears A[0]'s new value -1", repr(recorder.heard))
        pump(10, lambda: cell(cells["i"])[1] == READ)
        checks.equal(cell(cells["A[0]"]), ("-1", WRITTEN), "Next: A[0] says -1, written")
        checks.equal(cell(cells["i"]), ("0", READ), "Next: i says 0, read")
        checks.equal({n: cell(c) for n, c in cells.items() if n not in ("i", "A[0]")},
                     {n: (UNKNOWN, NOT_USED) for n in cells if n not in ("i", "A[0]")},
                     "Next: the other cells still say ?! and not used")
        checks.expect(not recorder.has("object:text-changed", "A[1]"),
                      "Next: nothing is heard from a cell that did not change", repr(recorder.heard))
        pump(10, lambda: current_rows() == [row7 + current + active])
        checks.equal(current_rows(), [row7 + current + active], "Next: row 7 is the current line")

        # Stop ends the run: the end message on the screen, every cell back to ?!.
        recorder.clear()
        press(buttons["Stop"])
        checks.expect(pump(10, lambda: recorder.has("object:text-changed:insert", "Экран")),
                      "Stop: the reader hears the screen change", repr(recorder.heard))
        pump(10, lambda: can_press(buttons["Start"]))
        checks.equal(text_of(screen), END_MESSAGE + "\n", "Stop: the screen holds the end message")
        checks.equal({n: cell(c) for n, c in cells.items()},
                     {n: (UNKNOWN, NOT_USED) for n in cells},
                     "Stop: every cell says ?! and not used again")

        # By keyboard: the window gets the X input focus (there is no window manager to give
        # it), then Space and Tab do what the mouse did.
        window = xdotool("search", "--onlyvisible", "--name", TITLE).split()[0]
        xdotool("windowfocus", "--sync", window)
        checks.expect(pump(10, lambda: has_focus(buttons["Start"])),
                      "keyboard: Stop took the focus from Next, and the run's end gave it to Start")
        recorder.clear()
        xdotool("key", "Tab")
        checks.expect(pump(10, lambda: recorder.has("focus:", "Auto")),
                      "keyboard: Tab, and the reader hears the focus reach Auto",
                      repr(recorder.heard))
        recorder.clear()
        xdotool("key", "shift+Tab")
        checks.expect(pump(10, lambda: recorder.has("focus:", "Start")),
                      "keyboard: Shift+Tab, and the reader hears the focus reach Start",
                      repr(recorder.heard))
        xdotool("key", "space")
        checks.expect(pump(10, lambda: has_focus(buttons["Next"])),
                      "keyboard: Space presses Start and the focus goes on to Next")
        checks.equal(cell(cells["i"]), ("0", WRITTEN), "keyboard: the run has started")
        recorder.clear()
        xdotool("key", "space")
        checks.expect(pump(10, lambda: recorder.has("object:text-changed:insert", "A[0]", "-1")),
                      "keyboard: Space presses Next, and the reader hears A[0]'s new value -1",
                      repr(recorder.heard))
        checks.equal(cell(cells["A[0]"]), ("-1", WRITTEN), "keyboard: A[0] says -1, written")

        # Space alone to the end of the run: the last step takes the focus from Next, and it
        # goes to Start, so the next Space begins a new run by hand, not an automatic one.
        xdotool("key", "--delay", "20", *["space"] * 90)
        checks.expect(pump(30, lambda: can_press(buttons["Start"]) and has_focus(buttons["Start"])),
                      "keyboard: Space to the end of the run, and the focus is on Start")
        checks.equal(text_of(screen).splitlines()[-1:], [END_MESSAGE],
                     "keyboard: the run has ended with the end message")
        xdotool("key", "space")
        checks.expect(pump(10, lambda: has_focus(buttons["Next"])),
                      "keyboard: Space presses Start again and the focus goes on to Next")
        checks.equal({n: can_press(b) for n, b in buttons.items()},
                     {"Start": False, "Next": True, "Stop": True, "Auto": False, "Pause": True},
                     "keyboard: the new run is stepped by hand")
        checks.equal(cell(cells["i"]), ("0", WRITTEN), "keyboard: the new run has taken step 0")
    except Exception as error:  # a missing object or a dead program ends the test, reported
        checks.expect(False, "the conversation with the program", str(error))
    finally:
        program.terminate()
        try:
            program.wait(5)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()

    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
