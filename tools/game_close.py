"""The synthetic game's closing screen after a match (the countdown's run-out) and its banner:
the keyed record of the objects that appear at random places while the closing screen fades
(type and key 0x43), held by the resident scene file like the other screens' records, and the
two texts the screens draw in the 8x16 font. Every datum is (area, address, name, bytes,
"given" or "choice"). Nothing here is taken from the game.
"""

# Keys added to the resident scene file (after its own): the closing screen's objects. Their
# record has one frame (no boxes, the resident file's one image), since the creation builds the
# object's boxes from its frame's box list.
SCENE_KEYS = [0x43]
SCENE_FRAME_KEYS = [0x43]

CAPTION = b"GAME" + b"OVER" + b"\0"        # eight letters in two groups of four, and one more byte
BANNER = b"HERE COMES A NEW RIVAL".ljust(24, b"\0")


def close_data():
    return [("sound-select", 0x80011D9C, "closing_caption", CAPTION, "choice"),
            ("sound-select", 0x80011DA8, "banner_text", BANNER, "choice")]
