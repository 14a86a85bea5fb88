"""Plays the real game in a real window, one flow per run.

    flows.py FLOW --program PATH --data DIR --artwork DIR [--build DIR]
             --word-lists EASY HARD --pictures FILE... --sounds FILE...
    flows.py --list     names every flow, one a line

Each flow starts its own X server, window manager and game (see desktop.py
and harness.py), plays as a player would, with keys and clicks, and checks what the window and
its dialogs show. The word lists are small fixtures written here; the pictures
and sounds are the ones the build stages. Run it under dbus-run-session.
"""

import argparse
import os
import shutil
import sys
import tempfile

from accessibility import role_name
from common import Failure, check, check_equal, log, wait_until
from fixtures import make_workdir
from harness import Session
from installed import INSTALLED, run_installed
from play import (
    FLOWS, HARD_LEVEL, NAME_FIELD, NEW_WORD_BUTTON, PLAY_AGAIN_BUTTON, QUIT_BUTTON, SOUND_BOX, STAGE, START_BUTTON,
    TRY_BUTTON, TRY_NAME, board, click, flow, start_series, start_without_sound, try_letter)
from screenreader import ScreenReader, find_control, press, states
import by_ear  # noqa: F401 - registers its flows
from by_ear import told_with_message
import by_keyboard  # noqa: F401 - registers its flows
import desktops  # noqa: F401 - registers its flows
import hostile_files  # noqa: F401 - registers its flows
import reader_arrives  # noqa: F401 - registers its flows
import stalled_server  # noqa: F401 - registers its flows
import without_sound_library  # noqa: F401 - registers its flows


def win_aap(game, name="Ans"):
    """Wins the game of the word AAP: A by Enter, P by the try button."""
    try_letter(game, "a")
    game.wait_for_slots("AA_")
    try_letter(game, "p", by="click")
    before = game.heard()
    game.expect_message(name + "! Je hebt gewonnen! Goedzo!")
    game.wait_for_dialog("the announcement of the next word")
    check_equal(game.heard()[len(before):], ["Applause.wav"], "sound between the win and the announcement")
    check_equal(game.letter_slots(), "AAP", "the slots behind the announcement")
    check_equal(game.status()["Gewonnen:"], "Gewonnen: 1 keer.", "games won")
    game.expect_message("Ben je klaar voor het volgende woord %s?" % name)
    game.wait_for_slots("___")


@flow
def start_with_name(game, args):
    game.start_game()
    check(game.start_panel_showing(), "the start panel shows when the window opens")
    # The screen holds the whole window: its client area needs no scrolling.
    check_equal(game.snapshot(("scroll bar",)), [], "scroll bars of the window")
    check_equal(game.status(), {"Speler:": None, "Gewonnen:": "Gewonnen: 0 keer.",
                                "Verloren:": "Verloren: 0 keer.", "Niveau:": None},
                "status bar before the start")
    check_equal(game.dialogs(), [], "dialogs when the window opens")
    # The icon is given once the window is on screen.
    wait_until(lambda: game.icon_sizes() == [(32, 32)], "the application icon on the window")
    start_series(game, "Ans", by="click")
    check(not game.start_panel_showing(), "the start hides the start panel")
    check_equal(game.status(), {"Speler:": "Speler: Ans", "Gewonnen:": "Gewonnen: 0 keer.",
                                "Verloren:": "Verloren: 0 keer.", "Niveau:": "Niveau: Makkelijk"},
                "status bar after the start")
    check_equal(game.letter_slots(), "___", "one slot per letter of AAP")
    check_equal(game.wrong_letters(), "", "wrong letters at the start")
    check_equal(game.heard(), ["yaho.wav"], "sounds of the start")
    # The letter field keeps its first text until the first try.
    check_equal(game.field_text("Letter"), "?", "the letter field's first text")


@flow
def win(game, args):
    game.start_game()
    start_series(game, "Ans", by="enter")
    win_aap(game)
    check_equal(game.status()["Verloren:"], "Verloren: 0 keer.", "games lost")
    check_equal(game.wrong_letters(), "", "wrong letters of the next game")


