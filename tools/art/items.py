"""Guns in hand, bullets, the laser beam, ammunition icons, coins and pickups."""

import math

from art import (INK, P, circle, el, ellipse, fmt, g, linear, path, poly, radial, rect,
                 star_points, strip, texture)

SW = 5
GUN_SIZE = (160, 80)
GRIP = (28, 46)  # where the fist holds each gun


def grip(color):
    return path("M18,40 L40,40 L36,72 Q34,76 28,76 L18,76 Q12,76 13,70 Z", fill=color,
                stroke=INK, stroke_width=SW, stroke_linejoin="round")


def gun1():
    """Pea shooter: the small blue default gun."""
    return "".join([
        grip(P["blue_dk"]),
        rect(14, 22, 88, 30, rx=14, fill=P["blue"], stroke=INK, stroke_width=SW),
        rect(94, 27, 34, 20, rx=6, fill=P["blue_dk"], stroke=INK, stroke_width=SW),
        rect(124, 24, 14, 26, rx=5, fill=P["yellow"], stroke=INK, stroke_width=SW),
        path("M26,30 h56", stroke=P["blue_lt"], stroke_width=5, stroke_linecap="round"),
        circle(50, 42, 5, fill=P["yellow"], stroke=INK, stroke_width=3),
    ])


def gun2():
    """Blaster: green, with a glowing energy cell on top."""
    return "".join([
        grip(P["green_dk"]),
        rect(34, 8, 40, 18, rx=6, fill=P["cyan"], stroke=INK, stroke_width=SW),
        path("M42,14 h20", stroke="#ffffff", stroke_width=4, stroke_linecap="round"),
        path("M10,24 L112,20 Q122,20 122,30 L122,44 Q122,54 112,54 L10,54 Q6,54 6,48 L6,30 Q6,24 10,24 Z",
             fill=P["green"], stroke=INK, stroke_width=SW, stroke_linejoin="round"),
        rect(116, 26, 30, 22, rx=6, fill=P["green_dk"], stroke=INK, stroke_width=SW),
        rect(140, 22, 12, 30, rx=5, fill=P["cyan"], stroke=INK, stroke_width=SW),
        path("M18,32 h80", stroke=P["green_lt"], stroke_width=5, stroke_linecap="round"),
        path("M78,54 L70,66 L92,66 L98,54", fill=P["green_dk"], stroke=INK, stroke_width=SW,
             stroke_linejoin="round"),
    ])


def gun3():
    """Quill rifle: orange, long barrel, fires piercing darts."""
    return "".join([
        grip(P["orange_dk"]),
        path("M4,28 L20,26 L20,52 L4,50 Z", fill=P["brown"], stroke=INK, stroke_width=SW,
             stroke_linejoin="round"),
        rect(16, 24, 76, 28, rx=8, fill=P["orange"], stroke=INK, stroke_width=SW),
        rect(86, 30, 66, 14, rx=5, fill=P["grey"], stroke=INK, stroke_width=SW),
        rect(146, 27, 10, 20, rx=3, fill=P["purple"], stroke=INK, stroke_width=SW),
        rect(40, 10, 38, 14, rx=6, fill=P["ink"]),
        circle(76, 17, 6, fill=P["cyan"], stroke=INK, stroke_width=3),
        path("M26,32 h56", stroke=P["orange_lt"], stroke_width=5, stroke_linecap="round"),
        path("M96,34 h44", stroke=P["grey_lt"], stroke_width=3, stroke_linecap="round"),
    ])


def gun4():
    """Boom cannon: red, short and heavy, with a wide bore."""
    return "".join([
        grip(P["red_dk"]),
        rect(8, 16, 100, 44, rx=18, fill=P["red"], stroke=INK, stroke_width=SW),
        rect(30, 14, 12, 48, rx=4, fill=P["yellow"], stroke=INK, stroke_width=4),
        rect(62, 14, 12, 48, rx=4, fill=P["yellow"], stroke=INK, stroke_width=4),
        ellipse(126, 38, 22, 28, fill=P["red_dk"], stroke=INK, stroke_width=SW),
        ellipse(132, 38, 13, 19, fill=P["ink"]),
        path("M16,26 h12 M46,26 h12 M80,26 h16", stroke=P["red_lt"], stroke_width=5,
             stroke_linecap="round"),
    ])


