"""Effects: six explosions, the smoke puff, zapper pairs, the world-change rays and the white
overlay. Explosions and smoke are 8-frame strips that play once (128 x 128 frames)."""

import math
import random

from art import INK, P, circle, el, ellipse, fmt, g, path, poly, radial, rect, star_points, strip, texture

F = 128
C = 64


def ease_out(t):
    return 1 - (1 - t) ** 3


def burst_frame(i, n, core, mid, rim, spikes=8, debris=None, ring=None, seed=1, scale=1.0):
    """One frame of a cartoon explosion: a star of flame that swells and breaks into puffs, a
    shock ring and flying bits."""
    t = i / (n - 1)
    e = ease_out(t)
    out = ""
    rnd = random.Random(seed)
    if ring and 0 < t < 0.75:
        rr = (20 + 44 * e) * scale
        out += circle(C, C, rr, fill="none", stroke=ring, stroke_width=7 * (1 - t) + 1,
                      opacity=1 - t)
    if t < 0.6:
        k = 1 - t / 0.6
        r_out = (18 + 38 * ease_out(min(1, t * 2.2))) * scale
        r_in = r_out * 0.55
        rot = -90 + 10 * i
        out += poly(star_points(C, C, r_out, r_in, spikes, rot), fill=rim, stroke=INK,
                    stroke_width=4, stroke_linejoin="round")
        out += poly(star_points(C, C, r_out * 0.72, r_in * 0.7, spikes, rot + 180 / spikes),
                    fill=mid)
        out += circle(C, C, r_in * 0.7 * k + 2, fill=core, opacity=min(1.0, k * 2))
    else:
        # The flame breaks up into a few fading puffs.
        k = (t - 0.6) / 0.4
        for j in range(5):
            a = 2 * math.pi * j / 5 + 0.4
            d = (30 + 16 * k) * scale
            out += circle(C + d * math.cos(a), C + d * math.sin(a), (14 - 8 * k) * scale,
                          fill=mid, stroke=INK, stroke_width=3, opacity=1 - k * 0.7)
    if debris:
        for j in range(9):
            a = 2 * math.pi * j / 9 + rnd.uniform(-0.3, 0.3)
            d = (10 + 52 * e * rnd.uniform(0.8, 1.1)) * scale
            s = (5 + 3 * rnd.random()) * (1 - t * 0.8) * scale
            x, y = C + d * math.cos(a), C + d * math.sin(a) + 18 * t * t
            out += debris(x, y, s, a, t)
    return out


def chunk(color):
    def draw(x, y, s, a, t):
        pts = [(x + s * math.cos(a + k * 2.1), y + s * math.sin(a + k * 2.1)) for k in range(3)]
        return poly(pts, fill=color, stroke=INK, stroke_width=2.5, stroke_linejoin="round")
    return draw


def spark(color):
    def draw(x, y, s, a, t):
        dx, dy = math.cos(a) * s * 1.8, math.sin(a) * s * 1.8
        return el("line", x1=x - dx, y1=y - dy, x2=x + dx, y2=y + dy, stroke=color,
                  stroke_width=s * 0.9, stroke_linecap="round")
    return draw


def blob(color):
    def draw(x, y, s, a, t):
        return circle(x, y, s * 1.1, fill=color, stroke=INK, stroke_width=2.5)
    return draw


def bolt_path(x0, y0, x1, y1, seed, jitter, segments=9):
    rnd = random.Random(seed)
    pts = [(x0, y0)]
    for k in range(1, segments):
        t = k / segments
        nx, ny = -(y1 - y0), x1 - x0
        ln = math.hypot(nx, ny) or 1
        off = rnd.uniform(-jitter, jitter)
        pts.append((x0 + (x1 - x0) * t + nx / ln * off, y0 + (y1 - y0) * t + ny / ln * off))
    pts.append((x1, y1))
    return "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)


