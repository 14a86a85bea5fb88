"""A whole series against a sound server that stops answering (SIGSTOP), as a
hung server, a suspended sink or a stuck daemon looks to the game: every
sound holds the window at most its length and a 2 s margin, a server that
answers again is used again, and quitting does not wait for it.

The flow runs a sound server of its own, since stopping the shared one would
hold the other flows."""

import os
import signal
import subprocess
import time
import wave

from common import check, check_equal, log
from play import QUIT_BUTTON, click, flow, timed_start, try_letter

SOUND_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "sound-server.sh")

# What a sound may hold the game beyond its length, and slack for reading the
# window back on a shared, busy machine.
MARGIN = 2.0
SLACK = 3.0
# Longer than the time the game leaves a failed server alone.
RETRY_WAIT = 4.0


class PrivateServer:
    """A sound server in `folder`, started and stopped with the tests' script."""

    def __init__(self, folder):
        self.folder = folder
        self.address = None
        self.pid = None

    def __enter__(self):
        out = subprocess.run(["bash", SOUND_SERVER, "start", self.folder], stdout=subprocess.PIPE,
                             check=True, text=True, timeout=60).stdout
        self.address = out.strip().split("PULSE_SERVER=", 1)[1]
        with open(os.path.join(self.folder, "server.pid")) as file:
            self.pid = int(file.read())
        return self

    def __exit__(self, *exception):
        self.signal(signal.SIGCONT)
        subprocess.run(["bash", SOUND_SERVER, "stop", self.folder], check=False, timeout=60)
        return False

    def signal(self, number):
        try:
            os.kill(self.pid, number)
        except ProcessLookupError:
            pass


def seconds_of(path):
    with wave.open(path) as sound:
        return sound.getnframes() / sound.getframerate()


def held(what, seconds, length):
    """Checks that the window came back within the sound's bound."""
    log("%s held the window %.1f s (bound %.1f s)" % (what, seconds, length + MARGIN))
    check(seconds < length + MARGIN + SLACK, "%s held the window %.1f s" % (what, seconds))


def win(game, what, length):
    """Wins the game of AAP; the applause plays between the win message and
    the next-word question."""
    try_letter(game, "a")
    game.wait_for_slots("AA_")
    try_letter(game, "p", by="click")
    game.expect_message("Ans! Je hebt gewonnen! Goedzo!")
    since = time.monotonic()
    game.wait_for_dialog("the next-word question")
    held(what, time.monotonic() - since, length)
    game.expect_message("Ben je klaar voor het volgende woord Ans?")
    game.wait_for_slots("___")


@flow
def stalled_sound_server(game, args):
    with PrivateServer(os.path.join(game.scratch, "sound-server")) as server:
        game.sound_server = server.address
        game.start_game()
        length = {name: seconds_of(os.path.join(game.workdir, name)) for name in ("yaho.wav", "Applause.wav")}

        # Stopped before the first sound: the connection itself hangs.
        server.signal(signal.SIGSTOP)
        held("the start's sound", timed_start(game), length["yaho.wav"])
        win(game, "the applause while the server hangs", length["Applause.wav"])

        # Answering again, the server is used again.
        server.signal(signal.SIGCONT)
        time.sleep(RETRY_WAIT)
        heard = len(game.heard())
        win(game, "the applause with the server back", length["Applause.wav"])
        check_equal(game.heard()[heard:], ["Applause.wav"], "the sound of the win with the server back")

        # Stopped between sounds: the play hangs.
        server.signal(signal.SIGSTOP)
        win(game, "the applause when the server stopped after connecting", length["Applause.wav"])
        check_equal(game.status()["Gewonnen:"], "Gewonnen: 3 keer.", "games won")

        # Quitting does not wait for the server.
        click(game, QUIT_BUTTON)
        game.expect_message("Ans. Je hebt 3 keer gewonnen, en 0 keer verloren")
        since = time.monotonic()
        check_equal(game.wait_for_exit(), 0, "exit code after quit")
        held("quitting", time.monotonic() - since, 0.0)