def gun5():
    """Laser: purple body, a cyan crystal and coils."""
    return "".join([
        grip(P["purple_dk"]),
        path("M8,26 L96,22 L96,54 L8,52 Q4,52 4,46 L4,32 Q4,26 8,26 Z", fill=P["purple"],
             stroke=INK, stroke_width=SW, stroke_linejoin="round"),
        rect(92, 28, 44, 20, rx=4, fill=P["grey_dk"], stroke=INK, stroke_width=SW),
        path("M102,26 v24 M112,26 v24 M122,26 v24", stroke=P["yellow"], stroke_width=4),
        poly([(132, 38), (146, 24), (158, 38), (146, 52)], fill=P["cyan"], stroke=INK,
             stroke_width=SW, stroke_linejoin="round"),
        poly([(140, 36), (146, 30), (150, 36)], fill="#ffffff"),
        path("M14,32 h70", stroke=P["purple_lt"], stroke_width=5, stroke_linecap="round"),
        circle(60, 42, 6, fill=P["cyan"], stroke=INK, stroke_width=3),
    ])


GUNS = [gun1, gun2, gun3, gun4, gun5]
GUN_NAMES = ["pea shooter (default, unlimited)", "blaster", "quill rifle (piercing)",
             "boom cannon", "laser"]
GUN_COLORS = ["blue", "green", "orange", "red", "purple"]


def coin_face(cx, cy, r, squash=1.0, edge=False):
    """A gold coin seen at an angle: `squash` is the visible width (1 = facing)."""
    rx = max(r * squash, 3)
    parts = []
    if squash < 0.98:
        # The rim shows as a darker band beside the face while the coin turns.
        parts.append(ellipse(cx + (r - rx) * 0.18, cy, rx + 5 * (1 - squash), r,
                             fill=P["gold_dk"], stroke=INK, stroke_width=SW))
    parts.append(ellipse(cx, cy, rx, r, fill=P["gold"], stroke=INK, stroke_width=SW))
    if squash > 0.3:
        parts.append(ellipse(cx, cy, rx * 0.72, r * 0.72, fill="none", stroke=P["gold_dk"],
                             stroke_width=4))
        # The embossed star, squeezed with the face as the coin turns.
        pts = star_points(0, 2, r * 0.46, r * 0.2, 5)
        parts.append(poly([(cx + x * squash, cy + y) for x, y in pts], fill=P["gold_lt"],
                          stroke=P["gold_dk"], stroke_width=3, stroke_linejoin="round"))
        parts.append(ellipse(cx - rx * 0.45, cy - r * 0.45, 6 * squash, 9, fill="#ffffff", opacity=0.8,
                             transform=f"rotate(30 {fmt(cx - rx * 0.45)} {fmt(cy - r * 0.45)})"))
    else:
        parts.append(path(f"M{fmt(cx)},{fmt(cy - r + 8)} V{fmt(cy + r - 8)}",
                          stroke=P["gold_lt"], stroke_width=3))
    return "".join(parts)


def bullet1():
    defs = radial("b1", [(0, "#ffffff"), (0.4, P["yellow_lt"]), (1, P["yellow"], 0)])
    return (ellipse(30, 16, 30, 14, fill="url(#b1)")
            + ellipse(32, 16, 11, 8, fill=P["yellow"], stroke=INK, stroke_width=3)
            + ellipse(35, 14, 4, 3, fill="#ffffff")), defs


def bullet2():
    defs = linear("b2", [(0, P["green"], 0), (0.6, P["green_lt"], 0.9), (1, "#ffffff")], 0, 0, 1, 0)
    return (path("M2,16 Q30,4 56,10 Q66,16 56,22 Q30,28 2,16 Z", fill="url(#b2)")
            + ellipse(52, 16, 10, 8, fill=P["green_lt"], stroke=P["green_dk"], stroke_width=3)
            + ellipse(54, 15, 4, 3, fill="#ffffff")), defs


def bullet3():
    """A quill dart: the piercing round of gun 3."""
    return "".join([
        path("M4,16 L20,8 L24,16 L20,24 Z", fill=P["orange"], stroke=INK, stroke_width=3,
             stroke_linejoin="round"),
        path("M18,13 L78,13 L78,19 L18,19 Z", fill=P["cream"], stroke=INK, stroke_width=3),
        path("M76,9 L94,16 L76,23 Z", fill=P["purple"], stroke=INK, stroke_width=3,
             stroke_linejoin="round"),
        path("M80,14 L88,16 L80,18 Z", fill=P["purple_lt"]),
    ]), ""


