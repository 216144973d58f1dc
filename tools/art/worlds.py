"""The four world themes. Each has a far background and a near background (1024 x 512), a
ground fill (256 x 256) and a platform surface (512 x 128). All four tile seamlessly left to
right, so the texture scroller can move them for ever; the ground tiles both ways."""

import math
import random

from art import (INK, P, add_material, circle, ellipse, fmt, g, linear, path, poly, radial, rect,
                 texture)

W, H = 1024, 512


def ridge(y0, waves, fill, w=W, h=H, step=8, **kw):
    """A skyline from a sum of sines, each a whole number of periods across the width, so the
    left and right edges meet."""
    pts = []
    for x in range(0, w + 1, step):
        y = y0 + sum(a * math.sin(2 * math.pi * (n * x / w) + ph) for a, n, ph in waves)
        pts.append(f"{x},{fmt(y)}")
    return path(f"M0,{h} L" + " L".join(pts) + f" L{w},{h} Z", fill=fill, **kw)


def wrapped(x, body_at, w=W, margin=200):
    """Draws body_at(x), repeated one width to the left or right when it is near an edge."""
    out = body_at(x)
    if x < margin:
        out += body_at(x + w)
    if x > w - margin:
        out += body_at(x - w)
    return out


def cloud(x, y, s, fill="#ffffff", op=0.95):
    return g(ellipse(x, y, 60 * s, 22 * s, fill=fill),
             circle(x - 22 * s, y - 14 * s, 26 * s, fill=fill),
             circle(x + 16 * s, y - 20 * s, 32 * s, fill=fill),
             ellipse(x, y + 6 * s, 56 * s, 14 * s, fill=INK, opacity=0.05), opacity=op)


def sky(id_, top, bottom):
    return linear(id_, [(0, top), (1, bottom)]), rect(0, 0, W, H, fill=f"url(#{id_})")


# --- Theme 1: the marsh -------------------------------------------------------------------------

def marsh_far():
    defs, body = sky("s1", "#6fd6ff", "#e9fcff")
    defs += radial("sun1", [(0, "#fffbe0"), (0.5, "#fff3a8", 0.9), (1, "#fff3a8", 0)])
    body += circle(760, 130, 120, fill="url(#sun1)") + circle(760, 130, 52, fill="#fffbe6")
    rnd = random.Random(11)
    for k in range(6):
        x, y, s = k * 170 + rnd.randint(0, 60), rnd.randint(50, 190), rnd.uniform(0.7, 1.3)
        body += wrapped(x, lambda xx, y=y, s=s: cloud(xx, y, s), margin=110)
    body += ridge(300, [(30, 2, 0.5), (18, 5, 1.3), (6, 11, 0.2)], "#9fdcc8")
    body += ridge(350, [(26, 3, 2.1), (14, 7, 0.4)], "#72c3a3")
    body += ridge(410, [(18, 4, 1.0), (10, 9, 2.2)], "#4fa886")
    body += rect(0, 440, W, 72, fill="#3f9a86")
    for k in range(16):  # glints on the far water
        x = k * 64 + 20
        body += rect(x, 458 + (k % 3) * 14, 26, 4, rx=2, fill="#bff4ea", opacity=0.7)
    return body, defs


def cattail(x, base, h, lean):
    tx, ty = x + lean, base - h
    return (path(f"M{x},{base} Q{fmt(x + lean * 0.3)},{fmt(base - h * 0.6)} {fmt(tx)},{fmt(ty)}",
                 fill="none", stroke="#2f7a3a", stroke_width=6, stroke_linecap="round")
            + ellipse(tx, ty + 18, 8, 20, fill=P["brown"], stroke=INK, stroke_width=4,
                      transform=f"rotate({fmt(lean * 0.4)} {fmt(tx)} {fmt(ty + 18)})"))


