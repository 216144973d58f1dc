"""Buttons, panels, HUD read-outs and menu art. Every button has a normal face NAME and a
pressed face NAME_pressed of the same size; the pressed face sits lower and darker, as if
pushed in."""

import math

from art import (INK, P, circle, el, ellipse, fmt, g, linear, path, poly, radial, rect,
                 star_points, strip, text, texture)

SW = 6
WHITE = "#ffffff"


# --- Icons, drawn centred on (0, 0) in a box of about 100 x 100 ---------------------------------

def icon_outline(d, fill=WHITE, sw=SW):
    return path(d, fill=fill, stroke=INK, stroke_width=sw, stroke_linejoin="round",
                stroke_linecap="round")


def icon_jump():
    return (icon_outline("M0,-42 L36,-2 L14,-2 L14,38 L-14,38 L-14,-2 L-36,-2 Z"))


def icon_attack():
    # Twelve points: the attack button turns 30 degrees at every press and looks the same.
    pts = star_points(0, 0, 44, 24, 12)
    return (poly(pts, fill=WHITE, stroke=INK, stroke_width=SW, stroke_linejoin="round")
            + circle(0, 0, 15, fill=P["yellow"], stroke=INK, stroke_width=5))


def icon_pause():
    return (rect(-30, -34, 22, 68, rx=6, fill=WHITE, stroke=INK, stroke_width=SW)
            + rect(8, -34, 22, 68, rx=6, fill=WHITE, stroke=INK, stroke_width=SW))


def icon_play():
    return icon_outline("M-24,-38 L38,0 L-24,38 Z")


def icon_home():
    return (icon_outline("M0,-40 L42,-2 L30,-2 L30,36 L8,36 L8,12 L-8,12 L-8,36 L-30,36 L-30,-2 L-42,-2 Z"))


def icon_retry():
    # Most of a ring, running clockwise, with an arrow head at its open end.
    r_out, r_in = 38, 20
    a0, a1 = math.radians(-10), math.radians(250)
    def pt(r, a):
        return f"{fmt(r * math.cos(a))},{fmt(r * math.sin(a))}"
    d = (f"M{pt(r_out, a0)} A{r_out},{r_out} 0 1 1 {pt(r_out, a1)} L{pt(r_in, a1)} "
         f"A{r_in},{r_in} 0 1 0 {pt(r_in, a0)} Z")
    mid = (r_out + r_in) / 2
    cx, cy = mid * math.cos(a1), mid * math.sin(a1)
    rx, ry = math.cos(a1), math.sin(a1)      # outwards
    tx, ty = -math.sin(a1), math.cos(a1)     # clockwise, on past the ring's end
    head = poly([(cx + rx * 22, cy + ry * 22), (cx - rx * 22, cy - ry * 22),
                 (cx + tx * 26, cy + ty * 26)],
                fill=WHITE, stroke=INK, stroke_width=SW, stroke_linejoin="round")
    return icon_outline(d) + head


def icon_shield():
    return (icon_outline("M0,-40 L34,-26 Q34,20 0,42 Q-34,20 -34,-26 Z", fill=WHITE)
            + icon_outline("M0,-26 L20,-18 Q20,12 0,28 Z", fill=P["cyan"], sw=0))


def icon_close():
    return icon_outline("M-30,-18 L-18,-30 L0,-12 L18,-30 L30,-18 L12,0 L30,18 L18,30 L0,12 "
                        "L-18,30 L-30,18 L-12,0 Z")


def icon_back():
    return icon_outline("M-40,0 L-4,-36 L-4,-14 L38,-14 L38,14 L-4,14 L-4,36 Z")


def icon_star(r=40):
    return poly(star_points(0, 4, r, r * 0.45, 5), fill=WHITE, stroke=INK, stroke_width=SW,
                stroke_linejoin="round")


# --- Button bodies -----------------------------------------------------------------------------

