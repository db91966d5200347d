#!/usr/bin/env python3
"""Writes the host scripts that play level 4 (milkshake) from the level select: to the serving
scene in milkshake_part1.txt (the crank) and milkshake_part1_mixer2.txt (the electric mixer),
and the whole level through the serving scene to the well-done overlay by drinking, and back
to the level select, in milkshake.txt (the crank), beside itself; and the whole level again on
the host's own 100 x 100 placeholder pictures (no asset folder) in milkshake_placeholders.txt
(the electric mixer: with a 100 x 100 crank mixer the jar's lid place lies off the screen).
The times follow the scenes' own delays and locks; the points are the design points of the
things a child touches, turned into view points by each scene's layout.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# Every picture the host's 100 x 100 placeholder box, centred on the sprite's anchor.
PH = len(sys.argv) > 1 and sys.argv[1] == "placeholders"
FULL = PH or (len(sys.argv) > 1 and sys.argv[1] == "full")
MIXER = 2 if PH else 1 if FULL or len(sys.argv) < 2 else int(sys.argv[1])
NAME = ("milkshake_placeholders.txt" if PH else "milkshake.txt" if FULL else
        "milkshake_part1.txt" if MIXER == 1 else "milkshake_part1_mixer2.txt")
lines = []
t = 0.0

def fmt(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return s if s not in ("-0",) else "0"

def ev(time, verb, *args):
    lines.append(("%-7s %s %s" % (fmt(time), verb, " ".join(fmt(a) for a in args))).rstrip())

def comment(text):
    if lines:
        lines.append("")
    for part in text.split("\n"):
        lines.append(("# " + part).rstrip())

# layouts: design point -> view point
def portrait(x, y): return (x, 921.6 - 0.8 * y)
def plain(x, y): return (x, 1024 - y)
def framed(x, y): return (0.8 * x - 51.2, 739.68 - 0.64 * y)

def tap(time, p): ev(time, "tap", *p)
def down(time, p): ev(time, "down", *p)
def move(time, p): ev(time, "move", *p)
def up(time, p): ev(time, "up", *p)
def drag(time, a, b, steps=4, dt=1/60):
    down(time, a)
    for i in range(1, steps + 1):
        move(time + i * dt, (a[0] + (b[0]-a[0]) * i / steps, a[1] + (b[1]-a[1]) * i / steps))
    up(time + (steps + 1) * dt, b)
    return time + (steps + 1) * dt

def tilts(time, x, n, dt=1/60):
    for i in range(n):
        ev(time + i * dt, "tilt", x, 0, -0.5)
    return time + n * dt

def tilts_y(time, y, n, dt=1/60):
    for i in range(n):
        ev(time + i * dt, "tilt", 0, y, -0.5)
    return time + n * dt

if PH:
    comment("""Level 4 (milkshake) from the level select to the well-done overlay by drinking and back,