@flow
def lose(game, args):
    game.start_game()
    start_series(game, "Ans")
    wrong = "BCDEFGHIJK"
    for count, letter in enumerate(wrong[:9], start=1):
        try_letter(game, letter.lower())
        wait_until(lambda: game.wrong_letters() == wrong[:count], "wrong letters %r" % wrong[:count])
        if count == 1:
            # The stage shows the first gallows picture from its file.
            game.wait_for_picture(game.area(*STAGE), os.path.join(game.workdir, "try0.bmp"),
                                  "the stage picture try0.bmp")
    check_equal(game.letter_slots(), "___", "nothing revealed by wrong letters")
    try_letter(game, wrong[9])
    dialog = game.wait_for_dialog("the loss message")
    nodes = game.snapshot()
    check_equal(game.letter_slots(nodes), "AAP", "the word revealed behind the loss message")
    check_equal(game.wrong_letters(nodes), wrong, "all ten wrong letters")
    check_equal(game.status()["Verloren:"], "Verloren: 1 keer.", "games lost")
    check_equal(dialog.text, "Helaas Ans Je hebt verloren!", "loss message")
    check_equal(game.heard(), ["yaho.wav", "oh_no.wav"], "sounds up to the loss message")
    game.expect_message("Helaas Ans Je hebt verloren!")
    game.expect_message("Ben je klaar voor het volgende woord Ans?")
    game.wait_for_slots("___")
    check_equal(game.wrong_letters(), "", "wrong letters of the next game")
    check_equal(game.status()["Gewonnen:"], "Gewonnen: 0 keer.", "games won")


@flow
def skip(game, args):
    game.start_game()
    start_series(game, "Ans")
    # No try has been made in this run yet: the skip does not count as lost.
    click(game, NEW_WORD_BUTTON)
    game.wait_for_dialog("the announcement after a skip")
    check_equal(game.letter_slots(), "AAP", "the word revealed by the skip")
    check_equal(game.status()["Verloren:"], "Verloren: 0 keer.", "a skip before any try")
    game.expect_message("Ben je klaar voor het volgende woord Ans?")
    game.wait_for_slots("___")
    # After a wrong letter the skip counts the word as lost.
    try_letter(game, "z")
    wait_until(lambda: game.wrong_letters() == "Z", "the wrong letter Z")
    click(game, NEW_WORD_BUTTON)
    game.wait_for_dialog("the announcement after the second skip")
    check_equal(game.letter_slots(), "AAP", "the word revealed by the skip")
    check_equal(game.status()["Verloren:"], "Verloren: 1 keer.", "a skip after a try")
    game.expect_message("Ben je klaar voor het volgende woord Ans?")
    game.wait_for_slots("___")
    check_equal(game.wrong_letters(), "", "wrong letters of the next game")
    check(game.shows_picture(game.area(*NEW_WORD_BUTTON), os.path.join(game.workdir, "nieuwwoord1.bmp")),
          "the new-word button shows its released picture")


@flow
def play_again(game, args):
    game.start_game()
    start_series(game, "Ans")
    win_aap(game)
    click(game, PLAY_AGAIN_BUTTON)
    game.expect_message("Ans. Je hebt 1 keer gewonnen, en 0 keer verloren")
    wait_until(game.start_panel_showing, "the start panel")
    check_equal(game.status(), {"Speler:": "Speler: ", "Gewonnen:": "Gewonnen: 0 keer.",
                                "Verloren:": "Verloren: 0 keer.", "Niveau:": "Niveau: "},
                "status bar after play again")
    check_equal(game.field_text("Naam"), "", "the name field after play again")
    # A second series on the hard list, with a new name and no sound.
    click(game, HARD_LEVEL)
    click(game, SOUND_BOX)
    click(game, NAME_FIELD)
    heard = game.heard()
    start_series(game, "Bo", by="enter")
    check_equal(game.status()["Niveau:"], "Niveau: Moeilijk", "level of the second series")
    check_equal(game.letter_slots(), "_______", "one slot per letter of OLIFANT")
    try_letter(game, "o")
    game.wait_for_slots("O______")
    click(game, QUIT_BUTTON)
    game.expect_message("Bo. Je hebt 0 keer gewonnen, en 0 keer verloren")
    check_equal(game.wait_for_exit(), 0, "exit code after quit")
    check_equal(game.heard(), heard, "sounds of a series with the sound box not ticked")


@flow
def quit(game, args):
    game.start_game()
    start_series(game, "Ans")
    win_aap(game)
    try_letter(game, "x")
    click(game, NEW_WORD_BUTTON)
    game.expect_message("Ben je klaar voor het volgende woord Ans?")
    click(game, QUIT_BUTTON)
    game.wait_for_dialog("the series summary")
    check(game.running(), "the game waits for the summary to be closed")
    heard = game.heard()
    check(heard and heard[-1] != "bye.wav", "no farewell before the summary is closed: %r" % heard)
    game.expect_message("Ans. Je hebt 1 keer gewonnen, en 1 keer verloren")
    check_equal(game.wait_for_exit(), 0, "exit code after quit")
    check_equal(game.heard()[len(heard):], ["bye.wav"], "the farewell after the summary")


