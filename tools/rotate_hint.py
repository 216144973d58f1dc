"""The "turn the phone" hint that every scene carries (see src/presentation/rotate_hint.h).

It stands far below everything else on a layer of its own, with its own camera, which draws
only while the screen is in portrait and clears the screen first, so nothing of the scene shows
half laid out behind it, and swallows the input while it shows: each scene lists it first, so
it runs before anything reads the input."""

LAYER = 6
PLACE = (0, -5000, 0)
INK = (0.12, 0.1, 0.2, 1)

def _text(name, pos, value, height):
    return {"name": name, "layer": LAYER, "position": list(pos), "components": [
        {"type": "TextMesh", "text": value, "color": list(INK), "characterSize": 0.01,
         "fontSize": int(round(height * 1000)), "anchor": 4, "alignment": 1, "sortingOrder": 2}]}

def rotate_hint(pause_target=None):
    """The hint's root object; `pause_target` names the object asked to pause when it shows."""
    hint = {"type": "RotateHint", "hintCamera": "RotateHint/Camera", "panel": "RotateHint/Panel",
            "contentWidth": 6.2, "contentHeight": 5.0}
    if pause_target:
        hint["pauseTarget"] = pause_target
    return {"name": "RotateHint", "layer": LAYER, "position": list(PLACE), "components": [hint],
            "children": [
        {"name": "Camera", "layer": LAYER, "position": [0, 0, -10], "components": [
            {"type": "Camera", "orthographicSize": 2.5, "depth": 50, "clearFlags": 0,
             "backgroundColor": [0.16, 0.2, 0.32, 1], "cullingMask": 1 << LAYER}]},
        {"name": "Panel", "layer": LAYER, "children": [
            {"name": "PanelArt", "layer": LAYER, "position": [0, 0, 0.1], "scale": [5.6, 4.42, 1],
             "components": [{"type": "Renderer", "material": "scorecard_bg", "sortingOrder": 1}]},
            _text("Arrow", (0, 0.95, 0), "\u21bb", 0.9),
            _text("Line1", (0, -0.15, 0), "Turn your phone", 0.46),
            _text("Line2", (0, -0.8, 0), "sideways to play", 0.46),
        ]},
    ]}