def round_button(size, color, icon, pressed, icon_scale=1.0):
    c, dk, lt = P[color], P[color + "_dk"], P[color + "_lt"]
    cx = cy = size / 2
    r = size * 0.42
    depth = size * 0.045
    gid = f"rb{color}{int(pressed)}"
    face = c if not pressed else dk
    top = lt if not pressed else c
    defs = linear(gid, [(0, top), (0.55, face), (1, face)])
    y = cy - depth / 2 + (depth if pressed else 0)
    parts = [ellipse(cx, cy + r + depth * 0.4, r * 0.9, depth * 1.6, fill=INK, opacity=0.22)]
    if not pressed:
        parts.append(circle(cx, y + depth, r, fill=dk, stroke=INK, stroke_width=SW))
    parts += [
        circle(cx, y, r, fill=f"url(#{gid})", stroke=INK, stroke_width=SW),
        path(f"M{fmt(cx - r * 0.62)},{fmt(y - r * 0.38)} A{fmt(r * 0.72)},{fmt(r * 0.72)} 0 0 1 "
             f"{fmt(cx + r * 0.1)},{fmt(y - r * 0.72)}", fill="none", stroke=WHITE,
             stroke_width=size * 0.04, stroke_linecap="round", opacity=0.0 if pressed else 0.75),
        g(icon, transform=f"translate({fmt(cx)} {fmt(y)}) scale({fmt(size / 192 * icon_scale * (0.94 if pressed else 1))})"),
    ]
    return "".join(parts), defs


def wide_button(w, h, color, label, pressed, icon=None, font=None):
    c, dk, lt = P[color], P[color + "_dk"], P[color + "_lt"]
    depth = h * 0.08
    gid = f"wb{color}{int(pressed)}{w}"
    face = c if not pressed else dk
    top = lt if not pressed else c
    defs = linear(gid, [(0, top), (0.6, face), (1, face)])
    x0, y0 = 8, 6 + (depth if pressed else 0)
    bw, bh = w - 16, h - 12 - depth
    rr = bh / 2
    parts = [rect(x0 + 6, y0 + bh + depth - 6, bw - 12, 10, rx=5, fill=INK, opacity=0.22)]
    if not pressed:
        parts.append(rect(x0, y0 + depth, bw, bh, rx=rr, fill=dk, stroke=INK, stroke_width=SW))
    parts.append(rect(x0, y0, bw, bh, rx=rr, fill=f"url(#{gid})", stroke=INK, stroke_width=SW))
    if not pressed:
        parts.append(path(f"M{fmt(x0 + rr)},{fmt(y0 + bh * 0.22)} H{fmt(x0 + bw - rr)}",
                          stroke=WHITE, stroke_width=bh * 0.1, stroke_linecap="round",
                          opacity=0.6))
    fs = font or bh * 0.5
    tx = x0 + bw / 2
    if icon is not None:
        ix = x0 + rr
        parts.append(g(icon, transform=f"translate({fmt(ix)} {fmt(y0 + bh / 2)}) scale({fmt(bh / 140)})"))
        tx = x0 + rr * 1.7 + (bw - rr * 1.7) / 2
    parts.append(text(tx, y0 + bh / 2 + fs * 0.36, label, fs))
    return "".join(parts), defs


def button_pair(name, about, maker, *args, **kw):
    for pressed in (False, True):
        body, defs = maker(*args, pressed=pressed, **kw)
        suffix = "_pressed" if pressed else ""
        face = "pressed face" if pressed else "normal face"
        texture(name + suffix, "ui", size_of(maker, args), body, f"{about} ({face}).", defs=defs)


def size_of(maker, args):
    if maker is round_button:
        return (args[0], args[0])
    return (args[0], args[1])


def label(name, s, size, w, h, about, fill=WHITE):
    texture(name, "ui", (w, h), text(w / 2, h / 2 + size * 0.36, s, size, fill=fill), about)


def build():
    button_pair("btn_jump", "Jump button, 192x192, green with an up arrow", round_button, 192,
                "green", icon_jump())
    button_pair("btn_attack", "Attack button, 192x192, red with a 12-point burst that looks "
                "the same at every 30-degree turn", round_button, 192, "red", icon_attack())
    button_pair("btn_pause", "Pause button, 128x128", round_button, 128, "yellow", icon_pause())
    button_pair("btn_resume", "Resume button, 160x160, play arrow", round_button, 160, "green",
                icon_play())
    button_pair("btn_home", "Home button, 160x160, a house", round_button, 160, "blue", icon_home())
    button_pair("btn_tryagain", "Try-again button, 160x160, a circular arrow", round_button, 160,
                "orange", icon_retry())
    button_pair("btn_shield", "Stored-shield button, 160x160; put the count text at its lower "
                "right", round_button, 160, "cyan", icon_shield())
    label("label_jump", "JUMP", 44, 200, 72, "Hint label under the jump button, 200x72.")
    label("label_attack", "ATTACK", 44, 240, 72, "Hint label under the attack button, 240x72.")
    build_more()
    build_motion()
    build_roles()


# --- Panels, read-outs and menu art ------------------------------------------------------------

