"""Files in place of the game's data that no read may wait for: a FIFO
without a writer as a word list and as a picture. Each is refused at once
with the game's own report, and the game goes on as after any file that
cannot be read."""

import os
import time

from common import check, check_equal, log, wait_until
from play import START_BUTTON, click, flow, start_series, try_letter

# A refused file is reported at once; this leaves room for a busy machine,
# and stays well below the harness's own waits.
REPORT_BOUND = 10.0


def fifo_in_place_of(workdir, name):
    path = os.path.join(workdir, name)
    os.remove(path)
    os.mkfifo(path)
    return path


@flow
def fifo_files(game, args):
    easy, hard = args.word_lists
    hard_list = os.path.join(game.workdir, hard)
    with open(hard_list, "rb") as file:
        hard_words = file.read()

    # The hard list a FIFO: reported while the window is made (both lists are
    # opened before either is read, so neither has words), and the window
    # opens all the same.
    fifo_in_place_of(game.workdir, hard)
    since = time.monotonic()
    game.start_game(until_window=False)
    game.expect_error("File access denied.", timeout=REPORT_BOUND)
    log("word-list report after %.2f s" % (time.monotonic() - since))
    game.wait_for_window()
    check_equal(game.status()["Gewonnen:"], "Gewonnen: 0 keer.", "games won after the report")
    game.wait_for_focus("Naam")
    game.type("Ans")
    wait_until(lambda: game.field_text("Naam") == "Ans", "the name in the name field")
    click(game, START_BUTTON)
    game.expect_message("Er staat geen speelbaar woord in %s." % easy)
    check(game.start_panel_showing(), "the start panel back after the empty level")
    game.close_by_frame(how="request")
    check_equal(game.wait_for_exit(), 0, "exit code after closing the window")

    # The list back, and the first gallows picture a FIFO: the first wrong
    # letter is reported at once and shown, and the game goes on with the
    # next picture and wins.
    os.remove(hard_list)
    with open(hard_list, "wb") as file:
        file.write(hard_words)
    cwd = os.path.realpath(game.workdir)
    fifo_in_place_of(game.workdir, "try0.bmp")
    game.start_game()
    start_series(game, "Ans")
    game.type("x")
    wait_until(lambda: game.field_text("Letter") == "X", "X in the letter field")
    since = time.monotonic()
    game.key("Return")
    game.expect_error('Cannot open file "%s/try0.bmp". Permission denied.' % cwd, timeout=REPORT_BOUND)
    log("picture report after %.2f s" % (time.monotonic() - since))
    check_equal(game.wrong_letters(), "X", "the wrong letter shown before the failed picture")
    check_equal(game.field_text("Letter"), "", "the letter field emptied")
    try_letter(game, "z")
    wait_until(lambda: game.wrong_letters() == "XZ", "the second wrong letter")
    try_letter(game, "a")
    game.wait_for_slots("AA_")
    try_letter(game, "p")
    game.expect_message("Ans! Je hebt gewonnen! Goedzo!")
    game.expect_message("Ben je klaar voor het volgende woord Ans?")
    game.wait_for_slots("___")
    check(game.running(), "the game plays on")
