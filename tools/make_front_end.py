#!/usr/bin/env python3
"""Writes scenes/splash.json and scenes/Mainmenu.json (the front end: splash, menu, credits,
store, loading panel, wallet and sound player).

Run from anywhere: python3 tools/make_front_end.py [OUT_DIR]; the scene files it writes are
committed, so the build never needs Python. Sizes come from the art (96 px per world unit) and
are laid out for a view at least 15 units wide and 9 high, which the menu's camera sizes give on
every common screen shape."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rotate_hint import rotate_hint

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "scenes")

PX = 96.0  # art pixels per world unit
HIT = [1.15, 1.15, 1]  # colliders 15% larger than the art

def art(name, material, w_px, h_px, k, pos, order, extra=None, active=True):
    o = {"name": name, "position": list(pos), "scale": [round(w_px / PX * k, 4), round(h_px / PX * k, 4), 1],
         "components": [{"type": "Renderer", "material": material, "sortingOrder": order}]}
    if extra: o["components"] += extra
    if not active: o["active"] = False
    return o

def button(name, material, w_px, h_px, k, pos, order=2, hit=HIT):
    return art(name, material, w_px, h_px, k, pos, order,
               [{"type": "BoxCollider", "size": hit, "center": [0, 0, 0], "isTrigger": True}])

def text(name, pos, height, anchor=4, color=(1, 1, 1, 1), content="", order=5):
    return {"name": name, "position": list(pos),
            "components": [{"type": "TextMesh", "text": content, "color": list(color),
                            "characterSize": round(height / 10, 4), "fontSize": 100,
                            "anchor": anchor, "alignment": 1, "sortingOrder": order}]}

def faces(n): return [n, n + "_pressed"]

# Entrances: shown, an element jumps aside and slides back into place over 1 s after `delay`.
# The main menu's come up from below or down from above only: when the panel slides sideways
# out of view (to open the store or the credits) a piece still on its way stays out of view
# with it, instead of crossing the panel that comes in.
DROP_FROM_ABOVE, RISE_FROM_BELOW = 3, 4

def entering(o, kind, delay=0.0):
    o.setdefault("components", []).append({"type": "tweens", "buttonTween": kind, "delayTime": delay})
    return o

INK = (0.12, 0.1, 0.2, 1)
GREY_INK = (0.3, 0.29, 0.36, 1)

# ---- the main menu panel, at (0, 0.5, 0): children in its own coordinates (world y - 0.5)
main = {"name": "MainMenu", "position": [0, 0.5, 0], "children": [
    # An unscaled parent, so that the title's punch of 0.3 on the scale is a 30% pulse.
    {"name": "Tittle", "position": [0, 2.7, 0], "children": [
        entering(art("TitleArt", "title_logo", 1024, 320, 0.52, (0, 0, 0), 3), DROP_FROM_ABOVE)]},
    entering(art("MenuPanelArt", "panel_main", 640, 620, 0.75, (0, -0.8, 0.2), 0), RISE_FROM_BELOW),
    entering(button("PlayBtn", "btn_play", 480, 160, 0.85, (0, 0.5, 0)), RISE_FROM_BELOW, 0.15),
    entering(button("StoreBtn", "btn_store", 400, 120, 0.85, (0, -0.95, 0)), RISE_FROM_BELOW, 0.25),
    entering(button("CreditsBtn", "btn_credits", 400, 120, 0.85, (0, -2.2, 0)), RISE_FROM_BELOW, 0.35),
    button("MoreBtn", "btn_more", 400, 120, 0.8, (-5.1, -4.0, 0)),
    button("ReviewBtn", "btn_review", 400, 120, 0.8, (5.1, -4.0, 0)),
    # Bottom centre, between the two store links: the credits' and the store's Back buttons
    # sit in the top left corner, so two quick taps on Back never reach Exit.
    button("ExitBtn", "btn_exit", 128, 128, 0.8, (0, -4.0, 0)),
]}

credits = {"name": "CreditsMenu", "position": [-20, 0, 0], "children": [
    art("CreditsPanelArt", "panel_credits", 760, 640, 0.95, (0, -0.45, 0.2), 0),
    button("CreditsBtnBack", "btn_back", 128, 128, 0.8, (-6.75, 3.8, 0)),
]}

# ---- the store, at (0, 1, 0) in view: children in its coordinates (world y - 1)
ROW_K = 0.77
row_w, row_h = 620 / PX * ROW_K, 112 / PX * ROW_K
buy_w = 260 / PX * ROW_K
row_x = -(row_w + 0.2 + buy_w) / 2 + row_w / 2
buy_x = row_x + row_w / 2 + 0.2 + buy_w / 2
box_x = row_x + (540 / 620 - 0.5) * row_w
box_dy = (0.5 - 50 / 112) * row_h
goods = [("Shield", "shield", "BuyShieldt", "btn_buy_shield", "ShieldCountTxt"),
         ("Magnet", "magnet", "BuyMagnet", "btn_buy_magnet", None),
         ("Gun2", "gun2", "BuyGun2Bullet", "btn_buy_gun2", "Gun2BulletCount"),
         ("Gun3", "gun3", "BuyGun3Bullet", "btn_buy_gun3", "Gun3BulletCount"),
         ("Gun4", "gun4", "BuyGun4Bullet", "btn_buy_gun4", "Gun4BulletCount"),
         ("Gun5", "gun5", "BuyGun5Bullet", "btn_buy_gun5", "Gun5BulletCount")]
store_children = [art("StorePanelArt", "panel_store", 1000, 820, 0.85, (0, -1.55, 0.2), 0)]
for i, (label, key, btn, mat, txt) in enumerate(goods):
    y = round(0.62 - i * 0.98, 3)
    store_children.append(art(label + "Row", "store_row_" + key, 620, 112, ROW_K, (round(row_x, 3), y, 0.1), 1))
    # Stacked buy buttons: taller hit areas would overlap their neighbours'.
    store_children.append(button(btn, mat, 260, 112, ROW_K, (round(buy_x, 3), y, 0), hit=[1.15, 1.05, 1]))
    # Under the item's name, what it does (written by StoreItemStatus from the stored level).
    about_x = row_x + (120 / 620 - 0.5) * row_w
    about_y = y + (0.5 - 80 / 112) * row_h
    store_children.append(text(label + "About", (round(about_x, 3), round(about_y, 3), 0.05), 0.17,
                               anchor=3, color=GREY_INK))
    if key != "shield":
        # Drawn over the buy button once its level is at the top; taps still reach the button.
        cover = art(label + "Maxed", "store_maxed", 260, 112, ROW_K, (round(buy_x, 3), y, -0.05), 3,
                    active=False)
        store_children.append(cover)
    if txt:
        store_children.append(text(txt, (round(box_x, 3), round(y + box_dy, 3), -0.05), 0.42, color=INK, content="0"))
    else:
        pip = 0.21
        for n in range(4):
            px = round(box_x + (n - 1.5) * pip, 3)
            store_children.append(art("MagnetPip%dOff" % (n + 1), "magnet_pip_off", 48, 48, pip * PX / 48, (px, round(y + box_dy, 3), 0.05), 3))
            store_children.append(art("MagnetPower%d" % (n + 1), "magnet_pip_on", 48, 48, pip * PX / 48, (px, round(y + box_dy, 3), 0.0), 4, active=False))
store_children.append(button("StoreBtnBack", "btn_back", 128, 128, 0.8, (-6.75, 2.8, 0)))
# The insufficient-coins panel covers the item rows, nearer the camera, so its art takes the
# touches it covers; the buy buttons beside it stay in reach.
store_children.append({"name": "insufficentCoins", "position": [round(row_x, 3), -1.3, -1], "active": False, "children": [
    art("InsufficientPanelArt", "panel_insufficient", 520, 320, 0.95, (0, 0, 0), 10,
        [{"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0, 0], "isTrigger": True}]),
    button("CloseButton", "btn_close", 112, 112, 0.8, (2.05, 1.15, -0.1), 11),
]})
store = {"name": "StoreMenu", "position": [50, 0, 0], "children": store_children,
         "components": [{
    "type": "PurchaseItems", "Cam": "Main Camera",
    "ShieldCost": 200, "MagnetCost": 100, "Gun2BulletCost": 100, "Gun3BulletCost": 200,
    "Gun4BulletCost": 300, "Gun5BulletCost": 400,
    "insufficentCoins": "StoreMenu/insufficentCoins",
    "ShieldCountTxt": "StoreMenu/ShieldCountTxt",
    "Gun2BulletCount": "StoreMenu/Gun2BulletCount", "Gun3BulletCount": "StoreMenu/Gun3BulletCount",
    "Gun4BulletCount": "StoreMenu/Gun4BulletCount", "Gun5BulletCount": "StoreMenu/Gun5BulletCount",
    "MagnetPower1": "StoreMenu/MagnetPower1", "MagnetPower2": "StoreMenu/MagnetPower2",
    "MagnetPower3": "StoreMenu/MagnetPower3", "MagnetPower4": "StoreMenu/MagnetPower4",
    "BuyShieldRender": "StoreMenu/BuyShieldt", "BuyMagnetRender": "StoreMenu/BuyMagnet",
    "BuyGun2BulletRender": "StoreMenu/BuyGun2Bullet", "BuyGun3BulletRender": "StoreMenu/BuyGun3Bullet",
    "BuyGun4BulletRender": "StoreMenu/BuyGun4Bullet", "BuyGun5BulletRender": "StoreMenu/BuyGun5Bullet",
    "CloseBtnRender": "StoreMenu/insufficentCoins/CloseButton",
    "BuyShieldTexture": faces("btn_buy_shield"), "BuyMagnetTexture": faces("btn_buy_magnet"),
    "BuyGun2BulletTexture": faces("btn_buy_gun2"), "BuyGun3BulletTexture": faces("btn_buy_gun3"),
    "BuyGun4BulletTexture": faces("btn_buy_gun4"), "BuyGun5BulletTexture": faces("btn_buy_gun5"),
    "CloseBtnTexture": faces("btn_close")}, {
    "type": "StoreItemStatus",
    "itemTexts": ["StoreMenu/%sAbout" % g[0] for g in goods],
    "maxedCovers": [None if g[1] == "shield" else "StoreMenu/%sMaxed" % g[0] for g in goods]}]}

# ---- the loading panel waits above the view and drops to (0, 1, 0)
loading = {"name": "LoadingMenu", "position": [0, 30, 0], "children": [
    art("LoadingOverlay", "loading_overlay", 16, 16, 40 * PX / 16, (0, -1, 0.3), 20),
    art("LoadingPanelArt", "panel_loading", 560, 360, 0.95, (0, -1, 0.2), 21),
    art("LoadingSpinner", "loading_spinner", 128, 128, 0.9, (0, -0.95, 0.1), 22,
        [{"type": "LoadingRotation"}]),
    art("LoadingDots", "loading_dots", 192, 64, 1.0, (0, -2.05, 0.1), 22,
        [{"type": "LoadingAnimation", "LoadingAnimationSpeed": 0.15,
          "LoadingAnimationTexture": ["loading_dots_%d" % i for i in range(8)],
          "LoadingMaterial": "loading_dots"}]),
]}
loading["children"][0]["scale"] = [40, 24, 1]

wallet_w = 320 / PX * 0.85
wallet = {"name": "Wallet", "position": [5.75, 3.85, 0], "components": [
    {"type": "TotalCoins", "TotalCoinstext": "Wallet/TotalCoinstext"}], "children": [
    art("WalletArt", "wallet", 320, 88, 0.85, (0, 0, 0.1), 6),
    text("TotalCoinstext", (round(-wallet_w / 2 + 90 / 320 * wallet_w, 3), -0.02, 0), 0.46, anchor=3,
         content=":0", order=7)]}

sound = {"name": "SoundPlayer", "components": [
    {"type": "SoundController", "ClickSound": "click",
     "audioSources": ["SoundPlayer/Effects1", "SoundPlayer/Effects2"]}], "children": [
    {"name": "Effects1", "components": [{"type": "AudioSource", "playOnAwake": False}]},
    {"name": "Effects2", "components": [{"type": "AudioSource", "playOnAwake": False}]}]}

camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "orthographicSize": 4.5, "backgroundColor": [0.55, 0.78, 0.93, 1], "depth": 0},
    # The 15 x 9 units the menu, the credits and the store are laid out in stay in the safe area.
    {"type": "SafeAreaFit", "frameSize": [15, 9]}],
    "children": [
    {"name": "MenuBackground", "scale": [28, 14, 1], "position": [0, 0, 50], "components": [
        {"type": "Renderer", "material": "menu_far", "sortingOrder": -10},
        {"type": "UVScrolling", "uvAnimationRate": [0.01, 0]}]},
    {"name": "MenuForeground", "scale": [28, 14, 1], "position": [0, -1.5, 45], "components": [
        {"type": "Renderer", "material": "menu_near", "sortingOrder": -9},
        {"type": "UVScrolling", "uvAnimationRate": [0.025, 0]}]}]}

btns = {"play": "PlayBtn", "more": "MoreBtn", "review": "ReviewBtn", "credits": "CreditsBtn",
        "Creditsback": "CreditsMenu/CreditsBtnBack", "Storeback": "StoreMenu/StoreBtnBack",
        "exit": "ExitBtn", "Store": "StoreBtn"}
tex = {"play": "btn_play", "more": "btn_more", "review": "btn_review", "credits": "btn_credits",
       "Creditsback": "btn_back", "Storeback": "btn_back", "exit": "btn_exit", "Store": "btn_store"}
menu_ctl = {"type": "MainuMenuController", "MainCam": "Main Camera", "Tittle": "MainMenu/Tittle",
            "mainMenu": "MainMenu", "creditsMenu": "CreditsMenu", "storeMenu": "StoreMenu",
            "LoadingMenu": "LoadingMenu"}
for k, path in btns.items():
    menu_ctl[k + "BtnRender"] = path if "/" in path else "MainMenu/" + path
    menu_ctl[k + "BtnTexture"] = faces(tex[k])
controller = {"name": "MenuController", "components": [menu_ctl]}

# ---- the settings panel (music and sound), the best distance, the menu's music and the focus
# ring that the arrow keys and a pad's d-pad move between the buttons
def settings_panel():
    """The panel waits left of the view at (-20, 0, 0) and comes in to (0, 0, 0)."""
    children = [art("SettingsPanelArt", "panel_settings", 760, 560, 0.95, (0, -0.2, 0.2), 0),
                button("SettingsBtnBack", "btn_back", 128, 128, 0.8, (-3.3, 2.35, 0), order=3)]
    fields = {"type": "SoundSettingsPanel", "Cam": "Main Camera",
              "VolumeDownTexture": faces("btn_volume_down"), "VolumeUpTexture": faces("btn_volume_up")}
    track_w, track_h = 2.6, 2.6 / 8
    for key, label, y in (("Music", "MUSIC", 0.55), ("Sound", "SOUND", -1.25)):
        low = key.lower()
        children += [
            button(key + "Toggle", "btn_%s_on" % low, 128, 128, 0.85, (-2.75, y, 0)),
            text(key + "Label", (-1.95, y + 0.6, 0), 0.4, anchor=3, color=INK, content=label),
            button(key + "VolumeDown", "btn_volume_down", 96, 96, 0.75, (-1.55, y - 0.2, 0)),
            {"name": key + "VolumeTrack", "position": [0.25, y - 0.2, 0.1], "scale": [track_w, track_h, 1],
             "components": [{"type": "Renderer", "material": "volume_track", "sortingOrder": 1}]},
            {"name": key + "VolumeBar", "position": [0.25, y - 0.2, 0.05], "scale": [track_w, track_h, 1],
             "components": [{"type": "Renderer", "material": "volume_fill", "sortingOrder": 2}]},
            button(key + "VolumeUp", "btn_volume_up", 96, 96, 0.75, (2.05, y - 0.2, 0)),
            text(key + "VolumeText", (2.95, y - 0.2, 0), 0.4, color=INK, content="100"),
        ]
        path = "SettingsMenu/" + key
        fields[key + "ToggleRender"] = path + "Toggle"
        fields[key + "ToggleTexture"] = ["btn_%s_on" % low, "btn_%s_on_pressed" % low,
                                         "btn_%s_off" % low, "btn_%s_off_pressed" % low]
        fields[key + "VolumeText"] = path + "VolumeText"
        fields[key + "VolumeBar"] = path + "VolumeBar"
    return {"name": "SettingsMenu", "position": [-20, 0, 0], "children": children,
            "components": [fields]}

def best_distance():
    """At the top left, across from the wallet; hidden until there is a best."""
    return {"name": "BestDistance", "position": [-5.75, 3.35, 0], "components": [
        {"type": "MenuBestDistance", "bestDistanceObj": "MainMenu/BestDistance",
         "bestDistanceText": "MainMenu/BestDistance/BestDistanceText"}], "children": [
        art("BestPill", "hud_pill", 320, 80, 0.95 * 3.4 * PX / 320 / 0.95, (0, 0, 0.1), 6),
        art("BestIcon", "icon_distance", 96, 96, 0.5, (-1.35, 0, 0.05), 7),
        text("BestDistanceText", (-0.95, -0.02, 0), 0.36, anchor=3, content="Best : 0", order=8)]}

def focus_ring(paths):
    bar = lambda name: {"name": name, "components": [
        {"type": "Renderer", "material": "focus_bar", "sortingOrder": 15}]}
    return {"name": "FocusRing", "components": [
        {"type": "FocusRing", "Cam": "Main Camera", "ring": "FocusRing/Ring", "buttons": paths}],
        "children": [{"name": "Ring", "active": False,
                      "children": [bar(n) for n in ("Top", "Bottom", "Left", "Right")]}]}

def add_settings_and_focus(main, menu_ctl):
    main["children"].append(button("SettingsBtn", "btn_settings", 128, 128, 0.8, (6.75, 2.1, 0)))
    main["children"].append(best_distance())
    menu_ctl.update({"settingsBtnRender": "MainMenu/SettingsBtn",
                     "settingsBtnTexture": faces("btn_settings"),
                     "SettingsbackBtnRender": "SettingsMenu/SettingsBtnBack",
                     "SettingsbackBtnTexture": faces("btn_back"), "settingsMenu": "SettingsMenu"})
    music = {"name": "MenuMusic", "components": [
        {"type": "AudioSource", "clip": "music_menu", "loop": True, "playOnAwake": True,
         "volume": 0.5, "music": True}]}
    ring = focus_ring(
        ["MainMenu/" + b for b in ("PlayBtn", "StoreBtn", "CreditsBtn", "SettingsBtn", "MoreBtn",
                                   "ReviewBtn", "ExitBtn")]
        + ["StoreMenu/" + g[2] for g in goods]
        + ["StoreMenu/StoreBtnBack", "StoreMenu/insufficentCoins/CloseButton",
           "CreditsMenu/CreditsBtnBack"]
        + ["SettingsMenu/" + b for b in ("MusicToggle", "MusicVolumeDown", "MusicVolumeUp",
                                         "SoundToggle", "SoundVolumeDown", "SoundVolumeUp",
                                         "SettingsBtnBack")])
    return [settings_panel(), music, ring]

extras = add_settings_and_focus(main, menu_ctl)

# ---- sizes a thumb can hit and text an eye can read, in the 9-unit-high view of a 16:9 screen:
# every button at least 1.15 units (13% of the height) each way, every text at least 0.27 units
# (3%; the store's descriptions 0.29, so that the view a home bar makes taller keeps them so)
# tall. Applied to the finished pieces by name, after they are laid out above.
THUMB = 1.15

def resize(o, k_old, k_new):
    o["scale"] = [round(v * k_new / k_old, 4) if i < 2 else v for i, v in enumerate(o["scale"])]

def thumb_sized_menu(main, credits):
    """The menu's buttons grow in place to a thumb's size; Store and Credits take the room
    between Play and the panel's foot."""
    for o in main["children"]:
        if o["name"] in ("StoreBtn", "CreditsBtn", "MoreBtn", "ReviewBtn"):
            resize(o, 0.85 if o["name"] in ("StoreBtn", "CreditsBtn") else 0.8, 0.96)
        elif o["name"] in ("ExitBtn", "SettingsBtn"):
            resize(o, 0.8, 0.9)
    for o in credits["children"]:
        if o["name"] == "CreditsBtnBack":
            resize(o, 0.8, 0.9)

