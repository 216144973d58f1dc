#!/usr/bin/env python3
"""Writes scenes/gameplay.json and scenes/templates/*.json (the run scene and its templates).

Run from anywhere: python3 tools/make_course.py [OUT_DIR]; the scene files it writes are
committed, so the build never needs Python."""
import json, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rotate_hint import rotate_hint

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes")
T = 0.5          # top of the ground-level platforms
BLOCK = 70       # block length

def obj(name, pos=None, comps=None, children=None, **kw):
    o = {"name": name}
    o.update(kw)
    if pos is not None: o["position"] = list(pos)
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

def renderer(material, order=0, **kw):
    c = {"type": "Renderer", "material": material, "sortingOrder": order}
    c.update(kw)
    return c

def frames(material, count, fps):
    """Flips the shared material through its frames, timed by game time (a pause holds it)."""
    return {"type": "TextureChange", "GameObjTextrues": ["%s_%d" % (material, i) for i in range(count)],
            "GameObjMaterial": material, "textureCount": 0, "animationSpeed": fps}

# Screen-element entrances: each time the element is shown it jumps aside and slides back into
# place over 1 s (after `delay` seconds of game time), so only elements shown while the game
# clock runs carry one (never the pause menu).
SLIDE_FROM_LEFT, SLIDE_FROM_RIGHT, DROP_FROM_ABOVE, RISE_FROM_BELOW = 1, 2, 3, 4

def entrance(kind, delay=0.0):
    return {"type": "tweens", "buttonTween": kind, "delayTime": delay}

def box(size, center=(0, 0, 0), trigger=False):
    return {"type": "BoxCollider", "size": list(size), "center": list(center), "isTrigger": trigger}

def r(v):
    return round(v, 4)

def platform(name, x0, x1, top, fill_to=-2.5):
    """A platform piece from x0 to x1 (local x), walking surface at `top`: a solid box from the
    surface down to the fill's bottom, surface tiles 4 x 1 and fill tiles 2 x 2 below them."""
    length = x1 - x0
    bottom = fill_to
    height = top - bottom
    cx = (x0 + x1) / 2
    cy = (top + bottom) / 2
    children = []
    n = max(1, round(length / 4))
    w = length / n
    for i in range(n):
        children.append(obj("tile", (r(x0 + w * (i + 0.5) - cx), r(top - 0.5 - cy), 0),
                            [renderer("world_platform", 0)], scale=[r(w), 1, 1]))
    rows = max(0, round((top - 1 - bottom) / 2))
    if rows:
        fh = (top - 1 - bottom) / rows
        m = max(1, round(length / 2))
        fw = length / m
        for j in range(rows):
            for i in range(m):
                children.append(obj("fill", (r(x0 + fw * (i + 0.5) - cx), r(top - 1 - fh * (j + 0.5) - cy), 0.05),
                                    [renderer("world_ground", -1)], scale=[r(fw), r(fh), 1]))
    return obj(name, (r(cx), r(cy), 0), [box((r(length), r(height), 1))], children)

def limit(x, top):
    # Patrol limit at a platform edge: enemies that heed limits turn back here.
    return obj("limits", (r(x), r(top + 2.0), 0), [box((0.3, 4, 1), trigger=True)])

# Fully transparent and with no picture: the cleanup quad of a group is seen by the cameras but
# never shows, and has nothing to read or upload.
CLEAR = "clear"

def cleanup_root(group, right_end):
    """Makes a group whose renderers are all on children leave the view as a whole: the root gets
    a clear quad reaching from -right_end to +right_end (its right edge at the group's right-hand
    end) and a Destroyer, and its direct children are squeezed back by the root's x scale so they
    keep their world places and sizes. The root is gone once the whole group is behind."""
    w = 2.0 * right_end
    # Nine places, not four: a 70-unit block squeezed by 1/140 would otherwise lose half a
    # percent of every width and shift its gaps.
    squeeze = lambda v: round(v / w, 9)
    for child in group.get("children", []):
        pos = child.get("position", [0, 0, 0])
        child["position"] = [squeeze(pos[0])] + list(pos[1:])
        sc = child.get("scale", [1, 1, 1])
        child["scale"] = [squeeze(sc[0])] + list(sc[1:])
    group["scale"] = [r(w), 1, 1]
    comps = group.get("components", [])
    group["components"] = comps + [renderer(CLEAR, -20), {"type": "Destroyer"}]
    return group

def block(name, pieces, extra=()):
    children = []
    for i, piece in enumerate(pieces):
        x0, x1, top = piece[:3]
        floating = len(piece) > 3
        # A floating ledge is a thin slab the player can run under; the rest stand on the fill.
        children.append(platform("platfrom_%d" % (i + 1), x0, x1, top,
                                 fill_to=top - 0.6 if floating else -2.5))
        children.append(limit(x0 + 0.3, top))
        children.append(limit(x1 - 0.3, top))
    children.append(obj("CreateNewBlockTrigger", (10, 4, 0), [box((0.5, 12, 1), trigger=True)]))
    children.append(obj("GameOverCollider", (BLOCK / 2, -6, 0), [box((BLOCK, 1, 1))]))
    children.extend(extra)
    # A block goes once its right-hand end is behind the view, as every spawned thing does.
    return cleanup_root(obj(name, None, [{"type": "blockparent"}], children), BLOCK)

