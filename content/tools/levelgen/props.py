"""The level materials, the scenery styles and the templates of repeated pieces: ramps,
crates, buoys, flags (content/templates/Race/*.json) and trees, rocks, houses, the
lighthouse (content/templates/Scenery/*.json). Every piece is made of the engine's
procedural meshes; ramps and scenery that boats can hit carry static colliders."""
from .content import box_collider, comp, mesh, mesh_collider, obj

# ---- materials ---------------------------------------------------------------------

MATERIALS = {
    # water, one per style (the renderer's "water" shader animates it)
    "level_water_tropical": {"color": [0.1, 0.62, 0.7, 0.92], "shader": "water"},
    "level_water_lake": {"color": [0.12, 0.36, 0.42, 0.94], "shader": "water"},
    "level_water_harbour": {"color": [0.16, 0.34, 0.52, 0.94], "shader": "water"},
    "level_water_sunset": {"color": [0.2, 0.3, 0.46, 0.92], "shader": "water"},
    # ground of the banks
    "level_sand": {"color": "#e3cf9a"},
    "level_grass": {"color": "#5f9a48"},
    "level_moss": {"color": "#4d7a3e"},
    "level_quay": {"color": "#a7a39a"},
    "level_redrock": {"color": "#b0643f"},
    # plants and rocks
    "level_bark": {"color": "#7a5634"},
    "level_palm_leaf": {"color": "#3f9a3a"},
    "level_pine": {"color": "#2f5f36"},
    "level_leaf": {"color": "#4e8f3a"},
    "level_leaf_autumn": {"color": "#d08a2e"},
    "level_rock": {"color": "#8d8f93"},
    "level_rock_dark": {"color": "#5d6066"},
    # buildings
    "level_wall_white": {"color": "#f0ede6"},
    "level_wall_blue": {"color": "#8fb3d4"},
    "level_wall_ochre": {"color": "#d9b36c"},
    "level_roof_red": {"color": "#b8442f"},
    "level_roof_grey": {"color": "#5b6068"},
    "level_window": {"color": "#2c3e50", "emission": [0.05, 0.08, 0.12, 1]},
    "level_tower_white": {"color": "#f4f4f0"},
    "level_tower_red": {"color": "#c8352b"},
    "level_lamp": {"color": "#fff2b0", "emission": [1.0, 0.9, 0.55, 1], "shader": "unlit"},
    "level_glass": {"color": [0.7, 0.85, 0.95, 0.6]},
    # race pieces
    "level_ramp": {"color": "#d9dde2"},
    "level_ramp_edge": {"color": "#e8a31c"},
    "level_crate": {"color": "#a8763e"},
    "level_buoy_red": {"color": "#d8342c"},
    "level_buoy_green": {"color": "#2f9e4a"},
    "level_buoy_yellow": {"color": "#f2c230"},
    "level_flag": {"color": "#ff7a1a", "emission": [0.25, 0.1, 0.0, 1]},
    "level_pole": {"color": "#e9ecef"},
    "level_banner": {"color": "#1f2f4a"},
    "level_white": {"color": "#f5f5f5"},
}

# ---- styles ------------------------------------------------------------------------
# Each style names the water, the bank ground, the plants along the banks, the
# buildings and the light of the scene.

