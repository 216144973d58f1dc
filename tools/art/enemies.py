"""Enemies: two flyers (wasp, bat) and two low walkers (beetle, crab). All face left, towards
the player, in 160 x 160 frames; walkers stand on y = 152."""

import math

from art import INK, P, capsule, circle, ellipse, fmt, g, path, poly, strip

SW = 5
FRAME = (160, 160)
FEET = 152


def angry_eye(x, y, r, look=-1, brow=True, iris=None):
    iris = iris or P["red"]
    out = (ellipse(x, y, r, r * 1.05, fill="#ffffff", stroke=INK, stroke_width=4)
           + circle(x + look * r * 0.35, y + r * 0.1, r * 0.55, fill=iris)
           + circle(x + look * r * 0.35, y + r * 0.1, r * 0.28, fill=INK)
           + circle(x + look * r * 0.15, y - r * 0.2, r * 0.18, fill="#ffffff"))
    if brow:
        out += path(f"M{fmt(x - r * 1.1)},{fmt(y - r * 1.2)} L{fmt(x + r * 1.1)},{fmt(y - r * 0.6)}",
                    stroke=INK, stroke_width=6, stroke_linecap="round")
    return out


def wasp(i):
    ph = 2 * math.pi * i / 8
    bob = 5 * math.sin(ph)
    cy = 88 + bob
    flap = 35 * math.sin(ph * 2)  # wings beat twice per bob
    wings = ""
    for dx, extra, op in ((10, -12, 0.55), (-4, 0, 0.75)):
        wings += g(ellipse(96 + dx, cy - 40, 20, 36, fill=P["cyan_lt"], stroke=INK, stroke_width=4,
                           opacity=op),
                   ellipse(96 + dx, cy - 50, 6, 14, fill="#ffffff", opacity=0.7),
                   transform=f"rotate({fmt(flap + extra + 20)} {96 + dx} {fmt(cy - 8)})")
    stripes = "".join(
        path(f"M{x},{fmt(cy - 14)} Q{x + 6},{fmt(cy + 8)} {x},{fmt(cy + 30)}", fill="none",
             stroke=INK, stroke_width=8) for x in (110, 128))
    legs = "".join(capsule(x, cy + 28, x + 4 + 3 * math.sin(ph + x), cy + 44, 3, INK, sw=0)
                   for x in (70, 86, 100))
    return "".join([
        legs,
        poly([(146, cy + 10), (158, cy + 14), (146, cy + 20)], fill=INK),
        ellipse(122, cy + 8, 30, 24, fill=P["yellow"], stroke=INK, stroke_width=SW),
        stripes,
        ellipse(122, cy + 8, 30, 24, fill="none", stroke=INK, stroke_width=SW),
        wings,
        circle(64, cy + 4, 30, fill=P["yellow"], stroke=INK, stroke_width=SW),
        ellipse(72, cy - 12, 12, 6, fill=P["yellow_lt"], opacity=0.9),
        path(f"M56,{fmt(cy - 24)} Q48,{fmt(cy - 44)} 36,{fmt(cy - 46)}", fill="none", stroke=INK,
             stroke_width=4, stroke_linecap="round"),
        circle(36, cy - 46, 5, fill=INK),
        angry_eye(52, cy, 11),
        path(f"M38,{fmt(cy + 18)} L48,{fmt(cy + 14)} L46,{fmt(cy + 24)} Z", fill="#ffffff",
             stroke=INK, stroke_width=3, stroke_linejoin="round"),
    ])


def bat(i):
    ph = 2 * math.pi * i / 8
    up = math.cos(ph)  # 1 = wings up, -1 = wings down
    cy = 80 - 6 * up
    def wing(side):
        sx = 80 + side * 22
        tipx = 80 + side * 74
        tipy = cy - 40 * up
        midx = 80 + side * 52
        d = (f"M{fmt(sx)},{fmt(cy - 10)} Q{fmt(midx)},{fmt(cy - 30 * up - 18)} {fmt(tipx)},{fmt(tipy)} "
             f"Q{fmt(80 + side * 62)},{fmt(cy + 4 - 20 * up)} {fmt(80 + side * 50)},{fmt(cy + 8 - 12 * up)} "
             f"Q{fmt(80 + side * 42)},{fmt(cy + 2 - 6 * up)} {fmt(80 + side * 34)},{fmt(cy + 14)} "
             f"Q{fmt(80 + side * 28)},{fmt(cy + 8)} {fmt(sx)},{fmt(cy + 10)} Z")
        return path(d, fill=P["purple_dk"], stroke=INK, stroke_width=SW, stroke_linejoin="round")
    return "".join([
        wing(1), wing(-1),
        poly([(58, cy - 20), (54, cy - 52), (74, cy - 30)], fill=P["purple"], stroke=INK,
             stroke_width=SW, stroke_linejoin="round"),
        poly([(88, cy - 28), (104, cy - 52), (104, cy - 18)], fill=P["purple"], stroke=INK,
             stroke_width=SW, stroke_linejoin="round"),
        circle(80, cy, 32, fill=P["purple"], stroke=INK, stroke_width=SW),
        ellipse(88, cy + 14, 18, 14, fill=P["purple_lt"], opacity=0.7),
        ellipse(70, cy - 18, 12, 6, fill=P["purple_lt"], opacity=0.8),
        angry_eye(66, cy - 4, 10, iris=P["yellow"]),
        angry_eye(90, cy - 4, 9, iris=P["yellow"]),
        path(f"M62,{fmt(cy + 14)} Q78,{fmt(cy + 22)} 94,{fmt(cy + 14)}", fill="none", stroke=INK,
             stroke_width=4, stroke_linecap="round"),
        poly([(66, cy + 15), (70, cy + 25), (74, cy + 17)], fill="#ffffff", stroke=INK,
             stroke_width=2.5),
        poly([(84, cy + 17), (88, cy + 25), (91, cy + 15)], fill="#ffffff", stroke=INK,
             stroke_width=2.5),
    ])


