"""The settings panel and its controls (music and sound toggles, volume steps and bars), the
settings button of the main menu, and the focus ring that keys and pads move between buttons."""

import math

from art import INK, P, circle, fmt, g, path, poly, rect, texture
from ui import SW, WHITE, button_pair, icon_outline, panel, round_button


def icon_gear():
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        cx, cy = 34 * math.cos(a), 34 * math.sin(a)
        teeth.append(g(rect(-9, -11, 18, 22, rx=3, fill=WHITE, stroke=INK, stroke_width=SW),
                       transform=f"translate({fmt(cx)} {fmt(cy)}) rotate({i * 45 + 90})"))
    return ("".join(teeth) + circle(0, 0, 30, fill=WHITE, stroke=INK, stroke_width=SW)
            + circle(0, 0, 11, fill=P["grey_lt"], stroke=INK, stroke_width=SW))


def icon_note():
    return (icon_outline("M-6,-38 L30,-46 L30,18 A13,11 0 1 1 18,8 L18,-28 L6,-25 L6,26 "
                         "A13,11 0 1 1 -6,16 Z"))


def icon_speaker():
    cone = icon_outline("M-40,-14 L-20,-14 L4,-36 L4,36 L-20,14 L-40,14 Z")
    waves = "".join(path(f"M{14 + 10 * k},-{14 + 9 * k} Q{26 + 14 * k},0 {14 + 10 * k},{14 + 9 * k}",
                         fill="none", stroke=WHITE, stroke_width=7, stroke_linecap="round")
                    for k in range(2))
    return cone + waves


def crossed(icon):
    """The icon greyed out under a red bar: the control is off."""
    return (g(icon, opacity=0.55)
            + path("M-38,-38 L38,38", stroke=INK, stroke_width=20, stroke_linecap="round")
            + path("M-38,-38 L38,38", stroke=P["red"], stroke_width=11, stroke_linecap="round"))


def icon_minus():
    return rect(-30, -9, 60, 18, rx=6, fill=WHITE, stroke=INK, stroke_width=SW)


def icon_plus():
    return icon_outline("M-9,-30 L9,-30 L9,-9 L30,-9 L30,9 L9,9 L9,30 L-9,30 L-9,9 L-30,9 "
                        "L-30,-9 L-9,-9 Z")


def build():
    button_pair("btn_settings", "Settings button of the main menu, 128x128, teal with a gear",
                round_button, 128, "teal", icon_gear())
    for key, icon, title in (("music", icon_note(), "Music"), ("sound", icon_speaker(), "Sound")):
        button_pair(f"btn_{key}_on", f"{title} toggle, on: 128x128, green", round_button, 128,
                    "green", icon)
        button_pair(f"btn_{key}_off", f"{title} toggle, off: 128x128, grey, the icon struck "
                    "through", round_button, 128, "grey", crossed(icon))
    button_pair("btn_volume_down", "Volume down a step, 96x96, blue with a minus",
                round_button, 96, "blue", icon_minus())
    button_pair("btn_volume_up", "Volume up a step, 96x96, blue with a plus", round_button, 96,
                "blue", icon_plus())
    texture("panel_settings", "ui", (760, 560), panel(760, 560, "SETTINGS", "teal"),
            "Settings panel with its title, 760x560: a music row and a sound row, each a "
            "toggle, a volume bar between two step buttons and the level.")
    texture("volume_track", "ui", (320, 40),
            rect(2, 2, 316, 36, rx=18, fill=INK, opacity=0.3)
            + rect(2, 2, 316, 36, rx=18, fill="none", stroke=INK, stroke_width=4),
            "The groove of a volume bar, 320x40; the fill lies on it.")
    texture("volume_fill", "ui", (320, 40),
            rect(0, 8, 320, 24, fill=P["teal"]) + rect(0, 10, 320, 6, fill=P["teal_lt"]),
            "The fill of a volume bar at 100, 320x40; it is cut short from the right for lower "
            "levels (square ends, so any length looks right).")
    focus_ring_art()
    panel_dimmer_art()


def focus_ring_art():
    """The focus ring in the game's highlight gold with an ink edge, as the buttons are drawn:
    four straight sides and four rounded corners, the band as wide in each."""
    band = lambda w, h: (rect(0, 0, w, h, fill=INK)
                         + rect(0, h * 5 / 32, w, h * 22 / 32, fill=P["gold"])
                         + rect(0, h * 8 / 32, w, h * 5 / 32, fill=P["gold_lt"]))
    texture("focus_bar", "ui", (8, 32), band(8, 32),
            "One side of the focus ring, 8x32: a gold band edged in ink across its height "
            "(stretch it along the side; the left and right sides are turned a quarter).")
    outer, inner = 64, 32
    ring = lambda r_out, r_in, **kw: path(
        f"M{64 - r_out},64 A{r_out},{r_out} 0 0 1 64,{64 - r_out} L64,{64 - r_in} "
        f"A{r_in},{r_in} 0 0 0 {64 - r_in},64 Z", **kw)
    texture("focus_corner", "ui", (64, 64),
            ring(outer, inner, fill=INK) + ring(outer - 5, inner + 5, fill=P["gold"])
            + ring(outer - 8, outer - 13, fill=P["gold_lt"]),
            "The focus ring's top-left corner, 64x64: a quarter of the gold band bending round "
            "a centre at the lower right, as wide as a side is thick at half the corner's size "
            "(the other corners are the same piece turned).")


def panel_dimmer_art():
    from art import add_material
    add_material("panel_dimmer", "loading_overlay", blend="alpha", color=(1, 1, 1, 0.6),
                 about="Ink at 60% opacity, stretched over a screen behind a message panel so the "
                       "panel stands out and the screen under it reads as out of play.")