STYLES = {
    "tropical": {
        "water": "level_water_tropical", "ground": "level_sand",
        "trees": ["Scenery/PalmTree", "Scenery/PalmTreeTall", "Scenery/Bush"],
        "houses": ["Scenery/HouseWhite", "Scenery/HouseOchre"],
        "rocks": ["Scenery/Rock", "Scenery/RockLarge"],
        "sun": {"color": [1, 0.96, 0.86, 1], "intensity": 1.1, "ambient": [0.42, 0.48, 0.56, 1],
                "fogColor": [0.72, 0.86, 0.94, 1], "rotation": [48, 35, 0]},
        "sky": [0.5, 0.76, 0.96, 1],
    },
    "lake": {
        "water": "level_water_lake", "ground": "level_grass",
        "trees": ["Scenery/PineTree", "Scenery/PineTreeTall", "Scenery/RoundTree"],
        "houses": ["Scenery/HouseBlue", "Scenery/HouseWhite"],
        "rocks": ["Scenery/Rock", "Scenery/RockDark"],
        "sun": {"color": [1, 0.97, 0.92, 1], "intensity": 1.0, "ambient": [0.36, 0.42, 0.46, 1],
                "fogColor": [0.68, 0.78, 0.82, 1], "rotation": [42, 140, 0]},
        "sky": [0.58, 0.74, 0.86, 1],
    },
    "harbour": {
        "water": "level_water_harbour", "ground": "level_quay",
        "trees": ["Scenery/RoundTree", "Scenery/Bush"],
        "houses": ["Scenery/HouseWhite", "Scenery/HouseBlue", "Scenery/HouseOchre"],
        "rocks": ["Scenery/RockDark", "Scenery/Rock"],
        "sun": {"color": [0.98, 0.97, 0.95, 1], "intensity": 0.95, "ambient": [0.4, 0.42, 0.48, 1],
                "fogColor": [0.7, 0.74, 0.8, 1], "rotation": [55, 250, 0]},
        "sky": [0.62, 0.7, 0.8, 1],
    },
    "sunset": {
        "water": "level_water_sunset", "ground": "level_redrock",
        "trees": ["Scenery/AutumnTree", "Scenery/PineTree", "Scenery/Bush"],
        "houses": ["Scenery/HouseOchre", "Scenery/HouseWhite"],
        "rocks": ["Scenery/RockLarge", "Scenery/RockDark"],
        "sun": {"color": [1, 0.72, 0.46, 1], "intensity": 0.9, "ambient": [0.42, 0.34, 0.36, 1],
                "fogColor": [0.92, 0.64, 0.48, 1], "rotation": [14, 290, 0]},
        "sky": [0.95, 0.62, 0.42, 1],
    },
}

# ---- race pieces -------------------------------------------------------------------
# Ramp sizes: width, height, length (metres). The wedge rises along +z and stands on
# y = 0; its root sits a little under the water so that the low edge meets the surface.

RAMPS = {
    # kind: template, width, height, length, tag of the volume, where the volume is
    "jump": ("Race/RampJump", 8.0, 2.4, 12.0, "inAir", "lip"),
    "rollRight": ("Race/RampRollRight", 8.0, 2.8, 13.0, "RightinAir", "lip"),
    "rollLeft": ("Race/RampRollLeft", 8.0, 2.8, 13.0, "LeftinAir", "lip"),
    "kicker": ("Race/RampKicker", 9.0, 0.9, 6.0, "inAirShort", "over"),
}
RAMP_SINK = 0.15
HEADING_BEFORE = 9.0  # metres before a ramp's foot where the heading volume sits


def ramp_template(kind):
    templ, w, h, l, tag, where = RAMPS[kind]
    name = templ.split("/")[1]
    children = []
    if where == "lip":
        # Leaving through the lip starts the air phase: the volume holds the top of the
        # slope and ends half a metre past the lip.
        depth = 4.5
        children.append(obj("AirVolume", position=[0, h + 1.0, l / 2 - depth / 2 + 0.5], tag=tag,
                            components=[box_collider([w, 4.0, depth], trigger=True)]))
    else:
        # Entering the kicker starts the short hop.
        children.append(obj("AirVolume", position=[0, 1.5, 0], tag=tag,
                            components=[box_collider([w, 3.0, l], trigger=True)]))
    # Lines the boat up with the ramp just before it (the player's boat faces along it).
    children.append(obj("Heading", position=[0, 1.5, -l / 2 - HEADING_BEFORE], tag="playerdirectionRight",
                        components=[box_collider([w + 4, 4.0, 3.0], trigger=True)]))
    # Orange edges along the sides of the slope, for the eye only.
    for side, x in (("EdgeLeft", -w / 2 - 0.15), ("EdgeRight", w / 2 + 0.15)):
        children.append(obj(side, position=[x, 0, 0], components=[mesh("wedge", [0.3, h + 0.1, l], "level_ramp_edge")]))
    return obj(name, layer="Default", components=[
        mesh("wedge", [w, h, l], "level_ramp"),
        mesh_collider("wedge", [w, h, l]),
    ], children=children)