def electric_frame(i, n):
    t = i / (n - 1)
    e = ease_out(t)
    out = ""
    for r, w, col in ((16 + 44 * e, 8, P["purple"]), (8 + 30 * e, 5, P["cyan"])):
        out += circle(C, C, r, fill="none", stroke=col, stroke_width=w * (1 - t) + 1,
                      opacity=1 - t * 0.9)
    if t < 0.8:
        out += circle(C, C, 20 * (1 - t), fill="#ffffff", opacity=1 - t)
        for j in range(6):
            a = 2 * math.pi * j / 6 + i * 0.5
            d = 20 + 38 * e
            out += path(bolt_path(C, C, C + d * math.cos(a), C + d * math.sin(a), i * 10 + j, 6, 5),
                        fill="none", stroke=P["cyan_lt"], stroke_width=4, stroke_linecap="round",
                        stroke_linejoin="round", opacity=1 - t)
    return out


def smoke_frame(i, n):
    t = i / (n - 1)
    e = ease_out(t)
    out = ""
    for j in range(6):
        a = 2 * math.pi * j / 6 + 0.3
        d = 10 + 34 * e
        r = 14 + 14 * e - 10 * t * t
        x, y = C + d * math.cos(a), C + 10 + d * math.sin(a) * 0.6 - 14 * t
        out += circle(x, y, r, fill="#eef0fb", stroke=P["grey"], stroke_width=4,
                      opacity=max(0.0, 1 - t * t))
    out += circle(C, C + 6 - 10 * t, 18 + 10 * e, fill="#ffffff", opacity=max(0.0, 1 - t))
    return out


def dust_frame(i, n):
    """Explosion 6: a bullet chips the platform; dust and stone bits."""
    t = i / (n - 1)
    out = smoke_frame(i, n).replace("#eef0fb", "#d9c3a0").replace("#ffffff", "#f1e2c6")
    return out + burst_frame(i, n, "#ffffff", P["yellow_lt"], P["yellow"], spikes=6,
                             debris=chunk(P["brown"]), scale=0.55, seed=6)


def zapper_bolts(x0, y0, x1, y1, seed):
    out = ""
    for k, (w, col, op) in enumerate(((22, P["cyan"], 0.35), (10, P["cyan_lt"], 0.9),
                                      (4, "#ffffff", 1.0))):
        out += path(bolt_path(x0, y0, x1, y1, seed, 22, 14), fill="none", stroke=col,
                    stroke_width=w, stroke_linecap="round", stroke_linejoin="round", opacity=op)
    out += path(bolt_path(x0, y0, x1, y1, seed + 100, 30, 10), fill="none", stroke=P["cyan_lt"],
                stroke_width=3, stroke_linecap="round", stroke_linejoin="round", opacity=0.8)
    return out


def zapper_node(x, y, angle, glow):
    """An emitter: a dark housing with a glowing orb, its base towards `angle`."""
    body = g(
        rect(-26, 8, 52, 34, rx=8, fill=P["grey_dk"], stroke=INK, stroke_width=5),
        rect(-18, 30, 36, 10, rx=3, fill=P["yellow"], stroke=INK, stroke_width=3),
        path("M-14,30 l8,10 M2,30 l8,10", stroke=INK, stroke_width=4),
        circle(0, 0, 26, fill=P["grey"], stroke=INK, stroke_width=5),
        circle(0, 0, 16, fill=P["cyan"] if glow else P["cyan_dk"], stroke=INK, stroke_width=4),
        circle(-5, -5, 5, fill="#ffffff"),
        transform=f"translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)})")
    halo = circle(x, y, 40, fill=P["cyan"], opacity=0.25 if glow else 0.1)
    return halo + body


def zapper(length, vertical, i):
    if vertical:
        a, b = (64, 44), (64, length - 44)
        nodes = zapper_node(*a, 180, i % 2 == 0) + zapper_node(*b, 0, i % 2 == 1)
    else:
        a, b = (44, 64), (length - 44, 64)
        nodes = zapper_node(*a, 90, i % 2 == 0) + zapper_node(*b, -90, i % 2 == 1)
    return zapper_bolts(*a, *b, seed=i * 7 + 3) + nodes


