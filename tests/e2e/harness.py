"""Runs the real game on a private X server and reads it through its accessibility tree.

A Session starts, in this order, a desktop of its own (desktop.py: an Xvfb on
a free display, the openbox window manager, the accessibility bus) and the
game itself in a working directory of its own.
Input goes in through the X server's test extension with xdotool, as a player's
would; what the game shows is read back from the accessibility tree: labels,
status texts and message dialogs. Screenshots are taken only where the picture
itself is what a test is about.

Every wait polls with a deadline, and everything started here is stopped again,
also when a test fails.
"""

import re
import subprocess
import time

from accessibility import Accessibility, Dialog
from common import DEFAULT_TIMEOUT, POLL_INTERVAL, Failure, check, check_equal, log, wait_until
from desktop import Desktop
from pictures import picture_pixels, picture_size, rgb_bytes
from sounds import SoundWatch

# Longer than the double-click time (Qt takes 400 ms on a bare X server).
DOUBLE_CLICK_PAUSE = 0.6


class Session(Desktop):
    """The game on a desktop of its own (desktop.py)."""

    def __init__(self, program, workdir, sound_server=None, name="game", screen="1280x1024", top_panel=0):
        """`screen` is the X server's size; `top_panel` the height the window
        manager keeps free at the top of it, as a desktop's panel does."""
        super().__init__(screen, top_panel, ["pactl"] if sound_server else [])
        self.program = program
        self.workdir = workdir
        self.sound_server = sound_server
        self.sounds = None
        self.name = name
        # A command the game is started through (it must exec the game, so
        # the game keeps the process id that is watched).
        self.wrapper = []
        self.game = None
        self.window = None
        self.a11y = None
        self._last_click = (None, 0.0)  # (position, time) of the last single click

    def close(self):
        if self.sounds is not None:
            self.sounds.stop()
        super().close()

    # The game

    def start_game(self, until_window=True, **extra_env):
        """Starts the game in the working folder; unless told otherwise, waits
        until its main window shows (a report while the window is made comes
        before it: wait for that with wait_for_window afterwards)."""
        self.launch(**extra_env)
        if until_window:
            return self.wait_for_window()
        wait_until(self.a11y.app, "the game in the accessibility tree")
        return self

    def launch(self, **extra_env):
        """Starts the game and returns at once. It gets the environment a
        desktop session gives a program: no setting of Qt's accessibility
        (the desktop's own, given here, is left out; a flow that tries one
        passes it in `extra_env`)."""
        env = dict(self.env)
        env["QT_QPA_PLATFORM"] = "xcb"
        env.update(extra_env)
        if self.sound_server:
            env["PULSE_SERVER"] = self.sound_server
            self.sounds = SoundWatch(self.sound_server)
        self.game = self._spawn(self.name, self.wrapper + [self.program], cwd=self.workdir, env=env)
        if self.sounds is not None:
            self.sounds.pid = self.game.pid
        self.a11y = Accessibility(self.game.pid)
        return self

    def wait_for_window(self):
        self.window = wait_until(self._find_window, "the game window")
        wait_until(self.a11y.app, "the game in the accessibility tree")
        wait_until(lambda: self.main_window() is not None, "the main window in the accessibility tree")
        log("game window %s" % self.window)
        return self

    def _find_window(self):
        ids = [window for window, name in self._x_windows() if name == "Vorrel"]
        return ids[0] if len(ids) == 1 else None

    def _x_windows(self):
        """The game's mapped X windows with their titles (xdotool's own name
        search ignores case, and the caption of the main window differs from
        the dialogs' only in case)."""
        result = []
        for window in self.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.game.pid)]).split():
            if window.isdigit():
                result.append((window, self.run(["xdotool", "getwindowname", window]).rstrip("\n")))
        return result

    def icon_sizes(self):
        """The sizes of the icons the window offers the window manager
        (its _NET_WM_ICON property), as xprop lists them."""
        out = self.run(["xprop", "-id", self.window, "_NET_WM_ICON"])
        return [(int(width), int(height)) for width, height in re.findall(r"Icon \((\d+) x (\d+)\)", out)]

    def running(self):
        return self.game is not None and self.game.poll() is None

    def wait_for_exit(self, timeout=DEFAULT_TIMEOUT):
        try:
            return self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end within %.0f s" % timeout)

    # Reading what the game shows and plays

    def heard(self):
        """The sound files the game has played so far, in order."""
        if self.sounds is None:
            raise Failure("no sound server: set VORREL_PULSE_SERVER")
        return self.sounds.heard()

    def main_window(self):
        return self.a11y.main_window()

    def snapshot(self, roles=None):
        """The showing controls of the main window."""
        return self.a11y.controls(roles)

    def dialogs(self):
        """The message dialogs and error reports showing now."""
        result = []
        for name, window in self.a11y.windows():
            if name != "Vorrel":
                nodes = self.a11y.dialog_nodes(window)
                texts = [n.name for n in nodes if n.role == "label" and n.name]
                # The error report's icon is a label showing a picture, no text.
                icons = [n for n in nodes if n.role in ("icon", "image")
                         or (n.role == "label" and not n.name)]
                buttons = [n.name for n in nodes if n.role == "push button"]
                result.append(Dialog(name, "\n".join(texts), bool(icons), buttons))
        return result

    def status(self):
        """The four status-bar texts, by what they start with."""
        labels = [n.name for n in self.snapshot(("label",))]
        result = {}
        for prefix in ("Speler:", "Gewonnen:", "Verloren:", "Niveau:"):
            found = [text for text in labels if text.startswith(prefix)]
            result[prefix] = found[0] if len(found) == 1 else found or None
        return result

    def area(self, role, name):
        """Where the showing control of this role and name lies in the client
        area, (left, top, width, height), as the accessibility tree tells it."""
        return wait_until(lambda: self.a11y.area(role, name), "the %s %r to show" % (role, name))

    def centre(self, role, name):
        """The middle of a showing control in the client area."""
        left, top, width, height = self.area(role, name)
        return left + width // 2, top + height // 2

    def letter_slots(self, nodes=None):
        """The captions of the showing letter slots, left to right: the labels
        above the stage picture."""
        nodes = self.snapshot(("label",)) if nodes is None else nodes
        stage = self.a11y.area("image", "Galg")
        if stage is None:
            return ""
        slots = sorted((n.x, n.name) for n in nodes if n.role == "label" and n.y < stage[1])
        return "".join(name for _, name in slots)

    def wrong_letters(self, nodes=None):
        """The captions of the showing wrong-letter slots, row by row: the
        labels under their heading, beside the stage picture."""
        nodes = self.snapshot(("label",)) if nodes is None else nodes
        heading, stage = self.a11y.area("image", "Foute letters"), self.a11y.area("image", "Galg")
        if heading is None or stage is None:
            return ""
        slots = sorted((n.y, n.x, n.name) for n in nodes
                       if n.role == "label" and heading[1] + heading[3] <= n.y < stage[1] + stage[3])
        return "".join(name for _, _, name in slots)

    def start_panel_showing(self):
        return any(n.name == "Start" for n in self.snapshot(("push button",)))

    def focused(self):
        """The accessible name of the focused control of the main window."""
        names = [n.name for n in self.snapshot(("text",)) if n.focused]
        return names[0] if names else None

    def field_text(self, name):
        return self.a11y.field_text(name)

    def in_view(self, role, name):
        return self.a11y.in_view(role, name)

    # Waiting for what the game shows

    def wait_for_dialog(self, what="a dialog", timeout=DEFAULT_TIMEOUT):
        def one_dialog():
            dialogs = self.dialogs()
            if len(dialogs) > 1:
                raise Failure("more than one dialog: %r" % (dialogs,))
            return dialogs[0] if dialogs else None
        dialog = wait_until(one_dialog, what, timeout)
        log("dialog %r: %r" % (dialog.caption, dialog.text))
        return dialog

    def close_dialog(self, key="Return"):
        """Closes the showing dialog with a key and waits until it is gone (the
        next one may follow at once)."""
        dialog = wait_until(self._active_dialog, "the dialog to take the keyboard")
        self.key(key)
        wait_until(lambda: dialog not in self._dialog_windows(), "the dialog to close")

    def _dialog_windows(self):
        return [window for window, name in self._x_windows() if name == "vorrel"]

    def _active_dialog(self):
        focused = self.run(["xdotool", "getwindowfocus"]).strip()
        return focused if focused in self._dialog_windows() else None

    def expect_message(self, text, key="Return"):
        """Waits for a message dialog with exactly this text, then closes it."""
        dialog = self.wait_for_dialog("the message %r" % text)
        check_equal(dialog.text, text, "message text")
        check_equal(dialog.caption, "vorrel", "message caption")
        check(not dialog.has_icon, "a message dialog shows no icon: %r" % (dialog,))
        check_equal(dialog.buttons, ["OK"], "message dialog buttons")
        self.close_dialog(key)
        return dialog

    def expect_error(self, text, key="Return", timeout=DEFAULT_TIMEOUT):
        """Waits for an error report with exactly this text, then closes it."""
        dialog = self.wait_for_dialog("the error report %r" % text, timeout)
        check_equal(dialog.text, text, "error report text")
        check_equal(dialog.caption, "vorrel", "error report caption")
        check(dialog.has_icon, "an error report shows its icon: %r" % (dialog,))
        check_equal(dialog.buttons, ["OK"], "error report buttons")
        self.close_dialog(key)
        return dialog

    def expect_no_dialog(self, settle=0.8):
        """Checks that no dialog comes up within a short while."""
        deadline = time.monotonic() + settle
        while time.monotonic() < deadline:
            dialogs = self.dialogs()
            check(not dialogs, "unexpected dialog: %r" % (dialogs,))
            time.sleep(POLL_INTERVAL)

    def wait_for_status(self, prefix, text):
        return wait_until(lambda: self.status()[prefix] == text, "status %r" % text)

    def wait_for_slots(self, text):
        return wait_until(lambda: self.letter_slots() == text, "letter slots %r" % text)

    def wait_for_focus(self, name):
        return wait_until(lambda: self.focused() == name and self._main_active(),
                          "the focus on %r" % name)

    def _main_active(self):
        return self.run(["xdotool", "getwindowfocus"]).strip() == self.window

    # Input

    def click(self, x, y, repeat=1):
        # Two single clicks on one spot closer together than the double-click
        # time would be a double click to the game (no click on its second
        # press): wait that long, as a player clicking twice would.
        position, when = self._last_click
        if repeat == 1 and position == (x, y):
            time.sleep(max(0.0, when + DOUBLE_CLICK_PAUSE - time.monotonic()))
        args = ["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click"]
        if repeat > 1:
            args += ["--repeat", str(repeat), "--delay", "60"]
        self.run(args + ["1"], check=True)
        self._last_click = ((x, y), time.monotonic())

    def key(self, *keys):
        self.run(["xdotool", "key", "--clearmodifiers"] + list(keys), check=True)

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "20", text], check=True)

    def close_by_frame(self, how="key"):
        """Closes the main window through the window manager, as its frame's
        close box or the system's close key would: the manager asks the window
        to close (WM_DELETE_WINDOW)."""
        if how == "key":
            wait_until(self._main_active, "the main window to be active")
            self.key("alt+F4")
        else:
            self.run(["wmctrl", "-i", "-c", self.window], check=True)

    # Pictures

    def screenshot(self, area):
        """The pixels of an area of the client area, as RGB bytes."""
        x, y, width, height = area
        return rgb_bytes(["import", "-silent", "-window", self.window, "-crop",
                          "%dx%d+%d+%d" % (width, height, x, y), "+repage", "-depth", "8", "rgb:-"])

    def shows_picture(self, area, path):
        """True when the area shows the picture file from its top-left corner,
        cut at the area's edges."""
        width, height = picture_size(path)
        width, height = min(width, area[2]), min(height, area[3])
        return self.screenshot((area[0], area[1], width, height)) == picture_pixels(path, width, height)

    def wait_for_picture(self, area, path, what):
        return wait_until(lambda: self.shows_picture(area, path), what)