def reed_blade(x, base, h, lean, color):
    return path(f"M{fmt(x - 6)},{base} Q{fmt(x + lean * 0.4)},{fmt(base - h * 0.6)} {fmt(x + lean)},{fmt(base - h)} "
                f"Q{fmt(x + lean * 0.3 + 4)},{fmt(base - h * 0.5)} {fmt(x + 6)},{base} Z", fill=color)


def willow(x, base, s):
    trunk = path(f"M{fmt(x - 14 * s)},{base} Q{fmt(x - 4 * s)},{fmt(base - 120 * s)} {fmt(x - 20 * s)},{fmt(base - 190 * s)} "
                 f"L{fmt(x + 16 * s)},{fmt(base - 190 * s)} Q{fmt(x + 6 * s)},{fmt(base - 110 * s)} {fmt(x + 18 * s)},{base} Z",
                 fill="#5a4a3a", stroke=INK, stroke_width=5)
    crown = (ellipse(x, base - 210 * s, 110 * s, 64 * s, fill="#3f9c4c", stroke=INK, stroke_width=5)
             + ellipse(x - 30 * s, base - 236 * s, 60 * s, 32 * s, fill="#5cbf5e"))
    drapes = "".join(
        path(f"M{fmt(x + dx * s)},{fmt(base - 200 * s)} q{fmt(4 * s)},{fmt(60 * s)} 0,{fmt((90 + (dx % 30)) * s)}",
             fill="none", stroke="#3f9c4c", stroke_width=10 * s, stroke_linecap="round")
        for dx in range(-90, 100, 22))
    return trunk + drapes + crown


def marsh_near():
    body = ""
    for x, s in ((140, 1.0), (620, 0.8), (900, 1.1)):
        body += wrapped(x, lambda xx, s=s: willow(xx, 470, s), margin=140)
    body += ridge(430, [(14, 6, 0.3), (8, 13, 1.0)], "#2f8a4a", stroke=INK, stroke_width=5)
    rnd = random.Random(5)
    blades = ""
    for k in range(70):
        x = rnd.uniform(0, W)
        h = rnd.uniform(50, 110)
        blades += wrapped(x, lambda xx, h=h, l=rnd.uniform(-20, 20),
                          c=rnd.choice(["#3fae4f", "#57c45a", "#2f8a4a"]): reed_blade(xx, 470, h, l, c),
                          margin=40)
    body += blades
    for k in range(12):
        x = k * 86 + rnd.uniform(0, 40)
        body += wrapped(x, lambda xx, h=rnd.uniform(110, 170), l=rnd.uniform(-18, 18):
                        cattail(xx, 480, h, l), margin=40)
    body += rect(0, 470, W, 42, fill="#2c7a68") + rect(0, 470, W, 6, fill="#8fe0cc", opacity=0.8)
    for k in range(8):
        x = k * 128 + 40
        body += ellipse(x, 490, 30, 8, fill="#5cbf5e", stroke=INK, stroke_width=4)
    return body, ""


def scatter(w, h, count, seed, draw, margin=24):
    """Draws `count` items at random places, repeated across every edge they cross, so the
    texture tiles both ways."""
    rnd = random.Random(seed)
    out = ""
    for _ in range(count):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        args = (rnd.random(), rnd.random())
        for dx in (-w, 0, w):
            for dy in (-h, 0, h):
                px, py = x + dx, y + dy
                if -margin <= px <= w + margin and -margin <= py <= h + margin:
                    out += draw(px, py, *args)
    return out


def marsh_ground():
    body = rect(0, 0, 256, 256, fill="#6b4a2f")
    body += scatter(256, 256, 10, 3, lambda x, y, a, b: ellipse(x, y, 26 + 12 * a, 12 + 6 * b,
                                                                 fill="#5a3d26"))
    body += scatter(256, 256, 14, 4, lambda x, y, a, b: g(
        ellipse(x, y, 8 + 6 * a, 6 + 4 * b, fill="#a07a55", stroke="#3e2a1a", stroke_width=3),
        ellipse(x - 2, y - 2, 3, 2, fill="#d3b08a")), margin=20)
    body += scatter(256, 256, 6, 5, lambda x, y, a, b: path(
        f"M{fmt(x)},{fmt(y)} q{fmt(14 + 10 * a)},{fmt(6 * b)} {fmt(26 + 10 * a)},{fmt(-4)}",
        fill="none", stroke="#8a6340", stroke_width=4, stroke_linecap="round"), margin=40)
    return body, ""