def thumb_sized_settings(settings):
    """The settings' toggles and volume steps at a thumb's size: the volume track gives up the
    room they need, the value moves out to the panel's right."""
    places = {"Toggle": -2.85, "Label": -2.05, "VolumeDown": -1.45, "VolumeTrack": 0.25,
              "VolumeBar": 0.25, "VolumeUp": 1.95, "VolumeText": 3.05}
    for o in settings["children"]:
        name = o["name"]
        if name == "SettingsBtnBack":
            resize(o, 0.8, 0.9)
            continue
        for key in ("Music", "Sound"):
            part = name[len(key):] if name.startswith(key) else None
            if part not in places:
                continue
            o["position"][0] = places[part]
            if part == "Toggle":
                resize(o, 0.85, 0.9)
            elif part in ("VolumeDown", "VolumeUp"):
                resize(o, 0.75, 1.2)
            elif part in ("VolumeTrack", "VolumeBar"):
                o["scale"][0] = 1.8

def thumb_sized_store(store):
    """The store's rows, buy buttons and descriptions grow by a common factor (the rows a tenth
    wider still, so that the longest description clears the count box), keeping their order and
    their pieces' places on them; the panel around them grows to hold them, and the Back and
    panel close buttons take a thumb's size."""
    old_first, old_pitch = 0.62, 0.98
    k = THUMB * PX / 112 / ROW_K  # a row (and its buy button) becomes THUMB high
    wider = 1.1
    first, pitch, gap = 1.05, 1.15, 0.25
    new_row_w, new_buy_w = row_w * k * wider, buy_w * k
    new_row_x = -(new_row_w + gap + new_buy_w) / 2 + new_row_w / 2
    new_buy_x = new_row_x + new_row_w / 2 + gap + new_buy_w / 2
    for o in store["children"]:
        name = o["name"]
        if name == "StorePanelArt":
            o["position"][1] = -1.5
            o["scale"] = [round(1000 / PX * 1.02, 4), round(820 / PX * 0.92, 4), 1]
            continue
        if name == "StoreBtnBack":
            resize(o, 0.8, 0.9)
            continue
        if name == "insufficentCoins":
            for c in o["children"]:
                if c["name"] == "CloseButton":
                    resize(c, 0.8, 1.0)
            continue
        x, y = o["position"][0], o["position"][1]
        row = round((old_first - y) / old_pitch)
        offset = y - (old_first - row * old_pitch)
        on_buy_button = abs(x - buy_x) < 1e-3
        o["position"][0] = round(new_buy_x if on_buy_button else new_row_x + (x - row_x) * k * wider, 3)
        o["position"][1] = round(first - row * pitch + offset * k, 3)
        if "scale" in o:
            resize(o, 1.0, k)
            if name.endswith("Row"):
                o["scale"][0] = round(o["scale"][0] * wider, 4)
        for c in o.get("components", []):
            if c["type"] == "TextMesh":
                about = name.endswith("About")
                c["characterSize"] = round(0.029 if about else c["characterSize"] * k, 4)