mixer 2, for a 768 x 1024 frame (./run's default) on the host's own placeholder pictures:
  ./run --script host/scripts/%s
Every picture is a 100 x 100 box centred on its sprite's anchor, so whatever a scene places
inside a picture sits where that box's own space puts it. The portrait scenes take the
tall-screen fit, so a design point (x, y) is at view (x, 921.6 - 0.8 y); the fridge scales only
its content; the framed cutting scene puts (x, y) at view (0.8 x - 51.2, 739.68 - 0.64 y).

TIME  VERB  ARGS       (seconds of virtual time from launch; view pixels, y down)""" % NAME)
else:
    comment("""Level 4 (milkshake) from the level select to %s, mixer %d, for a 768 x 1024
frame (./run's default) with the level's stand-in pictures:
  ./run --assets host/assets/milkshake --script host/scripts/%s
The portrait scenes take the tall-screen fit, so a design point (x, y) is at view
(x, 921.6 - 0.8 y); the fridge scales only its content; the framed cutting scene puts
(x, y) at view (0.8 x - 51.2, 739.68 - 0.64 y). Pictures the assets lack are 100 x 100.

TIME  VERB  ARGS       (seconds of virtual time from launch; view pixels, y down)""" % (
        "the well-done overlay by drinking and back" if FULL else "the serving scene", MIXER, NAME))
comment("The splash hands over to the main menu after 1 s; play opens the level select.")
tap(3.0, (375, 452.8))
comment("Level 4 (design 526, 305) on page 1, once the level select is idle; its introduction\nthrough the iris wipe.")
tap(6.0, portrait(526, 305))
comment("The introduction's OK button (design 384, 284) exists 1 s after it opens.")
tap(9.0, portrait(384, 284))
T1 = 10.4
comment("Ice tray (Phase3_Part1, from %.1f s): the door (design 574, 541) opens, the fridge goes up and\nthe tray comes to the table by 3.5 s; one tap tips it (design 600, 710)." % T1)
tap(T1 + 1.0, portrait(574, 541))
tap(T1 + 1.0 + 3.7, portrait(600, 710))
comment("The next button (design 708, 512) is shown 1.4 s after the last cube left.")
tap(T1 + 1.0 + 3.7 + 0.55 + 1.5, portrait(708, 512))
T2 = 17.767
def shelf(x, y, offset=-857.0):
    return plain(x, 512 + (y - 512) * 0.8 + offset)
# The basket's slots (its own space from the lower left corner of its picture) on the screen.
SLOTS = ([plain(711.58, 184.53), plain(611.75, 179.54), plain(675.64, 213.49)] if PH else
         [plain(596.58, 134.53), plain(496.75, 129.54), plain(560.64, 163.49)])
comment("Fridge pick (Phase3_Part2, built at %.3f s): the fridge's content takes the 0.8 fit, the\nscene does not (view y = 1024 - y). Id 2 from the top shelf into slot 1, id 6 into slot 2." % T2 +
        ("\nThe 100 x 100 basket (design 544, 120) puts slot k at its spot from (494, 70)." if PH else ""))
t = drag(T2 + 2.0, shelf(371.02, 1485.94), SLOTS[0], 6)
t = drag(t + 0.8, shelf(574.69, 1270.29), SLOTS[1], 6)
comment("The finger pushes the fridge up by 700 (held still before the lift: no glide), and id 17\nfrom the bottom shelf goes into slot 3.")
t += 0.8
down(t, (270, 850))
for i in range(1, 8):
    move(t + i / 60, (270, 850 - 100 * i))
move(t + 9 / 60, (270, 150))
up(t + 10 / 60, (270, 150))
t = drag(t + 0.5, shelf(381, 372.36, -157), SLOTS[2], 6)
comment("The next button (design 708, 512, unscaled) fades in 0.6 s after the third drop.")
tap(t + 1.0, plain(708, 512))
T3 = t + 1.0 + 0.217
KNIFE = 2 if MIXER == 1 or PH else 1
CUTS = {2: [(506, 518.5, 204), (649.5, 496, 210)], 6: [(459, 340, 224), (592, 314, 176), (718, 334, 196)],
        17: [(451, 506, 217), (594, 510, 231)]}
comment("Cutting (Phase3_Part3, built at %.3f s; framed). The items 2, 6, 17 come one at a time in the\nbowl (design 542, 141); each is lifted over the rim onto the board%s. Before the first cut\nknife %d is chosen in the popup; each cut is a stroke down on the knife (at its cut's start)." % (
    T3, " (a flick from the item at design (542, 91) to (692, 166))" if PH else "", KNIFE))
def lift(time):
    down(time, framed(542, 91))
    # The 100 x 100 bowl holds its item at (50, 0) of its own space, left of the rim's window
    # (x 150 to 250 around its front at (200, 10)): one quick move takes it from the item past
    # the rim (y above 60) at once.
    over = framed(692, 166) if PH else framed(542, 111)
    move(time + 1/60, over)
    up(time + 2/60, over)
def cut_item(time, fid):
    for i, (sx, sy, ey) in enumerate(CUTS[fid]):
        grip = (sx + 30, sy - 10)
        down(time, framed(*grip))
        if KNIFE == 2:
            move(time + 1/60, framed(grip[0], grip[1] - 15))
            up(time + 1.6, framed(grip[0], grip[1] - 15))
            time += 2.2
        else:
            # Sawing steps of a third of the cut each; the stroke that finds the knife within
            # 60 of the end cuts.
            y = grip[1]
            third = (sy - ey) / 3
            steps = 0
            knife_y = sy
            while knife_y - ey >= 60:
                y -= 15
                move(time + (steps * 0.9) + 1/60, framed(grip[0], y))
                knife_y -= third
                steps += 1
            y -= 15
            move(time + steps * 0.9 + 1/60, framed(grip[0], y))
            up(time + steps * 0.9 + 0.6, framed(grip[0], y))
            time += steps * 0.9 + 1.2
    return time
t = T3 + 3.1
lift(t)
tap(t + 0.7 + 1.0, framed(328 if KNIFE == 1 else 696, 412))
t = cut_item(t + 1.7 + 0.7, 2)
for fid in (6, 17):
    t += 5.1 - 2.2 + (0 if KNIFE == 2 else 1.0)
    lift(t)
    t = cut_item(t + 0.8, fid)
comment("The next button (design 918, 512 in the picture) pulses 2 s after the last cut.")
t += 2.4 - 2.2 + (0 if KNIFE == 2 else 1.0)
tap(t, framed(918, 512))
T4 = t + 0.617
SPOON = (629, 427.6)
OVER_BOWL = (530.78, 355.6)
# The spoon is 70 left of and 30 below the finger, its scoop at (64.65, 62) of the spoon's
# picture: the scoop hangs SCOOP_LEFT left of and 18 below the finger.
SCOOP_LEFT = 55.35 if PH else 135.35
def scoop_finger(x):
    return portrait(x + SCOOP_LEFT, 238.55 + 682 + 18)
BOWL_FINGER = portrait(384 + SCOOP_LEFT, 197.6 + 18)
comment("Scoops (Phase3_Part4, built at %.3f s): the spoon (design 629, 427.6) let go with its scoop\nover a tub takes a scoop, over the bowl (design 384, 197.6) drops it. Tub 2, then the shelf\nslides left by three tubs (861) and tubs 4 and 5." % T4)
t = T4 + 1.2
def after_scoop(x):  # the loaded spoon stays where it was let go
    return portrait(x + SCOOP_LEFT - 70, 238.55 + 682 + 18 - 30)
t = drag(t, portrait(*SPOON), scoop_finger(515.26), 6)
t = drag(t + 1.1, after_scoop(515.26), BOWL_FINGER, 6)
t += 1.1
for i in range(2):
    down(t, portrait(650, 800))
    for k in range(1, 6):
        move(t + k / 60, portrait(650 - 86.1 * k, 800))
    move(t + 7 / 60, portrait(650 - 430.5, 800))
    up(t + 8 / 60, portrait(650 - 430.5, 800))
    t += 0.5
for x in (228.26, 515.26):
    t = drag(t, portrait(*OVER_BOWL), scoop_finger(x), 6)
    t = drag(t + 1.1, after_scoop(x), BOWL_FINGER, 6)
    t += 1.1
comment("The next button (design 708, 512) fades in 0.6 s after the third scoop.")
tap(t, portrait(708, 512))
T5 = t + 0.617
JAR = (549, 559)
def bowl_drop(): return portrait(JAR[0] - 95, JAR[1] + 5)
comment("Blender (Phase3_Part5, built at %.3f s). Step 1: the bowl of ice (design 180, 452) onto the\njar (design 549, 559), then the device tilted left until it pours." % T5)
t = T5 + 2.0
t = drag(t, portrait(180, 452), bowl_drop(), 6)
t = tilts(t + 0.45, -1, 30)
comment("Step 2: three trips of the spoon from the ice-cream bowl to the jar.")
t += 5.4
spoon = (256, 613)
for trip in range(3):
    t = drag(t, portrait(*spoon), portrait(327, 536), 6)
    spoon = (256, 452)
    t = drag(t + 0.8, portrait(*spoon), portrait(JAR[0] + 50, JAR[1] + 95), 6)
    t += 1.3
def pieces(time, by_tap):
    time = drag(time, portrait(180, 460), bowl_drop(), 6)
    if by_tap:
        tap(time + 0.45, portrait(670, 830))
        return time + 0.45 + 4.2
    time = tilts(time + 0.45, -1, 30)
    return time + 3.4
comment("Steps 3 to 5: the pieces of each cut item from the bowl: tapped, tilted, tapped.")
t += 0.8
t = pieces(t, True)
t = pieces(t, False)
t = pieces(t, True)
comment("Step 6: add-in 2 into the jar, the panel's next page, add-in 6, then next.")
t += 0.3
t = drag(t, portrait(384, 217), portrait(JAR[0] - 20, JAR[1] - 5), 6)
tap(t + 0.7, portrait(728, 229))
t = drag(t + 1.3, portrait(564, 217), portrait(JAR[0] - 20, JAR[1] - 5), 6)
tap(t + 0.7, portrait(708, 512))
t += 0.7
comment("Step 7: the yoghurt (design 170, 462) onto the jar, then a tap on it (design 651, 865).")
t = drag(t + 1.8, portrait(170, 462), portrait(JAR[0] - 20, JAR[1] + 140), 6)
tap(t + 0.8, portrait(651, 865))
t += 0.8
JAR = (423, 558)
CARTON = 1 if MIXER == 1 else 2
comment("Step 8: the jar moves (design 423, 558); carton %d onto it, poured %s." % (CARTON, "by tilt" if CARTON == 1 else "by a tap (design 621, 888)"))
t += 1.0 + 0.6 + 0.3
t = drag(t, portrait(109 if CARTON == 1 else 655, 558), portrait(JAR[0] - 20, JAR[1] + 140), 6)
if CARTON == 1:
    t = tilts(t + 0.7, -1, 30)
    t += 2.4
else:
    tap(t + 0.7, portrait(621, 888))
    t += 0.7 + 3.4
comment("Step 9: next; step 10 opens the mixer popup.")
tap(t, portrait(708, 512))
t += 2.2
def lid_drop(time, waiting, lid):
    return drag(time, portrait(*waiting), portrait(lid[0], lid[1] - 20), 6)
def electric_mix(time, lid, button):
    """Mixer 2 chosen, its lid onto the jar's lid place, the button held to the end of the mix."""
    tap(time, portrait(568, 512))
    time = lid_drop(time + 1.1, (123, 444), lid) + 0.6
    down(time, button)
    time += 702 / 60
    up(time + 0.2, button)
    return time
if MIXER == 1:
    comment("Mixer 1, the crank (button design 200, 512); the lid (design 164, 166) onto the jar's\nlid place (design 580.7, 724.4).")
    tap(t, portrait(200, 512))
    t = lid_drop(t + 1.1, (164, 166), (580.7, 724.4))
    comment("The crank turned clockwise by the finger around its pivot (design 328, 527), 10 degrees a\nframe on a circle of 80: every move is forward and ends on an even degree, one tick each,\n701 ticks to the end of the mix.")
    t += 0.6
    down(t, portrait(329.2, 558))
    for k in range(701):
        a = math.radians(10.5 + 10 * k)
        move(t + (k + 1) / 60, portrait(328 + 80 * math.sin(a), 527 + 80 * math.cos(a)))
    t += 702 / 60
    up(t + 0.2, portrait(328 + 80 * math.sin(a), 527 + 80 * math.cos(a)))
elif PH:
    comment("Mixer 2, the electric one (button design 568, 512). The 100 x 100 mixer (design 397, 469)\n"
            "puts the jar at (510, 758), its lid place at (570.2, 962.4) and the button's box around\n"
            "(461, 506.6): the lid (design 123, 444) onto the lid place, then the button held for the\n"
            "701 ticks of the mix.")
    t = electric_mix(t, (570.2, 962.4), portrait(461, 506.6))
else:
    BUTTON = portrait(311, 256.6)
    comment("Mixer 2, the electric one (button design 568, 512), held without the lid: it splashes on\nthe eleventh frame and the popup comes again; the finger is lifted once touch is back.")
    tap(t, portrait(568, 512))
    t += 1.1
    down(t, BUTTON)
    up(t + 3.4, BUTTON)
    comment("Mixer 2 again, the lid (design 123, 444) onto the jar's lid place (design 339.7, 600.4), and\nthe button (design 311, 256.6) held for the 701 ticks of the mix.")
    t = electric_mix(t + 3.8, (339.7, 600.4), BUTTON)
comment("The next button pulses 1 s after the mix; it leads to the serving scene through a 0.8 s fade.")
tap(t + 1.5, portrait(708, 512))

# The serving scene's stand-ins: glass 3 (160 x 260, its inside 120 x 200), the cream (250 x 210)
# and the cream bag (80 x 120, its tip the lower left corner).
CREAM = (427, 698)    # glass 3's cream place (559 + 139), scale 1.2
CREAM_SCALE = 1.2
CREAM_SIZE = (100, 100) if PH else (250, 210)
BAG_TIP = (50, 50) if PH else (40, 60)  # the finger's offset from the bag's tip, the bag held at its middle
GLASS = (414, 531)    # glass 3 after the pour: (214, 581) moved by (200, -50)
CHECK_POINTS = [
    (133, 205.5), (114, 191.5), (96, 178.5), (82, 159.5), (76, 136.5), (61, 119.5), (40, 111.5),
    (21, 96.5), (9, 76.5), (8, 54.5), (31, 52.5), (48, 40.5), (45, 9.5), (59, 25.5),
    (82, 28.5), (103, 15.5), (122, 24.5), (145, 8.5), (140, 25.5), (154, 26.5), (173, 30.5),
    (188, 33.5), (209, 37.5), (227, 46.5), (242, 30.5), (248, 51.5), (240, 68.5), (232, 87.5),
    (219, 105.5), (203, 118.5), (192, 139.5), (178, 158.5), (159, 170.5), (138, 183.5), (123, 169.5),
    (106, 154.5), (101, 135.5), (89, 116.5), (74, 103.5), (54, 93.5), (36, 82.5), (30, 68.5),
    (54, 60.5), (65, 77.5), (86, 86.5), (103, 100.5), (116, 120.5), (124, 139.5), (144, 158.5),
    (164, 143.5), (146, 134.5), (136, 114.5), (123, 96.5), (106, 79.5), (85, 67.5), (73, 49.5),
    (97, 46.5), (116, 61.5), (132, 77.5), (147, 94.5), (161, 115.5), (179, 125.5), (189, 104.5),
    (170, 93.5), (158, 77.5), (143, 59.5), (119, 43.5), (145, 44.5), (165, 50.5), (178, 68.5),
    (191, 83.5), (208, 89.5), (214, 77.5), (219, 62.5), (195, 62.5), (199, 54.5), (182, 51.5)]

def finger_for(point):  # a check point of the cream's own space, as the finger holding the bag
    x = CREAM[0] + (point[0] - CREAM_SIZE[0] / 2) * CREAM_SCALE + BAG_TIP[0]
    y = CREAM[1] + (point[1] - CREAM_SIZE[1] / 2) * CREAM_SCALE + BAG_TIP[1]
    return portrait(x, y)

def serve(T6):
    comment("Serving (Phase3_Part6, from %.2f s). The glass panel's next arrow (design 728, 552), then\n"
            "glass 3 (design 234, 512); the jar comes 1.6 s later and the sensor 2 s after that: the\n"
            "device tilted (y -1) until the jar passes -60 degrees and pours." % T6)
    tap(T6 + 1.0, portrait(728, 552))
    tap(T6 + 1.7, portrait(234, 512))
    tilts_y(T6 + 5.4, -1, 30)
    comment("The cream panel is open 4.2 s after the pour: tub 1 (design 139, 215); the bag (design\n"
            "720, 520) held at its middle takes its tip over the 77 check points, a move each (each\n"
            "move covers the points where the tip stood before it), then away, and is let go.")
    tap(T6 + 10.4, portrait(139, 215))
    t = T6 + 11.2
    down(t, portrait(720, 520))
    for i, point in enumerate(CHECK_POINTS):
        move(t + (i + 1) / 60, finger_for(point))
    last = finger_for((CHECK_POINTS[-1][0] + 25, CHECK_POINTS[-1][1]))
    move(t + 78 / 60, last)
    up(t + 79 / 60, last)
    t += 79 / 60
    comment("The next button (design 708, 512) pulses at once: the bake, then the fruit panel, open 2.1 s\n"
            "after the tap. Fruit 1 (design 150, 215); next; the toppings' second page (arrow design\n"
            "738, 215) and topping 5; next; straw 2 (design 260, 215); next (the photo); sticker 1;\n"
            "next: the eat and gift buttons rise.")
    NEXT = portrait(708, 512)
    SLOT1 = portrait(150, 215)
    tap(t + 0.6, NEXT)
    t += 0.6
    tap(t + 2.3, SLOT1)
    tap(t + 3.6, NEXT)
    t += 3.6
    tap(t + 2.3, portrait(738, 215))
    tap(t + 3.0, SLOT1)
    tap(t + 4.3, NEXT)
    t += 4.3
    tap(t + 2.3, portrait(260, 215))
    tap(t + 3.6, NEXT)
    t += 3.6
    tap(t + 2.3, SLOT1)
    tap(t + 3.6, NEXT)
    t += 3.6
    comment("Eat (design 198, 512): confetti, then eat mode 5 s later. A bite beside the glass, then a\n"
            "finger held on the glass (design 414, 531): it drinks a unit a frame from 1 s on, until the\n"
            "cream is below y 200 and the well-done overlay comes; its levels button (design 311, 285)\n"
            "leads back to the level select.")
    tap(t + 3.4, portrait(198, 512))
    t += 3.4
    tap(t + 5.3, portrait(600, 300))
    down(t + 6.0, portrait(*GLASS))
    up(t + 16.0, portrait(*GLASS))
    tap(t + 18.0, portrait(311, 285))
    ev(t + 21.0, "end")

if FULL:
    serve(float(fmt(t + 1.5)) + 0.63)
else:
    ev(t + 1.5 + 2.5, "end")

if len(sys.argv) > 1:
    print("\n".join(lines))
else:
    # Every script: this file again with each mixer, and the whole level.
    import subprocess
    for arg, name in (("1", "milkshake_part1.txt"), ("2", "milkshake_part1_mixer2.txt"),
                      ("full", "milkshake.txt"), ("placeholders", "milkshake_placeholders.txt")):
        text = subprocess.run([sys.executable, __file__, arg], capture_output=True, text=True, check=True).stdout
        with open(os.path.join(HERE, name), "w") as out:
            out.write(text)