# Four 70-unit blocks. At speed 6, jump speed 8 and gravity 20 a single jump rises 1.6 and spans
# 4.8 units; a double jump rises 3.2 and spans about 8. Gaps are 3 to 5 units, steps 1 unit high
# (one jump), the highest ledges 2 units over their run-up (a double jump, or two steps).
BLOCKS = {
    "BlockGaps": [(0, 18, T), (21.5, 36, T), (41, 52, T), (56, 70, T)],
    "BlockSteps": [(0, 14, T), (14, 24, T + 1), (24, 34, T), (34, 40, T + 1), (40, 46, T + 2),
                   (46, 70, T)],
    "BlockIslands": [(0, 12, T), (16, 24, T), (28.5, 34, T + 1), (37, 50, T), (44, 48, T + 2.5, "floating"),
                     (55, 70, T)],
    "BlockMixed": [(0, 20, T), (20, 28, T + 1), (32, 45, T), (48, 58, T), (58, 62, T + 1),
                   (62, 70, T)],
}

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")

def templates():
    t = {}
    for name, pieces in BLOCKS.items():
        # floating pieces (BlockIslands' (44, 48)) hang over the ground: give them a thin slab
        t[name] = block(name, [p for p in pieces])
    # CoinsRotation removes a coin once it has been seen and leaves the view.
    coin = lambda name, pos=(0, 0, 0): obj(name, pos, [renderer("coin", 1), box((0.7, 0.7, 0.7), trigger=True),
                                                       {"type": "CoinsRotation"}],
                                           scale=[0.7, 0.7, 0.7])
    t["Coin"] = coin("Coin")
    # The coins of a row or an arc sit in a group that takes the root's x scale back out: a coin
    # spinning under a squeezed parent would be skewed, and its box would stretch as it turned.
    spinning = lambda coins: [obj("Group", None, None, coins)]
    t["CoinRow"] = cleanup_root(obj("CoinRow", None, None, spinning([coin("Coin%d" % i, (i * 1.1, 0, 0)) for i in range(5)])), 4 * 1.1 + 0.5)
    arc = [0, 0.8, 1.3, 1.5, 1.3, 0.8, 0]
    t["CoinArc"] = cleanup_root(obj("CoinArc", None, None, spinning([coin("Coin%d" % i, (i * 1.0, arc[i], 0)) for i in range(7)])), 6.5)
    def enemy(name, material, scale, collider, speed, patrols, order=2):
        # Each kind walks on its own shared material, flipping through its eight frames; it is
        # removed once it has gone out of view behind the player.
        script = {"type": "EnemyScript", "speed": speed, "EnemyRunAnimSpeed": 0.25,
                  "EnemyRunCycleTexture": ["%s_%d" % (material, i) for i in range(8)],
                  "EnemyMaterial": material, "isLimitsApplicable": patrols, "health": 2}
        # A dead one goes the same way: its death sequence drops it out of the view.
        comps = [renderer(material, order), box(*collider), {"type": "Rigidbody"}, script,
                 {"type": "Destroyer"}]
        return obj(name, None, comps, scale=[scale, scale, 1])
    t["EnemyBat"] = enemy("EnemyBat", "enemy_bat", 2.0, ((0.6, 0.5, 1), (0, 0, 0)), 0.8, False)
    t["EnemyWasp"] = enemy("EnemyWasp", "enemy_wasp", 2.0, ((0.6, 0.5, 1), (0, 0, 0)), 0.8, False)
    # Low walkers keep the ground's height wherever they are and never climb, so one that comes
    # in over a raised step walks inside it. Drawn behind the platforms, it reads as walking
    # behind the step, its body showing above the step where its collider is; on level ground
    # only the soles of its feet go under the grass.
    t["EnemyType3Beetle"] = enemy("EnemyType3Beetle", "enemy_beetle", 3.0, ((0.6, 0.5, 1), (0, -0.15, 0)), 0.5, True, order=-2)
    t["EnemyType5Crab"] = enemy("EnemyType5Crab", "enemy_crab", 3.0, ((0.6, 0.5, 1), (0, -0.15, 0)), 0.5, True, order=-2)
    # A zapper pair turns about its own pivot (0.5 under the walking line): the vertical zapper
    # stands on the pivot and reaches 1.1 over the ground (one jump clears it) or lies in the
    # ground; the horizontal one hangs 2.2 over the pivot (run under it, do not jump) or, turned
    # upright beside the pivot, reaches 0.7 over the ground.
    t["ZapperPair"] = obj("ZapperPair", None, [{"type": "Zapperscript", "Zapper1": "ZapperPair/Zapper1",
                                                  "Zapper2": "ZapperPair/Zapper2"}], [
        obj("Zapper1", (0, 0, 0), [renderer("zapper_v", -2), box((0.3, 0.83, 1), trigger=True),
                                   frames("zapper_v", 4, 12)], scale=[0.8, 3.2, 1]),
        obj("Zapper2", (0, 2.7, 0), [renderer("zapper_h", -2), box((0.83, 0.3, 1), trigger=True),
                                     frames("zapper_h", 4, 12)], scale=[3.2, 0.8, 1]),
    ])
    cleanup_root(t["ZapperPair"], 3.0)
    for g in (2, 3, 4, 5):
        n = "Gun%dPickUp" % g
        t[n] = obj(n, None, [renderer("pickup_gun%d" % g, 1), box((0.8, 0.8, 1), trigger=True),
                              {"type": "Destroyer"}], scale=[1, 1, 1])
    # Bullets fly along +x from the muzzle; solid boxes with a Rigidbody so their hits on enemies
    # and platforms are reported. Guns 1 to 3 are removed by the player after 3 s; a gun-4 bullet
    # that spends neither of its two kills leaves with the view.
    speeds = {"speed_for_gun1": 16, "speed_for_gun3": 13, "speed_for_gun4": 18}
    for g in (1, 2, 3, 4):
        n = "Bullet%d" % g
        comps = [renderer("bullet%d" % g, 3), box((0.9, 0.9, 1)), {"type": "Rigidbody"},
                 dict({"type": "BulletController", "currentBulletType": g - 1}, **speeds)]
        if g == 4: comps.append({"type": "Destroyer"})
        t[n] = obj(n, None, comps, scale=[0.6, 0.3, 1])
    # Short effects: each removes itself 0.6 s after it appears, seen or not, having played its
    # eight frames about once.
    for k in range(1, 7):
        n = "Explosion%d" % k
        t[n] = obj(n, None, [renderer("explosion%d" % k, 6), {"type": "DestroyExplosive"},
                              frames("explosion%d" % k, 8, 12)], scale=[1.6, 1.6, 1])
    t["SmokeParticle"] = obj("SmokeParticle", None, [renderer("smoke_puff", 6), {"type": "DestroyExplosive"},
                                                     frames("smoke_puff", 8, 12)],
                             scale=[1.8, 1.8, 1])
    t["ShiledPickUp"] = obj("ShiledPickUp", None, [renderer("pickup_shield", 1), box((0.8, 0.8, 1), trigger=True),
                                                   {"type": "Destroyer"}])
    t["MagnetPickUp"] = obj("MagnetPickUp", None, [renderer("pickup_magnet", 1), box((0.8, 0.8, 1), trigger=True),
                                                   {"type": "Destroyer"}])
    return t