def panel(w, h, title=None, color="blue", body=""):
    """A cream card with an ink outline, a soft inner edge and an optional title ribbon."""
    c, dk, lt = P[color], P[color + "_dk"], P[color + "_lt"]
    top = 40 if title else 10
    parts = [
        rect(14, top + 14, w - 22, h - top - 18, rx=34, fill=INK, opacity=0.25),
        rect(8, top, w - 16, h - top - 12, rx=34, fill=P["cream"], stroke=INK, stroke_width=SW),
        rect(22, top + 14, w - 44, h - top - 40, rx=24, fill="none", stroke=P["cream_dk"],
             stroke_width=5),
    ]
    if title:
        rw = min(w - 60, max(300, len(title) * 42 + 120))
        x0 = (w - rw) / 2
        parts += [
            poly([(x0 - 26, 34), (x0 + 10, 34), (x0 + 10, 86), (x0 - 26, 86), (x0 - 8, 60)],
                 fill=dk, stroke=INK, stroke_width=SW, stroke_linejoin="round"),
            poly([(x0 + rw + 26, 34), (x0 + rw - 10, 34), (x0 + rw - 10, 86), (x0 + rw + 26, 86),
                  (x0 + rw + 8, 60)], fill=dk, stroke=INK, stroke_width=SW, stroke_linejoin="round"),
            rect(x0, 8, rw, 72, rx=16, fill=c, stroke=INK, stroke_width=SW),
            rect(x0 + 14, 16, rw - 28, 12, rx=6, fill=lt, opacity=0.7),
            text(w / 2, 60, title, 44),
        ]
    return "".join(parts) + body


def icon_skull():
    return (icon_outline("M0,-38 C26,-38 38,-20 38,-2 C38,14 28,20 24,24 L24,36 L-24,36 L-24,24 "
                         "C-28,20 -38,14 -38,-2 C-38,-20 -26,-38 0,-38 Z")
            + ellipse(-14, -2, 10, 11, fill=INK) + ellipse(14, -2, 10, 11, fill=INK)
            + poly([(0, 10), (-6, 20), (6, 20)], fill=INK)
            + path("M-12,36 v-8 M0,36 v-8 M12,36 v-8", stroke=INK, stroke_width=4))


def icon_flag():
    return (path("M-26,40 V-40", stroke=INK, stroke_width=14, stroke_linecap="round")
            + path("M-26,40 V-40", stroke=WHITE, stroke_width=6, stroke_linecap="round")
            + icon_outline("M-22,-38 Q0,-48 14,-36 Q26,-26 38,-32 L38,4 Q26,10 14,0 Q0,-12 -22,-2 Z",
                           fill=P["red"])
            + path("M-10,-34 l8,0 0,8 -8,0 z M6,-30 l8,0 0,8 -8,0 z", fill=WHITE))


def icon_heart(fill=None):
    return icon_outline("M0,36 C-20,20 -40,6 -40,-14 C-40,-30 -28,-40 -16,-40 C-6,-40 0,-32 0,-26 "
                        "C0,-32 6,-40 16,-40 C28,-40 40,-30 40,-14 C40,6 20,20 0,36 Z",
                        fill=fill or P["red"]) + ellipse(-20, -20, 8, 6, fill=WHITE, opacity=0.85)


def icon_cart():
    return (icon_outline("M-40,-30 L-28,-30 L-18,14 L30,14 L38,-16 L-24,-16", fill="none")
            + icon_outline("M-22,-14 L36,-14 L30,12 L-16,12 Z")
            + circle(-12, 28, 8, fill=WHITE, stroke=INK, stroke_width=5)
            + circle(24, 28, 8, fill=WHITE, stroke=INK, stroke_width=5))


def icon_info():
    return (circle(0, -26, 10, fill=WHITE, stroke=INK, stroke_width=5)
            + icon_outline("M-14,-8 L8,-8 L8,28 L16,28 L16,40 L-16,40 L-16,28 L-8,28 L-8,4 L-14,4 Z"))


def icon_grid():
    return "".join(rect(x - 16, y - 16, 32, 32, rx=8, fill=WHITE, stroke=INK, stroke_width=5)
                   for x in (-20, 20) for y in (-20, 20))


def coin_icon(cx, cy, r):
    from items import coin_face
    return g(coin_face(0, 0, 40), transform=f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(r / 44)})")