def bullet4():
    defs = radial("b4", [(0, P["yellow_lt"]), (0.5, P["orange"], 0.8), (1, P["red"], 0)])
    return (ellipse(26, 24, 26, 18, fill="url(#b4)")
            + circle(42, 24, 17, fill=P["red"], stroke=INK, stroke_width=4)
            + circle(42, 24, 9, fill=P["orange"])
            + circle(46, 19, 5, fill="#ffffff", opacity=0.85)), defs


def laser_beam():
    """The gun-5 beam: repeats seamlessly left to right, so it can be stretched or scrolled."""
    defs = linear("lz", [(0, P["magenta"], 0), (0.25, P["magenta"], 0.8), (0.4, P["cyan"]),
                         (0.5, "#ffffff"), (0.6, P["cyan"]), (0.75, P["magenta"], 0.8),
                         (1, P["magenta"], 0)])
    waves = ""
    for k in range(2):
        d = "M0,32 " + " ".join(
            f"L{x},{fmt(32 + (9 - 4 * k) * math.sin(2 * math.pi * (x / 128 + k * 0.5)))}"
            for x in range(0, 257, 8))
        waves += path(d, fill="none", stroke="#ffffff", stroke_width=3, opacity=0.7)
    return rect(0, 0, 256, 64, fill="url(#lz)") + waves, defs


def ammo_icon(kind):
    if kind == 2:
        return "".join([
            rect(18, 10, 28, 46, rx=8, fill=P["green"], stroke=INK, stroke_width=SW),
            rect(26, 4, 12, 8, rx=2, fill=P["grey"], stroke=INK, stroke_width=4),
            rect(24, 20, 16, 26, rx=4, fill=P["cyan"]),
            path("M28,26 v14", stroke="#ffffff", stroke_width=4, stroke_linecap="round"),
        ])
    if kind == 3:
        return g(bullet3()[0], transform="translate(2 48) rotate(-45) scale(0.72)")
    return "".join([
        rect(16, 24, 32, 34, rx=6, fill=P["red"], stroke=INK, stroke_width=SW),
        path("M16,30 Q16,6 32,6 Q48,6 48,30 Z", fill=P["yellow"], stroke=INK, stroke_width=SW,
             stroke_linejoin="round"),
        rect(14, 46, 36, 8, rx=3, fill=P["yellow_dk"], stroke=INK, stroke_width=4),
        path("M24,14 q4,-4 8,-4", stroke="#ffffff", stroke_width=4, stroke_linecap="round",
             fill="none"),
    ])


def badge(color, inner, glow=True):
    """A pickup: a glossy bubble with a coloured rim around its icon (128 x 128)."""
    c, dk, lt = P[color], P[color + "_dk"], P[color + "_lt"]
    defs = radial(f"pk{color}", [(0, "#ffffff", 0.95), (0.6, lt, 0.85), (1, c, 0.9)], cx=0.4,
                  cy=0.35, r=0.7)
    body = ""
    if glow:
        body += circle(64, 64, 62, fill=c, opacity=0.25)
    body += (circle(64, 64, 54, fill=f"url(#pk{color})", stroke=INK, stroke_width=SW)
             + circle(64, 64, 47, fill="none", stroke=dk, stroke_width=5)
             + inner
             + path("M30,44 A38,38 0 0 1 56,22", fill="none", stroke="#ffffff", stroke_width=7,
                    stroke_linecap="round", opacity=0.9))
    return body, defs


def shield_icon(cx, cy, s=1.0, fill=None):
    fill = fill or P["cyan"]
    d = (f"M{fmt(cx)},{fmt(cy - 30 * s)} L{fmt(cx + 26 * s)},{fmt(cy - 20 * s)} "
         f"Q{fmt(cx + 26 * s)},{fmt(cy + 16 * s)} {fmt(cx)},{fmt(cy + 32 * s)} "
         f"Q{fmt(cx - 26 * s)},{fmt(cy + 16 * s)} {fmt(cx - 26 * s)},{fmt(cy - 20 * s)} Z")
    return (path(d, fill=fill, stroke=INK, stroke_width=SW, stroke_linejoin="round")
            + path(f"M{fmt(cx)},{fmt(cy - 20 * s)} L{fmt(cx)},{fmt(cy + 20 * s)} "
                   f"M{fmt(cx - 14 * s)},{fmt(cy - 4 * s)} L{fmt(cx + 14 * s)},{fmt(cy - 4 * s)}",
                   stroke="#ffffff", stroke_width=6 * s, stroke_linecap="round"))


