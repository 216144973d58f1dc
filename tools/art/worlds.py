"""The four world themes. Each has a far background and a near background (1024 x 512), a
ground fill (256 x 256) and a platform surface (512 x 128). All four tile seamlessly left to
right, so the texture scroller can move them for ever; the ground tiles both ways."""

import math
import random

from art import INK, P, circle, ellipse, fmt, g, linear, path, poly, radial, rect, texture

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


THEMES = [
    ("marsh", "the marsh: bright sky, green hills, reeds, willows and water",
     marsh_far, marsh_near, marsh_ground, marsh_platform),
]

SLOTS = [("far", (W, H), "far background"), ("near", (W, H), "near background, transparent above"),
         ("ground", (256, 256), "ground fill, tiles both ways"),
         ("platform", (512, 128), "platform surface, walking line on the top edge")]


def build():
    for k, (_key, about, *makers) in enumerate(THEMES, start=1):
        for (slot, size, slot_about), make in zip(SLOTS, makers):
            body, defs = make()
            texture(f"world{k}_{slot}", "worlds", size, body,
                    f"World {k} ({about}): {slot_about}, {size[0]}x{size[1]}, tiles left to right.",
                    defs=defs, material=False)
