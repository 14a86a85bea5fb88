"""What the flows share: the list of flows and the moves of a player."""

import time

from common import wait_until

FLOWS = {}

TRY_NAME = "Probeer deze letter"

# The controls the flows click or look at, by their role and name in the
# accessibility tree, which tells where they lie.
START_BUTTON = ("push button", "Start")
NAME_FIELD = ("text", "Naam")
HARD_LEVEL = ("radio button", "Moeilijke woordjes")
SOUND_BOX = ("check box", "Geluid aan?")
TRY_BUTTON = ("push button", TRY_NAME)
NEW_WORD_BUTTON = ("push button", "Nieuw woord")
PLAY_AGAIN_BUTTON = ("push button", "Speel opnieuw")
QUIT_BUTTON = ("push button", "Stoppen")
STAGE = ("image", "Galg")


def flow(function):
    FLOWS[function.__name__] = function
    return function


def click(game, control, repeat=1):
    """Clicks a control in its middle, where the accessibility tree says it is."""
    game.click(*game.centre(*control), repeat=repeat)


def start_series(game, name="Ans", by="click"):
    """Types a name into the name field, which has the focus when the window
    first shows, and starts with the start button or Enter."""
    game.wait_for_focus("Naam")
    game.type(name)
    wait_until(lambda: game.field_text("Naam") == name, "the name %r in the name field" % name)
    if by == "click":
        click(game, START_BUTTON)
    else:
        game.key("Return")
    game.wait_for_status("Speler:", "Speler: " + name)
    game.wait_for_focus("Letter")


def timed_start(game, name="Ans"):
    """Starts a series with Enter in the name field, which has the focus when
    the window first shows, and returns the seconds from the key to the
    player's name in the status bar: the start's sound plays in between."""
    game.wait_for_focus("Naam")
    game.type(name)
    wait_until(lambda: game.field_text("Naam") == name, "the name %r in the name field" % name)
    since = time.monotonic()
    game.key("Return")
    game.wait_for_status("Speler:", "Speler: " + name)
    return time.monotonic() - since


def try_letter(game, letter, by="enter"):
    """Types a letter into the letter field and tries it."""
    game.wait_for_focus("Letter")
    game.type(letter)
    wait_until(lambda: game.field_text("Letter") == letter.upper(), "%r in the letter field" % letter.upper())
    if by == "enter":
        game.key("Return")
    else:
        click(game, TRY_BUTTON)
    wait_until(lambda: game.field_text("Letter") == "", "the letter field to be emptied by the try")


def board(word, wrong="geen", left=10):
    """The board as the game tells it: `word` its slots, "A, A, leeg"."""
    slots = len(word.split(", "))
    chances = "De galg is af." if left == 0 else "Nog %d %s over." % (left, "fout" if left == 1 else "fouten")
    return "Woord van %d %s: %s. Foute letters: %s. %s" % (
        slots, "letter" if slots == 1 else "letters", word, wrong, chances)


def start_without_sound(game, name="Ans"):
    game.wait_for_focus("Naam")
    click(game, SOUND_BOX)
    click(game, NAME_FIELD)
    start_series(game, name, by="enter")