def readout_pill(w, h, icon, about_name):
    body = (rect(4, 4, w - 8, h - 8, rx=(h - 8) / 2, fill=INK, opacity=0.55)
            + rect(4, 4, w - 8, h - 8, rx=(h - 8) / 2, fill="none", stroke=WHITE, stroke_width=3,
                   opacity=0.5)
            + g(icon, transform=f"translate({h / 2} {h / 2}) scale({fmt((h - 16) / 100)})"))
    return body


def score_row(w, h, icon, title, color):
    c, dk = P[color], P[color + "_dk"]
    return (rect(6, 10, w - 12, h - 16, rx=(h - 16) / 2, fill=INK, opacity=0.2)
            + rect(4, 4, w - 12, h - 16, rx=(h - 16) / 2, fill=P["cream"], stroke=INK,
                   stroke_width=SW)
            + circle(h / 2, h / 2 - 4, h / 2 - 6, fill=c, stroke=INK, stroke_width=SW)
            + g(icon, transform=f"translate({h / 2} {h / 2 - 4}) scale({fmt((h - 30) / 100)})")
            + text(h + 12, h / 2 + 10, title, 32, fill=dk, stroke=None, stroke_width=0,
                   anchor="start"))


def burst_badge(size, color, label_lines, points=14):
    c, dk = P[color], P[color + "_dk"]
    cx = cy = size / 2
    body = (poly(star_points(cx, cy, size * 0.48, size * 0.38, points), fill=dk, stroke=INK,
                 stroke_width=SW, stroke_linejoin="round")
            + circle(cx, cy, size * 0.34, fill=c, stroke=INK, stroke_width=SW))
    fs = size * 0.15
    y0 = cy - (len(label_lines) - 1) * fs * 0.55
    for k, s in enumerate(label_lines):
        body += text(cx, y0 + k * fs * 1.1 + fs * 0.36, s, fs)
    return body


def spinner():
    # A ring of dots fading round the circle: it reads as turning whichever way it is rotated.
    out = ""
    for k in range(12):
        a = math.radians(k * 30)
        out += circle(64 + 44 * math.cos(a), 64 + 44 * math.sin(a), 6 + k * 0.6,
                      fill=P["yellow"], stroke=INK, stroke_width=3, opacity=0.25 + 0.75 * k / 11)
    return out


def loading_dots(i):
    out = ""
    for k in range(3):
        phase = (i - k * 2) % 8
        lift = [14, 8, 2, 0, 0, 0, 0, 2][phase]
        out += circle(40 + k * 48, 44 - lift, 14, fill=[P["yellow"], P["orange"], P["red"]][k],
                      stroke=INK, stroke_width=4)
    return out


def title_logo():
    defs = linear("tl", [(0, P["yellow_lt"]), (0.5, P["yellow"]), (1, P["orange"])])
    letters = text(500, 200, "QUILLMARSH", 124, fill="url(#tl)", stroke=INK, stroke_width=22)
    shadow = text(506, 212, "QUILLMARSH", 124, fill=INK, stroke=INK, stroke_width=22,
                  opacity=0.35)
    quill = g(path("M0,0 C40,-90 130,-150 230,-170 C170,-110 120,-40 20,10 Z", fill=P["purple"],
                   stroke=INK, stroke_width=SW, stroke_linejoin="round"),
              path("M8,2 C60,-60 140,-120 220,-160", fill="none", stroke=P["purple_lt"],
                   stroke_width=5),
              path("M0,0 L-26,30", stroke=INK, stroke_width=10, stroke_linecap="round"),
              transform="translate(850 210) rotate(-8) scale(0.8)")
    sub = text(512, 286, "RUN  ·  JUMP  ·  BLAST", 40, fill=P["cyan_lt"], stroke=INK,
               stroke_width=8)
    return quill + shadow + letters + sub, defs


def splash_logo():
    defs = radial("sl", [(0, P["blue_lt"]), (1, P["blue"])])
    emblem = g(
        circle(0, 0, 150, fill="url(#sl)", stroke=INK, stroke_width=10),
        circle(0, 0, 126, fill="none", stroke=WHITE, stroke_width=6, opacity=0.6),
        # An ink pot with a quill standing in it.
        path("M-60,40 Q-60,0 -40,-10 L40,-10 Q60,0 60,40 Q60,80 0,80 Q-60,80 -60,40 Z",
             fill=INK, stroke=INK, stroke_width=6),
        rect(-36, -30, 72, 24, rx=6, fill=P["grey_dk"], stroke=INK, stroke_width=6),
        path("M-6,-20 C10,-80 50,-120 100,-130 C70,-90 40,-50 6,-16 Z", fill=P["purple"],
             stroke=INK, stroke_width=6, stroke_linejoin="round"),
        path("M0,-22 C20,-70 50,-104 92,-124", fill="none", stroke=P["purple_lt"], stroke_width=5),
        ellipse(-24, 30, 12, 18, fill=WHITE, opacity=0.35),
        transform="translate(256 200)")
    words = (text(256, 420, "NORROWFIELD", 58, fill=WHITE, stroke=INK, stroke_width=12)
             + text(256, 476, "WORKS", 40, fill=P["yellow"], stroke=INK, stroke_width=10,
                    letter_spacing=12))
    return emblem + words, defs