@flow
def close_by_frame(game, args):
    game.start_game()
    start_series(game, "Ans")
    win_aap(game)
    heard = game.heard()
    game.close_by_frame()
    # The program ends at once: no summary, no farewell.
    def ended_without_dialog():
        if not game.running():
            return True
        dialogs = game.dialogs()
        check(not dialogs, "closing by the frame shows no dialog: %r" % (dialogs,))
        return False
    wait_until(ended_without_dialog, "the game to end")
    check_equal(game.wait_for_exit(), 0, "exit code after closing the window")
    check_equal(game.heard(), heard, "sounds after closing the window")


@flow
def double_click(game, args):
    game.start_game()
    start_series(game, "Ans")
    game.wait_for_focus("Letter")
    game.type("a")
    wait_until(lambda: game.field_text("Letter") == "A", "A in the letter field")
    click(game, TRY_BUTTON, repeat=2)
    # The first click makes the try, the second brings the notice.
    game.expect_message("1 keer klikken is genoeg", key="Escape")
    check_equal(game.letter_slots(), "AA_", "one try made by the double click")
    check_equal(game.wrong_letters(), "", "wrong letters")
    game.expect_no_dialog()
    # The second press leaves the try button pressed.
    game.wait_for_picture(game.area(*TRY_BUTTON), os.path.join(game.workdir, "trybutton2.bmp"),
                          "the pressed picture of the try button")
    # A plain click still makes a try.
    game.type("p")
    wait_until(lambda: game.field_text("Letter") == "P", "P in the letter field")
    click(game, TRY_BUTTON)
    game.expect_message("Ans! Je hebt gewonnen! Goedzo!")
    game.expect_message("Ben je klaar voor het volgende woord Ans?")


@flow
def missing_files(game, args):
    game.start_game()
    # The built-in artwork needs no file.
    game.wait_for_picture(game.area(*START_BUTTON), os.path.join(args.artwork, "Image6.bmp"),
                          "the built-in start button")
    check_equal(game.dialogs(), [], "dialogs when the window opens")
    cwd = os.path.realpath(game.workdir)
    # A press on the start button needs its pressed picture: reported, and no
    # click follows the release.
    click(game, START_BUTTON)
    game.expect_error('Cannot open file "%s/buttonstart2.bmp". No such file or directory.' % cwd)
    game.expect_no_dialog()
    check(game.start_panel_showing(), "no start without the pressed picture")
    # Enter in the name field starts without a press: it needs the released picture.
    click(game, NAME_FIELD)
    game.wait_for_focus("Naam")
    game.type("Ans")
    game.key("Return")
    game.expect_error('Cannot open file "%s/buttonstart1.bmp". No such file or directory.' % cwd)
    check(game.start_panel_showing(), "no start without the released picture")
    check_equal(game.status()["Speler:"], None, "the player panel stays empty")
    check(game.running(), "the game keeps running")
    game.close_by_frame(how="request")
    check_equal(game.wait_for_exit(), 0, "exit code after closing the window")


# --- Played by ear ------------------------------------------------------------------


@flow
def screen_reader(game, args):
    """A short game with Orca listening: the board is spoken once after the
    start and once after every try, then the win message."""
    reader = ScreenReader(game)

    game.start_game()
    at = reader.wait_for_speech("Vorrel frame")
    start_without_sound(game)
    check(not any("notification" in said for said in reader.spoken()[:at]), "nothing told before the start")
    at = reader.told_once(at, board("leeg, leeg, leeg"))
    try_letter(game, "a")
    at = reader.told_once(at, board("A, A, leeg"))
    try_letter(game, "z")
    at = reader.told_once(at, board("A, A, leeg", "Z", 9))
    try_letter(game, "p")
    at = told_with_message(reader, at, board("A, A, P", "Z", 9), "Ans! Je hebt gewonnen! Goedzo!")
    game.expect_message("Ans! Je hebt gewonnen! Goedzo!")
    at = reader.wait_for_speech("Ben je klaar voor het volgende woord Ans?", at)
    game.expect_message("Ben je klaar voor het volgende woord Ans?")
    reader.told_once(at, board("leeg, leeg, leeg"))
    for said in reader.spoken():
        log("spoken: %s" % said)


