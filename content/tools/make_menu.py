#!/usr/bin/env python3
"""Generates the menu scene and its materials from one description:

  content/scenes/Menu.json       build index 0: the menu's 3D backdrop, the garage boats
                                 and the interface (panels for a 1280 x 720 landscape
                                 screen, every button bound to its menu handler)
  content/materials/menu_*.json  the backdrop's materials
  content/build.json             the build list: "Menu", then "Level1" ... "Level12", "VehicleTest"

The icons come from make_menu_sprites.py and the sounds from make_menu_sounds.py.

Behaviours of other parts of the game are placed only once their type is registered
(found in the subsystems' *Types.cpp): the ad facade template, the remote switch
`RemoteConfiguration`, the loading bar's `levelLoadingMenuStart` and the
user-agreement closer `agreement`. Run this again when
one of them lands, or after a boat template changed (the garage copies the look of
content/templates/PlayerVehicles/*.json). Deterministic: the same output every run."""
import json
import math
import os
import re
from content_json import dumps, write_json  # noqa: F401

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, ".."))
SOURCE = os.path.normpath(os.path.join(CONTENT, ".."))

MENU = "MenuManager"          # the object of MainMenuBoatVavarir
MENU_TYPE = "MainMenuBoatVavarir"
CANVAS = "Canvas"
LEVELS = 12

# ---- palette -------------------------------------------------------------------------
WHITE = [1, 1, 1, 1]
INK = [0.04, 0.07, 0.13, 1]
CARD = [0.04, 0.09, 0.18, 0.84]
CARD_LIGHT = [0.09, 0.17, 0.3, 0.92]
DIALOG = [0.06, 0.11, 0.22, 0.98]  # the plate of a question that covers the menu
DIM = [0.0, 0.02, 0.06, 0.66]
ORANGE = "#ff8a1f"
TEAL = "#1fa9c9"
GREEN = "#2fbf5a"
RED = "#e04848"
GREY = "#4d5b70"
GOLD = "#ffcf3f"
SILVER = "#d7dde5"
BRONZE = "#d08a4b"
LOCK = [0.03, 0.05, 0.1, 0.96]
DIFFICULTY_COLOURS = {"Easy": GREEN, "Medium": ORANGE, "Hard": RED}


# ---- output ----------------------------------------------------------------------------


