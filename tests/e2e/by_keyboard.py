"""A whole series with the keyboard alone: no mouse event at all.

The name field has the focus when the window opens and Enter starts; letters
are tried with Enter; the buttons no field leads to have keys of their own:
Ctrl+N for a new word, Ctrl+R to play again, Ctrl+Q to quit.
"""

from common import check, check_equal, log, wait_until
from play import flow, start_series, try_letter
from screenreader import find_control

KEYS = {"Nieuw woord": "Ctrl+N", "Speel opnieuw": "Ctrl+R", "Stoppen": "Ctrl+Q"}


@flow
def keyboard_series(game, args):
    game.start_game()
    # Under the start panel the keys do nothing.
    game.wait_for_focus("Naam")
    game.key("ctrl+n", "ctrl+r", "ctrl+q")
    game.expect_no_dialog()
    check(game.running() and game.start_panel_showing(), "the keys do nothing under the start panel")

    start_series(game, "Ans", by="enter")
    # Screen readers learn the keys: each is its button's key binding.
    for name, key in KEYS.items():
        check_equal(find_control(game, "push button", name).get_key_binding(0), key, "the key binding of %r" % name)
    try_letter(game, "a")
    game.wait_for_slots("AA_")
    # A skip after a try: the word is revealed and counted as lost.
    game.key("ctrl+n")
    game.wait_for_dialog("the announcement after the skip")
    check_equal(game.letter_slots(), "AAP", "the word revealed by the skip")
    check_equal(game.status()["Verloren:"], "Verloren: 1 keer.", "a skip after a try")
    game.expect_message("Ben je klaar voor het volgende woord Ans?")
    game.wait_for_slots("___")
    for letter in "ap":
        try_letter(game, letter)
    game.expect_message("Ans! Je hebt gewonnen! Goedzo!")
    game.expect_message("Ben je klaar voor het volgende woord Ans?")

    # Play again: the score, then the start panel with the focus in the name field.
    game.key("ctrl+r")
    game.expect_message("Ans. Je hebt 1 keer gewonnen, en 1 keer verloren")
    wait_until(game.start_panel_showing, "the start panel")
    start_series(game, "Bo", by="enter")
    try_letter(game, "z")
    wait_until(lambda: game.wrong_letters() == "Z", "the wrong letter Z")

    # Quit: the score, the farewell, and the end.
    heard = game.heard()
    game.key("ctrl+q")
    game.expect_message("Bo. Je hebt 0 keer gewonnen, en 0 keer verloren")
    check_equal(game.wait_for_exit(), 0, "exit code after quit")
    check_equal(game.heard()[len(heard):], ["bye.wav"], "the farewell after the summary")
    log("a whole series played with the keyboard alone")