def platform_surface(base, dark, light, top, top_dark, top_light, stones, tuft):
    """A walkable surface: a top layer with a wavy lower edge over a body with stones; it tiles
    left to right. The very top row is the walking line."""
    body = rect(0, 30, 512, 98, fill=base)
    body += scatter(512, 98, 12, 8, lambda x, y, a, b: ellipse(x, y + 30, 14 + 8 * a, 7 + 3 * b,
                                                                fill=stones, stroke=dark,
                                                                stroke_width=3), margin=30)
    body += rect(0, 118, 512, 10, fill=dark)
    drip = "M0,0 L512,0 L512,34 " + " ".join(
        f"L{x},{fmt(34 + 10 * abs(math.sin(math.pi * x / 64)))}" for x in range(512, -1, -8)) + " Z"
    body += path(drip, fill=top)
    # Only the wavy lower edge is outlined: a stroke on the sides would draw a seam.
    body += path("M0,34 " + " ".join(f"L{x},{fmt(34 + 10 * abs(math.sin(math.pi * x / 64)))}"
                                     for x in range(0, 513, 8)), fill="none", stroke=INK,
                 stroke_width=5)
    body += rect(0, 0, 512, 8, fill=top_light)
    body += path("M0,24 " + " ".join(f"L{x},{fmt(24 + 4 * math.sin(math.pi * x / 32))}"
                                     for x in range(0, 513, 8)), fill="none", stroke=top_dark,
                 stroke_width=4)
    if tuft:
        body += "".join(tuft(x) for x in range(16, 512, 64))
    body += rect(0, 0, 512, 3, fill=INK, opacity=0.35)
    return body


def marsh_platform():
    def tuft(x):
        return path(f"M{x - 10},10 l4,-10 l4,10 l5,-12 l3,12 l6,-9 l1,9 Z", fill="#9be86a")
    body = platform_surface("#7a5436", "#4e321d", "#a77a50", P["green"], P["green_dk"],
                            P["green_lt"], "#9c7450", tuft)
    return body, ""



# --- Theme 2: the sunset canyon -----------------------------------------------------------------

def mesa(x, base, w, h, fill, cap):
    """A flat-topped rock with sloping sides."""
    d = (f"M{fmt(x - w / 2 - h * 0.35)},{base} L{fmt(x - w / 2)},{fmt(base - h)} "
         f"L{fmt(x + w / 2)},{fmt(base - h)} L{fmt(x + w / 2 + h * 0.35)},{base} Z")
    return path(d, fill=fill) + rect(x - w / 2, base - h, w, 10, fill=cap)


def canyon_far():
    defs = linear("s2", [(0, "#6a3fc2"), (0.45, "#ff7a6b"), (0.8, "#ffc36b"), (1, "#ffe39a")])
    body = rect(0, 0, W, H, fill="url(#s2)")
    defs += radial("sun2", [(0, "#fff7d0"), (0.45, "#ffe08a", 0.9), (1, "#ffb060", 0)])
    body += circle(300, 330, 170, fill="url(#sun2)") + circle(300, 330, 80, fill="#fff1b8")
    rnd = random.Random(21)
    for k in range(4):  # long thin sunset clouds
        x, y = k * 260 + rnd.randint(0, 80), rnd.randint(60, 200)
        body += wrapped(x, lambda xx, y=y: ellipse(xx, y, 120, 9, fill="#ffb3a0", opacity=0.8),
                        margin=130)
    for x, w, h in ((80, 160, 130), (420, 220, 100), (700, 120, 160), (930, 180, 120)):
        body += wrapped(x, lambda xx, w=w, h=h: mesa(xx, 400, w, h, "#a8487e", "#c45f8e"),
                        margin=200)
    body += ridge(400, [(10, 3, 0.5), (6, 8, 1.1)], "#8a3b72")
    for x, w, h in ((240, 140, 90), (600, 200, 70), (860, 110, 110)):
        body += wrapped(x, lambda xx, w=w, h=h: mesa(xx, 450, w, h, "#6e2c62", "#8a3b72"),
                        margin=200)
    body += rect(0, 440, W, 72, fill="#5c2456")
    return body, defs


