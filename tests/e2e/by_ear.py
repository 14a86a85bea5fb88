"""A whole series with Orca listening: a loss, a skip after one try, play
again and quit. Every moment that changes the word a sighted player sees is
told once, with its message (before it, where the screen reader keeps the
order the game tells them in); nothing of a finished game is offered under
the start panel."""

from common import check, check_equal, log
from play import board, flow, start_series, start_without_sound, try_letter
from screenreader import ScreenReader, find_control, states


def told_with_message(reader, at, note, text):
    """The board a key ends a game or a word with, told once, and the message
    that comes with it; returns the index after both. Orca 43 says them in
    this order; Orca 48 ranks the message's window above the notification
    that came first, and says the message first."""
    after_note = reader.told_once(at, note)
    return max(after_note, reader.wait_for_speech(text, at))


@flow
def screen_reader_series(game, args):
    reader = ScreenReader(game)

    def message(at, text):
        """Waits for a message to be spoken, with nothing told since `at`, and closes it."""
        after = reader.wait_for_speech(text, at)
        notes = [said for said in reader.spoken()[at:after] if said.startswith("notification")]
        check_equal(notes, [], "told before the message %r" % text)
        game.expect_message(text)
        return after

    game.start_game()
    at = reader.wait_for_speech("Vorrel frame")
    start_without_sound(game)
    at = reader.told_once(at, board("leeg, leeg, leeg"))

    # A loss: the word is told with the tenth wrong letter, before the message.
    wrong = "BCDEFGHIJK"
    for count, letter in enumerate(wrong[:-1], start=1):
        try_letter(game, letter.lower())
        at = reader.told_once(at, board("leeg, leeg, leeg", ", ".join(wrong[:count]), len(wrong) - count))
    try_letter(game, wrong[-1].lower())
    at = told_with_message(reader, at, board("A, A, P", ", ".join(wrong), 0), "Helaas Ans Je hebt verloren!")
    game.expect_message("Helaas Ans Je hebt verloren!")
    at = message(at, "Ben je klaar voor het volgende woord Ans?")
    at = reader.told_once(at, board("leeg, leeg, leeg"))

    # A skip after one try: the word and the lost count, before the question.
    try_letter(game, "z")
    at = reader.told_once(at, board("leeg, leeg, leeg", "Z", 9))
    game.key("ctrl+n")
    at = told_with_message(reader, at, board("A, A, P", "Z", 9) + " Verloren: 2 keer.",
                           "Ben je klaar voor het volgende woord Ans?")
    game.expect_message("Ben je klaar voor het volgende woord Ans?")
    at = reader.told_once(at, board("leeg, leeg, leeg"))

    # Play again speaks the score; the finished game is not offered under the panel.
    game.key("ctrl+r")
    at = message(at, "Ans. Je hebt 0 keer gewonnen, en 2 keer verloren")
    game.wait_for_focus("Naam")
    announcer = find_control(game, "notification", "")
    now = states(game, announcer)
    log("the announcer under the start panel: name %r, states %s" % (announcer.get_name(), " ".join(now)))
    check("showing" not in now, "the announcer is not showing under the start panel")

    # The next series brings the board back; quit speaks its score.
    start_series(game, "Bo", by="enter")
    at = reader.told_once(at, board("leeg, leeg, leeg"))
    check("showing" in states(game, announcer), "the announcer shows the new board")
    game.key("ctrl+q")
    message(at, "Bo. Je hebt 0 keer gewonnen, en 0 keer verloren")
    check_equal(game.wait_for_exit(), 0, "exit code after quit")
    for said in reader.spoken():
        log("spoken: %s" % said)