CRATE_SIZE = 1.2


def crate_template():
    s = CRATE_SIZE
    return obj("Crate", tag="crate", components=[
        comp("Rigidbody", mass=25.0, drag=0.8, angularDrag=0.8),
        box_collider([s, s, s]),
        mesh("crate", [s, s, s], "level_crate"),
    ])


def flag_template():
    """A checkpoint marker: a float with a pole and an orange flag (no collider: it sits
    between the course edge and the bank)."""
    return obj("CheckpointFlag", components=[mesh("cylinder", [1.4, 0.8, 1.4], "level_buoy_yellow")], children=[
        obj("Pole", position=[0, 2.4, 0], components=[mesh("cylinder", [0.18, 4.4, 0.18], "level_pole")]),
        obj("Flag", position=[0, 3.9, 0.8], components=[mesh("box", [0.08, 1.2, 1.6], "level_flag", shadows=False)]),
    ])


def buoy_template(name, material):
    return obj(name, components=[mesh("buoy", [1.1, 2.0, 1.1], material), mesh_collider("buoy", [1.1, 2.0, 1.1])],
               children=[obj("Lamp", position=[0, 1.15, 0],
                             components=[mesh("sphere", [0.3, 0.3, 0.3], "level_lamp", shadows=False)])])


# ---- scenery -----------------------------------------------------------------------


def palm(name, height):
    trunk = obj("Trunk", position=[0, height / 2, 0], rotation=[4, 0, 3],
                components=[mesh("cylinder", [0.45, height, 0.45], "level_bark")])
    leaves = []
    for i, yaw in enumerate((0, 72, 144, 216, 288)):
        leaves.append(obj(f"Leaf{i + 1}", position=[0, height + 0.2, 0], rotation=[18, yaw, 0],
                          children=[obj("Blade", position=[0, 0, 1.6],
                                        components=[mesh("box", [0.9, 0.12, 3.4], "level_palm_leaf")])]))
    return obj(name, children=[trunk] + leaves)


def pine(name, height):
    parts = [obj("Trunk", position=[0, 1.0, 0], components=[mesh("cylinder", [0.5, 2.0, 0.5], "level_bark")])]
    for i, (y, w, h) in enumerate(((0.3, 1.0, 0.55), (0.55, 0.75, 0.45), (0.78, 0.5, 0.35))):
        parts.append(obj(f"Crown{i + 1}", position=[0, 1.2 + y * height, 0],
                         components=[mesh("cone", [w * height * 0.55, h * height, w * height * 0.55], "level_pine")]))
    return obj(name, children=parts)


def round_tree(name, material, height):
    return obj(name, children=[
        obj("Trunk", position=[0, height * 0.3, 0], components=[mesh("cylinder", [0.5, height * 0.6, 0.5], "level_bark")]),
        obj("Crown", position=[0, height * 0.7, 0],
            components=[mesh("sphere", [height * 0.55, height * 0.5, height * 0.55], material)]),
    ])


def bush():
    return obj("Bush", children=[
        obj("Ball1", position=[0, 0.7, 0], components=[mesh("sphere", [2.2, 1.5, 2.0], "level_leaf")]),
        obj("Ball2", position=[0.9, 0.5, 0.4], components=[mesh("sphere", [1.4, 1.0, 1.4], "level_leaf")]),
    ])


def rock(name, size, material):
    sx, sy, sz = size
    return obj(name, components=[mesh("sphere", [sx, sy, sz], material), mesh_collider("sphere", [sx, sy, sz])],
               children=[obj("Chip", position=[sx * 0.3, -sy * 0.1, sz * 0.2], rotation=[10, 30, 0],
                             components=[mesh("sphere", [sx * 0.55, sy * 0.6, sz * 0.5], material)])])