def cactus(x, base, s):
    def arm(side, y, h):
        ax = x + side * 30 * s
        return path(f"M{fmt(x)},{fmt(base - y * s)} H{fmt(ax)} V{fmt(base - (y + h) * s)}",
                    fill="none", stroke=INK, stroke_width=24 * s + 10, stroke_linecap="round",
                    stroke_linejoin="round") + path(
            f"M{fmt(x)},{fmt(base - y * s)} H{fmt(ax)} V{fmt(base - (y + h) * s)}", fill="none",
            stroke="#3fae5a", stroke_width=24 * s, stroke_linecap="round", stroke_linejoin="round")
    trunk = (path(f"M{fmt(x)},{base} V{fmt(base - 150 * s)}", stroke=INK,
                  stroke_width=36 * s + 10, stroke_linecap="round")
             + path(f"M{fmt(x)},{base} V{fmt(base - 150 * s)}", stroke="#3fae5a",
                    stroke_width=36 * s, stroke_linecap="round")
             + path(f"M{fmt(x - 6 * s)},{fmt(base - 10)} V{fmt(base - 140 * s)}", stroke="#7fd88a",
                    stroke_width=6 * s, stroke_linecap="round"))
    return arm(-1, 60, 50) + arm(1, 90, 40) + trunk


def arch(x, base):
    d = (f"M{x - 170},{base} L{x - 150},{base - 230} Q{x},{base - 300} {x + 150},{base - 230} "
         f"L{x + 170},{base} L{x + 90},{base} L{x + 84},{base - 140} Q{x},{base - 200} "
         f"{x - 84},{base - 140} L{x - 90},{base} Z")
    return (path(d, fill="#d9623a", stroke=INK, stroke_width=5, stroke_linejoin="round")
            + path(f"M{x - 150},{base - 226} Q{x},{base - 296} {x + 150},{base - 226}",
                   fill="none", stroke="#ff9a5c", stroke_width=10, stroke_linecap="round")
            + path(f"M{x - 130},{base - 120} h60 M{x + 80},{base - 80} h50 M{x - 120},{base - 40} h40",
                   stroke="#a8452a", stroke_width=6, stroke_linecap="round"))


def canyon_near():
    body = wrapped(300, lambda xx: arch(xx, 480), margin=200)
    body += wrapped(820, lambda xx: g(path(
        f"M{xx - 60},480 L{xx - 40},300 L{xx - 10},270 L{xx + 30},290 L{xx + 50},480 Z",
        fill="#c7542f", stroke=INK, stroke_width=5, stroke_linejoin="round"),
        path(f"M{xx - 36},310 L{xx - 12},282", stroke="#ff9a5c", stroke_width=8,
             stroke_linecap="round")), margin=120)
    body += ridge(450, [(10, 5, 0.2), (6, 11, 2.0)], "#e08a4a", stroke=INK, stroke_width=5)
    for x, s in ((90, 0.9), (560, 1.1), (700, 0.7), (980, 0.8)):
        body += wrapped(x, lambda xx, s=s: cactus(xx, 470, s), margin=80)
    body += rect(0, 470, W, 42, fill="#c9703c")
    return body, ""


