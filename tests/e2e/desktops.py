"""The game on the desktops people run: a dark colour scheme, read back from
the screen's pixels, and screens smaller than the window, with and without a
panel, where the window keeps its whole frame on the screen."""

import os
import re

from common import check, check_equal, log, wait_until
from play import NEW_WORD_BUTTON, SOUND_BOX, click, flow, start_series, try_letter

# qt6ct, the Qt settings tool of desktops without a Qt desktop of their own,
# with its dark colour scheme "darker" (white text on dark grey).
QT6CT_DARKER = """[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
"""

# Where the captions of the level choice and the sound box begin: past the
# box that the style draws at their left.
RADIO_BOX = 24
CHECK_BOX = 20


def caption(area, box):
    """The part of a radio button's or check box's area right of its box."""
    left, top, width, height = area
    return (left + box, top, width - box, height)


def inside(area):
    """A status-bar panel's area inside its frame."""
    left, top, width, height = area
    return (left + 4, top + 2, width - 10, height - 4)


def desktop(**options):
    """Gives a flow a desktop of its own: `screen` ("WIDTHxHEIGHT") and
    `top_panel` (the pixels a panel takes at the top), as Session takes them."""
    def mark(function):
        function.desktop = options
        return function
    return mark


# --- Pixels ----------------------------------------------------------------------


def luminance(pixel):
    """The relative luminance of an (r, g, b) pixel of 8-bit sRGB channels."""
    def linear(channel):
        channel /= 255.0
        return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(channel) for channel in pixel)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(first, second):
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def pixels(game, area):
    """The area's pixels, row by row, as (r, g, b) tuples."""
    data = game.screenshot(area)
    width = area[2]
    flat = [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]
    return [flat[row:row + width] for row in range(0, len(flat), width)]


def darkest_and_lightest(rows):
    flat = [pixel for row in rows for pixel in row]
    return min(flat, key=luminance), max(flat, key=luminance)


def area_contrast(game, area):
    """The contrast between the area's darkest and lightest pixel."""
    return contrast(*darkest_and_lightest(pixels(game, area)))


def ink_rows(rows):
    """The rows that hold ink: a pixel of at least 3:1 against white."""
    return [index for index, row in enumerate(rows) if any(contrast(p, (255, 255, 255)) >= 3 for p in row)]


# --- A dark colour scheme ----------------------------------------------------------------


def readable_on_dark(game, package, **env):
    """Starts the game under a dark desktop that `package` provides, with
    `env`: the captions, letters and wrong letters on the white play area
    are dark on white, read back from the screen, while the status bar keeps
    the desktop's dark colours."""
    game.start_game(**env)
    game.wait_for_focus("Naam")

    # The desktop's dark colours are there: the status bar is dark, its text light.
    dark, light = darkest_and_lightest(pixels(game, inside(game.area("label", "Gewonnen: 0 keer."))))
    log("status bar: darkest %r, lightest %r, contrast %.2f" % (dark, light, contrast(dark, light)))
    check(contrast(dark, (255, 255, 255)) >= 4.5,
          "the status bar follows the dark desktop: %r (scripts/install-deps.sh installs %s)" % (dark, package))
    check(contrast(dark, light) >= 4.5, "the status bar's text is readable: %.2f" % contrast(dark, light))

    captions = [caption(game.area("radio button", name), RADIO_BOX)
                for name in ("Makkelijke woordjes", "Moeilijke woordjes")]
    for area in captions + [caption(game.area(*SOUND_BOX), CHECK_BOX)]:
        ratio = area_contrast(game, area)
        log("caption at %r: contrast %.2f" % (area[:2], ratio))
        check(ratio >= 7, "the caption at %r reads at 7:1 at least: %.2f" % (area[:2], ratio))

    start_series(game, "Ans", by="enter")
    try_letter(game, "a")
    game.wait_for_slots("AA_")
    try_letter(game, "z")
    wait_until(lambda: game.wrong_letters() == "Z", "the wrong letter Z")
    wrong_slot = game.area("label", "Z")
    wait_until(lambda: ink_rows(pixels(game, wrong_slot)), "the wrong letter drawn")

    # Read back: the two A's are drawn alike, the open slot is a low line
    # only, and everything drawn is dark on white.
    first, second = (pixels(game, area) for area in game.a11y.areas("label", "A"))
    third = pixels(game, game.area("label", "_"))
    check(first == second, "the two A's are drawn alike")
    letter, line = ink_rows(first), ink_rows(third)
    log("ink rows: A %r, _ %r" % (letter, line))
    check(len(letter) >= 15, "an A is a capital's height: rows %r" % letter)
    check(line and len(line) <= 5 and min(line) > (min(letter) + max(letter)) // 2,
          "the open slot is a low line: rows %r" % line)
    for name, rows in (("A", first), ("_", third), ("Z", pixels(game, wrong_slot))):
        ratio = contrast(*darkest_and_lightest(rows))
        log("%s: contrast %.2f" % (name, ratio))
        check(ratio >= 7, "%s reads at 7:1 at least: %.2f" % (name, ratio))


