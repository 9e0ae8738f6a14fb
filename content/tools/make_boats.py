#!/usr/bin/env python3
"""Generates the boat templates and their materials from one description, so that every
boat has the same named parts (vehicle/VantorCarController.h lists them):

  content/templates/PlayerVehicles/<Name>.json   the speeder, the rocket, the racer
  content/templates/Opponents/<Name>.json        the opponent looks
  content/materials/boat_*.json                  paints, liveries and shared parts

Run it again after changing a boat here; the output is deterministic."""
import json
import os
import re

from boat_behaviours import add_player_behaviours
from content_json import dumps, write_json  # noqa: F401

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..")
CRASH_CLIP = "sounds/vehicle/crash"

# ---- materials -------------------------------------------------------------------


SHARED = {
    "boat_deck_white": {"color": "#eef1f4"},
    "boat_deck_teak": {"color": "#9a6b43"},
    "boat_glass": {"color": [0.55, 0.75, 0.9, 0.55]},
    "boat_engine_black": {"color": "#1d1f24"},
    "boat_chrome": {"color": "#c9cfd6", "emission": [0.08, 0.08, 0.09, 1]},
    "boat_stripe_white": {"color": "#ffffff"},
    "boat_stripe_black": {"color": "#15171b"},
    "boat_stripe_gold": {"color": "#e9b949"},
    "boat_tyre_rubber": {"color": "#202226"},
    "boat_foam": {"color": [0.96, 0.98, 1.0, 0.75], "shader": "unlit"},
    "rider_suit_red": {"color": "#c0392b"},
    "rider_suit_blue": {"color": "#2e5fa8"},
    "rider_suit_dark": {"color": "#2b2f36"},
    "rider_skin": {"color": "#e0b18c"},
    "rider_helmet_white": {"color": "#f4f4f4"},
    "rider_visor": {"color": "#1b2a3a", "emission": [0.05, 0.1, 0.15, 1]},
}


def material(name):
    return "materials/" + name


# ---- parts -------------------------------------------------------------------------