def walker_legs(i, xs, hip_y, reach, lift, color):
    ph = 2 * math.pi * i / 8
    out = ""
    for k, x in enumerate(xs):
        p = ph + k * math.pi  # neighbours step in opposite phase
        fx = x - reach * math.cos(p)
        fy = FEET - max(0.0, math.sin(p)) * lift
        knee_x, knee_y = (x + fx) / 2 - 6, min(hip_y, fy) - 6
        out += capsule(x, hip_y, knee_x, knee_y, 7, color, sw=4)
        out += capsule(knee_x, knee_y, fx, fy - 3, 7, color, sw=4)
    return out


def beetle(i):
    ph = 2 * math.pi * i / 8
    bob = -3 * abs(math.sin(ph))
    cy = 108 + bob
    return "".join([
        ellipse(84, FEET, 54, 6, fill=INK, opacity=0.18),
        walker_legs(i, (62, 88, 114), cy + 18, 12, 10, INK),
        # Shell with a shine and a seam, head and horn in front.
        path(f"M26,{fmt(cy + 20)} Q30,{fmt(cy - 52)} 96,{fmt(cy - 50)} Q146,{fmt(cy - 46)} 144,{fmt(cy + 20)} Z",
             fill=P["green"], stroke=INK, stroke_width=SW, stroke_linejoin="round"),
        path(f"M96,{fmt(cy - 48)} Q100,{fmt(cy - 10)} 92,{fmt(cy + 20)}", fill="none",
             stroke=P["green_dk"], stroke_width=5),
        path(f"M46,{fmt(cy - 18)} Q58,{fmt(cy - 40)} 86,{fmt(cy - 40)}", fill="none",
             stroke=P["green_lt"], stroke_width=8, stroke_linecap="round"),
        circle(118, cy - 16, 7, fill=P["green_dk"]),
        circle(60, cy + 2, 6, fill=P["green_dk"]),
        rect_band(26, cy + 12, 118),
        circle(34, cy + 6, 22, fill=P["teal_dk"], stroke=INK, stroke_width=SW),
        path(f"M20,{fmt(cy - 6)} Q4,{fmt(cy - 26)} 8,{fmt(cy - 46)} Q22,{fmt(cy - 26)} 32,{fmt(cy - 14)} Z",
             fill=P["yellow"], stroke=INK, stroke_width=SW, stroke_linejoin="round"),
        angry_eye(28, cy + 4, 8),
    ])


def rect_band(x, y, w):
    return path(f"M{x},{fmt(y)} h{w}", stroke=INK, stroke_width=SW, stroke_linecap="round")


def crab(i):
    ph = 2 * math.pi * i / 8
    bob = -3 * abs(math.sin(ph))
    cy = 108 + bob
    snap = 8 * math.sin(ph)
    def claw(x, y, side, open_):
        return g(
            capsule(x + side * 18, y + 26, x, y + 8, 9, P["red"], sw=4),
            path(f"M{x - 16},{y} Q{x - 18},{y - 26} {x},{y - 28} Q{x + 18},{y - 26} {x + 16},{y} "
                 f"Q{x},{y + 12} {x - 16},{y} Z", fill=P["red"], stroke=INK, stroke_width=SW,
                 stroke_linejoin="round"),
            path(f"M{x - 2},{y - 26} L{x + 4},{y - 8}", stroke=INK, stroke_width=4,
                 stroke_linecap="round"),
            transform=f"rotate({fmt(open_)} {x} {y + 8})")
    return "".join([
        ellipse(82, FEET, 56, 6, fill=INK, opacity=0.18),
        walker_legs(i, (48, 66, 100, 118), cy + 12, 10, 9, P["red_dk"]),
        claw(30, cy - 22 + snap * 0.5, 1, -snap),
        claw(136, cy - 20 - snap * 0.5, -1, snap),
        capsule(66, cy - 20, 62, cy - 44, 5, P["red_dk"], sw=4),
        capsule(92, cy - 20, 96, cy - 46, 5, P["red_dk"], sw=4),
        ellipse(82, cy + 2, 50, 30, fill=P["orange"], stroke=INK, stroke_width=SW),
        path(f"M44,{fmt(cy - 6)} Q82,{fmt(cy - 30)} 120,{fmt(cy - 6)}", fill="none",
             stroke=P["orange_lt"], stroke_width=7, stroke_linecap="round"),
        path(f"M62,{fmt(cy + 16)} Q82,{fmt(cy + 8)} 102,{fmt(cy + 16)}", fill="none", stroke=INK,
             stroke_width=4, stroke_linecap="round"),
        angry_eye(60, cy - 48, 10),
        angry_eye(96, cy - 50, 10),
    ])


def build():
    strip("enemy_wasp", "enemies", FRAME, [wasp(i) for i in range(8)],
          "Flying enemy: bog wasp, 8 frames of 160x160 facing left (spawn high).")
    strip("enemy_bat", "enemies", FRAME, [bat(i) for i in range(8)],
          "Flying enemy: murk bat, 8 frames of 160x160 facing left (spawn high).")
    strip("enemy_beetle", "enemies", FRAME, [beetle(i) for i in range(8)],
          "Walking enemy: horned beetle, 8 frames of 160x160 facing left, feet on y=152 (a low "
          "walker, for the Type3 templates).")
    strip("enemy_crab", "enemies", FRAME, [crab(i) for i in range(8)],
          "Walking enemy: mud crab, 8 frames of 160x160 facing left, feet on y=152 (a low walker, "
          "for the Type5 templates).")