# ---- The in-run interface. It lives far above the course (the runner never gets near it) on
# its own layer, drawn and hit-tested by its own camera. The camera shows 7.5 units of height, so
# at 1280x720 one unit is 96 px, the scale the art is drawn at. The control groups are placed for
# a 16:10 screen (12 units wide); the interface moves them for other shapes.
UI_LAYER = 5
UI_Y = 1000
UI_HALF_HEIGHT = 3.75
HIT = 1.15        # button colliders are this much larger than their art
BUTTON_DROP = -0.4  # the jump and attack buttons under their anchors
INK = (0.13, 0.1, 0.2, 1)  # text on the pale score card

def ui(name, pos=(0, 0, 0), comps=None, children=None, **kw):
    return obj(name, pos, comps, children, layer=UI_LAYER, **kw)

def quad(name, material, size, pos=(0, 0, 0), order=20, **kw):
    return ui(name, pos, [renderer(material, order)], scale=[r(size[0]), r(size[1]), 1], **kw)

def button(name, material, size, pos=(0, 0, 0), order=30, **kw):
    """A square button: its object bears the dispatch name, its quad the face."""
    return ui(name, pos, [renderer(material, order), box((HIT, HIT, 1), trigger=True)],
              scale=[r(size), r(size), 1], **kw)

def text(name, pos, value="", height=0.3, anchor=3, order=40, color=(1, 1, 1, 1), children=None, **kw):
    mesh = {"type": "TextMesh", "text": value, "characterSize": 0.01,
            "fontSize": int(round(height * 1000)), "anchor": anchor,
            "color": list(color), "sortingOrder": order}
    if tuple(color) == (1, 1, 1, 1):
        # White HUD text stands on an ink drop shadow, as the art's labels stand on ink.
        mesh["shadowColor"] = [INK[0], INK[1], INK[2], 0.85]
    return ui(name, pos, [mesh], children, **kw)

