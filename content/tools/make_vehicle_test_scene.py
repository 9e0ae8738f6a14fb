#!/usr/bin/env python3
"""Generates content/scenes/VehicleTest.json: open water with a few ramps and buoys, the
speeder boat, and the driver's canvas with every control of the vehicle controller. A
place to try the boats' handling by hand."""
import json
import math
import os
import re
from content_json import dumps, write_json  # noqa: F401

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..")


MATERIALS = {
    "vehicle_test_water": {"color": "#1f6f9f", "shader": "water"},
    "vehicle_test_ramp": {"color": "#f08a24"},
    "vehicle_test_ramp_stripe": {"color": "#f4f4f4"},
    "vehicle_test_buoy_red": {"color": "#d7263d"},
    "vehicle_test_buoy_yellow": {"color": "#f7c531"},
    "vehicle_test_wall": {"color": "#7d8590"},
}

BOAT = "SpeederBoat"


def obj(name, position=(0, 0, 0), rotation=None, components=None, children=None, layer=None, active=True):
    o = {"name": name}
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    o["position"] = [round(v, 3) for v in position]
    if rotation:
        o["rotation"] = list(rotation)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(mesh, size, mat):
    return {"type": "MeshRenderer", "mesh": mesh, "size": list(size), "materials": ["materials/" + mat]}


def ramp(name, x, z, yaw, size=(8, 1.8, 12)):
    return obj(name, (x, 0, z), rotation=[0, yaw, 0], components=[
        renderer("wedge", size, "vehicle_test_ramp"),
        {"type": "MeshCollider", "mesh": "wedge", "size": list(size)}])


def buoy(i, x, z):
    mat = "vehicle_test_buoy_red" if i % 2 == 0 else "vehicle_test_buoy_yellow"
    return obj("Buoy%d" % (i + 1), (x, 0, z), components=[
        renderer("buoy", (1.1, 1.8, 1.1), mat),
        {"type": "SphereCollider", "radius": 0.6, "center": [0, 0.5, 0]}])


# ---- the driver's canvas -------------------------------------------------------------


def rect(anchor, pos, size):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def label(text, size=26, colour="#ffffff"):
    return obj("Label", components=[
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": text, "fontSize": size, "bold": True, "color": colour}])


def pedal(name, text, anchor, pos, size, colour, sprite="builtin/rounded"):
    return obj(name, components=[rect(anchor, pos, size),
                                 {"type": "Image", "sprite": sprite, "color": colour},
                                 {"type": "PedalButton"}],
               children=[label(text)])


def canvas():
    bl, br, tr, bc, tl = (0, 0), (1, 0), (1, 1), (0.5, 0), (0, 1)
    buttons = obj("Controller Buttons", components=[
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}], children=[
        pedal("Left", "<", bl, (100, 110), (140, 140), [0.1, 0.12, 0.16, 0.55], "builtin/circle"),
        pedal("Right", ">", bl, (270, 110), (140, 140), [0.1, 0.12, 0.16, 0.55], "builtin/circle"),
        pedal("Gas", "GAS", br, (-105, 140), (150, 210), [0.16, 0.68, 0.33, 0.8]),
        pedal("Brake", "BRAKE", br, (-280, 110), (150, 150), [0.82, 0.2, 0.2, 0.8]),
        pedal("Handbrake", "HAND\nBRAKE", br, (-280, 265), (150, 100), [0.95, 0.62, 0.1, 0.8]),
        obj("Change Camera Button", components=[
            rect(tr, (-85, -60), (130, 64)),
            {"type": "Image", "sprite": "builtin/rounded", "color": [0.1, 0.12, 0.16, 0.7]},
            {"type": "Button", "onClick": [{"target": BOAT, "type": "VantorCarController", "op": "ChangeCamera"}]}],
            children=[label("CAMERA", 22)]),
    ])
    dashboard = obj("Dashboard", components=[
        rect(bc, (0, 70), (230, 110)),
        {"type": "Image", "sprite": "builtin/rounded", "color": [0.06, 0.08, 0.11, 0.75]}], children=[
        obj("Speed", components=[rect((0.5, 0.5), (0, 12), (220, 70)),
                                 {"type": "Text", "text": "0", "fontSize": 56, "bold": True}]),
        obj("Unit", components=[rect((0.5, 0.5), (0, -36), (220, 30)),
                                {"type": "Text", "text": "KM/H", "fontSize": 20, "color": "#a9b4c2"}]),
    ])
    wheel = obj("SteeringWheelPanel", components=[rect(bl, (190, 170), (280, 280))], children=[
        obj("Wheel", components=[
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "sprite": "builtin/circle", "color": [0.1, 0.12, 0.16, 0.6]},
            {"type": "SteeringWheel"}], children=[label("STEER", 24)]),
    ])
    hint = obj("Hint", components=[
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [20, -16], "sizeDelta": [720, 60]},
        {"type": "Text", "text": "W / S  gas, brake and reverse    A / D  steer    SPACE  hand brake    C  camera",
         "fontSize": 20, "alignment": "UpperLeft", "color": [1, 1, 1, 0.85]}])
    return obj("VantorCanvas", components=[{"type": "Canvas"}], children=[buttons, dashboard, wheel, hint])


def scene():
    objects = [
        obj("Sun", (0, 50, 0), rotation=[48, -35, 0], components=[{"type": "Light", "intensity": 1.05}]),
        obj("Water", layer=10, components=[renderer("plane", (1400, 1, 1400), "vehicle_test_water"),
                                           {"type": "MeshCollider", "mesh": "plane", "size": [1400, 1, 1400]}]),
        obj(BOAT, (0, 0.1, 0), components=None),
        ramp("Ramp1", 0, 120, 0),
        ramp("Ramp2", 140, 260, 90, (8, 2.4, 14)),
        ramp("Ramp3", -150, 60, 225, (10, 1.4, 10)),
        obj("Wall", (-60, 1.5, 200), rotation=[0, 30, 0], components=[
            renderer("box", (30, 3, 1.5), "vehicle_test_wall"),
            {"type": "BoxCollider", "size": [30, 3, 1.5]}]),
    ]
    objects[2] = {"name": BOAT, "template": "PlayerVehicles/" + BOAT, "position": [0, 0.1, 0]}
    # A ring of buoys to carve round, and a slalom line.
    for i in range(12):
        a = i / 12 * 2 * math.pi
        objects.append(buoy(i, math.sin(a) * 50 + 110, math.cos(a) * 50 + 90))
    for i in range(6):
        objects.append(buoy(12 + i, -40 + (i % 2) * 8, 40 + i * 25))
    objects.append(canvas())
    return {"objects": objects}


def main():
    for name, doc in MATERIALS.items():
        write_json("materials/%s.json" % name, doc)
    write_json("scenes/VehicleTest.json", scene())


if __name__ == "__main__":
    main()