def magnet_icon(cx, cy, s=1.0):
    """A horseshoe magnet, red with white tips, opening downwards."""
    def pt(x, y):
        return f"{fmt(cx + x * s)},{fmt(cy + y * s)}"
    outer = (f"M{pt(-28, 24)} L{pt(-28, -4)} A{fmt(28 * s)},{fmt(28 * s)} 0 0 1 {pt(28, -4)} "
             f"L{pt(28, 24)} L{pt(12, 24)} L{pt(12, -4)} A{fmt(12 * s)},{fmt(12 * s)} 0 0 0 {pt(-12, -4)} "
             f"L{pt(-12, 24)} Z")
    return (path(outer, fill=P["red"], stroke=INK, stroke_width=SW, stroke_linejoin="round")
            + rect(cx - 28 * s, cy + 12 * s, 16 * s, 12 * s, fill="#ffffff", stroke=INK,
                   stroke_width=4)
            + rect(cx + 12 * s, cy + 12 * s, 16 * s, 12 * s, fill="#ffffff", stroke=INK,
                   stroke_width=4)
            + path(f"M{pt(-18, -8)} A{fmt(18 * s)},{fmt(18 * s)} 0 0 1 {pt(-4, -20)}", fill="none",
                   stroke=P["red_lt"], stroke_width=4, stroke_linecap="round"))


def gun_in_badge(k, scale=0.62):
    return g(GUNS[k](), transform=f"translate({64 - 80 * scale + 4} {64 - 40 * scale}) scale({scale})")


def build():
    for k in range(5):
        texture(f"gun{k + 1}", "guns", GUN_SIZE, GUNS[k](),
                f"Gun {k + 1} in hand, the {GUN_NAMES[k]}, 160x80 facing right: the grip sits at "
                f"{GRIP}, under the player's fist, and the muzzle at the right edge, y=38. Draw it "
                "just behind the player so the fist covers the grip.")
    for k, (fn, size) in enumerate([(bullet1, (64, 32)), (bullet2, (64, 32)), (bullet3, (96, 32)),
                                    (bullet4, (64, 48))]):
        body, defs = fn()
        texture(f"bullet{k + 1}", "guns", size, body,
                f"Bullet of gun {k + 1}, {size[0]}x{size[1]}, flying right.", defs=defs)
    body, defs = laser_beam()
    texture("laser_beam", "guns", (256, 64), body,
            "The gun-5 laser beam, 256x64, repeats left to right; stretch it along x from the "
            "muzzle. Additive.", defs=defs, blend="additive")
    for k in (2, 3, 4):
        texture(f"ammo_gun{k}", "guns", (64, 64), ammo_icon(k),
                f"Ammunition icon of gun {k} for the rounds read-out, 64x64.")
    texture("coin", "items", (96, 96), coin_face(48, 48, 40),
            "A coin, 96x96, facing the camera (also the coin icon of the HUD and the wallet).")
    strip("coin_spin", "items", (96, 96),
          [coin_face(48, 48, 40, abs(math.cos(math.pi * i / 8))) for i in range(8)],
          "A coin turning half a turn, 8 frames of 96x96; loops (both faces look alike).")
    inners = {
        2: gun_in_badge(1), 3: gun_in_badge(2), 4: gun_in_badge(3), 5: gun_in_badge(4),
    }
    for k, inner in inners.items():
        body, defs = badge(GUN_COLORS[k - 1], inner)
        texture(f"pickup_gun{k}", "items", (128, 128), body,
                f"Pickup of gun {k} (the {GUN_NAMES[k - 1]}), 128x128.", defs=defs)
    body, defs = badge("cyan", shield_icon(64, 66, 1.0, P["blue"]))
    texture("pickup_shield", "items", (128, 128), body, "Shield pickup, 128x128.", defs=defs)
    body, defs = badge("magenta", magnet_icon(64, 64, 1.0))
    texture("pickup_magnet", "items", (128, 128), body, "Magnet pickup, 128x128.", defs=defs)