def backs_keep_to_the_edge(store, credits):
    """The store's and the credits' Back buttons stay as far from the safe area's top left
    corner as they are on a 16:9 screen, so on wider shapes they stand by the edge instead of
    floating in towards the middle, and on taller ones by the top. The store comes to rest at
    (0, 1), the credits at (0, 0)."""
    for panel, name, rest_y in ((store, "StoreBtnBack", 1), (credits, "CreditsBtnBack", 0)):
        for o in panel["children"]:
            if o["name"] == name:
                o["components"].append({
                    "type": "EdgeAnchor", "Cam": "Main Camera",
                    "distance": round(16 / 9 * 4.5 + o["position"][0], 4), "topEdge": True,
                    "topDistance": round(4.5 - rest_y - o["position"][1], 4),
                    "restingParent": [0, rest_y]})

def panels_grow_on_tall_views(main, store, credits, settings, wallet):
    """On screens whose menu view is taller than 9 units (4:3, 5:4, 3:2, 16:10) the menu, the
    store, the credits and the settings grow so that their buttons stay a thumb's size (ThumbScale, held
    inside the safe area by what each panel draws), and the wallet keeps to the top right corner
    so that the grown store stays clear of it. Extents are in each panel's own units, around
    the origin it rests at."""
    for panel, resting, low, high in (
            (store, [0, 1, 0], [-5.1, -5.43], [5.1, 2.43]),
            (credits, [0, 0, 0], [-3.76, -3.62], [3.76, 2.72]),
            (settings, [0, 0, 0], [-3.9, -2.97], [3.76, 2.95])):
        panel.setdefault("components", []).append({
            "type": "ThumbScale", "Cam": "Main Camera", "designButton": THUMB,
            "extentMin": low, "extentMax": high, "restingPosition": resting})
    # The menu: its side buttons, the settings gear and the best distance are pulled in as
    # far as the safe area needs; the title keeps its size so the corners stay clear of it.
    main.setdefault("components", []).append({
        "type": "ThumbScale", "Cam": "Main Camera", "designButton": THUMB,
        "extentMin": [-2.6, -4.6], "extentMax": [2.6, 3.6], "restingPosition": [0, 0.5, 0],
        "keepInside": ["MainMenu/" + n for n in ("MoreBtn", "ReviewBtn", "SettingsBtn",
                                                 "BestDistance")],
        "keepSize": ["MainMenu/Tittle/TitleArt"]})
    x, y = wallet["position"][0], wallet["position"][1]
    wallet["components"].append({"type": "EdgeAnchor", "Cam": "Main Camera", "rightEdge": True,
                                 "distance": round(16 / 9 * 4.5 - x, 4), "topEdge": True,
                                 "topDistance": round(4.5 - y, 4)})