CREDITS = [
    ("QUILLMARSH", 46, P["orange_dk"]),
    ("A game by Norrowfield Works", 30, INK),
    ("", 14, INK),
    ("Design, code, art and sound", 28, INK),
    ("made for this game by its developers", 28, INK),
    ("", 14, INK),
    ("Built with SDL2, OpenGL ES, GLM, Box2D,", 26, P["blue_dk"]),
    ("SQLite, nlohmann-json and GoogleTest", 26, P["blue_dk"]),
    ("Text set in DejaVu Sans", 26, P["blue_dk"]),
    ("", 14, INK),
    ("Thanks for playing!", 32, P["green_dk"]),
]


def credits_panel():
    w, h = 760, 640
    body = ""
    y = 150
    for s, size, color in CREDITS:
        if s:
            body += text(w / 2, y, s, size, fill=color, stroke=None, stroke_width=0)
        y += size * 1.45
    return panel(w, h, "CREDITS", "blue", body)


# What each item does is written under its name by the store itself, from the stored level.
STORE_ITEMS = [
    ("shield", "SHIELD", 200, "cyan"),
    ("magnet", "MAGNET", 100, "magenta"),
    ("gun2", "BLASTER AMMO", 100, "green"),
    ("gun3", "QUILL AMMO", 200, "orange"),
    ("gun4", "CANNON AMMO", 300, "red"),
    ("gun5", "LASER POWER", 400, "purple"),
]


def store_row(key, title, color):
    from items import badge, gun_in_badge, magnet_icon, shield_icon
    w, h = 620, 112
    if key == "shield":
        inner = shield_icon(64, 66, 1.0, P["blue"])
    elif key == "magnet":
        inner = magnet_icon(64, 64, 1.0)
    else:
        inner = gun_in_badge(int(key[3]) - 1)
    icon_body, icon_defs = badge(color, inner, glow=False)
    body = (rect(6, 8, w - 10, h - 12, rx=24, fill=INK, opacity=0.18)
            + rect(4, 4, w - 10, h - 14, rx=24, fill=WHITE, stroke=INK, stroke_width=5)
            + g(icon_body, transform="translate(8 4) scale(0.8)")
            + text(120, 48, title, 32, fill=P[color + "_dk"], stroke=None, stroke_width=0,
                   anchor="start")
            + rect(w - 136, 24, 112, 52, rx=14, fill=P["cream"], stroke=P["cream_dk"],
                   stroke_width=4))
    return body, icon_defs


def buy_button(w, h, price, pressed):
    body, defs = wide_button(w, h, "green", "", pressed)
    y = 6 + (h * 0.08 if pressed else 0) + (h - 12 - h * 0.08) / 2
    body += coin_icon(56, y, 26)
    body += text(w / 2 + 22, y + 14, str(price), 40)
    return body, defs