def canyon_ground():
    body = rect(0, 0, 256, 256, fill="#d9703f")
    for y, h, c in ((0, 40, "#e8894f"), (64, 26, "#c45f36"), (120, 50, "#f09a5c"),
                    (196, 24, "#b8532f")):
        d = f"M0,{y} " + " ".join(f"L{x},{fmt(y + 4 * math.sin(2 * math.pi * x / 128))}"
                                  for x in range(0, 257, 8))
        d += f" L256,{y + h} " + " ".join(
            f"L{x},{fmt(y + h + 4 * math.sin(2 * math.pi * x / 128 + 1))}" for x in range(256, -1, -8)) + " Z"
        body += path(d, fill=c)
    body += scatter(256, 256, 12, 22, lambda x, y, a, b: ellipse(x, y, 5 + 4 * a, 3 + 2 * b,
                                                                  fill="#ffd08a", opacity=0.8))
    return body, ""


def canyon_platform():
    def tuft(x):
        return path(f"M{x - 14},30 l6,-8 l10,2 l8,-6 l8,10 Z", fill="#fff1c8", opacity=0.8)
    body = platform_surface("#c45f36", "#8a3b22", "#e8894f", "#ffd08a", "#d99a52", "#fff1c8",
                            "#e8894f", tuft)
    return body, ""


# --- Theme 3: the frost peaks -------------------------------------------------------------------

def peak(x, base, w, h, fill, snow):
    d = f"M{fmt(x - w / 2)},{base} L{fmt(x)},{fmt(base - h)} L{fmt(x + w / 2)},{base} Z"
    cap = (f"M{fmt(x - w * 0.16)},{fmt(base - h * 0.68)} L{fmt(x)},{fmt(base - h)} "
           f"L{fmt(x + w * 0.16)},{fmt(base - h * 0.68)} L{fmt(x + w * 0.07)},{fmt(base - h * 0.6)} "
           f"L{fmt(x)},{fmt(base - h * 0.7)} L{fmt(x - w * 0.08)},{fmt(base - h * 0.6)} Z")
    return path(d, fill=fill) + path(cap, fill=snow)


def frost_far():
    defs = linear("s3", [(0, "#8fc8ff"), (0.6, "#cfe8ff"), (1, "#f4fbff")])
    body = rect(0, 0, W, H, fill="url(#s3)")
    for k, (col, y0, amp) in enumerate((("#7dffc9", 120, 30), ("#8fdcff", 160, 24))):
        d = "M0," + fmt(y0) + " " + " ".join(
            f"L{x},{fmt(y0 + amp * math.sin(2 * math.pi * (2 * x / W) + k))}" for x in range(0, W + 1, 16))
        body += path(d, fill="none", stroke=col, stroke_width=34 - 8 * k, opacity=0.45,
                     stroke_linecap="round")
    for x, w, h in ((120, 360, 250), (470, 300, 200), (760, 420, 280), (1000, 260, 180)):
        body += wrapped(x, lambda xx, w=w, h=h: peak(xx, 420, w, h, "#9db3d9", "#ffffff"),
                        margin=230)
    for x, w, h in ((260, 300, 150), (620, 260, 130), (900, 280, 160)):
        body += wrapped(x, lambda xx, w=w, h=h: peak(xx, 440, w, h, "#7d93c4", "#eaf3ff"),
                        margin=170)
    body += rect(0, 430, W, 82, fill="#e8f2ff")
    body += ridge(440, [(6, 4, 0.2), (4, 9, 1.0)], "#d3e4fb")
    return body, defs


def pine(x, base, s):
    layers = ""
    for k in range(3):
        y = base - 40 * s - k * 50 * s
        w = (70 - k * 16) * s
        layers += poly([(x - w, y), (x, y - 80 * s), (x + w, y)], fill="#1f7a6e", stroke=INK,
                       stroke_width=5, stroke_linejoin="round")
        layers += path(f"M{fmt(x - w * 0.7)},{fmt(y - 8 * s)} Q{fmt(x)},{fmt(y - 30 * s)} {fmt(x + w * 0.7)},{fmt(y - 8 * s)} "
                       f"L{fmt(x + w * 0.35)},{fmt(y - 36 * s)} L{fmt(x - w * 0.35)},{fmt(y - 36 * s)} Z",
                       fill="#ffffff")
    trunk = rect(x - 9 * s, base - 44 * s, 18 * s, 44 * s, fill="#6b4a3a", stroke=INK,
                 stroke_width=4)
    return trunk + layers