def registered(type_name):
    """Whether some subsystem registers `type_name` (registerType<...>("type_name"))."""
    pattern = re.compile(r'registerType<[^>]*>\(\s*"' + re.escape(type_name) + r'"')
    for sub in ("ads", "race", "menu", "boat", "ai", "scenery", "vehicle"):
        folder = os.path.join(SOURCE, sub)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if name.endswith("Types.cpp"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    if pattern.search(f.read()):
                        return True
    return False


# ---- materials of the backdrop ---------------------------------------------------------

MATERIALS = {
    "menu_water": {"color": "#1b79a8", "shader": "water", "scale": [2, 2]},
    "menu_sand": {"color": "#e3cd8f"},
    "menu_grass": {"color": "#4f9a3a"},
    "menu_rock": {"color": "#7d7f86"},
    "menu_hill": {"color": "#5b8f5f"},
    "menu_far_hill": {"color": "#87a9b5"},
    "menu_palm_trunk": {"color": "#8a6239"},
    "menu_palm_leaf": {"color": "#2f8f3a"},
    "menu_lighthouse_white": {"color": "#f2f2ee"},
    "menu_lighthouse_red": {"color": "#c8323a"},
    "menu_lamp": {"color": "#fff3b0", "emission": [0.9, 0.8, 0.4, 1]},
    "menu_dock_wood": {"color": "#8e6a45"},
    "menu_dock_post": {"color": "#5e4630"},
    "menu_pad": {"color": "#2a3340"},
    "menu_pad_ring": {"color": "#ff8a1f", "emission": [0.35, 0.15, 0.0, 1]},
    "menu_buoy_red": {"color": "#e23b3b"},
    "menu_buoy_yellow": {"color": "#f4c21b"},
    "menu_ramp": {"color": "#d9dde3"},
    "menu_ramp_stripe": {"color": "#e23b3b"},
    "menu_flag": {"color": "#ff8a1f"},
}


def mat(name):
    return "materials/" + name


# ---- 3D objects --------------------------------------------------------------------------


def mesh(name, kind, size, material, position, rotation=None, children=None, active=None):
    o = {"name": name, "position": position}
    if rotation:
        o["rotation"] = rotation
    if active is not None:
        o["active"] = active
    o["components"] = [{"type": "MeshRenderer", "mesh": kind, "size": size, "materials": [mat(material)]}]
    if children:
        o["children"] = children
    return o


def group(name, position, children, rotation=None, active=None):
    o = {"name": name, "position": position}
    if rotation:
        o["rotation"] = rotation
    if active is not None:
        o["active"] = active
    o["children"] = children
    return o


def look_at(eye, target):
    """Euler angles [pitch, yaw, 0] of a camera at `eye` looking at `target` (y up, z forward)."""
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def palm(name, position, lean):
    trunk = mesh("Trunk", "cylinder", [0.55, 7, 0.55], "menu_palm_trunk", [0, 3.5, 0], [0, 0, lean])
    top_x = -math.sin(math.radians(lean)) * 7
    leaves = [mesh("Leaf%d" % k, "box", [5.5, 0.25, 1.3], "menu_palm_leaf", [top_x, 7.1, 0], [-18, k * 60, 0])
              for k in range(6)]
    return group(name, position, [trunk] + leaves)


def backdrop():
    objects = [
        {"name": "Sun", "position": [0, 60, 0], "rotation": [42, -30, 0],
         "components": [{"type": "Light", "intensity": 1.1, "fogStart": 220, "fogEnd": 1100}]},
        {"name": "Water", "layer": "Water", "position": [0, 0, 0],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [3000, 1, 3000], "materials": [mat("menu_water")],
                         "castShadows": False}]},
    ]
    # The bay the menu camera looks over: an island with palms and a lighthouse, a ramp,
    # a buoy lane and hills on the horizon.
    island = group("Island", [-58, 0, 120], [
        mesh("Sand", "sphere", [46, 5, 30], "menu_sand", [0, -0.8, 0]),
        mesh("Grass", "sphere", [30, 4.6, 19], "menu_grass", [2, 0.2, 3]),
        mesh("Rock", "sphere", [7, 5, 6], "menu_rock", [-14, 1, -6]),
        palm("Palm1", [6, 1.2, 2], 8),
        palm("Palm2", [10, 1.2, 7], -10),
        palm("Palm3", [-2, 1.4, 6], 5),
        group("Lighthouse", [-12, 1.5, 4], [
            mesh("Tower", "cylinder", [3.2, 14, 3.2], "menu_lighthouse_white", [0, 7, 0]),
            mesh("Band1", "cylinder", [3.3, 1.6, 3.3], "menu_lighthouse_red", [0, 4, 0]),
            mesh("Band2", "cylinder", [3.3, 1.6, 3.3], "menu_lighthouse_red", [0, 9.5, 0]),
            mesh("Lamp", "cylinder", [2.2, 1.8, 2.2], "menu_lamp", [0, 14.9, 0]),
            mesh("Roof", "cone", [3.4, 2.4, 3.4], "menu_lighthouse_red", [0, 16.9, 0]),
        ]),
    ])
    ramp = group("Ramp", [34, 0, 62], [
        mesh("Deck", "wedge", [9, 2.2, 13], "menu_ramp", [0, 0, 0]),
        mesh("Stripe", "box", [9.05, 0.08, 1.2], "menu_ramp_stripe", [0, 1.2, 0.4], [-9.6, 0, 0]),
    ], rotation=[0, -12, 0])
    buoys = []
    for k in range(8):
        z = 26 + k * 16
        for side, x in (("L", -9 + k * 1.4), ("R", 9 + k * 2.2)):
            buoys.append(mesh("Buoy%s%d" % (side, k + 1), "buoy", [1.2, 1.9, 1.2],
                              "menu_buoy_red" if side == "L" else "menu_buoy_yellow", [x, 0, z]))
    hills = [mesh("Hill%d" % (k + 1), "cone", [w, h, w * 0.7], "menu_far_hill" if far else "menu_hill", [x, -1, z])
             for k, (x, z, w, h, far) in enumerate([(-260, 620, 260, 70, True), (-40, 700, 320, 95, True),
                                                   (230, 640, 280, 80, True), (120, 420, 110, 34, False),
                                                   (-170, 380, 90, 26, False)])]
    objects += [island, ramp, group("Buoys", [0, 0, 0], buoys), group("Hills", [0, 0, 0], hills)]
    eye, target = [0, 6.5, -14], [0, 2.5, 60]
    objects.append({"name": "MenuCamera", "position": eye, "rotation": look_at(eye, target),
                    "components": [{"type": "Camera", "fieldOfView": 55, "farClip": 2500}]})
    return objects


# ---- garage boats ------------------------------------------------------------------------

BOATS = [  # (field number, template, painted material stem, display name)
    (1, "SpeederBoat", "boat_speeder_paint", "SPEEDER"),
    (2, "RocketBoat", "boat_rocket_paint", "ROCKET"),
    (3, "RacerBoat", "boat_racer_paint", "RACER"),
]
GARAGE_AT = [400, 0, 0]


def look_only(o):
    """A copy of a template object keeping only what is drawn (no physics, no behaviours)."""
    out = {"name": o["name"], "position": o.get("position", [0, 0, 0])}
    for key in ("rotation", "scale"):
        if key in o:
            out[key] = o[key]
    renderers = [c for c in o.get("components", []) if c["type"] == "MeshRenderer"]
    if renderers:
        out["components"] = renderers
    children = [look_only(c) for c in o.get("children", [])]
    if children:
        out["children"] = children
    return out


def painted_parts(o, paint1, path, found):
    for c in o.get("components", []):
        if c["type"] == "MeshRenderer" and paint1 in c.get("materials", [])[:1]:
            found.append(path)
    for child in o.get("children", []):
        painted_parts(child, paint1, path + "/" + child["name"], found)
    return found


