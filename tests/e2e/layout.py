"""Where the game's controls are: the client area's size and the places the
flows click or read, in client coordinates."""

CLIENT_SIZE = (1063, 608)
START_BUTTON = (716, 496)        # Image6 at (632, 472) 169 x 49
NAME_FIELD = (720, 432)          # Edit2 at (624, 416) 193 x 33
HARD_LEVEL = (640, 316)          # RadioButton2 at (632, 304)
SOUND_BOX = (680, 552)           # CheckBox1 at (672, 544)
TRY_BUTTON = (120, 340)          # Image2 at (16, 272), its picture 200 x 130
NEW_WORD_BUTTON = (128, 468)     # Image1 at (0, 440) 257 x 57
# The stage picture covers the left part of these two, up to x 760.
PLAY_AGAIN_BUTTON = (830, 412)   # Image5 at (704, 384) 257 x 57
QUIT_BUTTON = (830, 476)         # Image4 at (744, 448) 177 x 57

TRY_BUTTON_AREA = (16, 272, 209, 137)
NEW_WORD_AREA = (0, 440, 257, 57)
START_BUTTON_AREA = (632, 472, 169, 49)
STAGE_AREA = (264, 120, 497, 385)

LETTER_SLOTS_TOP = 56
WRONG_SLOTS_TOP = (208, 240)