def frost_near():
    body = ""
    rnd = random.Random(31)
    for k in range(9):
        x = k * 114 + rnd.uniform(0, 40)
        s = rnd.uniform(0.8, 1.25)
        body += wrapped(x, lambda xx, s=s: pine(xx, 470, s), margin=100)
    body += ridge(460, [(12, 4, 0.7), (6, 9, 0.1)], "#ffffff", stroke=INK, stroke_width=5)
    body += ridge(480, [(6, 6, 1.7)], "#d6e8ff")
    return body, ""


def frost_ground():
    body = rect(0, 0, 256, 256, fill="#5fa8e8")
    for row in range(4):
        y = row * 64
        off = 0 if row % 2 == 0 else 64
        for col in range(-1, 3):
            x = col * 128 + off
            body += rect(x + 3, y + 3, 122, 58, rx=10, fill="#7cc0f5", stroke="#3f86c9",
                         stroke_width=4)
            body += path(f"M{x + 14},{y + 14} h40", stroke="#d9f0ff", stroke_width=6,
                         stroke_linecap="round")
    body += scatter(256, 256, 6, 33, lambda x, y, a, b: path(
        f"M{fmt(x)},{fmt(y)} l{fmt(10 + 8 * a)},{fmt(8 * b)} l{fmt(6)},{fmt(-10)}", fill="none",
        stroke="#3f86c9", stroke_width=3, stroke_linecap="round"), margin=30)
    return body, ""


def frost_platform():
    body = rect(0, 30, 512, 98, fill="#5fa8e8")
    for k in range(8):
        x = k * 64
        body += rect(x + 3, 44, 58, 36, rx=8, fill="#7cc0f5", stroke="#3f86c9", stroke_width=4)
        body += rect(x + 35, 86, 58, 32, rx=8, fill="#7cc0f5", stroke="#3f86c9", stroke_width=4)
    body += rect(0, 118, 512, 10, fill="#3f86c9")
    # Icicles hang from the snow's edge.
    for x in range(20, 512, 48):
        body += poly([(x - 9, 36), (x + 9, 36), (x, 64 + (x % 3) * 8)], fill="#e6f7ff",
                     stroke=INK, stroke_width=3, stroke_linejoin="round")
    d = "M0,0 L512,0 L512,30 " + " ".join(
        f"L{x},{fmt(32 + 6 * math.sin(2 * math.pi * x / 128))}" for x in range(512, -1, -8)) + " Z"
    body += path(d, fill="#ffffff")
    body += path("M0,32 " + " ".join(f"L{x},{fmt(32 + 6 * math.sin(2 * math.pi * x / 128))}"
                                     for x in range(0, 513, 8)), fill="none", stroke=INK,
                 stroke_width=5)
    body += path("M0,22 " + " ".join(f"L{x},{fmt(22 + 3 * math.sin(2 * math.pi * x / 64))}"
                                     for x in range(0, 513, 8)), fill="none", stroke="#cfe3ff",
                 stroke_width=5)
    body += rect(0, 0, 512, 3, fill=INK, opacity=0.35)
    return body, ""


# --- Theme 4: the ember night -------------------------------------------------------------------