def show_boat(number, template, stem):
    """Boat_N: the look of the race boat (Body and Rider of its template), or a plain
    hull when the template is not there; returns the object and its painted parts."""
    name = "Boat_%d" % number
    base = "Garage/" + name
    path = os.path.join(CONTENT, "templates", "PlayerVehicles", template + ".json")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        parts = [look_only(c) for c in doc.get("children", []) if c["name"] in ("Body", "Rider")]
    else:
        parts = [group("Body", [0, 0, 0], [mesh("Hull", "hull", [1.9, 0.8, 4.4], stem + "1", [0, 0.25, 0])])]
    boat = group(name, [0, 0.15, 0], parts, rotation=[0, 0, 0], active=number == 1)
    painted = []
    for part in parts:
        painted_parts(part, mat(stem + "1"), base + "/" + part["name"], painted)
    return boat, painted


def garage():
    boats, painted = [], {}
    for number, template, stem, _ in BOATS:
        boat, parts = show_boat(number, template, stem)
        boats.append(boat)
        painted[number] = parts
    posts = [mesh("Post%d" % k, "cylinder", [0.45, 3, 0.45], "menu_dock_post", [-7.5, -0.3, -6 + k * 4]) for k in range(4)]
    scenery = [
        mesh("Pad", "cylinder", [9, 0.3, 9], "menu_pad", [0, -0.05, 0]),
        mesh("PadRing", "torus", [9.4, 0.3, 9.4], "menu_pad_ring", [0, 0.05, 0]),
        mesh("Dock", "box", [4, 0.4, 16], "menu_dock_wood", [-9.5, 0.9, 0]),
        group("DockPosts", [0, 0, 0], posts),
        mesh("Flag", "box", [0.1, 1.2, 2], "menu_flag", [-9.5, 4.6, 5.5]),
        mesh("FlagPole", "cylinder", [0.15, 4.6, 0.15], "menu_dock_post", [-9.5, 3, 6.5]),
        mesh("Rock", "sphere", [18, 9, 12], "menu_rock", [14, -2, 34]),
        palm("Palm", [12, 1.5, 32], -8),
    ]
    root = group("Garage", GARAGE_AT, scenery + boats)
    eye = [GARAGE_AT[0] + 5.2, 1.7, GARAGE_AT[2] + 5.9]
    target = [GARAGE_AT[0] + 0.1, 0.15, GARAGE_AT[2] - 0.2]
    camera = {"name": "BoatSelectionCamera", "active": False, "position": eye, "rotation": look_at(eye, target),
              "components": [{"type": "Camera", "fieldOfView": 42, "farClip": 2500}]}
    return [root, camera], painted


# ---- interface helpers ---------------------------------------------------------------------


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def image(color, sprite="builtin/rounded", raycast=True):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size=30, color=WHITE, bold=False, align=None):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color}
    if bold:
        c["bold"] = True
    if align:
        c["alignment"] = align
    return c


