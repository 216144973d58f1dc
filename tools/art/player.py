"""The player, Quill: a round marsh critter with a crest of ink-tipped quills, a teal scarf and
a gun held out in front. Faces right. Every frame is 192 x 192 with the feet on y = 182 and the
hand that holds the gun at (HAND_X, HAND_Y)."""

import math

from art import (INK, P, capsule, circle, ellipse, g, path, poly, radial, rect, strip, texture,
                 fmt)

FRAME = 192
GROUND = 182
HAND_X, HAND_Y = 150, 144
SW = 5  # outline width


def quill(bx, by, angle, length, width):
    """One quill from its root (bx, by), pointing at `angle` degrees (0 = right, 90 = down)."""
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    tip = (bx + ux * length, by + uy * length)
    l = (bx + nx * width, by + ny * width)
    r = (bx - nx * width, by - ny * width)
    mid = (bx + ux * length * 0.62, by + uy * length * 0.62)
    body = (f"M{fmt(l[0])},{fmt(l[1])} Q{fmt(mid[0] + nx * width * 0.7)},{fmt(mid[1] + ny * width * 0.7)} "
            f"{fmt(tip[0])},{fmt(tip[1])} Q{fmt(mid[0] - nx * width * 0.7)},{fmt(mid[1] - ny * width * 0.7)} "
            f"{fmt(r[0])},{fmt(r[1])} Z")
    tip_start = (bx + ux * length * 0.7, by + uy * length * 0.7)
    tipw = width * 0.45
    tip_d = (f"M{fmt(tip_start[0] + nx * tipw)},{fmt(tip_start[1] + ny * tipw)} L{fmt(tip[0])},{fmt(tip[1])} "
             f"L{fmt(tip_start[0] - nx * tipw)},{fmt(tip_start[1] - ny * tipw)} Z")
    return (path(body, fill=P["purple"], stroke=INK, stroke_width=SW, stroke_linejoin="round")
            + path(tip_d, fill=P["purple_lt"]))


def crest(cx, cy, flare=0.0, wobble=0.0):
    """Five quills fanning back from the top of the head."""
    out = []
    specs = [(-150, 46, 9), (-170, 52, 10), (170, 50, 10), (150, 44, 9), (-128, 40, 8)]
    roots = [(-10, -30), (-22, -20), (-28, -6), (-28, 10), (2, -38)]
    for (ang, ln, w), (rx, ry) in zip(specs, roots):
        out.append(quill(cx + rx, cy + ry, ang - flare * 12 + wobble, ln * (1 + flare * 0.15), w))
    return "".join(out)


def scarf(x, y, phase):
    """The scarf tail flutters behind the neck."""
    pts = []
    for i in range(5):
        t = i / 4
        px = x - 54 * t
        py = y - 6 * t + 9 * math.sin(phase + t * 3.2) * t
        pts.append((px, py))
    top = " ".join(f"{fmt(px)},{fmt(py - 9 + 3 * i / 4)}" for i, (px, py) in enumerate(pts))
    bot = " ".join(f"{fmt(px)},{fmt(py + 9 - 3 * i / 4)}" for i, (px, py) in reversed(list(enumerate(pts))))
    return (path(f"M{top} L{bot} Z", fill=P["teal"], stroke=INK, stroke_width=SW,
                 stroke_linejoin="round")
            + path(f"M{fmt(x + 2)},{fmt(y - 8)} h-8", stroke=P["teal_lt"], stroke_width=3,
                   stroke_linecap="round"))


def leg(hip_x, hip_y, foot_x, foot_y, front):
    fill = P["orange"] if front else P["orange_dk"]
    boot = P["blue_dk"] if front else "#1b3c8f"
    return (capsule(hip_x, hip_y, foot_x, foot_y - 4, 17, fill, sw=SW)
            + ellipse(foot_x + 5, foot_y - 6, 14, 9, fill=boot, stroke=INK, stroke_width=SW)
            + ellipse(foot_x + 9, foot_y - 10, 5, 2.5, fill="#6f9bff"))


