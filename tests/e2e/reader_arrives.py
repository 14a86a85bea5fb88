"""The screen reader meets the game however the session starts them: Orca
turned on while the game is up, the accessibility registry restarted
mid-game, and the accessibility bus launcher hung (SIGSTOP) before the game
starts. The game is started as a desktop session starts it, with no setting
of Qt's accessibility."""

import os
import re
import signal
import time

from common import Failure, check, log, wait_until
from play import board, flow, start_without_sound, try_letter
from screenreader import ScreenReader

# Generous bounds on a shared, busy machine; the benchmarks and the
# developers' notes give the figures themselves (the window within 1 s, the
# screen reader within 1 s of being ready).
WINDOW_BOUND = 10.0
SPEECH_BOUND = 10.0


def speaks_the_game(reader, since, what):
    """Waits until the screen reader speaks the game's window or its focused
    control; logs and returns the seconds since `since`."""
    def heard():
        return any("Vorrel frame" in said or said.startswith("Naam") for said in reader.spoken())
    try:
        wait_until(heard, "the screen reader to speak the game", timeout=SPEECH_BOUND)
    except Failure as failure:
        raise Failure("%s %s; it said: %r" % (failure, what, reader.spoken()))
    took = time.monotonic() - since
    log("the screen reader spoke the game %.2f s after %s: %r" % (took, what, reader.spoken()))
    return took


def plays_by_ear(game, reader):
    """A start and a try, each told once."""
    at = len(reader.spoken())
    start_without_sound(game)
    at = reader.told_once(at, board("leeg, leeg, leeg"))
    try_letter(game, "a")
    reader.told_once(at, board("A, A, leeg"))


@flow
def screen_reader_turned_on_later(game, args):
    """The game is up before Orca: once Orca is ready it speaks the game's
    window and focused control, and the game plays by ear."""
    game.start_game()
    game.wait_for_focus("Naam")
    time.sleep(2)  # the player turns the screen reader on a while later
    reader = ScreenReader(game)
    speaks_the_game(reader, time.monotonic(), "it was ready")
    plays_by_ear(game, reader)


def a11y_bus(game):
    return re.search(r'string "([^"]+)"', game.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"])).group(1)


def registry_pid(game, bus):
    """The process of the accessibility registry, as the bus knows it."""
    out = game.run(["dbus-send", "--bus=" + bus, "--print-reply", "--dest=org.freedesktop.DBus",
                    "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                    "string:org.a11y.atspi.Registry"])
    found = re.search(r"uint32 (\d+)", out)
    return int(found.group(1)) if found else None


def listed_pids(game, bus):
    """The processes of the applications the registry lists (it is started
    anew by the bus if need be)."""
    out = game.run(["dbus-send", "--bus=" + bus, "--print-reply", "--dest=org.a11y.atspi.Registry",
                    "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible.GetChildren"])
    pids = []
    for name in re.findall(r'string "(:[0-9.]+)"', out):
        pid = re.search(r"uint32 (\d+)", game.run(
            ["dbus-send", "--bus=" + bus, "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:" + name]))
        if pid:
            pids.append(int(pid.group(1)))
    return pids


@flow
def registry_restarted(game, args):
    """The accessibility registry ends mid-game and the bus starts a new one:
    the new registry lists the game, Orca goes on speaking it, and an Orca
    started from then on finds it too."""
    reader = ScreenReader(game)
    game.start_game()
    speaks_the_game(reader, time.monotonic(), "the start")
    bus = a11y_bus(game)
    check(game.game.pid in listed_pids(game, bus), "the registry lists the game at the start")
    old = registry_pid(game, bus)
    check(old is not None, "the accessibility registry runs")
    log("registry %d ended" % old)
    os.kill(old, signal.SIGTERM)
    wait_until(lambda: _ended(old), "the registry to end")

    def new_registry():
        listed_pids(game, bus)  # a call to the registry has the bus start a new one
        pid = registry_pid(game, bus)
        return pid if pid not in (None, old) else None
    log("new registry %d" % wait_until(new_registry, "a new registry"))
    wait_until(lambda: game.game.pid in listed_pids(game, bus), "the new registry to list the game")
    plays_by_ear(game, reader)

    # The player turns the screen reader off and on again.
    reader.stop()
    reader = ScreenReader(game)
    speaks_the_game(reader, time.monotonic(), "the new screen reader was ready")
    at = len(reader.spoken())
    try_letter(game, "p")
    reader.told_once(at, board("A, A, P"))


def _ended(pid):
    """Gone, or a zombie not yet reaped."""
    try:
        with open("/proc/%d/stat" % pid) as file:
            return file.read().split(") ", 1)[1].startswith("Z")
    except OSError:
        return True


@flow
def bus_launcher_hung(game, args):
    """The accessibility bus launcher stops answering (SIGSTOP) before the
    game starts and answers again once the window is active: the window
    shows within the bound, and then Orca speaks it and the game plays by
    ear."""
    reader = ScreenReader(game)
    # The harness's own reading of the tree connects now, while the launcher answers.
    import pyatspi
    pyatspi.Registry.getDesktop(0).get_child_count()
    launcher = game.launcher()
    os.kill(launcher.pid, signal.SIGSTOP)
    try:
        since = time.monotonic()
        game.launch()
        game.window = wait_until(game._find_window, "the game window", timeout=60)
        took = time.monotonic() - since
        log("the window showed %.2f s after the start, the launcher hung" % took)
        check(took < WINDOW_BOUND, "the window showed only after %.1f s with the launcher hung" % took)
        wait_until(game._main_active, "the window to be active")
        time.sleep(0.5)  # activated and focused well before the launcher answers
    finally:
        os.kill(launcher.pid, signal.SIGCONT)
    speaks_the_game(reader, time.monotonic(), "the launcher answered again")
    game.wait_for_window()
    plays_by_ear(game, reader)