def readout(name, pos, icon, value):
    """A HUD read-out: the text object (hidden and shown as one) with its pill and icon under it."""
    x, y = pos
    return text(name, (r(x - 0.85), y, 0), value, height=0.28, children=[
        quad("Pill", "hud_pill", (2.9, 0.62), (0.85, 0, 0.05), order=21),
        quad("Icon", icon, (0.46, 0.46), (-0.33, 0, 0), order=22),
    ])

def with_components(o, *comps):
    o["components"] = o.get("components", []) + list(comps)
    return o

def px(p):
    return p / 96.0   # pixels at 1280x720 to interface units

def lives_row():
    """The lives: hearts and the count on one pill. LivesRow closes the row up as hearts go, so
    the count stays beside the last heart and the pill ends after it."""
    hearts = [quad("Helth%d" % (i + 1), "life_heart", (0.5, 0.5), (r(-0.4 + 0.5 * i), 0, 0), order=22)
              for i in range(3)]
    row = "InGameUI/Hud/Lives/"
    # On a pill like the other read-outs, so the count stays legible over a cloud.
    return ui("Lives", (0, 3.2, 0), [{"type": "LivesRow", "hearts": [row + h["name"] for h in hearts],
                                      "count": row + "LifeCount", "pill": row + "LivesPill"}],
              hearts + [quad("LivesPill", "hud_pill", (2.1, 0.62), (0.35, 0, 0.05), order=21),
                        text("LifeCount", (0.95, 0, 0), "3", height=0.3, anchor=3)])

# The pause card's toggles: thumb-sized like its other buttons, side by side inside its edges.
PAUSE_TOGGLE, PAUSE_TOGGLE_X, PAUSE_TOGGLE_Y = px(96), 0.7, 0.05

def pause_card():
    """The pause menu: the run dimmed behind a card with a hint, the two sound toggles and the
    home, resume and try-again buttons."""
    return ui("ResumeMenu", (0, 0, -1), None, [
        quad("Dim", "pause_dim", (40, 20), (0, 0, 0.2), order=69),
        quad("Panel", "panel_pause", (px(600), px(460)), (0, 0, 0.1), order=70),
        text("Hint", (0, 0.95, -0.01), "Take a breather", height=0.42, anchor=4, order=72,
             color=INK),
        button("HomeBtn", "btn_home", px(120), (-1.65, -1.25, 0), order=71),
        button("resumeBtn", "btn_resume", px(140), (0, -1.25, 0), order=71),
        button("TryAgainBtn", "btn_tryagain", px(120), (1.65, -1.25, 0), order=71),
    ])

def loading_screen():
    """The same loading screen as the menu's: the ink overlay, the green LOADING card, its
    turning spinner and hopping dots, sized to the run's view as the menu's is to its own."""
    k = 2 * UI_HALF_HEIGHT / 9.0  # the menu lays its loading card out in a view 9 units high
    return ui("Loadingmenu", (0, 0, -3), None, [
        quad("Overlay", "loading_overlay", (40, 24), order=100),
        quad("Card", "panel_loading", (r(px(560) * 0.95 * k), r(px(360) * 0.95 * k)), (0, 0, -0.01), order=101),
        ui("Spinner", (0, r(0.05 * k), -0.02), [renderer("loading_spinner", 102), {"type": "LoadingRotation"}],
           scale=[r(px(128) * 0.9 * k), r(px(128) * 0.9 * k), 1]),
        ui("Dots", (0, r(-1.05 * k), -0.02), [renderer("loading_dots", 102),
            {"type": "LoadingAnimation", "LoadingAnimationSpeed": 0.15,
             "LoadingAnimationTexture": ["loading_dots_%d" % i for i in range(8)],
             "LoadingMaterial": "loading_dots"}],
           scale=[r(px(192) * k), r(px(64) * k), 1]),
    ])

