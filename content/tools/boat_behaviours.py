"""The player boat's own behaviours (stunts, air stabiliser, wheel contact, paint, wake,
rider and propeller), added to each player boat template that make_boats.py builds.

The boat's named parts are the ones vehicle/VantorCarController.h lists; content paths
here are below the template's root ("~" is the root itself). The rider's poses for its
animation state machine ("AnimCounter" 0 idle, 1 forward, 2 left, 3 right, 4 brake) are
offsets from each part's resting place in the template."""

SPARKS = "Boat/MetalSparks"
AIR_SOUNDS = ("sounds/boat/air1", "sounds/boat/air2")
WHEELS = ("FrontLeft", "FrontRight", "RearLeft", "RearRight")
POSE_BLEND = 0.18  # seconds


def _child(o, name):
    for c in o.get("children", []):
        if c["name"] == name:
            return c
    raise KeyError("%s has no child %s" % (o["name"], name))


def _walk(o, path=""):
    yield path, o
    for c in o.get("children", []):
        yield from _walk(c, (path + "/" if path else "") + c["name"])


def _painted(doc, key):
    """Paths of the parts that carry paint scheme 1 in the template."""
    paint1 = "materials/boat_%s_paint1" % key
    return [p for p, o in _walk(doc) if p and any(
        c.get("type") == "MeshRenderer" and c.get("materials", [None])[0] == paint1 for c in o.get("components", []))]


def _add(v, d):
    return [round(a + b, 4) for a, b in zip(v, d)]


def _pose(rider, offsets):
    """Parts of a pose: each named part moved by (position, rotation) offsets from rest."""
    parts = []
    for name, (dp, dr) in offsets.items():
        part = _child(rider, name)
        entry = {"path": name}
        if dp:
            entry["position"] = _add(part.get("position", [0, 0, 0]), dp)
        if dr:
            entry["rotation"] = _add(part.get("rotation", [0, 0, 0]), dr)
        parts.append(entry)
    return parts


def _rider_animator(rider):
    head = ((0, -0.08, 0.16), None)
    forward = {"Torso": ((0, -0.04, 0.08), (18, 0, 0)), "Head": head, "Helmet": head,
               "ArmLeft": ((0, -0.02, 0.08), (18, 0, 0)), "ArmRight": ((0, -0.02, 0.08), (18, 0, 0))}
    def lean(side):  # -1 left, +1 right; a positive roll leans to the left
        h = ((side * 0.1, -0.02, 0), None)
        return {"Torso": ((side * 0.03, 0, 0), (0, 0, -side * 14)), "Head": h, "Helmet": h,
                "ArmLeft": ((side * 0.05, 0, 0), None), "ArmRight": ((side * 0.05, 0, 0), None)}
    back = ((0, 0.02, -0.14), None)
    brake = {"Torso": ((0, 0, -0.06), (-16, 0, 0)), "Head": back, "Helmet": back,
             "ArmLeft": (None, (-12, 0, 0)), "ArmRight": (None, (-12, 0, 0))}
    poses = [("Idle", {}), ("Forward", forward), ("Left", lean(-1)), ("Right", lean(1)), ("Brake", brake)]
    return {"type": "Animator", "blendTime": POSE_BLEND, "parameters": [{"name": "AnimCounter", "value": 0}],
            "states": [{"name": name, "parameter": "AnimCounter", "value": i, "parts": _pose(rider, offsets)}
                       for i, (name, offsets) in enumerate(poses)]}


def _markers_follow_rider(doc, rider):
    """The rider is moved to the markers by its own origin: keep the markers' offsets from
    the resting marker, measured from where the rider's origin rests."""
    base = rider.get("position", [0, 0, 0])
    orig = _child(doc, "RiderPosOrig").get("position", [0, 0, 0])
    for name in ("RiderPosOrig", "RiderPosLeft", "RiderPosRight"):
        m = _child(doc, name)
        m["position"] = _add(base, [a - b for a, b in zip(m.get("position", [0, 0, 0]), orig)])


def add_player_behaviours(doc, key):
    """Adds the behaviours to a player boat template (a dict from make_boats.boat) and
    returns it."""
    wheels = ["Wheels/" + w for w in WHEELS]
    doc["components"] += [
        {"type": "PLayerCol", "Metal_effectTemplate": SPARKS, "AirSound1": AIR_SOUNDS[0],
         "AirSound2": AIR_SOUNDS[1], "Player": "~", "PlayerObj": "~"},
        {"type": "CarStablizerInAir", "FrontLeftWheelObj": wheels[0], "FrontRightWheelObj": wheels[1],
         "RearLeftWheelObj": wheels[2], "RearRightWheelObj": wheels[3], "Player": "~"},
        {"type": "PlayerTextChange", "ThisObjMaterials": _painted(doc, key),
         **{"MatObj%d" % i: "materials/boat_%s_paint%d" % (key, i) for i in range(1, 5)}},
        {"type": "WaterEffcetControoler", "Speedparticles": "Effects/FastWake", "Stopparticles": "Effects/Ripples",
         "PLayerColScript": "~"},
    ]
    # One wheel decides the spray and the look of all four (they would flicker between
    # looks if each wheel switched them on a ramp's edge).
    _child(_child(doc, "Wheels"), "FrontLeft")["components"].append(
        {"type": "DetectingCollisionWithGround", "WaterParticles": ["Effects/SprayLeft", "Effects/SprayRight"],
         "Vantor": "~", "Tyres": ["%s/Tyre" % w for w in wheels] + ["%s/OnWater" % w for w in wheels]})
    prop = _child(_child(_child(doc, "Body"), "Engine"), "Prop")
    prop.setdefault("components", []).append({"type": "RotatingPlayerCarTyre"})

    rider = _child(doc, "Rider")
    _markers_follow_rider(doc, rider)
    rider.setdefault("components", []).extend([
        _rider_animator(rider),
        {"type": "BoatRacerAnimationController", "anim": "Rider", "costume": "Rider",
         "costumeorigpos": "RiderPosOrig", "costumeleftpos": "RiderPosLeft", "costumeRightpos": "RiderPosRight"},
    ])
    return doc
