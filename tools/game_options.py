"""The synthetic game's practice match and its option menu: the data the menu driver, its screen
build and its frame presentation read, and the run-time module's answer for the practice match.

Used by make_game_disc.py (the data, planted in the executable) and game_match.py (the module's
symbols). Every datum is (area, address, name, bytes, "given" or "choice"). Nothing here is taken
from the game.
"""

import struct

# "practice" on --screens: the match preparation asks for game mode 3 (the option menu in play,
# the option bytes driving side 1) and for no computer side.
PRACTICE = "practice"
PRACTICE_MODE = 3


def module_symbols(screens):
    return {"PLAY_MODE": PRACTICE_MODE, "SIDE1_BY_COMPUTER": 0} if PRACTICE in screens else {}


def words(values):
    return b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values)


def cstring(text):
    return text.encode("latin-1") + b"\0"


# The item blocks the driver's jump table leads to: options 1 to 4, then items 4 and 5.
ITEM_BLOCKS = [0x80054620, 0x8005469C, 0x80054714, 0x8005478C, 0x80054800, 0x80054800]
# Item corners: two columns of four options, then the two choices below them.
ITEM_X = [40, 168, 40, 168, 40, 168]
ITEM_Y = [48, 48, 112, 112, 176, 176]
# The menu texts by address (the screen build's text runs); the value texts of option 3 and 4
# share one address.
TEXTS = {
    0x8007306C: "OPTION", 0x8007BCB8: "MENU",
    0x8007BCC0: "HOLD", 0x8007BCC8: "GUARD", 0x8007BCD0: "GAUGE", 0x8007BCD8: "LEVEL",
    0x8007BCE0: "NONE", 0x8007BCE8: "DOWN", 0x8007BCF0: "UP",
    0x8007BCF8: "ON", 0x8007BCFC: "OFF",
    0x8007BD00: "NO", 0x8007BD08: "ALL",
    0x8007BD24: "A", 0x8007BD28: "B", 0x8007BD2C: "C",
    0x8007BD0C: "GO", 0x8007BD14: "ON", 0x8007BD1C: "END",
}


def options_data():
    data = [("options", 0x80011DC0, "option_item_blocks", words(ITEM_BLOCKS), "given"),
            ("options", 0x80073054, "option_item_x", struct.pack("<6H", *ITEM_X), "choice"),
            ("options", 0x80073060, "option_item_y", struct.pack("<6H", *ITEM_Y), "choice")]
    data += [("options", address, f"option_text_{address:08X}", cstring(text), "choice")
             for address, text in sorted(TEXTS.items())]
    return data