def hud():
    B = "InGameUI"
    # Places for a 16:10 screen; the anchors sit at the lower corners, the read-outs above them.
    # The two big buttons sit below the anchors, on the ground under the walking line: the runner
    # stands 6 units left of the view's centre, which on 16:10, 3:2 and 4:3 screens is right over
    # the jump button at the anchor's own height.
    left = ui("LeftAnchor", (-4.6, -2.3, 0), children=[
        button("JumpButton", "btn_jump", px(150), (0, BUTTON_DROP, 0)),
        # Beside the button, on the ground like it: over the button it would lie on the runner
        # wherever the runner stands above the jump button (16:10, 4:3, 5:4).
        quad("JumpHint", "label_jump", (px(200) * 0.8, px(72) * 0.8), (r(px(150) / 2 + 0.08 + px(200) * 0.4), BUTTON_DROP, 0), order=25),
        ui("ShieldPower", (0, 2.3, 0), children=[
            button("ShiledPickUp", "btn_shield", px(100)),
            quad("Badge", "badge_count", (0.45, 0.45), (0.42, -0.38, -0.01), order=31),
            text("ShieldCount", (0.42, -0.38, -0.02), " 0", height=0.26, anchor=4, order=41),
        ]),
        readout("DistanceText", (0.5, 5.5), "icon_distance", " Distance : 0"),
        readout("CoinText", (0.5, 4.7), "coin", "Coins : 0"),
    ])
    right = ui("RightAnchor", (4.6, -2.3, 0), children=[
        button("AttackButton", "btn_attack", px(150), (0, BUTTON_DROP, 0)),
        # Beside the button, on the ground, as the jump hint is beside its own (mirrored): above
        # the button it would stand on the play field.
        quad("AttackHint", "label_attack", (px(240) * 0.8, px(72) * 0.8), (r(-(px(150) / 2 + 0.08 + px(240) * 0.4)), BUTTON_DROP, 0), order=25),
        button("pauseBtn", "btn_pause", px(96), (0.6, 5.5, 0)),
        ui("BulletIndicator", (0, 2.2, 0), [entrance(SLIDE_FROM_RIGHT)], active=False, children=[
            quad("Icon", "ammo_icon", (0.8, 0.8), order=31),
            # On a pill like the other read-outs: bare white it vanished on a pale sky.
            quad("Pill", "hud_pill", (1.3, 0.56), (0.45, -0.03, 0.05), order=30),
            text("Count", (0.45, -0.05, -0.01), "x0", height=0.32, anchor=3, order=41),
        ]),
    ])
    hud_root = ui("Hud", (0, 0, 0), None, [left, right, lives_row()] + [
        readout("KillText", (2.6, 2.4), "icon_kills", "Kills : 0"),
        ui("PowerupTimer", (0, 2.05, 0), [{"type": "PowerUpTimer",
            "countDown": B + "/Hud/PowerupTimer/CountDown",
            "scaler": B + "/Hud/PowerupTimer/Ring"}], [
            quad("Dial", "countdown_dial", (1.1, 1.1), order=22),
            quad("Ring", "countdown_ring", (1.1, 1.1), (0, 0, -0.01), order=23),
            # On a pill like the other read-outs: bare white it vanished on a pale sky.
            quad("Pill", "hud_pill", (1.0, 0.56), (0.88, 0, 0.05), order=21),
            text("CountDown", (0.65, 0, -0.02), "20", height=0.34, anchor=3),
        ]),
    ], active=False)
    tap = ui("TapToStartFrame", (0, -0.7, 0), [entrance(RISE_FROM_BELOW, 0.3)], [
        ui("TapToStart", (0, 0, 0), [renderer("tap_to_start", 10)], scale=[2.5, 2.5, 2.5]),
    ], scale=[r(px(760) / 2.5), r(px(140) / 2.5), 1])
    power = ui("PowerShow", (0, 0.6, -0.5), [
        {"type": "Animation", "clip": "power_display", "playAutomatically": False}], [
        quad("Burst", "power_burst", (3.6, 3.6), order=60),
        quad("Icon", "power_icon", (px(256) * 0.85, px(160) * 0.85), (0, 0, -0.01), order=61),
    ], active=False)
    pause = pause_card()
    def row(name, material, y, label, value):
        return ui(name, (0, y, 0), None, [
            quad("Row", material, (px(480) * 0.8, px(100) * 0.8), order=82),
            # The number ends at the pill's right end and grows leftwards into the free half,
            # so six digits (and the best's three leading spaces) stay on the pill.
            text(label, (1.68, 0, -0.01), value, height=0.4, anchor=5, order=83, color=INK),
        ])
    def slot(piece, rest, slide_to, start_offset):
        """The run's end slides each card piece to a fixed local position, `slide_to`. A slot
        parent at `rest - slide_to` makes that position the piece's resting place on the card;
        the piece waits `start_offset` away from it, off the card, until it slides in."""
        piece["position"] = [r(slide_to[i] + start_offset[i]) for i in range(3)]
        return ui(piece["name"] + "Slot", tuple(r(rest[i] - slide_to[i]) for i in range(3)),
                  None, [piece])
    LEFT, ABOVE, BELOW = (-12, 0, 0), (0, 6, 0), (0, -10, 0)
    card = ui("ScoreBoard", (0, 0, -2), None, [
        ui("FinalScoreCard", (0, 12, 0), None, [
            slot(quad("GameOverBg", "scorecard_bg", (px(760) * 0.9, px(600) * 0.9), order=80),
                 (0, 0, 0.1), (0, 2.7, -13), BELOW),
            slot(quad("GameOver", "scorecard_title", (px(600) * 0.75, px(150) * 0.75), order=81),
                 (0, 2.45, 0), (0, 2.8, -18), ABOVE),
            slot(row("CoinsObj", "row_coins", 0, "FinalCoins", " 0"),
                 (0, 1.25, 0), (-0.21, 0.5, -16), LEFT),
            slot(row("KillsObj", "row_kills", 0, "FinalKills", " 0"),
                 (0, 0.4, 0), (-1.7, -0.69, -16), LEFT),
            slot(row("DistanceObj", "row_distance", 0, "FinalDistance", "0"),
                 (0, -0.45, 0), (-2.44, -1.83, -16), LEFT),
            slot(row("BestdistanceObj", "row_best", 0, "BestDistance", "   0"),
                 (0, -1.3, 0), (-3.55, -3.09, -18), LEFT),
            # The badge drops in as the best distance comes home, beside the distance rows' right
            # ends where it hides no digit; the buttons rise once the rows are in.
            with_components(quad("NewBestDistance", "badge_new_best", (1.1, 1.1), (2.62, -0.87, -0.02), order=84),
                            entrance(DROP_FROM_ABOVE, 1.9)),
            with_components(button("HomeBtn", "btn_home", px(120), (-1.2, -2.35, 0), order=85),
                            entrance(RISE_FROM_BELOW, 1.4)),
            with_components(button("TryAgainBtn", "btn_tryagain", px(120), (1.2, -2.35, 0), order=85),
                            entrance(RISE_FROM_BELOW, 1.5)),
        ]),
    ], active=False)
    loading = loading_screen()
    H = B + "/Hud"
    L, R = H + "/LeftAnchor", H + "/RightAnchor"
    C = B + "/ScoreBoard/FinalScoreCard"
    CS = lambda piece: C + "/" + piece + "Slot/" + piece
    faces = [("pauseBtn", R + "/pauseBtn", "btn_pause", "pauseBtnTexture"),
             ("homeBtn", B + "/ResumeMenu/HomeBtn", "btn_home", "homeBtnTexturer"),
             ("GameOverhomeBtn", C + "/HomeBtn", "btn_home", "GameOverhomeBtnTexture"),
             ("tryAgainBtn", B + "/ResumeMenu/TryAgainBtn", "btn_tryagain", "tryAgainBtnTexture"),
             ("GameOvertryAgainBtn", C + "/TryAgainBtn", "btn_tryagain", "GameOvertryAgainBtnTexture"),
             ("resumeBtn", B + "/ResumeMenu/resumeBtn", "btn_resume", "resumeBtnTexture"),
             ("JumpButton", L + "/JumpButton", "btn_jump", "JumpButtonTexture"),
             ("AttackButton", R + "/AttackButton", "btn_attack", "AttackButtonTexture")]
    fields = {
        "type": "InGameUIController", "InGameUICam": "InGameUICam",
        "ingameCoinText": L + "/CoinText", "ingameDistanceText": L + "/DistanceText",
        "IngameKilltext": H + "/KillText",
        "finalScoreBoard": B + "/ScoreBoard", "resumeMenu": B + "/ResumeMenu",
        "pauseButton": R + "/pauseBtn", "FinalScoreCard": C,
        "leftAnchor": L, "rightAnchor": R, "PowerupTimer": H + "/PowerupTimer",
        "ShieldPower": L + "/ShieldPower", "Loadingmenu": B + "/Loadingmenu",
        "NewBestDistance": C + "/NewBestDistance",
        "JumpButton": L + "/JumpButton", "AttackButton": R + "/AttackButton",
        "finalCoinsText": CS("CoinsObj") + "/FinalCoins", "finalDistanceText": CS("DistanceObj") + "/FinalDistance",
        "BestDistanceText": CS("BestdistanceObj") + "/BestDistance",
        "ShieldCountText": L + "/ShieldPower/ShieldCount", "lifeCountText": H + "/Lives/LifeCount",
        "finalKillstext": CS("KillsObj") + "/FinalKills",
        "trailRender": "coin_trail",
        "Helth1": H + "/Lives/Helth1", "Helth2": H + "/Lives/Helth2", "Helth3": H + "/Lives/Helth3",
        "TapToStart": B + "/TapToStartFrame/TapToStart", "Hud": H,
        "GameOverBg": CS("GameOverBg"), "GameOver": CS("GameOver"), "CoinsObj": CS("CoinsObj"),
        "KillsObj": CS("KillsObj"), "DistanceObj": CS("DistanceObj"),
        "BestdistanceObj": CS("BestdistanceObj"),
        "jumpText": L + "/JumpHint", "attackText": R + "/AttackHint",
        "WorldMaterials": ["world_far", "world_near", "world_ground", "world_platform"],
        "powerShow": B + "/PowerShow", "powerIconMaterial": "power_icon",
        "powerIconTextures": ["icon_gun%d" % g for g in (2, 3, 4, 5)],
        "powerAnimation": B + "/PowerShow",
    }
    for k in (1, 2, 3, 4):
        fields["World%d" % k] = ["world%d_%s" % (k, part) for part in ("far", "near", "ground", "platform")]
    for face, path, art, textures in faces:
        fields[face + "Render"] = path
        fields[textures] = [art, art + "_pressed"]
    root = ui(B, (0, UI_Y, 0), [fields], [tap, hud_root, power, pause, card, loading])
    cam = ui("InGameUICam", (0, UI_Y, -10), [
        {"type": "Camera", "orthographicSize": UI_HALF_HEIGHT, "depth": 1, "clearFlags": 1,
         "cullingMask": 1 << UI_LAYER}])
    return root, cam