def house(name, wall):
    w, d, h = 7.0, 6.0, 4.0
    half = d / 2
    roof = [
        obj("RoofFront", position=[0, h, -half / 2], components=[mesh("wedge", [w + 0.6, 2.2, half + 0.3], "level_roof_red")]),
        obj("RoofBack", position=[0, h, half / 2], rotation=[0, 180, 0],
            components=[mesh("wedge", [w + 0.6, 2.2, half + 0.3], "level_roof_red")]),
    ]
    windows = [
        obj("Door", position=[0, 1.1, -d / 2 - 0.05], components=[mesh("box", [1.1, 2.2, 0.1], "level_window")]),
        obj("WindowLeft", position=[-2.2, 2.4, -d / 2 - 0.05], components=[mesh("box", [1.2, 1.0, 0.1], "level_window")]),
        obj("WindowRight", position=[2.2, 2.4, -d / 2 - 0.05], components=[mesh("box", [1.2, 1.0, 0.1], "level_window")]),
    ]
    return obj(name, components=[box_collider([w, h, d], center=[0, h / 2, 0])], children=[
        obj("Walls", position=[0, h / 2, 0], components=[mesh("box", [w, h, d], wall)])] + roof + windows)


def lighthouse():
    parts = [
        obj("Island", position=[0, -0.5, 0], components=[mesh("cylinder", [16, 4.0, 16], "level_rock_dark")]),
        obj("Tower", position=[0, 10, 0], components=[mesh("cylinder", [4.2, 17, 4.2], "level_tower_white")]),
        obj("BandLow", position=[0, 5, 0], components=[mesh("cylinder", [4.3, 2.0, 4.3], "level_tower_red")]),
        obj("BandHigh", position=[0, 12, 0], components=[mesh("cylinder", [4.3, 2.0, 4.3], "level_tower_red")]),
        obj("Gallery", position=[0, 18.7, 0], components=[mesh("cylinder", [5.6, 0.5, 5.6], "level_roof_grey")]),
        obj("LampRoom", position=[0, 20.2, 0], components=[mesh("cylinder", [3.0, 2.6, 3.0], "level_glass")]),
        obj("Lamp", position=[0, 20.2, 0], components=[mesh("sphere", [1.6, 1.6, 1.6], "level_lamp", shadows=False)]),
        obj("Roof", position=[0, 22.4, 0], components=[mesh("cone", [3.6, 2.2, 3.6], "level_tower_red")]),
    ]
    return obj("Lighthouse", components=[
        mesh_collider("cylinder", [16, 4.0, 16]),
        box_collider([4.2, 22, 4.2], center=[0, 11, 0]),
    ], children=parts)


def templates():
    """Every template this tool writes: path (below content/templates) -> object."""
    t = {}
    for kind in RAMPS:
        t[RAMPS[kind][0]] = ramp_template(kind)
    t["Race/Crate"] = crate_template()
    t["Race/CheckpointFlag"] = flag_template()
    t["Scenery/BuoyRed"] = buoy_template("BuoyRed", "level_buoy_red")
    t["Scenery/BuoyGreen"] = buoy_template("BuoyGreen", "level_buoy_green")
    t["Scenery/BuoyYellow"] = buoy_template("BuoyYellow", "level_buoy_yellow")
    t["Scenery/PalmTree"] = palm("PalmTree", 6.5)
    t["Scenery/PalmTreeTall"] = palm("PalmTreeTall", 9.0)
    t["Scenery/PineTree"] = pine("PineTree", 9.0)
    t["Scenery/PineTreeTall"] = pine("PineTreeTall", 13.0)
    t["Scenery/RoundTree"] = round_tree("RoundTree", "level_leaf", 7.0)
    t["Scenery/AutumnTree"] = round_tree("AutumnTree", "level_leaf_autumn", 7.5)
    t["Scenery/Bush"] = bush()
    t["Scenery/Rock"] = rock("Rock", [3.0, 2.0, 2.6], "level_rock")
    t["Scenery/RockLarge"] = rock("RockLarge", [6.0, 4.0, 5.0], "level_rock")
    t["Scenery/RockDark"] = rock("RockDark", [4.0, 2.6, 3.4], "level_rock_dark")
    t["Scenery/HouseWhite"] = house("HouseWhite", "level_wall_white")
    t["Scenery/HouseBlue"] = house("HouseBlue", "level_wall_blue")
    t["Scenery/HouseOchre"] = house("HouseOchre", "level_wall_ochre")
    t["Scenery/Lighthouse"] = lighthouse()
    return t