def body(cx, cy, eye="open", lean=0.0):
    """Head and body are one round blob; `lean` tilts it (degrees, negative = back)."""
    parts = [
        ellipse(cx, cy, 46, 47, fill=P["orange"], stroke=INK, stroke_width=SW),
        # A shade on the back and a highlight on top give the blob its roundness.
        path(f"M{cx - 40},{cy + 20} A46,47 0 0 0 {cx + 10},{cy + 46} A50,44 0 0 1 {cx - 40},{cy + 20} Z",
             fill=P["orange_dk"], opacity=0.55),
        ellipse(cx - 12, cy - 30, 16, 8, fill=P["orange_lt"], opacity=0.8,
                transform=f"rotate(-20 {cx - 12} {cy - 30})"),
        # Face and belly.
        path(f"M{cx + 6},{cy - 22} C{cx + 40},{cy - 30} {cx + 50},{cy + 6} {cx + 38},{cy + 24} "
             f"C{cx + 28},{cy + 40} {cx + 4},{cy + 44} {cx - 4},{cy + 30} "
             f"C{cx - 8},{cy + 12} {cx - 8},{cy - 14} {cx + 6},{cy - 22} Z",
             fill=P["cream"]),
        # Snout.
        ellipse(cx + 44, cy + 2, 9, 7, fill=P["cream"], stroke=INK, stroke_width=SW),
        circle(cx + 50, cy, 4.5, fill=INK),
        # Cheek.
        ellipse(cx + 22, cy + 16, 7, 4, fill=P["red_lt"], opacity=0.9),
    ]
    ex, ey = cx + 24, cy - 10
    if eye == "open":
        parts += [ellipse(ex, ey, 11, 13, fill="#ffffff", stroke=INK, stroke_width=4),
                  ellipse(ex + 4, ey + 1, 6, 8, fill=INK),
                  circle(ex + 6, ey - 3, 2.5, fill="#ffffff")]
    elif eye == "fierce":
        parts += [ellipse(ex, ey + 2, 11, 10, fill="#ffffff", stroke=INK, stroke_width=4),
                  ellipse(ex + 4, ey + 3, 6, 6.5, fill=INK),
                  circle(ex + 6, ey, 2, fill="#ffffff"),
                  path(f"M{ex - 12},{ey - 12} L{ex + 12},{ey - 6}", stroke=INK, stroke_width=6,
                       stroke_linecap="round")]
    elif eye == "dizzy":
        parts += [ellipse(ex, ey, 11, 13, fill="#ffffff", stroke=INK, stroke_width=4),
                  path(f"M{ex - 6},{ey - 6} L{ex + 6},{ey + 6} M{ex + 6},{ey - 6} L{ex - 6},{ey + 6}",
                       stroke=INK, stroke_width=4.5, stroke_linecap="round")]
    # Mouth.
    if eye == "dizzy":
        parts.append(ellipse(cx + 34, cy + 22, 6, 5, fill=INK))
    elif eye == "fierce":
        parts.append(path(f"M{cx + 28},{cy + 18} Q{cx + 37},{cy + 32} {cx + 46},{cy + 16} Z",
                          fill=INK, stroke=INK, stroke_width=3, stroke_linejoin="round"))
    else:
        parts.append(path(f"M{cx + 30},{cy + 20} Q{cx + 37},{cy + 27} {cx + 44},{cy + 18}",
                          fill="none", stroke=INK, stroke_width=4, stroke_linecap="round"))
    out = "".join(parts)
    if lean:
        out = g(out, transform=f"rotate({fmt(lean)} {cx} {cy + 40})")
    return out


def arm(sx, sy, hx, hy):
    """The gun arm: shoulder to hand, with a round fist at the hand."""
    return (capsule(sx, sy, hx - 6, hy, 14, P["orange"], sw=SW)
            + circle(hx, hy, 10, fill=P["cream"], stroke=INK, stroke_width=SW))


def shadow(cx, scale=1.0):
    return ellipse(cx, GROUND - 1, 34 * scale, 6 * scale, fill=INK, opacity=0.18)


def run_frame(i, n=8):
    phase = 2 * math.pi * i / n
    bob = -6 * abs(math.sin(phase))
    cx, cy = 98, 112 + bob
    hip_y = cy + 38
    parts = [shadow(cx + 4, 1 - 0.15 * abs(math.sin(phase)))]
    feet = []
    for k, front in ((1, False), (0, True)):
        ph = phase + k * math.pi
        fx = cx + 4 + 26 * math.cos(ph)
        lift = max(0.0, math.sin(ph)) * 20
        fy = GROUND - lift
        feet.append(leg(cx + (6 if front else -2), hip_y, fx, fy, front))
    parts.append(feet[0])  # far leg behind the body
    parts.append(scarf(cx - 34, cy + 22, phase))
    parts.append(crest(cx, cy, wobble=4 * math.sin(phase + 1)))
    parts.append(body(cx, cy, lean=3))
    parts.append(feet[1])
    # The hand stays put while the body bobs, so a gun fixed to the player always sits in it.
    parts.append(arm(cx + 6, cy + 30, HAND_X, HAND_Y))
    return "".join(parts)