def add_sound_toggles_and_focus(ui_root, ui_cam):
    """The pause menu's music and sound toggles, side by side under its hint, and the
    focus ring that the arrow keys and a pad's d-pad move over the pause menu and the score
    card."""
    B = ui_root["name"]
    pause = next(c for c in ui_root["children"] if c["name"] == "ResumeMenu")
    toggles = {"type": "SoundSettingsPanel", "Cam": ui_cam["name"]}
    for key, x in (("Music", -PAUSE_TOGGLE_X), ("Sound", PAUSE_TOGGLE_X)):
        low = key.lower()
        pause["children"].append(button(key + "Toggle", "btn_%s_on" % low, PAUSE_TOGGLE, (x, PAUSE_TOGGLE_Y, 0), order=71))
        toggles[key + "ToggleRender"] = B + "/ResumeMenu/" + key + "Toggle"
        toggles[key + "ToggleTexture"] = ["btn_%s_on" % low, "btn_%s_on_pressed" % low,
                                          "btn_%s_off" % low, "btn_%s_off_pressed" % low]
    pause["components"] = pause.get("components", []) + [toggles]
    card = B + "/ScoreBoard/FinalScoreCard/"
    ring = ui("FocusRing", (0, UI_Y, 0), [{"type": "FocusRing", "Cam": ui_cam["name"],
        "ring": "FocusRing/Ring", "thickness": 0.06, "gap": 0.08,
        "buttons": [B + "/ResumeMenu/" + n for n in ("resumeBtn", "HomeBtn", "TryAgainBtn",
                                                       "MusicToggle", "SoundToggle")]
                   + [card + "TryAgainBtn", card + "HomeBtn"]}], [
        ui("Ring", active=False, children=[ui(n, comps=[renderer("focus_bar", 90)])
                                           for n in ("Top", "Bottom", "Left", "Right")])])
    return rounded_focus_ring(ring)

