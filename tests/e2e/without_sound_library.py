"""A series with sound on where the sound library, or its plugin for the
sound server, cannot be loaded: as on a system installed without the
packages the game only recommends, or with a broken library. The game must
play on silently, with no error report and without waiting for the sounds it
cannot play, while a sound server is there to hear any sound that does play.

The file is hidden from the game alone: the game runs in a private mount
namespace in which an empty file lies over it, so loading it fails as it
would for a file that is missing or cut short.

Which files the game loaded is read from its memory map by device and
inode, not by path: the paths there are those of the game's mount
namespace, which differ from this process's where the process root is not
that namespace's root (a chroot). A map that does not show the game's own
program is one the check cannot read, and it fails saying so."""

import glob
import os
import subprocess
import sys
import time

from common import Failure, check, check_equal, log, wait_until
from play import QUIT_BUTTON, click, flow, timed_start, try_letter
from stalled_server import RETRY_WAIT, seconds_of

SKIPPED = 77  # CTest's SKIP_RETURN_CODE


def sound_library():
    """The file the dynamic loader opens for libcanberra.so.0."""
    out = subprocess.run(["ldconfig", "-p"], stdout=subprocess.PIPE, text=True, check=True,
                         env=dict(os.environ, PATH="/usr/sbin:/sbin:" + os.environ.get("PATH", ""))).stdout
    for line in out.splitlines():
        name, _, path = line.strip().partition(" => ")
        if name.startswith("libcanberra.so.0 "):
            return os.path.realpath(path)
    raise AssertionError("the dynamic loader knows no libcanberra.so.0")


def pulse_plugin():
    """libcanberra's plugin for PulseAudio, in the library's own folder."""
    found = glob.glob(os.path.join(os.path.dirname(sound_library()), "libcanberra-*", "libcanberra-pulse.so"))
    check(len(found) == 1, "one PulseAudio plugin of libcanberra, found %r" % found)
    return os.path.realpath(found[0])


def hiding(empty, hidden):
    """A command that runs the rest of its command line with `empty` mounted
    over the file `hidden`, in a mount namespace of its own. Without root it
    first takes a user namespace in which it may mount, then a second one that
    gives the game back the user it had (the session bus and the
    accessibility bus accept only that user)."""
    mount = 'mount --bind "$1" "$2" && shift 2 && exec '
    if os.geteuid() == 0:
        return ["unshare", "--mount", "--", "sh", "-c", mount + '"$@"', "hide", empty, hidden]
    back = "unshare --user --map-user=%d --map-group=%d -- " % (os.getuid(), os.getgid())
    return ["unshare", "--user", "--map-root-user", "--mount", "--", "sh", "-c", mount + back + '"$@"',
            "hide", empty, hidden]


def file_id(path):
    """A file's device and inode, as a memory map names them."""
    st = os.stat(path)
    return (os.major(st.st_dev), os.minor(st.st_dev), st.st_ino)


def mapped_files(maps, program):
    """The device and inode of every file mapped in `maps` (the text of a
    /proc/PID/maps). Fails where the map does not show the process's own
    `program`: it then cannot tell what else is mapped or not."""
    files = set()
    for line in maps.splitlines():
        fields = line.split(None, 5)
        if len(fields) >= 5 and fields[4] != "0" and ":" in fields[3]:
            major, minor = fields[3].split(":")
            files.add((int(major, 16), int(minor, 16), int(fields[4])))
    if file_id(program) not in files:
        raise Failure("cannot tell which files the game loaded: its memory map does not show its own program "
                      "%s (device and inode %s; the map holds %d files)" % (program, file_id(program), len(files)))
    return files


def loaded(game):
    """The files the game's process has mapped, by device and inode."""
    try:
        with open("/proc/%d/maps" % game.game.pid) as maps:
            text = maps.read()
    except OSError as error:
        raise Failure("cannot tell which files the game loaded: its memory map is unreadable (%s)" % error)
    return mapped_files(text, game.program)


def play_silently(game, hidden):
    empty = os.path.join(game.scratch, "empty")
    open(empty, "wb").close()
    game.wrapper = hiding(empty, hidden)
    probe = subprocess.run(game.wrapper + ["true"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if probe.returncode != 0:
        print("cannot hide %s from the game here (a mount namespace needs root or user namespaces): %s"
              % (hidden, probe.stdout.strip()))
        sys.exit(SKIPPED)
    log("hidden from the game: %s" % hidden)
    game.start_game()
    length = {name: seconds_of(os.path.join(game.workdir, name))
              for name in ("yaho.wav", "Applause.wav", "oh_no.wav", "bye.wav")}
    held = {}

    # The start's sound plays before the start panel goes.
    held["yaho.wav"] = timed_start(game)

    # A win: the applause plays between the win message and the next word.
    # Before each sound the game is given the time after which it tries the
    # sound library again, so every sound is a new attempt.
    try_letter(game, "a")
    game.wait_for_slots("AA_")
    try_letter(game, "p")
    game.wait_for_dialog("the win message")
    time.sleep(RETRY_WAIT)
    game.expect_message("Ans! Je hebt gewonnen! Goedzo!")
    since = time.monotonic()
    game.wait_for_dialog("the next-word question")
    held["Applause.wav"] = time.monotonic() - since
    game.expect_message("Ben je klaar voor het volgende woord Ans?")
    game.wait_for_slots("___")

    # A loss: its sound plays before the loss message.
    wrong = "BCDEFGHIJK"
    for count, letter in enumerate(wrong[:9], start=1):
        try_letter(game, letter.lower())
        wait_until(lambda: game.wrong_letters() == wrong[:count], "wrong letters %r" % wrong[:count])
    game.type("k")
    wait_until(lambda: game.field_text("Letter") == "K", "K in the letter field")
    time.sleep(RETRY_WAIT)
    since = time.monotonic()
    game.key("Return")
    game.wait_for_dialog("the loss message")
    held["oh_no.wav"] = time.monotonic() - since
    files = loaded(game)
    game.expect_message("Helaas Ans Je hebt verloren!")
    game.expect_message("Ben je klaar voor het volgende woord Ans?")
    game.wait_for_slots("___")

    # Quitting: the farewell plays after the summary, before the game ends.
    click(game, QUIT_BUTTON)
    game.wait_for_dialog("the series summary")
    time.sleep(RETRY_WAIT)
    game.expect_message("Ans. Je hebt 1 keer gewonnen, en 1 keer verloren")
    since = time.monotonic()
    check_equal(game.wait_for_exit(), 0, "exit code after quit")
    held["bye.wav"] = time.monotonic() - since

    check_equal(game.heard(), [], "sounds the sound server heard from the game")
    check(file_id(hidden) not in files, "the game did not load %s" % hidden)
    for name, seconds in held.items():
        log("%s held the game %.2f s (the sound is %.2f s)" % (name, seconds, length[name]))
    # Playing a sound takes at least its length; not playing it must not.
    check(sum(held.values()) < sum(length.values()),
          "the four sounds that were not played held the game %.1f s, as long as playing them would (%.1f s)"
          % (sum(held.values()), sum(length.values())))
    return files


@flow
def without_sound_library(game, args):
    play_silently(game, sound_library())


@flow
def without_sound_plugin(game, args):
    files = play_silently(game, pulse_plugin())
    check(file_id(sound_library()) in files, "the game loaded the sound library itself")