@flow
def dark_desktop(game, args):
    """A KDE-like dark colour scheme: qt6ct's "darker", white text."""
    folder = os.path.join(game.env["XDG_CONFIG_HOME"], "qt6ct")
    os.makedirs(folder)
    with open(os.path.join(folder, "qt6ct.conf"), "w", encoding="utf-8") as file:
        file.write(QT6CT_DARKER)
    readable_on_dark(game, "qt6ct", QT_QPA_PLATFORMTHEME="qt6ct")


@flow
def adwaita_dark_desktop(game, args):
    """GNOME's dark style for Qt programs, Adwaita-Dark, which draws the
    captions of radio buttons and check boxes in the text colour of fields."""
    readable_on_dark(game, "adwaita-qt6", QT_STYLE_OVERRIDE="Adwaita-Dark")


# --- Small screens ---------------------------------------------------------------------------


def frame(game):
    """The main window's frame on the screen, (left, top, width, height):
    its client area grown by the frame the window manager announces."""
    out = game.run(["xwininfo", "-id", game.window], check=True)
    values = [int(re.search(r"^\s*%s:\s*(-?\d+)" % label, out, re.M).group(1))
              for label in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
    extents = re.search(r"=\s*(\d+), (\d+), (\d+), (\d+)", game.run(["xprop", "-id", game.window,
                                                                       "_NET_FRAME_EXTENTS"]))
    check(extents, "the window manager announces no frame for the window")
    left, right, top, bottom = (int(number) for number in extents.groups())
    x, y, width, height = values
    return (x - left, y - top, width + left + right, height + top + bottom)


def work_area(game):
    """The screen's area free of panels, as the window manager announces it."""
    found = re.search(r"=\s*(\d+), (\d+), (\d+), (\d+)", game.run(["xprop", "-root", "_NET_WORKAREA"]))
    check(found, "the window manager announces no work area")
    return tuple(int(number) for number in found.groups())


def focus_in_view(game, field, button):
    wait_until(lambda: game.in_view("text", field) and game.in_view("push button", button),
               "the field %r and the button %r whole in view" % (field, button))


def fills_work_area_and_plays(game):
    """The window, too large for the screen, fills its work area exactly,
    frame included; then a short game by keys and mouse; then, on the start
    panel again, Tab to the sound box and back, and a start by Enter: the
    letter field and TRY! show whole. Ended with Ctrl+Q."""
    game.start_game()
    area = work_area(game)
    log("work area %r" % (area,))
    wait_until(lambda: frame(game) == area, "the window's frame to fill the work area %r" % (area,))
    x, y, width, height = frame(game)
    log("frame: top left (%d, %d), bottom right (%d, %d)" % (x, y, x + width - 1, y + height - 1))
    start_series(game, "Ans", by="enter")
    try_letter(game, "z")
    wait_until(lambda: game.wrong_letters() == "Z", "the wrong letter Z")
    # NIEUW WOORD shows in the scrolled client area and takes the mouse.
    click(game, NEW_WORD_BUTTON)
    game.wait_for_dialog("the announcement after the skip")
    check_equal(game.status()["Verloren:"], "Verloren: 1 keer.", "a skip after a try")
    game.expect_message("Ben je klaar voor het volgende woord Ans?")
    game.wait_for_slots("___")
    # The focus back in the letter field after the message, in view.
    game.wait_for_focus("Letter")
    focus_in_view(game, "Letter", "Probeer deze letter")

    # The view follows the focus: to the sound box at the bottom right, back
    # to the name field, and to the letter field, with TRY!, after START.
    game.key("ctrl+r")
    game.expect_message("Ans. Je hebt 0 keer gewonnen, en 1 keer verloren")
    game.wait_for_focus("Naam")
    focus_in_view(game, "Naam", "Start")
    game.key("Tab", "Tab")
    wait_until(lambda: any(node.focused for node in game.snapshot(("check box",))), "the focus on the sound box")
    check(game.in_view("check box", "Geluid aan?"), "the sound box with the focus in view")
    game.key("shift+Tab", "shift+Tab")
    start_series(game, "Bo", by="enter")
    focus_in_view(game, "Letter", "Probeer deze letter")

    # QUIT lies at the right edge: its key reaches it.
    game.key("ctrl+q")
    game.expect_message("Bo. Je hebt 0 keer gewonnen, en 0 keer verloren")
    check_equal(game.wait_for_exit(), 0, "exit code after quit")


@flow
@desktop(screen="1024x600", top_panel=24)
def small_screen(game, args):
    """A netbook's 1024 x 600 screen with a panel at the top."""
    fills_work_area_and_plays(game)


@flow
@desktop(screen="800x600")
def smallest_screen(game, args):
    """An 800 x 600 screen without a panel."""
    fills_work_area_and_plays(game)