def build_more():
    # HUD read-outs and run screens.
    texture("hud_pill", "ui", (320, 80), readout_pill(320, 80, "", "pill"),
            "Dark translucent pill behind a HUD read-out (distance, coins, kills), 320x80; the "
            "icon goes at its left end, the text after it.")
    texture("icon_kills", "ui", (96, 96), g(icon_skull(), transform="translate(48 48) scale(0.9)"),
            "Kill-count icon (a skull), 96x96.")
    texture("icon_distance", "ui", (96, 96), g(icon_flag(), transform="translate(48 48) scale(0.9)"),
            "Distance icon (a flag), 96x96.")
    texture("life_heart", "ui", (96, 96), g(icon_heart(), transform="translate(48 50) scale(1.0)"),
            "One life (a heart), 96x96; three in a row for the lives.")
    texture("badge_count", "ui", (72, 72),
            # Deep red, so that the white count on it reads at more than 3:1.
            circle(36, 36, 30, fill=P["red_dk"], stroke=INK, stroke_width=SW)
            + circle(36, 36, 22, fill="none", stroke=P["red"], stroke_width=3, opacity=0.7),
            "Small deep-red disc behind a count (the stored-shield count), 72x72.")
    label("tap_to_start", "TAP TO START", 86, 760, 140,
          "The tap-to-start prompt, 760x140, white with an ink outline.")
    label("label_loading", "LOADING...", 64, 520, 110, "Loading text, 520x110.")
    label("label_paused", "PAUSED", 72, 420, 120, "Pause title, 420x120.")
    texture("loading_overlay", "ui", (16, 16), rect(0, 0, 16, 16, fill=INK),
            "Plain ink colour, 16x16: stretch it over the screen as the loading overlay (its "
            "material is 80% opaque).", material=False)
    from art import add_material
    add_material("loading_overlay", "loading_overlay", blend="alpha", color=(1, 1, 1, 0.8),
                 about="The loading overlay: ink at 80% opacity.")
    add_material("pause_dim", "loading_overlay", blend="alpha", color=(1, 1, 1, 0.45),
                 about="Behind the pause card: the run dimmed by ink at 45% opacity.")
    texture("loading_spinner", "ui", (128, 128), spinner(),
            "Loading spinner, 128x128: a ring of dots; turn it about its centre.")
    strip("loading_dots", "ui", (192, 64), [loading_dots(i) for i in range(8)],
          "Loading animation: three hopping dots, 8 frames of 192x64, loops.")
    texture("power_burst", "ui", (384, 384),
            poly(star_points(192, 192, 188, 150, 18), fill=P["yellow"], stroke=INK,
                 stroke_width=SW, stroke_linejoin="round")
            + circle(192, 192, 132, fill=P["orange"], stroke=INK, stroke_width=SW)
            + circle(192, 192, 118, fill="none", stroke=P["yellow_lt"], stroke_width=6)
            + rect(62, 318, 260, 64, rx=14, fill=P["red"], stroke=INK, stroke_width=SW)
            + text(192, 367, "NEW GUN!", 44),
            "Power display backdrop: a golden burst with 'NEW GUN!', 384x384; the gun icon sits "
            "in its middle.")
    from items import GUNS, GUN_NAMES
    for k in range(1, 5):
        texture(f"icon_gun{k + 1}", "ui", (256, 160),
                g(GUNS[k](), transform="translate(8 8) scale(1.5)"),
                f"Power display icon of gun {k + 1}, the {GUN_NAMES[k]}, 256x160.")
    texture("countdown_dial", "ui", (192, 192),
            circle(96, 96, 88, fill=INK, opacity=0.55)
            + circle(96, 96, 88, fill="none", stroke=WHITE, stroke_width=5, opacity=0.8)
            + g(icon_shield(), transform="translate(96 92) scale(0.75)"),
            "Shield countdown display, 192x192: a dark dial with a shield; the countdown text "
            "goes under or over it.")
    arc = path("M96,14 A82,82 0 0 1 178,96", fill="none", stroke=P["cyan"], stroke_width=14,
               stroke_linecap="round")
    texture("countdown_ring", "ui", (192, 192),
            arc + circle(178, 96, 10, fill=WHITE, stroke=INK, stroke_width=4),
            "The turning part of the countdown display, 192x192: a quarter arc; centre it on "
            "the dial and turn it.")
    # Score card.
    texture("scorecard_bg", "ui", (760, 600), panel(760, 600, None, "blue"),
            "Score card background, 760x600.")
    texture("scorecard_title", "ui", (600, 150),
            rect(20, 26, 560, 104, rx=26, fill=INK, opacity=0.25)
            + rect(12, 14, 560, 104, rx=26, fill=P["red"], stroke=INK, stroke_width=SW)
            + rect(30, 24, 524, 18, rx=9, fill=P["red_lt"], opacity=0.6)
            + text(292, 90, "RUN OVER", 70),
            "Score card title banner 'RUN OVER', 600x150.")
    from items import coin_face
    rows = [("row_coins", coin_icon(0, 0, 40), "COINS", "yellow"),
            ("row_kills", icon_skull(), "KILLS", "red"),
            ("row_distance", icon_flag(), "DISTANCE", "blue"),
            ("row_best", icon_star(38), "BEST", "purple")]
    for name, icon, title, color in rows:
        texture(name, "ui", (480, 100), score_row(480, 100, icon, title, color),
                f"Score card row '{title}', 480x100: icon and label on the left, room for the "
                "number on the right half.")
    texture("badge_new_best", "ui", (256, 256), burst_badge(256, "magenta", ["NEW", "BEST!"]),
            "New-best-distance badge, 256x256.")
    texture("panel_pause", "ui", (600, 460), panel(600, 460, "PAUSED", "yellow"),
            "Pause menu panel with its title, 600x460; the resume, home and try-again buttons "
            "sit in a row on it.")
    # Menu.
    body, defs = title_logo()
    texture("title_logo", "ui", (1024, 320), body, "Main menu title 'QUILLMARSH', 1024x320.",
            defs=defs)
    body, defs = splash_logo()
    texture("splash_logo", "ui", (512, 512), body,
            "Splash screen logo of Norrowfield Works, 512x512 (fade it in).", defs=defs)
    from art import add_material
    add_material("splash_logo_hidden", "splash_logo", color=(1, 1, 1, 0),
                 about="The splash logo, starting fully transparent: the splash fades it in.")
    add_material("clear", None, color=(1, 1, 1, 0),
                 about="Fully transparent and with no picture: a quad the cameras see (so that "
                       "its object knows when it leaves the view) but that never shows.")
    button_pair("btn_play", "Play button, 480x160, green, 'PLAY'", wide_button, 480, 160, "green",
                "PLAY", icon=icon_play())
    button_pair("btn_store", "Store button, 400x120, orange, 'STORE'", wide_button, 400, 120,
                "orange", "STORE", icon=icon_cart())
    button_pair("btn_credits", "Credits button, 400x120, blue, 'CREDITS'", wide_button, 400, 120,
                "blue", "CREDITS", icon=icon_info())
    button_pair("btn_more", "More-games button, 400x120, purple, 'MORE GAMES'", wide_button, 400,
                120, "purple", "MORE GAMES", icon=icon_grid(), font=36)
    button_pair("btn_review", "Review button, 400x120, yellow, 'RATE US'", wide_button, 400, 120,
                "yellow", "RATE US", icon=icon_star(), font=46)
    button_pair("btn_exit", "Exit button, 128x128, red with a cross", round_button, 128, "red",
                icon_close())
    button_pair("btn_back", "Back button (credits and store), 128x128, blue with an arrow",
                round_button, 128, "blue", icon_back())
    button_pair("btn_close", "Close button of the insufficient-coins panel, 112x112, red cross",
                round_button, 112, "red", icon_close())
    texture("panel_main", "ui", (640, 620), panel(640, 620, None, "blue"),
            "Main menu panel behind the menu buttons, 640x620.")
    texture("panel_credits", "ui", (760, 640), credits_panel(),
            "Credits panel with the credit lines, 760x640.")
    texture("panel_store", "ui", (1000, 820), panel(1000, 820, "STORE", "orange"),
            "Store panel with its title, 1000x820: six store rows stack on it.")
    texture("panel_loading", "ui", (560, 360), panel(560, 360, "LOADING", "green"),
            "Loading panel with its title, 560x360; the spinner and the dots go on it.")
    texture("wallet", "ui", (320, 88),
            rect(4, 8, 312, 72, rx=36, fill=INK, opacity=0.55)
            + rect(4, 8, 312, 72, rx=36, fill="none", stroke=P["gold"], stroke_width=4)
            + coin_icon(44, 44, 34),
            "Wallet read-out background, 320x88: a coin at the left, the ':N' text after it.")
    for key, title, price, color in STORE_ITEMS:
        body, defs = store_row(key, title, color)
        texture(f"store_row_{key}", "ui", (620, 112), body,
                f"Store row for {title.lower()}, 620x112: icon and name; the line of what it does "
                "goes under the name, the count or level text in the pale box at the right.",
                defs=defs)
        button_pair(f"btn_buy_{key}", f"Buy button for {title.lower()}, 260x112, with the "
                    f"default price {price}", buy_button, 260, 112, price)
    body, defs = wide_button(260, 112, "grey", "MAX", False)
    texture("store_maxed", "ui", (260, 112), body,
            "Cover of a buy button whose level is at the top, 260x112: a grey button reading MAX.",
            defs=defs)
    texture("price_tag", "ui", (200, 72),
            rect(4, 4, 192, 64, rx=32, fill=P["cream"], stroke=INK, stroke_width=5)
            + coin_icon(38, 36, 24),
            "Price tag background, 200x72: a coin at the left, the price text after it.")
    texture("magnet_pip_on", "ui", (48, 48),
            circle(24, 24, 18, fill=P["magenta"], stroke=INK, stroke_width=5)
            + circle(18, 18, 5, fill=WHITE, opacity=0.9),
            "Magnet level indicator, lit, 48x48 (four in a row).")
    texture("magnet_pip_off", "ui", (48, 48),
            circle(24, 24, 18, fill=P["grey_lt"], stroke=INK, stroke_width=5, opacity=0.8),
            "Magnet level indicator, unlit, 48x48; put it under each lit one.")
    sad = coin_icon(260, 160, 52) + path("M240,192 Q260,180 280,192", fill="none", stroke=INK,
                                         stroke_width=5, stroke_linecap="round")
    texture("panel_insufficient", "ui", (520, 320),
            panel(520, 320, "OOPS!", "red",
                  text(260, 270, "Not enough coins", 36, fill=P["red_dk"], stroke=None,
                       stroke_width=0)) + sad,
            "Insufficient-coins panel, 520x320; the close button goes at its top right corner.")