thumb_sized_menu(main, credits)
backs_keep_to_the_edge(store, credits)
panels_grow_on_tall_views(main, store, credits, extras[0], wallet)
thumb_sized_settings(extras[0])
thumb_sized_store(store)

def quick_menu_entrance(panel):
    """The menu comes in whole: its pieces lose their own slides (which crossed each other and
    kept the buttons from taking taps for a second and more) and the panel rises into place in
    0.4 s instead, all of its pieces together."""
    def strip(o):
        o["components"] = [c for c in o.get("components", []) if c["type"] != "tweens"]
        if not o["components"]: del o["components"]
        for child in o.get("children", []): strip(child)
    strip(panel)
    panel.setdefault("components", []).append({"type": "MenuEntrance", "rise": 2.5, "duration": 0.4})

quick_menu_entrance(main)

def rounded_focus_ring(objects):
    """The ring's band gets its four rounded corners."""
    for o in objects:
        if o["name"] != "FocusRing": continue
        ring = o["children"][0]
        ring["children"] += [{"name": n, "components": [
            {"type": "Renderer", "material": "focus_corner", "sortingOrder": 15}]}
            for n in ("TopLeft", "TopRight", "BottomRight", "BottomLeft")]

rounded_focus_ring(extras)

def centred_insufficient_panel(store):
    """The insufficient-coins panel in the middle of the view (CentreInSafeArea puts it there as
    it opens, wherever the store's layout stands), over a dimmer that darkens the whole store behind it.
    The dimmer takes no touches: the buy buttons beside the panel still work while it shows, so
    the panel keeps clear of their centres and its close button sits inside its top right."""
    for o in store["children"]:
        if o["name"] != "insufficentCoins": continue
        o["position"] = [0, -1, -1]
        o["components"] = o.get("components", []) + [{"type": "CentreInSafeArea", "Cam": "Main Camera"}]
        for child in o["children"]:
            if child["name"] == "InsufficientPanelArt":
                child["scale"] = [round(520 / PX * 0.9, 4), round(320 / PX * 0.9, 4), 1]
            if child["name"] == "CloseButton":
                child["position"] = [1.85, 1.0, child["position"][2]]
        dimmer = art("InsufficientDimmer", "panel_dimmer", 16, 16, 40 * PX / 16, (0, 0, 0.5), 9)
        dimmer["scale"] = [40, 24, 1]
        o["children"].insert(0, dimmer)

centred_insufficient_panel(store)

scene = {"objects": [rotate_hint(), camera, controller, main, credits, store, loading, wallet, sound]
         + extras}
open(os.path.join(OUT, "Mainmenu.json"), "w").write(json.dumps(scene, indent=1) + "\n")

splash = {"objects": [
    rotate_hint(),
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 4.5, "backgroundColor": [0.99, 0.96, 0.88, 1]}]},
    {"name": "SplashScreen", "components": [{"type": "SpalshScreen", "logo": "logo"}]},
    # Starts fully transparent; the splash fades it in.
    art("logo", "splash_logo_hidden", 512, 512, 1.0, (0, 0, 0), 0),
    # The ad wrapper starts with the app and carries itself over every later scene; its ids are
    # deployment settings, not scene data. `testing` rides along for showing the placements by
    # hand (it does nothing on its own).
    {"name": "AdMob", "components": [{"type": "AdMob"}, {"type": "testing"}]},
]}
open(os.path.join(OUT, "splash.json"), "w").write(json.dumps(splash, indent=1) + "\n")