def ember_far():
    defs = linear("s4", [(0, "#140f3a"), (0.6, "#3b1f6e"), (1, "#8a2f6a")])
    body = rect(0, 0, W, H, fill="url(#s4)")
    rnd = random.Random(41)
    for _ in range(70):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, 300), rnd.choice((1.5, 2, 2.5, 3.5))
        body += circle(x, y, r, fill="#fff6d8", opacity=rnd.uniform(0.5, 1))
    defs += radial("moon", [(0, "#fff6d8"), (0.5, "#ffe9b0", 0.35), (1, "#ffe9b0", 0)])
    body += circle(820, 110, 110, fill="url(#moon)") + circle(820, 110, 46, fill="#fff3cc")
    body += circle(806, 100, 9, fill="#f0dca8") + circle(834, 124, 6, fill="#f0dca8")
    defs += radial("crater", [(0, "#ffcf5c"), (0.4, "#ff7a2e", 0.8), (1, "#ff4f2e", 0)])
    def volcano(xx):
        return (circle(xx, 250, 120, fill="url(#crater)")
                + path(f"M{xx - 300},430 L{xx - 60},250 L{xx + 60},250 L{xx + 300},430 Z",
                       fill="#2a1a4a")
                + path(f"M{xx - 20},252 Q{xx - 30},320 {xx - 70},380 M{xx + 24},252 Q{xx + 40},330 {xx + 20},400",
                       fill="none", stroke="#ff7a2e", stroke_width=8, stroke_linecap="round")
                + ellipse(xx, 252, 60, 10, fill="#ffb347"))
    body += wrapped(380, volcano, margin=320)
    body += ridge(420, [(22, 3, 0.9), (12, 7, 0.2)], "#1e1238")
    body += rect(0, 440, W, 72, fill="#150c2a")
    return body, defs


def spire(x, base, w, h):
    d = (f"M{fmt(x - w)},{base} L{fmt(x - w * 0.6)},{fmt(base - h * 0.6)} L{fmt(x - w * 0.2)},{fmt(base - h)} "
         f"L{fmt(x + w * 0.3)},{fmt(base - h * 0.8)} L{fmt(x + w * 0.7)},{fmt(base - h * 0.4)} L{fmt(x + w)},{base} Z")
    crack = (f"M{fmt(x - w * 0.2)},{fmt(base - h * 0.9)} L{fmt(x)},{fmt(base - h * 0.6)} "
             f"L{fmt(x - w * 0.25)},{fmt(base - h * 0.35)} L{fmt(x + w * 0.1)},{base}")
    return (path(d, fill="#3a2a5e", stroke=INK, stroke_width=5, stroke_linejoin="round")
            + path(crack, fill="none", stroke="#ff7a2e", stroke_width=6, stroke_linecap="round",
                   stroke_linejoin="round")
            + path(crack, fill="none", stroke="#ffd36b", stroke_width=2, stroke_linecap="round"))


def ember_near():
    body = ""
    rnd = random.Random(43)
    for k in range(7):
        x = k * 150 + rnd.uniform(0, 60)
        w, h = rnd.uniform(40, 70), rnd.uniform(140, 260)
        body += wrapped(x, lambda xx, w=w, h=h: spire(xx, 480, w, h), margin=90)
    defs = linear("lava", [(0, "#ffd36b"), (1, "#ff5a2e")])
    body += ridge(462, [(10, 5, 0.2), (5, 12, 1.2)], "#2a1a4a", stroke=INK, stroke_width=5)
    body += rect(0, 478, W, 34, fill="url(#lava)")
    body += path("M0,478 " + " ".join(f"L{x},{fmt(478 + 3 * math.sin(2 * math.pi * x / 128))}"
                                      for x in range(0, W + 1, 16)), fill="none",
                 stroke="#fff1a8", stroke_width=4)
    for _ in range(24):
        x, y = rnd.uniform(0, W), rnd.uniform(300, 470)
        body += circle(x, y, rnd.choice((2, 3, 4)), fill="#ffb347", opacity=0.8)
    return body, defs


def ember_ground():
    body = rect(0, 0, 256, 256, fill="#ff7a2e")
    # Basalt columns seen end-on: hexagons with glowing seams between them.
    r = 38
    hexes = ""
    # Four rows of 64 px: an even count, so the offset rows meet again at the top and bottom.
    for row in range(-1, 5):
        for col in range(-1, 5):
            cx = col * 64 + (32 if row % 2 else 0)
            cy = row * 64
            pts = [(cx + (r - 4) * math.cos(math.radians(60 * k + 30)),
                    cy + (r - 4) * math.sin(math.radians(60 * k + 30))) for k in range(6)]
            hexes += poly(pts, fill="#2e2148", stroke="#1a1230", stroke_width=3)
            hexes += circle(cx - 8, cy - 8, 5, fill="#4a3a6e")
    return body + hexes, ""


