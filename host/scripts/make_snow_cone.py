#!/usr/bin/env python3
"""Writes snow_cone.txt beside itself: the whole of level 2 (snow cone) in the host, from the
level select through the five scenes to the well-done overlay and back. The first scene is
played as snow_cone_part1.txt plays it (the automatic crusher, by tilts), then the rest: the
times follow the scenes' own delays and locks, the points are the design points a child
touches, turned into view points under the 0.8 tall-screen fit.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
part1 = open(os.path.join(HERE, 'snow_cone_part1.txt')).read().split('\n')
out = []
for line in part1:
    if line.startswith('# The snow cone\'s first scene with the automatic crusher'):
        out.append("# The whole snow cone, level 2, for a 768 x 1024 frame (./run's default) and the host's")
        out.append("# 100 x 100 placeholder pictures: the freezer and the automatic crusher, a cone filled with")
        out.append("# four spoonfuls, a shape rubbed with the spatula, three juice bands, the decorations, and")
        out.append("# eating to the well-done overlay, whose levels button returns to the level select. Every")
        out.append("# scene takes the tall-screen fit, so a design point (x, y) is at view")
        out.append("# (x, 1024 - (512 + (y - 512) * 0.8)) = (x, 921.6 - 0.8 y).")
        continue
    if line.startswith('# default) and the host') or line.startswith('# fit, so a design point') or line.startswith('# The snow cone\'s first') :
        continue
    if line.startswith('50.0  end'):
        break
    out.append(line)
text = '\n'.join(out)
lines = []
t = None
def at(time, verb, *args):
    """One event: time, verb and view coordinates."""
    lines.append('%.3f %s %s' % (time, verb, ' '.join(str(a) for a in args)))
def vy(y):
    v = 921.6 - 0.8 * y
    return ('%.1f' % v).rstrip('0').rstrip('.')
def c(s):
    lines.append('# ' + s)
# --- the rest of the level ---
T2 = 47.5
lines.append("")
c("--- The cone (its timers from 47.5 s): the voice at 48.5 s locks touch for 2 s. The next")
c("arrow (design 735, 498) turns to cones 3 and 4; cone 3 (design 234, 512) is chosen.")
at(T2 + 3.8, 'tap', 735, vy(498))
at(T2 + 4.4, 'tap', 234, vy(512))
c("From 2.5 s after the choice the spoon (design 601, 629) rests with its tag. Each spoonful:")
c("picked up, dragged so that it stands over the cone's drop rectangle, let go; 3 s lock.")
t = T2 + 4.4 + 2.7
for k in range(4):
    at(t, 'down', 601, vy(629))
    at(t + 0.05, 'move', 500, vy(735))
    at(t + 0.1, 'move', 402, vy(840))
    at(t + 0.15, 'up', 402, vy(840))
    t += 3.3
c("The fourth spoonful's next button (design 708, 512) faded in; the shape scene follows.")
T3n = t
at(t, 'tap', 708, 512)
T3 = T3n + 0.6
lines.append("")
c("--- The shape (its timers from %.1f s): the voice at 1 s locks touch for 2 s. Shape 2" % T3)
c("(design 534, 512) is chosen.")
at(T3 + 3.2, 'tap', 534, 512)
c("The spatula (design 384, 753) has slid in 4 s after the choice; 250 moves over the cone")
c("complete the shape, and the next button is opaque at once.")
t = T3 + 3.2 + 4.2
at(t, 'down', 384, vy(753))
for i in range(250):
    t += 0.004
    at(t, 'move', 380 if i % 2 == 0 else 388, vy(753))
t += 0.05
at(t, 'up', 384, vy(753))
t += 0.5
at(t, 'tap', 708, 512)
T4 = t + 0.6
lines.append("")
c("--- The juice bands (its timers from %.1f s): the voice at 1 s locks touch for 2 s." % T4)
c("Bottle 1 (design 530, 872) pours into band 1; touch is back 4.4 s after each tap.")
at(T4 + 3.2, 'tap', 530, vy(872))
c("A drag above y 500 scrolls the shelf 100 to the left: bottle 2 stands at design x 650.")
t = T4 + 3.2 + 4.6
at(t, 'down', 600, 300)
at(t + 0.05, 'move', 550, 300)
at(t + 0.1, 'move', 500, 300)
at(t + 0.15, 'up', 500, 300)
at(t + 0.4, 'tap', 650, vy(872))
c("Bottle 3 then stands at design x 750; its pour colours band 3 and the photo is written.")
t = t + 0.4 + 4.6
at(t, 'tap', 740, vy(872))
t += 4.6
at(t, 'tap', 708, 512)
T5 = t + 0.6
lines.append("")
c("--- Decorating (its timers from %.1f s). Sprinkle 1 (design 143, 158.6 on the raised" % T5)
c("panel), two stamps in the stamp rectangle; then the candy stage's item 2, the second set's")
c("item 3, the spoon stage's design 1, the spoon dragged, and the end popup.")
at(T5 + 1.2, 'tap', 143, vy(158.6))
at(T5 + 1.7, 'tap', 400, vy(700))
at(T5 + 2.0, 'tap', 450, vy(680))
at(T5 + 2.5, 'tap', 708, 512)
at(T5 + 3.3, 'tap', 313, vy(158.6))
at(T5 + 3.8, 'tap', 708, 512)
at(T5 + 4.6, 'tap', 469, vy(158.6))
at(T5 + 5.1, 'tap', 708, 512)
at(T5 + 5.9, 'tap', 143, vy(158.6))
at(T5 + 6.4, 'down', 493, vy(626))
at(T5 + 6.45, 'move', 530, vy(640))
at(T5 + 6.5, 'move', 560, vy(650))
at(T5 + 6.55, 'up', 560, vy(650))
at(T5 + 7.0, 'tap', 708, 512)
c("The eat button (design 198, 512) has risen 2 s later; the label crosses for 3 s, then the")
c("photos are written and the cone is one picture, bitten at its points 1 to 19.")
at(T5 + 9.3, 'tap', 198, 512)
pts = [(248, 544), (259, 621), (288, 657), (330, 680), (381, 694), (428, 682), (459, 657),
       (490, 626), (507, 572), (511, 522), (466, 500), (414, 483), (349, 477), (293, 479),
       (290, 528), (307, 565), (330, 600), (366, 623), (411, 605)]
t = T5 + 12.6
for (x, y) in pts:
    at(t, 'tap', x, vy(y + 160))
    t += 0.2
c("The well-done overlay of level 2; its levels button (design 311, 285) leads to the level")
c("select through the interstitial.")
t += 2.0
at(t, 'tap', 311, vy(285))
lines.append('%.3f end' % (t + 3.0))
with open(os.path.join(HERE, 'snow_cone.txt'), 'w') as out:
    out.write(text.rstrip('\n') + '\n' + '\n'.join(lines) + '\n')
