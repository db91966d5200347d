#!/usr/bin/env python3
"""Writes the milkshake level's stand-in pictures for the host (./run --assets host/assets/milkshake).

Only the pictures inside which the scenes place things (the cutting bowl's items and rim, the
tray's cube spots, the bowls' scoop places, the jar's parts and drop areas, the mixers' handle
and jar places, the basket's slots, the serving scene's glass, drink, cream, bag and brushes)
stand here, at plausible sizes; every other picture is the
host's 100 x 100 placeholder. Each is a light translucent fill with a solid border; the fronts
drawn over contents are border only. Run it from any folder; it writes beside itself.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# name: (width, height, (r, g, b), fill alpha)
PICTURES = {
    "p2_s1_tray_1.png": (450, 220, (120, 170, 220), 90),
    "p2_s1_tray_2.png": (450, 220, (120, 170, 220), 0),
    "p2_s1_tray_3.png": (450, 220, (120, 170, 220), 0),
    "p2_s2_basket_2.png": (330, 200, (190, 140, 80), 0),
    "p2_s2_basket_1.png": (330, 200, (190, 140, 80), 90),
    "p2_s3_bowl_1.png": (400, 200, (90, 160, 200), 90),
    "p2_s3_bowl_2.png": (400, 100, (90, 160, 200), 0),
    "p2_s4_bowl_1.png": (400, 250, (220, 120, 160), 90),
    "p2_s4_bowl_2.png": (400, 120, (220, 120, 160), 0),
    "p2_s4_spoon.png": (260, 100, (170, 170, 180), 200),
    "p2_s4_cover.png": (220, 140, (240, 230, 200), 120),
    "phase3_bowl_1.png": (500, 250, (90, 160, 200), 90),
    "phase3_bowl_2.png": (500, 120, (90, 160, 200), 0),
    "p2_s5_Jar_1.png": (330, 420, (150, 200, 230), 50),
    "p2_s5_Jar_2.png": (330, 420, (150, 200, 230), 0),
    "p2_s5_mixer_1_1.png": (600, 500, (200, 90, 60), 110),
    "p2_s5_mixer_1_1_Up.png": (600, 500, (200, 90, 60), 0),
    "p2_s5_mixer_2_1.png": (400, 600, (60, 120, 200), 110),
    # The serving scene: glass 3 (the glass over the drink, its front behind it), the cream,
    # the cream bag, and the drink in each juice colour.
    "Glass_3_1.png": (160, 260, (120, 170, 230), 0),
    "Glass_3_2.png": (160, 260, (120, 170, 230), 110),
    "used_rander_1.png": (250, 210, (250, 190, 215), 255),
    "phase_4_package.png": (80, 120, (235, 235, 235), 200),
}
JUICES = [(140, 219, 90), (227, 200, 103), (5, 61, 176), (126, 10, 129), (36, 210, 98),
          (248, 79, 21), (216, 154, 80), (229, 111, 119), (223, 79, 119)]
for k, colour in enumerate(JUICES, 1):
    PICTURES["Juice_%d.png" % k] = (300, 300, colour, 255)
# Brushes and masks: opaque white. The jar's inside (smaller than the jar), glass 3's inside,
# the cream's outline, the piping stamp, and the bites.
WHITE = [("Jug_Brush.png", 250, 330), ("Glass_3_3.png", 120, 200), ("IceCeramBrush.png", 250, 210),
         ("brush1.png", 12, 12)] + [("eatBrush_%d.png" % k, 40, 40) for k in (1, 2, 3)]
BORDER = 4


def png(width, height, rows):
    raw = b"".join(b"\x00" + row for row in rows)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def framed(width, height, colour, alpha):
    edge = bytes(colour) + b"\xff"
    fill = bytes(colour) + bytes([alpha]) if alpha else b"\x00\x00\x00\x00"
    full = edge * width
    middle = edge * BORDER + fill * (width - 2 * BORDER) + edge * BORDER
    return [full if y < BORDER or y >= height - BORDER else middle for y in range(height)]


def main():
    for name, (w, h, colour, alpha) in PICTURES.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(png(w, h, framed(w, h, colour, alpha)))
    for name, w, h in WHITE:
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(png(w, h, [b"\xff\xff\xff\xff" * w] * h))


if __name__ == "__main__":
    main()