def ui(name, components, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    o["components"] = components
    if children:
        o["children"] = children
    return o


def label(name, value, anchor=(0.5, 0.5), pos=(0, 0), size=(400, 60), font=30, color=WHITE, bold=False, align=None,
          active=None):
    return ui(name, [rect(anchor, pos, size), text(value, font, color, bold, align)], active=active)


def icon(name, sprite, anchor=(0.5, 0.5), pos=(0, 0), size=(64, 64), color=WHITE):
    return ui(name, [rect(anchor, pos, size), image(color, "sprites/menu/" + sprite, raycast=False)])


def bind(op, arg=None, target=MENU, type_name=MENU_TYPE):
    b = {"target": target, "type": type_name, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, caption, ops, anchor=(0.5, 0.5), pos=(0, 0), size=(280, 90), color=ORANGE, font=34,
           sprite="builtin/rounded", icon_sprite=None, caption_color=WHITE, active=None, extra=None):
    """A touch-friendly button: a rounded image, its caption and an optional icon,
    bound to `ops` (operation names of the menu controller, or ready bindings)."""
    bindings = [o if isinstance(o, dict) else bind(o) for o in (ops if isinstance(ops, list) else [ops])]
    children = []
    w, h = size
    if icon_sprite:
        isz = min(h * 0.62, 70)
        if caption:
            children.append(icon("Icon", icon_sprite, (0, 0.5), (isz * 0.5 + 18, 0), (isz, isz)))
            children.append(ui("Label", [rect((0, 0), (isz * 0.5 + 12, 0), (-(isz + 24), 0), (1, 1)),
                                         text(caption, font, caption_color, True)]))
        else:
            children.append(icon("Icon", icon_sprite, (0.5, 0.5), (0, 0), (isz, isz)))
    elif caption:
        children.append(ui("Label", [fill(), text(caption, font, caption_color, True)]))
    if extra:
        children += extra
    return ui(name, [rect(anchor, pos, size), image(color, sprite), {"type": "Button", "onClick": bindings}],
              children, active)


def header(value, color=WHITE):
    return label("Header", value, (0.5, 1), (0, -118), (900, 80), 58, color, True)


def back_button(op):
    return button("Back", "BACK", op, (0, 0), (150, 70), (230, 90), GREY, 32, icon_sprite="arrow_left")


def panel(name, children, active=False, backdrop_color=None):
    comps = [fill()]
    if backdrop_color:
        comps.append(image(backdrop_color, None))
    return ui(name, comps, children, active)


def card(name, pos, size, children, color=CARD):
    """A flat plate behind a group (the rounded sprite stretches into a blob at this size)."""
    return ui(name, [rect((0.5, 0.5), pos, size), image(color, "builtin/white", raycast=False)], children)


def overlay(name, children, active=False):
    """A full-screen layer that takes every press outside its own buttons."""
    return ui(name, [fill(), image(DIM, None)], children, active)


# ---- panels ----------------------------------------------------------------------------------


def top_bar():
    cash = ui("CashBox", [rect((1, 1), (-175, -48), (310, 66)), image(CARD_LIGHT, raycast=False)], [
        icon("Coin", "coin", (0, 0.5), (40, 0), (46, 46), GOLD),
        ui("CashText", [rect((0, 0), (34, 0), (-76, 0), (1, 1)), text("Cash: 0", 32, WHITE, True, "MiddleLeft")]),
    ])
    return ui("TopBar", [fill()], [cash])


def main_panel():
    title = [
        label("TitleShadow", "ZELKAR", (0.5, 1), (5, -161), (1000, 140), 124, [0, 0, 0, 0.45], True),
        label("Title", "ZELKAR", (0.5, 1), (0, -156), (1000, 140), 124, WHITE, True),
        label("Subtitle", "BOAT RACING", (0.5, 1), (0, -245), (700, 60), 44, ORANGE, True),
    ]
    buttons = [
        button("Play", "PLAY", "Play_Click", (0.5, 0.5), (0, -20), (400, 116), ORANGE, 56),
        button("Garage", "GARAGE", "Garage_Click", (0.5, 0.5), (-330, -165), (290, 92), TEAL, 34),
        button("Achievements", "AWARDS", "ShowAchivementBtn_Click", (0.5, 0.5), (0, -165), (290, 92), TEAL, 34,
               icon_sprite="trophy"),
        button("Options", "OPTIONS", "Option_Click", (0.5, 0.5), (330, -165), (290, 92), TEAL, 34),
        button("FreeCash", "FREE CASH", ["FreeCashBtn_Click", "ShowReward"], (0, 0), (170, 62), (280, 84), GREEN, 30,
               icon_sprite="coin"),
        button("Leaderboard", "RANKS", "ShowLeaderBoardBtn_Click", (0, 1), (120, -48), (190, 66), GREY, 28),
    ]
    corner = [
        button("RateUs", "RATE US", "RateUs", (1, 0), (-430, 62), (190, 72), GREY, 26),
        button("MoreGames", "MORE GAMES", "MoreGame", (1, 0), (-225, 62), (200, 72), GREY, 24),
        button("Facebook", "f", "FBBtn_Click", (1, 0), (-85, 62), (72, 72), "#3b5998", 40, sprite="builtin/circle"),
        button("GooglePlus", "G+", "g_plusBtn_Click", (1, 0), (-85, 148), (72, 72), "#d34836", 30,
               sprite="builtin/circle"),
        button("Twitter", "t", "TwitterBtn_Click", (1, 0), (-85, 234), (72, 72), "#1da1f2", 40, sprite="builtin/circle"),
    ]
    return panel("MenuPanel", title + buttons + corner, active=True)


def race_modes_panel():
    cards = []
    for k, (name, title, op, lines, colour) in enumerate([
            ("Circuit", "CIRCUIT", "CircuitRace_Click", "A fixed number of laps.\nFirst over the line wins.", ORANGE),
            ("CheckPoint", "CHECKPOINT", "CheckPointRace_Click", "Race the clock:\nevery checkpoint adds time.", TEAL),
            ("LapKnockout", "LAP KNOCKOUT", "LapKockoutRace_Click", "After every lap the\nlast boat is out.", RED)]):
        cards.append(button(name, None, op, (0.5, 0.5), ((k - 1) * 390, -10), (350, 330), CARD_LIGHT, extra=[
            ui("Stripe", [rect((0, 1), (0, -16), (-60, 8), (1, 1)), image(colour, "builtin/white", raycast=False)]),
            label("Title", title, (0.5, 1), (0, -80), (330, 70), 40, WHITE, True),
            label("Text", lines, (0.5, 0.5), (0, -45), (300, 150), 26, [0.82, 0.88, 0.95, 1]),
        ]))
    return panel("RaceModesPanel", [header("CHOOSE A RACE")] + cards + [back_button("RaceTypeBack_Click")])


def counter_row(name, caption, value_path_name, value, minus_op, plus_op, y):
    return ui(name, [rect((0.5, 0.5), (0, y), (620, 110))], [
        label("Caption", caption, (0, 0.5), (120, 0), (240, 80), 40, WHITE, True, "MiddleLeft"),
        button("Minus", "-", minus_op, (1, 0.5), (-300, 0), (96, 96), GREY, 56, sprite="builtin/circle"),
        ui(value_path_name, [rect((1, 0.5), (-190, 0), (110, 96)), image(INK, raycast=False),
                             text(str(value), 52, GOLD, True)]),
        button("Plus", "+", plus_op, (1, 0.5), (-80, 0), (96, 96), ORANGE, 56, sprite="builtin/circle"),
    ])


def race_rules_panel():
    body = card("Rules", (0, 10), (700, 330), [
        counter_row("Laps", "LAPS", "LapText", 3, "LapMinus_Click", "LapPlus_Click", 70),
        counter_row("Racers", "RACERS", "AiRacerText", 5, "AiRacerMinus_Click", "AiRacerPlus_Click", -70),
    ])
    next_button = button("Next", "NEXT", "RaceRulesNext_Click", (1, 0), (-170, 70), (260, 96), ORANGE, 40)
    return panel("RaceRulesPanel", [header("RACE RULES"), body, next_button, back_button("RaceRulesBack_Click")])


def difficulty_panel():
    cards = []
    for k, (name, op, reward) in enumerate([("Easy", "EasyDifficulty_Click", 1000),
                                            ("Medium", "MediumDifficulty_Click", 2000),
                                            ("Hard", "HardDifficulty_Click", 3000)]):
        colour = DIFFICULTY_COLOURS[name]
        cards.append(button(name, None, op, (0.5, 0.5), ((k - 1) * 390, -10), (350, 300), CARD_LIGHT, extra=[
            ui("Stripe", [rect((0, 1), (0, -16), (-60, 8), (1, 1)), image(colour, "builtin/white", raycast=False)]),
            label("Title", name.upper(), (0.5, 1), (0, -86), (330, 80), 48, colour, True),
            icon("Coin", "coin", (0.5, 0.5), (-92, -40), (44, 44), GOLD),
            label("Reward", "+%d" % reward, (0.5, 0.5), (20, -40), (170, 60), 38, WHITE, True, "MiddleLeft"),
            label("Text", "cash for every win", (0.5, 0), (0, 52), (320, 40), 24, [0.82, 0.88, 0.95, 1]),
        ]))
    return panel("RaceDifficultyPanel", [header("DIFFICULTY")] + cards + [back_button("RaceDifficultyBack_Click")])


def level_cell(n):
    col, row = (n - 1) % 6, (n - 1) // 6
    return ((col - 2.5) * 182, 75 - row * 200)


def level_panel(difficulty):
    colour = DIFFICULTY_COLOURS[difficulty]
    buttons, covers = [], []
    for n in range(1, LEVELS + 1):
        pos = level_cell(n)
        buttons.append(button("Level%d" % n, None, "Level_%d_Click" % n, (0.5, 0.5), pos, (158, 170), CARD_LIGHT, extra=[
            ui("Stripe", [rect((0, 0), (0, 22), (-44, 6), (1, 0)), image(colour, "builtin/white", raycast=False)]),
            label("Number", str(n), (0.5, 0.5), (0, 14), (150, 100), 72, WHITE, True),
            label("Caption", "LEVEL", (0.5, 0), (0, 38), (150, 36), 24, [0.8, 0.86, 0.94, 1], True),
        ]))
        if n >= 2:
            # Later in drawing order than every button, so a shown cover takes the press.
            covers.append(ui("Lock%d" % n, [rect((0.5, 0.5), pos, (164, 176)), image(LOCK)], [
                icon("Icon", "lock", (0.5, 0.5), (0, 12), (70, 70), [0.85, 0.9, 1, 0.9]),
                label("Caption", "LOCKED", (0.5, 0), (0, 34), (150, 34), 22, [0.7, 0.76, 0.86, 1], True),
            ]))
    grid = ui("Levels", [rect((0.5, 0.5), (0, -20), (1120, 420))], buttons + covers)
    hint = label("Hint", "Win a race to open the next level", (0.5, 0), (0, 70), (700, 40), 26, [0.8, 0.86, 0.94, 1])
    return panel(difficulty + "RaceSelectionPanel",
                 [header(difficulty.upper() + " LEVELS", colour), grid, hint, back_button("CircuitRaceBack_Click")])


def paint_colour(stem, k):
    path = os.path.join(CONTENT, "materials", "%s%d.json" % (stem, k))
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            return json.load(f).get("color", WHITE)
    return WHITE


def garage_panel():
    prefixes = {1: "SpeederMat", 2: "RocketMat", 3: "RacerMat"}
    rows = []
    for number, _, stem, display in BOATS:
        # A white rim around each paint, so that dark paints still read on the pad.
        swatches = [button("Paint%d" % k, None, "%s%d_Click" % (prefixes[number], k), (0.5, 0),
                           ((k - 2.5) * 104, 48), (92, 92), WHITE, sprite="builtin/circle",
                           extra=[ui("Paint", [rect((0.5, 0.5), (0, 0), (76, 76)),
                                               image(paint_colour(stem, k), "builtin/circle", raycast=False)])])
                    for k in range(1, 5)]
        rows.append(ui("BoatCustomizeBtns_%d" % number, [rect((0.5, 0), (0, 215), (520, 200))],
                       [label("Name", display, (0.5, 1), (0, -30), (500, 60), 46, WHITE, True),
                        label("Hint", "choose a paint", (0.5, 1), (0, -72), (500, 30), 22, [0.85, 0.9, 0.97, 1])]
                       + swatches, active=number == 1))
    price = lambda n, value: ui("Boat%dPriceText" % n, [rect((0.5, 0), (300, 66), (230, 70)), image(CARD_LIGHT, raycast=False)], [
        icon("Coin", "coin", (0, 0.5), (36, 0), (42, 42), GOLD),
        ui("Price", [rect((0, 0), (30, 0), (-70, 0), (1, 1)), text(str(value), 34, GOLD, True, "MiddleLeft")]),
    ], active=False)
    notice = ui("NotEnoughCash", [fill(), image(DIM, None), {"type": "MenuPopup", "autoHideSeconds": 4}], [
        card("Card", (0, 0), (560, 280), color=DIALOG, children=[
            label("Title", "NOT ENOUGH CASH", (0.5, 1), (0, -56), (520, 60), 42, ORANGE, True),
            label("Text", "Win races or watch a video\nfor free cash.", (0.5, 0.5), (0, 6), (520, 80), 28),
            button("Ok", "OK", [bind("Close", target=CANVAS + "/BoatSelectionPanel/NotEnoughCash", type_name="MenuPopup")],
                   (0.5, 0), (0, 62), (200, 76), ORANGE, 34),
        ])], active=False)
    children = [
        label("Header", "GARAGE", (0, 1), (190, -48), (300, 70), 52, WHITE, True),
        button("Previous", None, "BoatSelectMinus_Click", (0, 0.5), (90, 40), (120, 120), [0.04, 0.09, 0.18, 0.7],
               sprite="builtin/circle", icon_sprite="arrow_left"),
        button("NextBoat", None, "BoatSelectPlus_Click", (1, 0.5), (-90, 40), (120, 120), [0.04, 0.09, 0.18, 0.7],
               sprite="builtin/circle", icon_sprite="arrow_right"),
    ] + rows + [
        button("BoatSelectBtn", "SELECT", "BoatSelect_Click", (0.5, 0), (0, 66), (300, 90), GREEN, 40),
        button("BoatBuyBtn", "BUY", "BoatBuyBtn_Click", (0.5, 0), (0, 66), (300, 90), ORANGE, 40, active=False),
        price(2, 15000), price(3, 30000), notice,
    ]
    return panel("BoatSelectionPanel", children)


def switch_row(name, caption, y, on_name, off_name, op, on_icon, off_icon):
    return ui(name, [rect((0.5, 0.5), (0, y), (760, 100))], [
        label("Caption", caption, (0, 0.5), (140, 0), (280, 80), 38, WHITE, True, "MiddleLeft"),
        button(on_name, "ON", op, (1, 0.5), (-120, 0), (220, 84), GREEN, 34, icon_sprite=on_icon),
        button(off_name, "OFF", op, (1, 0.5), (-120, 0), (220, 84), GREY, 34, icon_sprite=off_icon, active=False),
    ])


def options_panel():
    steering = ui("Steering", [rect((0.5, 0.5), (0, -95), (760, 110))], [
        label("Caption", "STEERING", (0, 0.5), (140, 0), (280, 80), 38, WHITE, True, "MiddleLeft"),
        button("ButtonsMode", "BUTTONS", [bind("Controls", 1)], (1, 0.5), (-355, 0), (220, 84), ORANGE, 28,
               icon_sprite="pad"),
        button("WheelMode", "WHEEL", [bind("Controls", 0)], (1, 0.5), (-120, 0), (220, 84), GREY, 28,
               icon_sprite="wheel"),
    ])
    body = card("Settings", (0, 10), (860, 380), [
        switch_row("Sound", "SOUND", 105, "SondONBtn", "SondOffBtn", "SoundBtn_Click", "sound_on", "sound_off"),
        switch_row("Vibration", "VIBRATION", 5, "VibrationONBtn", "VibrationOffBtn", "VibrationBtn_Click",
                   "vibrate_on", "vibrate_off"),
        steering,
    ])
    links = [
        button("Privacy", "PRIVACY POLICY", "privacy", (1, 0), (-190, 70), (300, 76), GREY, 26),
        button("Awards", "AWARDS", "ShowAchivementBtn_Click", (0.5, 0), (0, 70), (260, 84), TEAL, 32, icon_sprite="trophy"),
    ]
    return panel("OptionPanel", [header("OPTIONS"), body] + links + [back_button("OptionBack_Click")])


AWARDS = [("Professional", "PROFESSIONAL", "Open every easy level", BRONZE),
          ("Expert", "EXPERT", "Open every medium level", SILVER),
          ("Legendary", "LEGENDARY", "Open every hard level", GOLD)]


def achievements_panel():
    cards, covers = [], []
    for k, (name, title, goal, colour) in enumerate(AWARDS):
        pos = ((k - 1) * 390, -10)
        cards.append(card(name, pos, (350, 340), [
            icon("Trophy", "trophy", (0.5, 1), (0, -110), (140, 140), colour),
            label("Title", title, (0.5, 0.5), (0, -40), (330, 60), 38, colour, True),
            label("Goal", goal, (0.5, 0), (0, 60), (330, 60), 26, [0.85, 0.9, 0.97, 1]),
        ], CARD_LIGHT))
        covers.append(ui(name + "Lock", [rect((0.5, 0.5), pos, (356, 346)), image(LOCK, "builtin/white")], [
            icon("Icon", "lock", (0.5, 0.5), (0, 40), (96, 96), [0.85, 0.9, 1, 0.9]),
            label("Title", title, (0.5, 0.5), (0, -40), (330, 50), 32, [0.7, 0.76, 0.86, 1], True),
            label("Goal", goal, (0.5, 0), (0, 60), (330, 60), 24, [0.7, 0.76, 0.86, 1]),
        ]))
    awards = ui("Awards", [fill()], cards + covers)
    return panel("AchievemntPanel", [header("AWARDS"), awards, back_button("AchivementBackBtn_Click")])


def name_panel():
    field = ui("EnterPlyerName", [rect((0.5, 0.5), (0, 0), (480, 84)), image(WHITE),
                                  {"type": "InputField", "characterLimit": 16, "fontSize": 36,
                                   "textComponent": "Text", "placeholder": "Placeholder"}], [
        ui("Placeholder", [rect((0, 0), (0, 0), (-40, 0), (1, 1)), text("Your name", 36, [0.55, 0.6, 0.68, 1], False, "MiddleLeft")]),
        ui("Text", [rect((0, 0), (0, 0), (-40, 0), (1, 1)), text("", 36, INK, True, "MiddleLeft")]),
    ])
    # The field's content paths are below the field itself in the scene.
    field["components"][2]["textComponent"] = CANVAS + "/PlayerNamePanel/Card/EnterPlyerName/Text"
    field["components"][2]["placeholder"] = CANVAS + "/PlayerNamePanel/Card/EnterPlyerName/Placeholder"
    return overlay("PlayerNamePanel", [card("Card", (0, 0), (660, 380), color=DIALOG, children=[
        label("Title", "WELCOME, RACER!", (0.5, 1), (0, -58), (620, 70), 48, ORANGE, True),
        label("Text", "What should the other racers call you?", (0.5, 1), (0, -112), (620, 40), 27),
        field,
        button("Start", "START", "StartBtn_Click", (0.5, 0), (0, 70), (280, 88), GREEN, 40),
    ])], active=True)


def privacy_panel():
    if registered("agreement"):
        closer = {"type": "agreement", "dialog": CANVAS + "/PrivacyPolicy"}
        close = bind("close", target=CANVAS + "/PrivacyPolicy", type_name="agreement")
    else:
        closer = {"type": "MenuPopup"}
        close = bind("Close", target=CANVAS + "/PrivacyPolicy", type_name="MenuPopup")
    o = overlay("PrivacyPolicy", [card("Card", (0, 0), (760, 420), color=DIALOG, children=[
        label("Title", "YOUR PRIVACY", (0.5, 1), (0, -60), (700, 70), 46, ORANGE, True),
        label("Text", "Zelkar keeps your progress on this device and shows ads to stay free.\n"
                      "Read the privacy policy to see what is collected and why.",
              (0.5, 0.5), (0, 20), (680, 150), 28),
        button("ReadPolicy", "READ POLICY", "privacy", (0.5, 0), (-160, 70), (280, 84), GREY, 30),
        button("Accept", "ACCEPT", [close], (0.5, 0), (160, 70), (280, 84), GREEN, 34),
    ])], active=True)
    o["components"].append(closer)
    return o


def exit_panel():
    return overlay("ExitScr", [card("Card", (0, 0), (620, 320), color=DIALOG, children=[
        label("Title", "QUIT THE GAME?", (0.5, 1), (0, -70), (580, 70), 46, WHITE, True),
        label("Text", "Your progress is saved.", (0.5, 0.5), (0, 10), (580, 50), 28, [0.85, 0.9, 0.97, 1]),
        button("Yes", "YES", "Yes", (0.5, 0), (-140, 66), (230, 86), RED, 38),
        button("No", "NO", "No", (0.5, 0), (140, 66), (230, 86), GREEN, 38),
    ])])


def loading_panel():
    bar = ui("LoadingBar", [rect((0.5, 0), (0, 150), (760, 34)),
                            {"type": "Slider", "interactable": False, "fillColor": ORANGE,
                             "trackColor": [0.12, 0.18, 0.3, 1], "handleColor": WHITE}])
    text_obj = label("LoadingText", "Loading", (0.5, 0), (0, 215), (600, 60), 40, WHITE, True)
    o = ui("LoadingPanel", [fill(), image([0.03, 0.08, 0.16, 1], None)], [
        label("Title", "ZELKAR", (0.5, 0.5), (0, 90), (900, 140), 120, WHITE, True),
        label("Subtitle", "BOAT RACING", (0.5, 0.5), (0, 0), (700, 60), 44, ORANGE, True),
        bar, text_obj,
        label("Tip", "Tip: hit the ramps for a nitro boost!", (0.5, 0), (0, 80), (900, 40), 26, [0.75, 0.82, 0.92, 1]),
    ], active=False)
    if registered("levelLoadingMenuStart"):
        o["components"].append({"type": "levelLoadingMenuStart",
                                "sliderboatimag": CANVAS + "/LoadingPanel/LoadingBar",
                                "loadingTxt": CANVAS + "/LoadingPanel/LoadingText"})
    return o


def canvas():
    panels = [top_bar(), main_panel(), race_modes_panel(), race_rules_panel(), difficulty_panel()]
    panels += [level_panel(d) for d in ("Easy", "Medium", "Hard")]
    panels += [garage_panel(), options_panel(), achievements_panel()]
    # Overlays last: drawn over the panels, the privacy question over the name question.
    panels += [name_panel(), privacy_panel(), exit_panel(), loading_panel()]
    return {"name": CANVAS, "components": [{"type": "Canvas"}], "children": panels}


# ---- the controllers --------------------------------------------------------------------------


def panel_path(name):
    return CANVAS + "/" + name


def menu_controller(painted):
    garage = panel_path("BoatSelectionPanel")
    options = panel_path("OptionPanel") + "/Settings"
    fields = {
        "type": MENU_TYPE,
        "CashText": panel_path("TopBar/CashBox/CashText"),
        "MenuPanel": panel_path("MenuPanel"),
        "RaceModesPanel": panel_path("RaceModesPanel"),
        "RaceRulesPanel": panel_path("RaceRulesPanel"),
        "RaceDifficultyPanel": panel_path("RaceDifficultyPanel"),
        "EasyRaceSelectionPanel": panel_path("EasyRaceSelectionPanel"),
        "MediumRaceSelectionPanel": panel_path("MediumRaceSelectionPanel"),
        "HardRaceSelectionPanel": panel_path("HardRaceSelectionPanel"),
        "BoatSelectionPanel": garage,
        "PlayerNamePanel": panel_path("PlayerNamePanel"),
        "OptionPanel": panel_path("OptionPanel"),
        "LoadingPanel": panel_path("LoadingPanel"),
        "AchievemntPanel": panel_path("AchievemntPanel"),
        "LapText": panel_path("RaceRulesPanel/Rules/Laps/LapText"),
        "AiRacerText": panel_path("RaceRulesPanel/Rules/Racers/AiRacerText"),
        "BoatSelectBtn": garage + "/BoatSelectBtn",
        "BoatBuyBtn": garage + "/BoatBuyBtn",
        "Boat2PriceText": garage + "/Boat2PriceText",
        "Boat3PriceText": garage + "/Boat3PriceText",
        "NotEnoughCash": garage + "/NotEnoughCash",
        "MenuCamera": "MenuCamera",
        "BoatSelectionCamera": "BoatSelectionCamera",
        "Boat_1": "Garage/Boat_1",
        "Boat_2": "Garage/Boat_2",
        "Boat_3": "Garage/Boat_3",
        "BoatCustomizeBtns_1": garage + "/BoatCustomizeBtns_1",
        "BoatCustomizeBtns_2": garage + "/BoatCustomizeBtns_2",
        "BoatCustomizeBtns_3": garage + "/BoatCustomizeBtns_3",
    }
    for number, template, stem, _ in BOATS:
        prefix = {1: "Speeder", 2: "Rocket", 3: "Racer"}[number]
        fields["%sBoat%dMaterials" % (prefix, number)] = painted[number]
        for k in range(1, 5):
            fields["%sMatObj%d" % (prefix, k)] = mat("%s%d" % (stem, k))
        fields["ResourceName%d" % number] = template
    fields.update({
        "EnterPlyerName": panel_path("PlayerNamePanel/Card/EnterPlyerName"),
        "SondOffBtn": options + "/Sound/SondOffBtn",
        "SondONBtn": options + "/Sound/SondONBtn",
        "BackgroundMusic": "BackgroundMusic",
        "VibrationOffBtn": options + "/Vibration/VibrationOffBtn",
        "VibrationONBtn": options + "/Vibration/VibrationONBtn",
        "btn_click": "sounds/menu/click",
        "ProfessionalAchiveLock": panel_path("AchievemntPanel/Awards/ProfessionalLock"),
        "ExpertAchiveLock": panel_path("AchievemntPanel/Awards/ExpertLock"),
        "LegendaryAchiveLock": panel_path("AchievemntPanel/Awards/LegendaryLock"),
        "ControlBtns": [options + "/Steering/ButtonsMode", options + "/Steering/WheelMode"],
        "Clr": [ORANGE, GREY],
        "ExitScr": panel_path("ExitScr"),
        "PrivacyPolicy": panel_path("PrivacyPolicy"),
    })
    return {"name": MENU, "components": [{"type": "AudioSource"}, fields]}


def lock_controller():
    fields = {"type": "LevelLockCheck"}
    for letter, difficulty in (("E", "Easy"), ("M", "Medium"), ("H", "Hard")):
        for n in range(2, LEVELS + 1):
            fields["%sLockLevel%d" % (letter, n)] = panel_path("%sRaceSelectionPanel/Levels/Lock%d" % (difficulty, n))
    fields["MainMenuBoatVavarirScript"] = MENU
    return {"name": "LevelLocks", "components": [fields]}


def music():
    return {"name": "BackgroundMusic", "components": [
        {"type": "AudioSource", "clip": "sounds/menu/music", "loop": True, "playOnAwake": True, "volume": 0.55}]}


def scene():
    garage_objects, painted = garage()
    objects = [menu_controller(painted), lock_controller(), music()]
    if registered("AdsPlugin"):
        objects.append({"name": "AdsPlugin", "template": "Ads/AdsPlugin"})
    if registered("RemoteConfiguration"):
        # The game's first scene fetches the remote switch of the ads.
        objects.append({"name": "RemoteConfiguration", "components": [{"type": "RemoteConfiguration"}]})
    objects += backdrop() + garage_objects + [canvas()]
    return {"objects": objects}


if __name__ == "__main__":
    for name, doc in MATERIALS.items():
        write_json("materials/%s.json" % name, doc)
    write_json("scenes/Menu.json", scene())
    # The driving test scene sits after the levels so that level N stays scene N.
    write_json("build.json", {"scenes": ["Menu"] + ["Level%d" % n for n in range(1, LEVELS + 1)] + ["VehicleTest"]})
