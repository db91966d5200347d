#!/usr/bin/env python3
"""Writes the cupcake scene's stand-in pictures whose sizes its geometry depends on.

The host draws every missing picture as a 100 x 100 box, but the cupcake scene places the
cups inside the tray's and the plate's pictures, the cake and the mould around the centre of
the cup's base, the mould colours inside their panel, and photographs each cup at its base.
These solid pictures, with a darker edge, have plausible sizes for those few. Run it from
anywhere: `python3 host/assets/cupcake/make_pictures.py`; then play with
`./run --assets host/assets/cupcake --script host/scripts/cupcake.txt`.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png(width, height, rgba, edge=2):
    """A solid RGBA picture with a darker edge `edge` pixels wide, as PNG bytes."""
    r, g, b, a = rgba
    dark = (r * 2 // 3, g * 2 // 3, b * 2 // 3, a)
    inner = bytes((r, g, b, a))
    border = bytes(dark)
    edge_row = b"\0" + border * width
    body_row = b"\0" + border * edge + inner * (width - 2 * edge) + border * edge
    rows = [edge_row if y < edge or y >= height - edge else body_row for y in range(height)]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


# name: (width, height, colour)
PICTURES = {
    "Cupcake_Tray_1.png": (1024, 470, (176, 180, 190, 255)),
    "Cupcake_Tray_0.png": (1024, 470, (120, 124, 134, 255)),
    "Cupcake_Comman_white_Plate.png": (620, 260, (245, 245, 240, 255)),
    "Cupcake_CupShadow.png": (260, 100, (60, 50, 50, 160)),
    "Cupcake_Common_BottomPanel.png": (200, 650, (196, 150, 100, 255)),
}
# The cake as it bakes, from raw batter to brown.
for n, colour in enumerate([(240, 220, 160), (225, 195, 130), (210, 170, 100), (190, 140, 80),
                            (160, 110, 60)], start=1):
    PICTURES["Cupcake_CakeBaking_%d.png" % n] = (200, 180, colour + (255,))
# The five paper moulds, back and front, and the five icings.
MOULDS = [(230, 90, 120), (90, 150, 230), (120, 200, 110), (240, 200, 70), (170, 110, 210)]
ICINGS = [(255, 200, 220), (250, 250, 245), (200, 120, 80), (190, 230, 255), (220, 190, 250)]
for n, colour in enumerate(MOULDS, start=1):
    PICTURES["Cupcake_CupPlate_%d_0.png" % n] = (200, 140, tuple(c * 3 // 4 for c in colour) + (255,))
    PICTURES["Cupcake_CupPlate_%d_1.png" % n] = (200, 140, colour + (255,))
for n, colour in enumerate(ICINGS, start=1):
    PICTURES["Cupcake_ConeItem_%d.png" % n] = (220, 160, colour + (255,))
# What lands on the icing: sprinkles (shaker 1 has two looks), fruit, donut toppings (the
# donut panel shows the same pictures).
SPRINKLES = [(250, 80, 80), (80, 180, 250), (250, 220, 60), (120, 220, 120), (250, 140, 220)]
for n, colour in enumerate(SPRINKLES, start=1):
    PICTURES["Cupcake_BottleItem_%d_0.png" % n] = (14, 14, colour + (255,))
PICTURES["Cupcake_BottleItem_1_1.png"] = (14, 14, (255, 255, 255, 255))
FRUITS = [(220, 30, 60), (250, 150, 30), (120, 60, 160), (90, 200, 80), (250, 230, 90)]
for n, colour in enumerate(FRUITS, start=1):
    PICTURES["Cupcake_UseFruits_%d.png" % n] = (100, 80, colour + (255,))
DONUTS = [(130, 80, 50), (240, 170, 200), (250, 240, 220), (100, 60, 40), (200, 120, 230)]
for n, colour in enumerate(DONUTS, start=1):
    PICTURES["Cupcake_Donut_Toping_%d.png" % n] = (120, 60, colour + (255,))


def main():
    for name, (w, h, colour) in sorted(PICTURES.items()):
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(png(w, h, colour))


if __name__ == "__main__":
    main()
