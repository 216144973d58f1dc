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
    # Most of a ring with an arrow head at its open end.
    r_out, r_in = 38, 20
    a0, a1 = math.radians(-60), math.radians(230)
    def pt(r, a):
        return f"{fmt(r * math.cos(a))},{fmt(r * math.sin(a))}"
    d = (f"M{pt(r_out, a0)} A{r_out},{r_out} 0 1 1 {pt(r_out, a1)} L{pt(r_in, a1)} "
         f"A{r_in},{r_in} 0 1 0 {pt(r_in, a0)} Z")
    tip = (29 * math.cos(a0), 29 * math.sin(a0))
    head = poly([(tip[0] - 22, tip[1] - 6), (tip[0] + 24, tip[1] - 14), (tip[0] + 4, tip[1] + 26)],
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