def ember_platform():
    body = rect(0, 30, 512, 98, fill="#2e2148")
    body += scatter(512, 98, 14, 44, lambda x, y, a, b: ellipse(x, y + 30, 14 + 8 * a, 7 + 3 * b,
                                                                 fill="#3e2f62", stroke="#1a1230",
                                                                 stroke_width=3), margin=30)
    for x in range(30, 512, 96):
        body += path(f"M{x},40 l10,22 l-8,18 l12,26", fill="none", stroke="#ff7a2e",
                     stroke_width=5, stroke_linecap="round", stroke_linejoin="round")
    body += rect(0, 118, 512, 10, fill="#1a1230")
    d = "M0,0 L512,0 L512,28 " + " ".join(
        f"L{x},{fmt(30 + 5 * abs(math.sin(math.pi * x / 48)))}" for x in range(512, -1, -8)) + " Z"
    body += path(d, fill="#4a3a6e")
    body += path("M0,30 " + " ".join(f"L{x},{fmt(30 + 5 * abs(math.sin(math.pi * x / 48)))}"
                                     for x in range(0, 513, 8)), fill="none", stroke="#ff7a2e",
                 stroke_width=5)
    body += rect(0, 0, 512, 7, fill="#ff9a4a")
    body += rect(0, 7, 512, 4, fill="#ffd36b", opacity=0.7)
    body += rect(0, 0, 512, 3, fill=INK, opacity=0.35)
    return body, ""


THEMES = [
    ("marsh", "the marsh: bright sky, green hills, reeds, willows and water",
     marsh_far, marsh_near, marsh_ground, marsh_platform),
    ("canyon", "the sunset canyon: purple-orange sky, mesas, rock arches and cacti",
     canyon_far, canyon_near, canyon_ground, canyon_platform),
    ("frost", "the frost peaks: pale sky with an aurora, snowy mountains and pines, ice",
     frost_far, frost_near, frost_ground, frost_platform),
    ("ember", "the ember night: starry sky, a moon, a glowing volcano, basalt and lava",
     ember_far, ember_near, ember_ground, ember_platform),
]

SLOTS = [("far", (W, H), "far background"), ("near", (W, H), "near background, transparent above"),
         ("ground", (256, 256), "ground fill, tiles both ways"),
         ("platform", (512, 128), "platform surface, walking line on the top edge")]


# Every near background is transparent above its tallest shape (the marsh's willows, up to row
# 166 of 512 from the top). Its materials say so, with a margin of 8 rows, so that the sky there
# is not drawn over at all; tests/assets checks it against the rasterised art of every theme.
NEAR_CONTENT = (0, 0, 1, (H - 166 + 8) / H)


def build():
    for k, (_key, about, *makers) in enumerate(THEMES, start=1):
        for (slot, size, slot_about), make in zip(SLOTS, makers):
            body, defs = make()
            texture(f"world{k}_{slot}", "worlds", size, body,
                    f"World {k} ({about}): {slot_about}, {size[0]}x{size[1]}, tiles left to right.",
                    defs=defs, material=False)
    # The four shared materials that carry the theme: entry i of a theme's texture list goes on
    # WORLD_MATERIALS[i]. They start on theme 1.
    for i, (slot, _size, slot_about) in enumerate(SLOTS):
        add_material(f"world_{slot}", f"world1_{slot}",
                     about=f"Shared world material {i}: the {slot_about}; its texture is "
                     f"world<k>_{slot} for theme k (starts on world1_{slot}).",
                     content=NEAR_CONTENT if slot == "near" else None)
    # The menu's own backdrop: the first theme for good, whatever look the last run ended in.
    for slot in ("far", "near"):
        add_material(f"menu_{slot}", f"world1_{slot}",
                     about=f"The main menu's backdrop ({slot}); never changed by a run.",
                     content=NEAR_CONTENT if slot == "near" else None)