def rounded_focus_ring(ring):
    """The ring's band gets its four rounded corners, and a band wide enough to carry them."""
    ring["components"][0]["thickness"] = 0.1
    ring["children"][0]["children"] += [ui(n, comps=[renderer("focus_corner", 90)])
                                        for n in ("TopLeft", "TopRight", "BottomRight", "BottomLeft")]
    return ring

def music_under_the_music_setting(objects):
    for o in objects:
        if o["name"] == "BgSound":
            for c in o["components"]:
                if c["type"] == "AudioSource": c["music"] = True

def scene():
    tmpl = lambda n: {"template": n}
    player = obj("Player", (-13, T + 0.02, 0), [
        {"type": "CharacterController", "center": [0, 0.8, 0], "radius": 0.4, "height": 1.6},
        {"type": "PlayerController", "speed": 6, "jumpSpeed": 8, "gravity": 20,
         "Shield": "Player/Shield", "MagnetPower": "Player/MagnetPower",
         "playerRunAnimSpeed": 14, "playerAttack1AnimSpeed": 0.25, "textureCount": 0,
         "Gun1Texture": "gun1", "Gun2Texture": "gun2", "Gun3Texture": "gun3",
         "Gun4Texture": "gun4", "Gun5Texture": "gun5",
         "playerRunCycleTexture": ["player_run_%d" % i for i in range(8)],
         "PlayerAttack1Textures": ["player_attack_%d" % i for i in range(4)],
         "GunMeterial": "gun1", "playerRenderer": "Player/PlayerLook", "gun5": "Player/laser_gun5",
         "rayOffset": [0, 0.5, 0],
         "BulletIndicator": "InGameUI/Hud/RightAnchor/BulletIndicator", "bulletIconMaterial": "ammo_icon",
         "bullettextures": ["ammo_gun2", "ammo_gun3", "ammo_gun4"],
         "bulletRemainingCount": "InGameUI/Hud/RightAnchor/BulletIndicator/Count",
         "bulletStartTransfrom": "Player/BulletStart", "GunObj": "Player/Gun",
         "bullet_for_gun1": tmpl("Bullet1"), "bullet_for_gun2": tmpl("Bullet2"),
         "bullet_for_gun3": tmpl("Bullet3"), "bullet_for_gun4": tmpl("Bullet4")},
    ], [
        obj("PlayerLook", (0, 0.85, 0), [renderer("player_run", 3)], scale=[1.9, 1.9, 1]),
        obj("Gun", (0.79, 0.41, -0.01), [renderer("gun1", 4)], scale=[0.8, 0.4, 1]),
        obj("BulletStart", (1.2, 0.45, 0)),
        obj("laser_gun5", (5.2, 0.45, -0.02), [renderer("laser_beam", 4), box((1, 0.5, 1), trigger=True),
                                                      {"type": "laserScaling"}],
            scale=[8, 0.5, 1], active=False),
        obj("Shield", (0, 0.85, -0.03), [renderer("shield_bubble", 5)], scale=[2.4, 2.4, 1]),
        obj("MagnetPower", (0, 0.85, 0.02), [renderer("magnet_field", 2)], scale=[4, 4, 1], active=False),
    ], tag="Player")
    camera = obj("Main Camera", (2.5, 3.25, -10), [
        {"type": "Camera", "orthographicSize": 5.5, "backgroundColor": [0.55, 0.78, 0.93, 1], "depth": 0,
         "cullingMask": ~(1 << UI_LAYER)},
        {"type": "Camerafollow", "enabled": False, "Target": "Player", "Offset": [6, 3.25, -10]},
    ], [
        obj("worldBackground", (0, 0, 40), [renderer("world_far", -10),
            {"type": "UVScrolling", "uvAnimationRate": [0.01, 0], "bgMaterial": "world_far"}],
            scale=[28, 14, 1]),
        obj("worldNear", (0, -1.5, 35), [renderer("world_near", -9),
            {"type": "UVScrolling", "uvAnimationRate": [0.03, 0], "bgMaterial": "world_near"}],
            scale=[28, 14, 1]),
    ])
    start = platform("platfrom_start", -30, 70, T)
    start_ground = obj("StartGround", None, None, [
        start,
        obj("PlayerEntranceTrigger", (-3, 4, 0), [box((0.3, 12, 1), trigger=True)]),
        obj("CreateNewBlockTrigger", (5, 4, 0), [box((0.5, 12, 1), trigger=True)]),
        obj("GameOverCollider", (20, -6, 0), [box((100, 1, 1))]),
    ])
    changer = obj("WorldChanger", (0, 0, 0), None, [
        obj("Rays", (0, 0, -4), [renderer("world_rays", 49)], scale=[0.4, 0.6, 0.2]),
        obj("WhiteFadeOut", (0, 0, -5), [renderer("white_overlay", 50)], scale=[40, 24, 1]),
    ])
    game = obj("GameController", None, [{
        "type": "GameController",
        "spawnBlock": [tmpl(n) for n in BLOCKS],
        "NewCoins": [tmpl("CoinRow"), tmpl("CoinArc"), tmpl("Coin")],
        "NewGuns": [tmpl("Gun%dPickUp" % g) for g in (2, 3, 4, 5)],
        "NewEnemies": [tmpl(n) for n in ("EnemyBat", "EnemyWasp", "EnemyType3Beetle", "EnemyType5Crab")],
        "NewZapperPair": tmpl("ZapperPair"),
        "ShieldIcon": tmpl("ShiledPickUp"),
        "MagnetIcon": tmpl("MagnetPickUp"),
        "Explosion1": tmpl("Explosion1"), "Explosion2": tmpl("Explosion2"), "Explosion3": tmpl("Explosion3"),
        "Explosion4": tmpl("Explosion4"), "Explosion5": tmpl("Explosion5"), "Explosion6": tmpl("Explosion6"),
        "SmokeParticle": tmpl("SmokeParticle"),
        "NextPlatformDistance": BLOCK,
        "PlayerObj": "Player",
        "WorldChanger": "WorldChanger", "Rays": "WorldChanger/Rays",
        "WhiteFadeOut": "WorldChanger/WhiteFadeOut",
    }])
    ui, ui_cam = hud()
    sounds = obj("SoundController", None, [{"type": "SoundController",
        "ClickSound": "click", "CoinsCollectSound": "coin", "powersound": "powerup",
        "JumpSound": "jump", "Bullet1Sound": "shot_gun1", "Bullet2Sound": "shot_gun2",
        "Bullet3Sound": "shot_gun3", "Bullet4Sound": "shot_gun4", "LaserfireSound": "laser",
        "EmemyDead": "enemy_hit",
        "audioSources": ["SoundController/Effects1", "SoundController/Effects2"]}], [
        obj("Effects1", None, [{"type": "AudioSource", "playOnAwake": False}]),
        obj("Effects2", None, [{"type": "AudioSource", "playOnAwake": False}]),
    ])
    sound = obj("BgSound", None, [{"type": "AudioSource", "clip": "music_run", "loop": True,
                                   "playOnAwake": True, "volume": 0.6}])
    # The hint first: it runs before anything reads the input (see rotate_hint.py).
    objects = [rotate_hint(pause_target="InGameUI"), camera, ui_cam, ui, sounds, game,
               start_ground, player, changer, sound]
    objects.append(add_sound_toggles_and_focus(ui, ui_cam))
    music_under_the_music_setting(objects)
    return {"objects": objects}

for name, data in templates().items():
    write(os.path.join(OUT, "templates", name + ".json"), data)
write(os.path.join(OUT, "gameplay.json"), scene())
print("ok")