def attack_frame(i):
    # Recoil: the body rocks back and the quills flare, then it settles.
    kick = [0.0, 1.0, 0.7, 0.3][i]
    cx, cy = 96 - 12 * kick, 112 + 2 * kick
    parts = [shadow(cx + 4)]
    parts.append(leg(cx - 2, cy + 38, cx - 20, GROUND, False))
    parts.append(scarf(cx - 34, cy + 22, 1.5 + i))
    parts.append(crest(cx, cy, flare=kick))
    parts.append(body(cx, cy, eye="fierce", lean=-14 * kick))
    parts.append(leg(cx + 6, cy + 38, cx + 26, GROUND, True))
    parts.append(arm(cx + 6, cy + 30, HAND_X + 2 - 12 * kick, HAND_Y - 4 * kick))
    return "".join(parts)


def idle_frame():
    cx, cy = 98, 114
    return "".join([
        shadow(cx + 4),
        leg(cx - 4, cy + 38, cx - 14, GROUND, False),
        scarf(cx - 34, cy + 22, 0.3),
        crest(cx, cy),
        body(cx, cy),
        leg(cx + 8, cy + 38, cx + 18, GROUND, True),
        arm(cx + 6, cy + 30, HAND_X - 4, HAND_Y + 6),
    ])


def hurt_frame():
    cx, cy = 92, 104
    return "".join([
        leg(cx - 4, cy + 38, cx - 30, cy + 56, False),
        scarf(cx - 34, cy + 22, 2.0),
        crest(cx, cy, flare=1.0),
        body(cx, cy, eye="dizzy", lean=-18),
        leg(cx + 8, cy + 38, cx + 30, cy + 60, True),
        capsule(cx + 10, cy + 18, cx + 44, cy - 20, 12, P["orange"], sw=SW),
        circle(cx + 46, cy - 24, 10, fill=P["cream"], stroke=INK, stroke_width=SW),
    ])


def bubble():
    defs = radial("bub", [(0, "#c8fbff", 0.0), (0.72, "#5ee9ff", 0.18), (0.93, "#3ee6ff", 0.55),
                          (1, "#e8ffff", 0.9)])
    body = (circle(128, 128, 120, fill="url(#bub)")
            + circle(128, 128, 120, fill="none", stroke="#9ff6ff", stroke_width=6, opacity=0.9)
            + path("M60,78 A84,84 0 0 1 120,40", fill="none", stroke="#ffffff", stroke_width=12,
                   stroke_linecap="round", opacity=0.85)
            + circle(148, 42, 6, fill="#ffffff", opacity=0.9)
            + path("M196,170 A84,84 0 0 1 160,204", fill="none", stroke="#ffffff", stroke_width=6,
                   stroke_linecap="round", opacity=0.5))
    return body, defs


def magnet_field():
    defs = radial("mag", [(0, "#ff4fc4", 0.0), (0.55, "#ff4fc4", 0.06), (1, "#ff8fe0", 0.35)])
    rings = "".join(circle(128, 128, r, fill="none", stroke="#ff7bd6", stroke_width=w,
                           stroke_dasharray=dash, opacity=op)
                    for r, w, dash, op in ((120, 5, "26 14", 0.9), (92, 4, "18 12", 0.7),
                                           (64, 3, "12 10", 0.5)))
    return circle(128, 128, 122, fill="url(#mag)") + rings, defs


def build():
    strip("player_run", "player", (FRAME, FRAME), [run_frame(i) for i in range(8)],
          "Player run cycle, 8 frames of 192x192 facing right; feet on y=182, the gun hand at "
          f"({HAND_X},{HAND_Y}).")
    strip("player_attack", "player", (FRAME, FRAME), [attack_frame(i) for i in range(4)],
          "Player attack (firing recoil), 4 frames of 192x192, same feet line and hand as the run.",
          material=False)
    texture("player_idle", "player", (FRAME, FRAME), idle_frame(),
            "Player standing (waiting for the first tap), 192x192, same feet line as the run.",
            material=False)
    texture("player_hurt", "player", (FRAME, FRAME), hurt_frame(),
            "Player knocked out (the death fall), 192x192.", material=False)
    b, d = bubble()
    texture("shield_bubble", "player", (256, 256), b,
            "Shield bubble around the player, 256x256, translucent cyan; centre it on the player.",
            defs=d)
    m, d = magnet_field()
    texture("magnet_field", "player", (256, 256), m,
            "Magnet field around the player, 256x256, translucent magenta rings; additive.",
            defs=d, blend="additive")