def obj(name, position=(0, 0, 0), rotation=None, components=None, children=None, tag=None,
        active=True, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    o["position"] = [round(v, 3) for v in position]
    if rotation:
        o["rotation"] = list(rotation)
    if scale:
        o["scale"] = list(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(kind, size, mat, enabled=True, shadows=True):
    c = {"type": "MeshRenderer", "mesh": kind, "size": [round(v, 3) for v in size],
         "materials": [material(mat)]}
    if not enabled:
        c["enabled"] = False
    if not shadows:
        c["castShadows"] = False
    return c


def emitter(kind, direction, rate, lifetime, size, speed, spread, color):
    return {"type": "ParticleEmitter", "kind": kind, "direction": list(direction), "rate": rate,
            "lifetime": lifetime, "size": size, "speed": speed, "spread": spread, "color": color}


WHEELS = [("FrontLeft", -1, 1), ("FrontRight", 1, 1), ("RearLeft", -1, -1), ("RearRight", 1, -1)]


def wheels(b):
    """Four wheel colliders, each with its tyre-look mesh and its on-water mesh."""
    out = []
    for name, sx, sz in WHEELS:
        z = b["wheelFront"] if sz > 0 else b["wheelRear"]
        rest = -b["travel"] * 0.5  # where the wheel centre hangs at rest
        tyre = obj("Tyre", (0, rest, 0), rotation=[0, 0, 90],
                   components=[mesh("cylinder", (b["wheelRadius"] * 2, 0.26, b["wheelRadius"] * 2),
                                    "boat_tyre_rubber", enabled=False)])
        foam = obj("OnWater", (sx * 0.05, rest - b["wheelRadius"] + 0.06, -0.15),
                   components=[mesh("sphere", (0.55, 0.12, 1.1), "boat_foam", shadows=False)])
        out.append(obj(name, (sx * b["wheelTrack"], b["wheelTop"], z),
                       components=[{"type": "WheelCollider", "radius": b["wheelRadius"],
                                    "suspensionDistance": b["travel"], "spring": b["spring"],
                                    "damper": b["damper"], "targetPosition": 0.5,
                                    "forwardStiffness": 1.2, "sidewaysStiffness": b["grip"],
                                    "forceAppPointDistance": 0.25}],
                       children=[tyre, foam]))
    return obj("Wheels", children=out)


def seat_height(b):
    """Where the rider sits: on the seat cushion above the deck."""
    return b["hullY"] + b["height"] * 0.5 + 0.2


def rider(b):
    suit = b["suit"]
    y = seat_height(b)
    z = b["riderZ"]
    parts = [
        obj("Torso", (0, y + 0.32, z), rotation=[-12, 0, 0], components=[mesh("box", (0.44, 0.58, 0.28), suit)]),
        obj("Head", (0, y + 0.78, z + 0.06), components=[mesh("sphere", (0.24, 0.26, 0.24), "rider_skin")]),
        obj("Helmet", (0, y + 0.82, z + 0.04), components=[mesh("sphere", (0.31, 0.3, 0.33), "rider_helmet_white")],
            children=[obj("Visor", (0, -0.02, 0.13), components=[mesh("box", (0.24, 0.09, 0.06), "rider_visor")])]),
        obj("ArmLeft", (-0.26, y + 0.42, z + 0.28), rotation=[62, -10, 0],
            components=[mesh("cylinder", (0.12, 0.52, 0.12), suit)]),
        obj("ArmRight", (0.26, y + 0.42, z + 0.28), rotation=[62, 10, 0],
            components=[mesh("cylinder", (0.12, 0.52, 0.12), suit)]),
        obj("LegLeft", (-0.13, y + 0.02, z + 0.22), rotation=[80, 0, 0],
            components=[mesh("cylinder", (0.15, 0.5, 0.15), "rider_suit_dark")]),
        obj("LegRight", (0.13, y + 0.02, z + 0.22), rotation=[80, 0, 0],
            components=[mesh("cylinder", (0.15, 0.5, 0.15), "rider_suit_dark")]),
    ]
    return obj("Rider", children=parts)


def body(b, paint):
    L, W, H = b["length"], b["width"], b["height"]
    deck_y = b["hullY"] + H * 0.5
    parts = [
        obj("Hull", (0, b["hullY"], 0), components=[mesh("hull", (W, H, L), paint)]),
        obj("Deck", (0, deck_y + 0.02, -L * 0.12), components=[mesh("box", (W * 0.82, 0.06, L * 0.55), b["deck"])]),
        obj("Cowl", (0, deck_y + 0.16, L * 0.2), rotation=[-8, 0, 0],
            components=[mesh("box", (W * 0.7, 0.28, L * 0.3), paint)]),
        # a racing stripe down the middle of the deck, over the cowl
        obj("Stripe", (0, deck_y + 0.055, -L * 0.12),
            components=[mesh("box", (W * 0.16, 0.02, L * 0.55), b["stripe"])]),
        obj("Seat", (0, deck_y + 0.12, b["riderZ"] - 0.05),
            components=[mesh("box", (0.55, 0.18, 0.5), "boat_engine_black")]),
        obj("Helm", (0, deck_y + 0.45, b["riderZ"] + 0.62), rotation=[-55, 0, 0],
            components=[mesh("torus", (0.36, 0.05, 0.36), "boat_engine_black")]),
        obj("Windscreen", (0, deck_y + 0.42, L * 0.05), rotation=[-35, 0, 0],
            components=[mesh("box", (W * 0.6, 0.36, 0.04), "boat_glass", shadows=False)]),
        obj("Engine", (0, deck_y - 0.02, -L * 0.5 + 0.02), components=[mesh("box", (0.42, 0.42, 0.38), "boat_engine_black")],
            children=[
                obj("Hood", (0, 0.26, 0.01), components=[mesh("box", (0.46, 0.12, 0.44), paint)]),
                obj("Leg", (0, -0.5, -0.06), components=[mesh("box", (0.12, 0.62, 0.18), "boat_engine_black")]),
                # The spinning part: a propeller whose local x axis runs along the boat, so
                # turning it about x spins it like a screw.
                obj("Prop", (0, -0.72, -0.2), rotation=[0, 90, 0],
                    components=[mesh("sphere", (0.12, 0.12, 0.12), "boat_chrome")],
                    children=[
                        # three blades 120 degrees apart round the local x axis, a little pitched
                        obj("Blade1", (0, 0.14, 0), rotation=[0, 0, 20], components=[mesh("box", (0.03, 0.24, 0.1), "boat_chrome")]),
                        obj("Blade2", (0, -0.07, 0.121), rotation=[120, 0, 20], components=[mesh("box", (0.03, 0.24, 0.1), "boat_chrome")]),
                        obj("Blade3", (0, -0.07, -0.121), rotation=[-120, 0, 20], components=[mesh("box", (0.03, 0.24, 0.1), "boat_chrome")]),
                    ]),
            ]),
    ]
    for extra in b.get("extras", []):
        parts.append(extra(b, paint))
    return obj("Body", children=parts)


def fins(b, paint):
    L = b["length"]
    y = b["hullY"] + b["height"] * 0.5
    return obj("Fins", children=[
        # wedges rise toward their +z end: turned round, the tall edge is at the stern
        obj("FinLeft", (-b["width"] * 0.32, y, -L * 0.38), rotation=[0, 180, 18],
            components=[mesh("wedge", (0.08, 0.55, 0.9), paint)]),
        obj("FinRight", (b["width"] * 0.32, y, -L * 0.38), rotation=[0, 180, -18],
            components=[mesh("wedge", (0.08, 0.55, 0.9), paint)]),
        obj("Nose", (0, b["hullY"] + b["height"] * 0.45, L * 0.43), rotation=[90, 0, 0],
            components=[mesh("cone", (0.35, 0.6, 0.2), "boat_chrome")]),
    ])


def sponsons(b, paint):
    L = b["length"]
    y = b["hullY"] - 0.05
    return obj("Sponsons", children=[
        obj("SponsonLeft", (-b["width"] * 0.5, y, -L * 0.05),
            components=[mesh("hull", (0.45, b["height"] * 0.8, L * 0.8), paint)]),
        obj("SponsonRight", (b["width"] * 0.5, y, -L * 0.05),
            components=[mesh("hull", (0.45, b["height"] * 0.8, L * 0.8), paint)]),
        obj("Wing", (0, b["hullY"] + b["height"] + 0.5, -L * 0.42),
            components=[mesh("box", (b["width"] * 1.05, 0.05, 0.45), "boat_stripe_black")]),
    ])


def effects(b, player):
    L, W = b["length"], b["width"]
    spray_color = [0.92, 0.97, 1.0, 0.85]
    kids = [
        obj("SprayLeft", (-W * 0.5, 0.1, L * 0.22), active=False,
            components=[emitter("spray", (-1, 0.9, -0.4), 60, 0.7, 0.35, 5, 20, spray_color)]),
        obj("SprayRight", (W * 0.5, 0.1, L * 0.22), active=False,
            components=[emitter("spray", (1, 0.9, -0.4), 60, 0.7, 0.35, 5, 20, spray_color)]),
        obj("FastWake", (0, 0.05, -L * 0.5 - 0.2), active=False,
            components=[emitter("wake", (0, 0.35, -1), 70, 1.6, 0.6, 3, 18, [1, 1, 1, 0.8])]),
        obj("Ripples", (0, 0.02, 0),
            components=[emitter("ripples", (0, 1, 0), 4, 2.5, 1.8, 0.4, 80, [1, 1, 1, 0.5])]),
    ]
    if player:
        kids.append(obj("Nos", (0, b["hullY"] + b["height"] * 0.5 + 0.3, -L * 0.5 - 0.3), tag="nos", active=True,
                        components=[emitter("flames", (0, 0.1, -1), 80, 0.35, 0.4, 6, 10, [1, 0.55, 0.15, 0.95])]))
    else:
        kids.append(obj("Splash", (0, 0.1, -L * 0.5), active=False,
                        components=[emitter("splash", (0, 1, -0.6), 40, 1.0, 0.5, 4, 35, spray_color)]))
    return obj("Effects", children=kids)


def cameras():
    return obj("Cameras", children=[
        obj("PlayerCam", (0, 2.6, -7), components=[{"type": "Camera", "fieldOfView": 60, "depth": 1},
                                                   {"type": "VehicleCamera", "target": "~", "distance": 7,
                                                    "height": 2.5, "lookHeight": 1.1}]),
        obj("FarCam", (0, 7, -17), active=False,
            components=[{"type": "Camera", "fieldOfView": 55, "depth": 1},
                        {"type": "VehicleCamera", "target": "~", "distance": 17, "height": 7.5,
                         "lookHeight": 1.0, "followRate": 4, "turnRate": 2.5}]),
        obj("SideCam", (4.2, 1.6, 0.4), rotation=[8, -90, 0], tag="sidecam", active=False,
            components=[{"type": "Camera", "fieldOfView": 62, "depth": 1}]),
    ])


def markers(b):
    y, z = seat_height(b), b["riderZ"]
    return [obj("RiderPosOrig", (0, y, z)), obj("RiderPosLeft", (-0.22, y - 0.02, z)),
            obj("RiderPosRight", (0.22, y - 0.02, z))]


def boat(b, paint, player):
    L, W = b["length"], b["width"]
    controller = {
        "type": "VantorCarController",
        "maxSpeed": b["maxSpeed"], "engineTorque": b["torque"],
        "steerAngle": b["steer"], "highSpeedSteerAngle": b["fastSteer"],
        "frontLeftWheel": "Wheels/FrontLeft", "frontRightWheel": "Wheels/FrontRight",
        "rearLeftWheel": "Wheels/RearLeft", "rearRightWheel": "Wheels/RearRight",
        "minimumImpact": 6, "crashClip": CRASH_CLIP, "crashVolume": 0.9,
    }
    if not player:
        controller.update({"aiControlled": True, "canControl": False})
    comps = [
        {"type": "Rigidbody", "mass": b["mass"], "drag": 0.05, "angularDrag": 0.6},
        {"type": "BoxCollider", "size": [round(W * 0.9, 3), 0.6, round(L * 0.92, 3)], "center": [0, 0.58, 0]},
        {"type": "AudioSource", "volume": 1},
        controller,
    ]
    if not player:
        # The opponent driver; its rays sweep at the height of the hulls' colliders.
        comps.append({"type": "OpponentControl", "sensorHeight": 0.58})
    children = [body(b, paint), rider(b)] + markers(b) + [wheels(b), effects(b, player)]
    if player:
        children.append(cameras())
    return obj(b["name"], tag="Player" if player else "aiship", components=comps, children=children)


def base(**kw):
    b = {"length": 4.4, "width": 1.9, "height": 0.8, "hullY": 0.25, "wheelTop": 0.42,
         "wheelFront": 1.35, "wheelRear": -1.45, "wheelTrack": 0.72, "wheelRadius": 0.35,
         "travel": 0.3, "spring": 26000, "damper": 3200, "grip": 1.6, "mass": 550,
         "maxSpeed": 85, "torque": 1200, "steer": 28, "fastSteer": 5,
         "riderZ": -0.55, "deck": "boat_deck_white", "stripe": "boat_stripe_white",
         "suit": "rider_suit_red"}
    b.update(kw)
    return b


PLAYER_BOATS = [
    # boat 1 of the garage: short, light, quick to turn
    (base(name="SpeederBoat", key="speeder"),
     ["#d62828", "#1f6fd1", "#f2b705", "#1a9e5b"]),
    # boat 2: long and narrow with fins, fast
    (base(name="RocketBoat", key="rocket", length=5.2, width=1.7, height=0.75, wheelFront=1.7,
          wheelRear=-1.75, wheelTrack=0.66, mass=580, maxSpeed=92, torque=1300, steer=25,
           riderZ=-0.8, deck="boat_deck_teak", stripe="boat_stripe_black",
          suit="rider_suit_blue", extras=[fins]),
     ["#ff7a00", "#7b2cbf", "#0fb5ae", "#2b2d42"]),
    # boat 3: wide racer on sponsons, the fastest
    (base(name="RacerBoat", key="racer", length=5.0, width=2.1, height=0.7, wheelFront=1.6,
          wheelRear=-1.65, wheelTrack=0.85, mass=600, maxSpeed=100, torque=1450, steer=26,
           riderZ=-0.7, stripe="boat_stripe_gold", suit="rider_suit_dark",
          extras=[sponsons]),
     ["#e63946", "#f1faee", "#00b4d8", "#ffd60a"]),
]

OPPONENTS = [
    (base(name="OpponentArrow", key="arrow", maxSpeed=82, torque=1150, suit="rider_suit_blue"),
     ["#3a86ff", "#ff006e", "#8338ec", "#fb5607"]),
    (base(name="OpponentShark", key="shark", length=5.0, width=1.8, wheelFront=1.6, wheelRear=-1.7,
          mass=580, maxSpeed=84, torque=1250, stripe="boat_stripe_black", extras=[fins]),
     ["#6c757d", "#264653", "#2a9d8f", "#e76f51"]),
    (base(name="OpponentBlaze", key="blaze", length=4.8, width=2.0, height=0.7, wheelFront=1.5,
          wheelRear=-1.6, wheelTrack=0.8, mass=590, maxSpeed=83, torque=1200,
          stripe="boat_stripe_gold", suit="rider_suit_dark", extras=[sponsons]),
     ["#d00000", "#ffba08", "#3f88c5", "#136f63"]),
    (base(name="OpponentStorm", key="storm", length=4.6, width=1.85, deck="boat_deck_teak",
          maxSpeed=81, torque=1150, suit="rider_suit_red"),
     ["#5e60ce", "#48bfe3", "#80ffdb", "#f72585"]),
]


def main():
    for name, doc in SHARED.items():
        write_json("materials/%s.json" % name, doc)
    for b, paints in PLAYER_BOATS:
        for i, colour in enumerate(paints, 1):
            write_json("materials/boat_%s_paint%d.json" % (b["key"], i), {"color": colour})
        write_json("templates/PlayerVehicles/%s.json" % b["name"],
                   add_player_behaviours(boat(b, "boat_%s_paint1" % b["key"], player=True), b["key"]))
    for b, liveries in OPPONENTS:
        for i, colour in enumerate(liveries, 1):
            write_json("materials/boat_opp_%s_livery%d.json" % (b["key"], i), {"color": colour})
        write_json("templates/Opponents/%s.json" % b["name"],
                   boat(b, "boat_opp_%s_livery1" % b["key"], player=False))


if __name__ == "__main__":
    main()
