"""The game as a screen-reader user meets it: Debian's screen reader Orca, and
presses and reads straight through the accessibility bus (AT-SPI).

Orca runs headless in the session's D-Bus and X server with speech and
braille disabled; what it would say is taken from its debug output, where
every utterance is a "SPEECH OUTPUT" line. Orca writes that file through a
block buffer, so the utterances of a short game would only arrive when it
ends; the file given to Orca is therefore a pseudo-terminal, which Python
writes line by line, and a thread here reads the other end as it comes. Its
settings live in the session's own home folder, so nothing of the machine's
desktop is read or changed.

Orca refuses to start while another process named orca of the same user
exists (it asks `pgrep -u UID -x orca`), and it would be told apart from
another flow's Orca by nothing. Each flow therefore runs in a PID namespace
of its own (tests/support/own-world.sh), where its Orca is the only one; a
flow never replaces, stops or waits for an Orca it did not start. Without
that namespace the flow skips (CTest's skip code) rather than meet another
Orca.
"""

import os
import pty
import re
import sys
import threading
import time
import tty

from accessibility import role_name
from common import Failure, check, check_equal, log, stop_process, wait_until

SKIPPED = 77  # CTest's SKIP_RETURN_CODE

_SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)' ?(?:\{|None$)", re.MULTILINE)
_STARTED = re.compile(r"Startup complete|ORCA: Starting Atspi main event loop")


class ScreenReader:
    """Orca, started before the game so it sees the window appear, or while
    the game runs, as a player turns it on."""

    def __init__(self, game):
        if os.environ.get("VORREL_OWN_WORLD") != "yes":
            print("skipped: the screen reader needs a PID namespace of its own, where no other Orca of "
                  "this user runs (run the flow through ctest, which starts it in tests/support/own-world.sh; "
                  "that needs user namespaces as an ordinary user)", flush=True)
            sys.exit(SKIPPED)
        self._text = []
        self._lock = threading.Lock()
        master, slave = pty.openpty()
        tty.setraw(slave)  # the lines as written, no carriage returns added
        self._master = master
        threading.Thread(target=self._drain, daemon=True).start()
        # No desktop settings daemon here: Orca keeps its settings in memory.
        # Speech stays on, as Orca 48 (Debian 13) logs a message it presents
        # (a notification among them) only then, but its speech server is out
        # of reach: an address on no network, which the speech library will
        # not start a server for.
        env = dict(game.env, GSETTINGS_BACKEND="memory", SPEECHD_ADDRESS="inet_socket:192.0.2.1:6560")
        self._process = game._spawn("orca", ["orca", "--disable", "braille", "--debug-file", os.ttyname(slave)],
                                    env=env)
        # Held open here too: the other end reads nothing once no one holds this one.
        self._slave = slave
        # Orca 43 (Debian 12) says "Startup complete", Orca 48 (Debian 13)
        # only that its event loop starts.
        wait_until(lambda: _STARTED.search(self._read()), "the screen reader to start", timeout=60)
        # Orca asks the accessibility registry for the events it listens to,
        # and the game's Qt asks the registry, when its accessibility starts,
        # which events anyone listens to: the game starts only once the
        # registry lists Orca's (the window's activation among them), so it
        # never starts before the screen reader is really listening.
        bus = re.search(r'string "([^"]+)"', game.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"])).group(1)
        wait_until(lambda: '"Window:Activate:"' in game.run(
            ["dbus-send", "--bus=" + bus, "--print-reply", "--dest=org.a11y.atspi.Registry",
             "/org/a11y/atspi/registry", "org.a11y.atspi.Registry.GetRegisteredEvents"]),
            "the screen reader's events at the accessibility registry")
        log("screen reader running")

    def stop(self):
        """Ends this Orca (the flow's own), as a player turns it off."""
        stop_process(self._process)

    def _drain(self):
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:  # Orca has ended
                return
            if not chunk:
                return
            with self._lock:
                self._text.append(chunk.decode("utf-8", "replace"))

    def _read(self):
        with self._lock:
            return "".join(self._text)

    def spoken(self):
        """Everything the screen reader said so far, one utterance each, in order."""
        said = [match.group(1) for match in _SPOKEN.finditer(self._read())]
        # Orca 48 says a notification's role and its text apart; Orca 43 at once.
        joined = []
        for text in said:
            if joined and joined[-1] == "notification":
                joined[-1] += " " + text
            else:
                joined.append(text)
        return joined

    def wait_for_speech(self, text, start=0):
        """Waits until an utterance from `start` on contains `text`; returns
        the index after it, to look for what follows."""
        def found():
            for index, said in enumerate(self.spoken()[start:], start):
                if text in said:
                    return index + 1
            return None
        try:
            return wait_until(found, "the screen reader to say %r" % text)
        except Failure as failure:
            raise Failure("%s; after %r it said: %r" % (failure, self.spoken()[:start], self.spoken()[start:]))

    def told_once(self, at, text):
        """Waits for the notification `text` and checks that it is the only
        one told since `at`; returns the index after it."""
        after = self.wait_for_speech("notification " + text, at)
        notes = [said for said in self.spoken()[at:after] if said.startswith("notification")]
        check_equal(notes, ["notification " + text], "what was told")
        return after


# --- Straight through the accessibility bus -------------------------------------

def find_control(game, role, name):
    """The control of the main window with this role and name, showing or not."""
    def search(node):
        for index in range(node.get_child_count()):
            child = node.get_child_at_index(index)
            if child is None:
                continue
            if role_name(child) == role and child.get_name() == name:
                return child
            found = search(child)
            if found is not None:
                return found
        return None
    window = game.main_window()
    check(window is not None, "the main window is in the accessibility tree")
    control = search(window)
    check(control is not None, "a %s named %r in the main window" % (role, name))
    return control


def states(game, node):
    """The names of the states a control has now, e.g. "showing", "focusable"."""
    state_set = node.get_state_set()
    return sorted(state.value_nick for state in game.a11y.Atspi.StateType.__enum_values__.values()
                  if state_set.contains(state))


def press(game, name, bound=1.0):
    """Runs the first action of the push button with this name, as a screen
    reader's "activate" does, and checks that the call returns within `bound`
    seconds. Returns what the game answered: True for a press it takes, the
    error text of a refusal when it offers no action."""
    node = find_control(game, "push button", name)
    started = time.monotonic()
    try:
        answer = node.do_action(0)
    except Exception as error:  # noqa: BLE001 - the refusal and a time-out come as GLib errors
        # A control that offers no action refuses at once with an error reply;
        # a call the game does not answer ends in the bus's time-out error.
        answer = "error: %s" % error
    took = time.monotonic() - started
    log("press %r answered %r in %.3f s" % (name, answer, took))
    check(took < bound, "pressing %r returns within %.1f s, took %.1f s: %s" % (name, bound, took, answer))
    return answer
