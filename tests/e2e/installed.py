"""The installed game: installed into a temporary root (with cmake --install,
or from the Debian package) and started as its launcher says."""

import configparser
import glob
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

from common import check, check_equal, log
from harness import Session
from play import NEW_WORD_BUTTON, QUIT_BUTTON, click, start_series

SKIPPED = 77  # CTest's SKIP_RETURN_CODE for these tests


def installed_tree(root, kind, build_dir, program):
    """Installs the game below `root`: with cmake --install, or by unpacking the
    Debian packages that the test command copies into the build folder."""
    if kind == "install":
        env = dict(os.environ, DESTDIR=root)
        subprocess.run(["cmake", "--install", build_dir], env=env, check=True,
                       stdout=subprocess.DEVNULL, timeout=120)
    else:
        # The program and its data come in two packages, both copied there.
        for name in ("vorrel", "vorrel-data"):
            packages = sorted(glob.glob(os.path.join(build_dir, name + "_*.deb")), key=os.path.getmtime)
            if not packages:
                print("no %s package in %s: build one with scripts/build-deb.sh to run this test" % (name, build_dir))
                sys.exit(SKIPPED)
            if os.path.getmtime(packages[-1]) < os.path.getmtime(program):
                print("%s is older than the program: build it again with scripts/build-deb.sh to run this test"
                      % packages[-1])
                sys.exit(SKIPPED)
            subprocess.run(["dpkg-deb", "-x", packages[-1], root], check=True, timeout=120)


def launcher(root):
    """The program of the installed launcher, below `root`, and the folder it
    starts in: the launcher's own or, as a desktop starts one without, a
    home folder (the command then chooses the data folder itself)."""
    found = glob.glob(os.path.join(root, "**", "applications", "*.desktop"), recursive=True)
    check(len(found) == 1, "one installed launcher, found %r" % found)
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(found[0], encoding="utf-8")
    section = entry["Desktop Entry"]
    command = [word for word in shlex.split(section["Exec"]) if not word.startswith("%")]
    check(len(command) == 1, "the launcher starts the program without arguments: %r" % command)
    program = root + command[0]
    check(os.path.isabs(command[0]) and os.access(program, os.X_OK),
          "the launcher's program %s is installed" % command[0])
    if "Path" not in section:
        folder = tempfile.mkdtemp(prefix="home-", dir=root)
        return program, folder
    folder = root + section["Path"]
    check(os.path.isabs(section["Path"]) and os.path.isdir(folder),
          "the launcher's folder %s is installed" % section["Path"])
    return program, folder


def play_installed(game, data):
    game.start_game()
    check_equal(game.dialogs(), [], "dialogs when the installed game opens")
    check_equal(game.status()["Gewonnen:"], "Gewonnen: 0 keer.", "status bar")
    start_series(game, "Ans")
    check(len(game.letter_slots()) > 0, "a word from the installed word list")
    click(game, NEW_WORD_BUTTON)
    game.expect_message("Ben je klaar voor het volgende woord Ans?")
    check(game.shows_picture(game.area(*NEW_WORD_BUTTON), os.path.join(data, "nieuwwoord1.bmp")),
          "the new-word button shows the installed picture")
    click(game, QUIT_BUTTON)
    game.expect_message("Ans. Je hebt 0 keer gewonnen, en 0 keer verloren")
    check_equal(game.wait_for_exit(), 0, "exit code after quit")


def run_installed(kind, args):
    root = tempfile.mkdtemp(prefix="vorrel-installed-")
    try:
        installed_tree(root, kind, args.build, args.program)
        program, folder = launcher(root)
        log("installed program %s, started in %s" % (program, folder))
        data = glob.glob(os.path.join(root, "**", "share", "vorrel"), recursive=True)
        check(len(data) == 1, "one installed data folder, found %r" % data)
        with Session(program, folder, sound_server=args.sound_server) as game:
            play_installed(game, data[0])
    finally:
        shutil.rmtree(root, ignore_errors=True)


INSTALLED = {"installed": "install", "installed_deb": "deb"}