def rays():
    defs = radial("rayglow", [(0, "#ffffff", 1), (0.3, "#fff6c0", 0.8), (1, "#fff6c0", 0)])
    wedges = ""
    n = 16
    for k in range(n):
        a0 = 2 * math.pi * k / n
        a1 = a0 + math.pi / n
        r = 256
        wedges += poly([(256, 256), (256 + r * 1.5 * math.cos(a0), 256 + r * 1.5 * math.sin(a0)),
                        (256 + r * 1.5 * math.cos(a1), 256 + r * 1.5 * math.sin(a1))],
                       fill="#fff8d8", opacity=0.75)
    mask_defs = radial("rayfade", [(0, "#ffffff", 1), (0.75, "#ffffff", 0.6), (1, "#ffffff", 0)])
    body = (el("mask", rect(0, 0, 512, 512, fill="url(#rayfade)"), id="raymask")
            + g(wedges, mask="url(#raymask)") + circle(256, 256, 150, fill="url(#rayglow)"))
    return body, defs + mask_defs


def build():
    n = 8
    strip("explosion1", "fx", (F, F),
          [burst_frame(i, n, "#ffffff", P["yellow_lt"], P["yellow"], spikes=8,
                       debris=spark(P["yellow"]), ring=P["yellow_lt"], seed=1, scale=0.8)
           for i in range(n)],
          "Gun-1 hit: a small yellow pop with sparks, 8 frames of 128x128, plays once.")
    strip("explosion2", "fx", (F, F),
          [burst_frame(i, n, "#ffffff", P["green_lt"], P["green"], spikes=10,
                       debris=blob(P["green"]), ring=P["green_lt"], seed=2)
           for i in range(n)],
          "Gun-2 hit: a green plasma splat, 8 frames of 128x128, plays once.")
    strip("explosion3", "fx", (F, F),
          [burst_frame(i, n, "#ffffff", P["orange_lt"], P["orange"], spikes=7,
                       debris=chunk(P["purple"]), ring=P["orange_lt"], seed=3)
           for i in range(n)],
          "Gun-3 hit: an orange burst with flying quill shards, 8 frames of 128x128, plays once.")
    strip("explosion4", "fx", (F, F),
          [burst_frame(i, n, P["yellow_lt"], P["orange"], P["red"], spikes=12,
                       debris=chunk(P["grey_dk"]), ring=P["orange_lt"], seed=4, scale=1.1)
           for i in range(n)],
          "Gun-4 hit: a big red-orange fireball with rubble, 8 frames of 128x128, plays once.")
    strip("explosion5", "fx", (F, F), [electric_frame(i, n) for i in range(n)],
          "Laser hit: a purple-cyan electric pop, 8 frames of 128x128, plays once; additive.",
          blend="additive")
    strip("explosion6", "fx", (F, F), [dust_frame(i, n) for i in range(n)],
          "A bullet hits a platform: dust and stone chips, 8 frames of 128x128, plays once.")
    strip("smoke_puff", "fx", (F, F), [smoke_frame(i, n) for i in range(n)],
          "Smoke puff where the player stomps an enemy, 8 frames of 128x128, plays once.")
    strip("zapper_h", "fx", (512, 128), [zapper(512, False, i) for i in range(4)],
          "Zapper pair, horizontal: two emitters 424 px apart with a crackling arc, 4 frames of "
          "512x128, loop fast. The arc runs along y=64 from x=44 to x=468.")
    strip("zapper_v", "fx", (128, 512), [zapper(512, True, i) for i in range(4)],
          "Zapper pair, vertical: as zapper_h turned upright, 4 frames of 128x512. The arc runs "
          "along x=64 from y=44 to y=468.")
    body, defs = rays()
    texture("world_rays", "fx", (512, 512), body,
            "World-change rays: a white-gold sunburst, 512x512, centre it on the screen and "
            "scale it up; additive.", defs=defs, blend="additive")
    texture("white_overlay", "fx", (16, 16), rect(0, 0, 16, 16, fill="#ffffff"),
            "Plain white, 16x16: the world-change flash; stretch it over the screen.",
            material=False)
    from art import add_material
    add_material("white_overlay", "white_overlay", blend="alpha", color=(1, 1, 1, 0),
                 about="The world-change flash: white, starting fully transparent.")