@flow
def bus_press_covered(game, args):
    """Before the first start: the main window is a frame named Vorrel, and
    what the start panel covers is not showing and does nothing when pressed."""
    game.start_game()
    window = game.main_window()
    log("main window: role %r, name %r" % (role_name(window), window.get_name()))
    check_equal(role_name(window), "frame", "the main window's role")
    check_equal(window.get_name(), "Vorrel", "the main window's name")
    for name in (TRY_NAME, "Nieuw woord", "Speel opnieuw", "Stoppen"):
        node = find_control(game, "push button", name)
        now = states(game, node)
        log("%r: states %s, %d actions" % (name, " ".join(now), node.get_n_actions()))
        check("showing" not in now and "visible" not in now, "%r under the start panel is not showing" % name)
        check("focusable" not in now and "focused" not in now, "%r under the start panel takes no focus" % name)
        press(game, name)
    now = states(game, find_control(game, "text", "Letter"))
    log("the letter field: states %s" % " ".join(now))
    check(not {"showing", "visible", "focusable", "focused"} & set(now),
          "the letter field under the start panel is not offered: %s" % " ".join(now))
    game.expect_no_dialog()
    check_equal(game.status()["Gewonnen:"], "Gewonnen: 0 keer.", "games won")
    check_equal(game.status()["Verloren:"], "Verloren: 0 keer.", "games lost")
    check(game.start_panel_showing(), "the start panel still shows")
    check(game.running(), "the game keeps running")


@flow
def bus_hidden_start_panel(game, args):
    """After the start, what the hidden start panel holds (the name field,
    the level choice, "Geluid aan?") is not showing, takes no focus and
    toggles through no action, also where a screen reader tries."""
    game.start_game()
    start_without_sound(game)
    hidden = [("text", "Naam"), ("radio button", "Makkelijke woordjes"), ("radio button", "Moeilijke woordjes"),
              ("check box", "Geluid aan?")]
    for role, name in hidden:
        node = find_control(game, role, name)
        now = states(game, node)
        log("%s %r: states %s, %d actions" % (role, name, " ".join(now), node.get_n_actions()))
        check(not {"showing", "visible", "focusable", "focused"} & set(now),
              "%s %r behind the start is not offered: %s" % (role, name, " ".join(now)))
        check_equal(node.get_n_actions(), 0, "actions of the hidden %s %r" % (role, name))
    check_equal(game.focused(), "Letter", "the focus after the start")


@flow
def bus_press_ends_game(game, args):
    """A press that ends the game returns while the win message shows; a
    second press while it is up does nothing, then or later."""
    game.start_game()
    start_without_sound(game)
    now = states(game, find_control(game, "push button", TRY_NAME))
    log("%r after the start: states %s" % (TRY_NAME, " ".join(now)))
    check("showing" in now, "the try button shows after the start")
    game.type("a")
    wait_until(lambda: game.field_text("Letter") == "A", "A in the letter field")
    press(game, TRY_NAME)
    game.wait_for_slots("AA_")
    game.type("p")
    wait_until(lambda: game.field_text("Letter") == "P", "P in the letter field")
    check_equal(press(game, TRY_NAME), True, "the game's answer to the press")
    dialog = game.wait_for_dialog("the win message")
    check_equal(dialog.text, "Ans! Je hebt gewonnen! Goedzo!", "win message")
    press(game, TRY_NAME)
    game.expect_message("Ans! Je hebt gewonnen! Goedzo!")
    game.expect_message("Ben je klaar voor het volgende woord Ans?")
    game.expect_no_dialog()
    check_equal(game.status()["Gewonnen:"], "Gewonnen: 1 keer.", "games won")
    game.wait_for_slots("___")


def main():
    if sys.argv[1:] == ["--list"]:
        # The build registers one test per flow from this list.
        print("\n".join(list(FLOWS) + list(INSTALLED)))
        return
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("flow", choices=sorted(list(FLOWS) + list(INSTALLED)))
    parser.add_argument("--program", required=True)
    parser.add_argument("--data", required=True, help="the staged pictures and sounds")
    parser.add_argument("--artwork", required=True, help="the built-in pictures")
    parser.add_argument("--build", help="the build folder, for the installed game")
    parser.add_argument("--word-lists", nargs=2, required=True, help="the easy and the hard word list's names")
    parser.add_argument("--pictures", nargs="+", required=True, help="the picture files the game reads")
    parser.add_argument("--sounds", nargs="+", required=True, help="the sound files the game plays")
    args = parser.parse_args()
    args.sound_server = os.environ.get("VORREL_PULSE_SERVER") or None

    if args.flow in INSTALLED:
        run_installed(INSTALLED[args.flow], args)
    else:
        parent = tempfile.mkdtemp(prefix="vorrel-e2e-work-")
        try:
            full = args.flow != "missing_files"
            copied = args.pictures + args.sounds if full else []
            workdir = make_workdir(parent, args.data, args.word_lists, copied)
            # A flow may ask for a desktop of its own (a screen size, a panel).
            desktop = getattr(FLOWS[args.flow], "desktop", {})
            with Session(os.path.abspath(args.program), workdir, sound_server=args.sound_server,
                         **desktop) as game:
                FLOWS[args.flow](game, args)
        finally:
            shutil.rmtree(parent, ignore_errors=True)
    log("%s passed" % args.flow)


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        log("FAILED: %s" % failure)
        sys.exit(1)