def build_motion():
    """Animation clips and layouts: how the pieces above move and where they go."""
    from art import add_animation, add_layout, add_material
    # The power display pops in, its burst keeps turning and the gun icon bobs, for the two
    # seconds the display is up. It leaves by shrinking rather than fading: a fade would give the
    # icon its own material copy, and the next gun's icon is set on the shared one.
    pop = [[0, 0], [0.22, 1.25], [0.4, 0.95], [0.55, 1.0], [1.75, 1.0], [2.0, 0]]
    add_animation("power_display", {
        "wrapMode": "once",
        "length": 2.0,
        "curves": [
            {"property": "scale.x", "keys": pop},
            {"property": "scale.y", "keys": pop},
            {"path": "Burst", "property": "rotation.z",
             "keys": [[0, 0], [2.0, -90]]},
            {"path": "Icon", "property": "position.y",
             "keys": [[0, 0], [0.6, 0.12], [1.1, 0], [1.6, 0.12], [2.0, 0]]},
        ]},
        "The power display's clip, 2 s: the display pops in, its child 'Burst' (power_burst) "
        "turns and its child 'Icon' (icon_gunN) bobs; it shrinks away at the end.")
    texture("coin_trail", "fx", (64, 16),
            rect(0, 0, 64, 16, fill="url(#trail)"),
            "Soft golden streak, 64x16, for the trail a coin draws as it flies to the player.",
            defs=linear("trail", [(0, P["gold_lt"], 0), (0.5, P["gold"], 0.9),
                                  (1, P["gold_lt"], 0)], 0, 0, 0, 1),
            material=False)
    add_material("coin_trail", "coin_trail", blend="additive",
                 about="The coin trail (the HUD's trail material); additive.")
    # Coin groups, in world units from the group's origin (one coin is about 0.7 units).
    add_layout("coin_row5", {"points": [[0.8 * i, 0] for i in range(5)]},
               "Five coins in a row.")
    add_layout("coin_row8", {"points": [[0.8 * i, 0] for i in range(8)]},
               "Eight coins in a row.")
    add_layout("coin_arc7", {"points": [[round(0.8 * i, 2),
                                         round(1.6 * math.sin(math.pi * i / 6), 2)]
                                        for i in range(7)]},
               "Seven coins in an arch 1.6 units high: a jump's worth.")
    add_layout("coin_wave9", {"points": [[round(0.75 * i, 2),
                                          round(0.6 * math.sin(math.pi * i / 4), 2)]
                                         for i in range(9)]},
               "Nine coins on a wave.")
    add_layout("touch_targets", {
        "screen": [1280, 720],
        "buttons_px": {"btn_jump": 150, "btn_attack": 150, "btn_pause": 96, "btn_shield": 100,
                       "btn_resume": 140, "btn_home": 120, "btn_tryagain": 120,
                       "btn_back": 96, "btn_exit": 88, "btn_close": 80},
        "hitAreaScale": 1.15},
        "On-screen sizes (pixels on a 1280x720 screen) that keep every touch target well "
        "above 48 dp; make each collider 15% larger than its art.")


def build_roles():
    """Materials named for the job they do, where a behaviour swaps their texture at run time
    (so every object sharing one shows the change)."""
    from art import add_material
    add_material("gun_in_hand", "gun1", about="The gun in the player's hand; its texture is "
                 "gun1 ... gun5 for the gun held (starts on gun1).")
    add_material("ammo_icon", "ammo_gun2", about="The ammunition icon beside the rounds "
                 "read-out; its texture is ammo_gun2, ammo_gun3 or ammo_gun4.")
    add_material("power_icon", "icon_gun2", about="The gun icon of the power display; its "
                 "texture is icon_gun2 ... icon_gun5.")
