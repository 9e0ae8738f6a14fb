"""Builds one level scene from its course description (see levels/README.md): the path,
grid, finish line, checkpoints, ramps, crates, brake zones, nitro triggers, banks,
scenery, water, light, camera, canvases and the race objects."""
import math
import random

from . import props
from .content import box_collider, comp, mesh, mesh_collider, obj, placed
from .course import Course, CourseError, polyline_self_crossing
from .spatial import LineIndex

# The bounds every course keeps (the level test checks the same numbers).
PATH_SPACING = 15.0        # metres between path points
MIN_RADIUS = 32.0          # no corner tighter than this
WATER_Y = 0.0
NODE_Y = 0.4               # path points (respawn places) just above the surface
SLOT_Y = 0.4
# Metres behind the line, two boats a row. A racer's look-ahead target starts 20 m ahead
# of it and registers a path point within 10 m: the front row must stand more than
# 10 m back, or its first path point (on the line) is never registered.
GRID_ROWS = (13.0, 21.0, 29.0)
LOOK_AHEAD_FOR_TARGET_OFFSET = 20.0
REGISTER_DISTANCE = 10.0
GRID_LATERAL = 3.5
LANDING = 45.0             # clear straight a jump needs past the lip
CHECKPOINT_PACE = 20.0     # m/s (72 km/h): a boat this fast always beats the clock


# The keys a description may use (a typo fails instead of being ignored).
KEYS = {
    "": {"title", "style", "width", "corners", "start", "banks", "water", "race", "ramps", "crates", "brakeZones",
         "nitro", "checkpoints", "scenery"},
    "banks": {"gap", "thickness", "height", "top"},
    "water": {"margin"},
    "race": {"laps"},
    "ramps": {"kind", "edge", "t", "offset"},
    "crates": {"edge", "t", "offset", "count", "layout"},
    "brakeZones": {"corner", "before", "into", "targetSpeed"},
    "nitro": {"edge", "t"},
    "checkpoints": {"startSeconds", "gates"},
    "gates": {"edge", "t", "seconds"},
    "scenery": {"trees", "rocks", "houses", "lighthouse"},
    "houses": {"edge", "t", "side", "count"},
    "lighthouse": {"corner"},
}


def check_keys(name, desc):
    def walk(where, value, keys):
        if not isinstance(value, dict):
            raise CourseError(f"{name}: {where or 'the description'} should be an object")
        for k in value:
            if k not in keys:
                raise CourseError(f"{name}: unknown key '{k}' in {where or 'the description'} "
                                  f"(known: {', '.join(sorted(keys))})")
    walk("", desc, KEYS[""])
    for section in ("banks", "water", "race", "checkpoints", "scenery"):
        if section in desc:
            walk(section, desc[section], KEYS[section])
    for section in ("ramps", "crates", "brakeZones", "nitro"):
        for i, item in enumerate(desc.get(section, [])):
            walk(f"{section}[{i}]", item, KEYS[section])
    for i, item in enumerate(desc.get("checkpoints", {}).get("gates", [])):
        walk(f"checkpoints.gates[{i}]", item, KEYS["gates"])
    for i, item in enumerate(desc.get("scenery", {}).get("houses", [])):
        walk(f"scenery.houses[{i}]", item, KEYS["houses"])
    if "lighthouse" in desc.get("scenery", {}):
        walk("scenery.lighthouse", desc["scenery"]["lighthouse"], KEYS["lighthouse"])
    for key in ("width", "corners"):
        if key not in desc:
            raise CourseError(f"{name}: the description needs \"{key}\"")


class Level:
    def __init__(self, number, desc, types):
        self.n = number
        self.name = f"Level{number}"
        check_keys(self.name, desc)
        self.d = desc
        self.types = types        # registered component types (the switches)
        self.skipped = set()      # types left out because they are not registered
        self.rng = random.Random(1000 + number)
        self.style = props.STYLES.get(desc.get("style", "tropical"))
        if self.style is None:
            raise CourseError(f"{self.name}: unknown style '{desc.get('style')}' "
                              f"(styles: {', '.join(sorted(props.STYLES))})")
        self.width = float(desc["width"])
        banks = desc.get("banks", {})
        self.gap = float(banks.get("gap", 4.0))
        self.thick = float(banks.get("thickness", 12.0))
        self.bank_height = float(banks.get("height", 3.4))
        self.bank_top = float(banks.get("top", 1.6))
        self.course = Course(desc["corners"], float(desc.get("start", 0.5)), self.name)
        self.samples = self.course.sample(2.0)
        self.index = LineIndex(self.samples)
        self.features = {"ramps": 0, "crates": 0, "brakeZones": 0, "nitro": 0, "checkpoints": 0}
        self.ramp_spots = []      # (s, offset, length) of each ramp
        self.start_seconds = 10.0

    # ---- helpers -----------------------------------------------------------------

    def has(self, type_name):
        if type_name in self.types:
            return True
        self.skipped.add(type_name)
        return False

    def pos(self, s, offset=0.0, y=0.0):
        x, z = self.course.point(s, offset)
        return [x, y, z]

    def fail(self, msg):
        raise CourseError(f"{self.name}: {msg}")

    def place_at(self, place, what):
        """Distance along the course of a placement {"edge": k, "t": f}."""
        if "edge" not in place:
            self.fail(f"{what} needs an \"edge\" and a \"t\"")
        return self.course.on_edge(int(place["edge"]), float(place.get("t", 0.5)))

    def half(self):
        return self.width / 2

    # ---- checks of the course itself ----------------------------------------------

    def check_course(self):
        c = self.course
        for k, rr in enumerate(c.corner_radii):
            if rr < MIN_RADIUS:
                self.fail(f"corner {k} has radius {rr:.0f} m; every corner needs at least {MIN_RADIUS:.0f} m")
        pts = [(x, z) for _, x, z in c.sample(PATH_SPACING)]
        crossing = polyline_self_crossing(pts)
        if crossing:
            self.fail(f"the course crosses itself near {pts[crossing[0]][0]:.0f}, {pts[crossing[0]][1]:.0f}")
        # Two parts of the course must keep a bank between them.
        need = self.width + 2 * self.gap + 4.0
        d, sa, sb = c.closest_approach(c.sample(6.0), max(3 * need, 120.0))
        if d < need:
            xa, za = c.point(sa)
            self.fail(f"two parts of the course come {d:.0f} m close (near {xa:.0f}, {za:.0f}); "
                      f"they need {need:.0f} m for the width and a bank")
        before, _ = c.straight_around(0.0)
        if before < GRID_ROWS[-1] + 8:
            self.fail(f"the grid needs {GRID_ROWS[-1] + 8:.0f} m of straight before the start line; "
                      f"edge 0 gives {before:.0f} m (move \"start\" or lengthen edge 0)")

    # ---- the racing line ----------------------------------------------------------

    def path(self):
        n = max(8, int(round(self.course.length / PATH_SPACING)))
        self.node_s = [self.course.length * i / n for i in range(n)]
        kids = []
        for i, s in enumerate(self.node_s):
            kids.append(obj(f"Node{i + 1:03d}", position=self.pos(s, 0, NODE_Y), rotation=[0, self.course.yaw(s), 0]))
        comps = []
        if self.has("WaypointCircuit"):
            comps.append(comp("WaypointCircuit", waypointList=[f"Path/{k['name']}" for k in kids]))
        return obj("Path", components=comps, children=kids)

    def grid(self):
        if GRID_ROWS[0] < LOOK_AHEAD_FOR_TARGET_OFFSET - REGISTER_DISTANCE + 2:
            self.fail("the front grid row stands too close to the line for its racers to register the first path point")
        kids = []
        k = 0
        for back in GRID_ROWS:
            for side in (-1, 1):
                k += 1
                s = -back
                kids.append(obj(f"Slot{k}", position=self.pos(s, side * GRID_LATERAL, SLOT_Y),
                                rotation=[0, self.course.yaw(s), 0], tag="SpawnPoint"))
        return obj("SpawnPoints", children=kids)

    def across(self, name, s, depth, tag=None, components=(), children=None, height=8.0):
        """A trigger volume across the whole water between the banks at s."""
        span = self.width + 2 * self.gap
        return obj(name, position=self.pos(s), rotation=[0, self.course.yaw(s), 0], tag=tag,
                   components=[box_collider([span, height, depth], center=[0, height / 2 - 1, 0], trigger=True)]
                   + list(components), children=children)

    def finish_line(self):
        o = self.half() + self.gap / 2
        gantry = [
            obj("PylonLeft", position=[-o, 4.0, 0], components=[mesh("cylinder", [1.2, 9.0, 1.2], "level_banner"),
                                                              mesh_collider("cylinder", [1.2, 9.0, 1.2])]),
            obj("PylonRight", position=[o, 4.0, 0], components=[mesh("cylinder", [1.2, 9.0, 1.2], "level_banner"),
                                                               mesh_collider("cylinder", [1.2, 9.0, 1.2])]),
            obj("Banner", position=[0, 8.2, 0], components=[mesh("box", [2 * o, 1.6, 0.4], "level_banner")]),
            obj("Stripe", position=[0, 8.2, -0.25], components=[mesh("box", [2 * o, 0.5, 0.1], "level_white")]),
        ]
        return self.across("FinishLine", 0.0, 3.0, tag="FinishLine", children=gantry, height=10.0)

    def checkpoints(self):
        place = self.d.get("checkpoints", {})
        gates = place.get("gates", [])
        start_seconds = float(place.get("startSeconds", 10))
        kids, at = [], []
        for i, g in enumerate(gates):
            s = self.place_at(g, f"checkpoint {i + 1}")
            seconds = float(g["seconds"])
            at.append((s, seconds))
            flags = [placed("Race/CheckpointFlag", f"Flag{side}", [x, 0.2, 0])
                     for side, x in (("Left", -(self.half() + self.gap / 2)), ("Right", self.half() + self.gap / 2))]
            comps = [comp("Checkpoint", timeToAdd=seconds)] if self.has("Checkpoint") else []
            kids.append(self.across(f"Checkpoint{i + 1}", s, 4.0, components=comps, children=flags))
        if at != sorted(at):
            self.fail("checkpoints must be listed in driving order")
        # The clock starts at startSeconds and each gate tops it up: a boat at the
        # reference pace must reach every gate, lap after lap, before it runs out.
        if at:
            L = self.course.length
            rear = GRID_ROWS[-1]
            clock, pos = start_seconds, -rear
            for lap in range(3):
                for s, seconds in at:
                    target = s + lap * L
                    clock -= (target - pos) / CHECKPOINT_PACE
                    if clock < 0:
                        legs = ", ".join(f"{b - a:.0f} m" for (a, _), (b, _) in zip([(-rear, 0)] + at, at))
                        self.fail(f"a boat at {CHECKPOINT_PACE * 3.6:.0f} km/h runs out of time before the "
                                  f"checkpoint at {s:.0f} m on lap {lap + 1}; give the gates more seconds "
                                  f"(lap {L:.0f} m, legs from the grid: {legs})")
                    clock += seconds
                    pos = target
        self.features["checkpoints"] = len(kids)
        self.start_seconds = start_seconds
        return obj("CheckPointObjects", children=kids)

    def ramps(self):
        kids = []
        for i, rspec in enumerate(self.d.get("ramps", [])):
            kind = rspec.get("kind", "jump")
            if kind not in props.RAMPS:
                self.fail(f"ramp {i + 1}: unknown kind '{kind}' (kinds: {', '.join(props.RAMPS)})")
            templ, w, h, l, _, _ = props.RAMPS[kind]
            s = self.place_at(rspec, f"ramp {i + 1}")
            off = float(rspec.get("offset", 0))
            before, after = self.course.straight_around(s)
            need_before = l / 2 + props.HEADING_BEFORE + 8
            need_after = l / 2 + (LANDING if kind != "kicker" else 15)
            if before < need_before or after < need_after:
                self.fail(f"ramp {i + 1} ({kind}) needs {need_before:.0f} m of straight before it and "
                          f"{need_after:.0f} m after; it has {before:.0f} m and {after:.0f} m")
            if abs(off) + w / 2 > self.half() - 0.5:
                self.fail(f"ramp {i + 1} sticks out of the course (offset {off} m, width {w} m, course {self.width} m)")
            if abs(off) - w / 2 < 1.0:
                self.fail(f"ramp {i + 1} covers the racing line (offset {off} m): respawns on the path would land "
                          f"inside it; use |offset| >= {w / 2 + 1:.1f}")
            kids.append(placed(templ, f"Ramp{i + 1}", self.pos(s, off, -props.RAMP_SINK), [0, self.course.yaw(s), 0]))
            self.ramp_spots.append((s, off, l))
        self.features["ramps"] = len(kids)
        return obj("Ramps", children=kids)

    def crates(self):
        kids = []
        size = props.CRATE_SIZE
        for i, c in enumerate(self.d.get("crates", [])):
            s = self.place_at(c, f"crate group {i + 1}")
            off = float(c.get("offset", 0))
            count = int(c.get("count", 3))
            layout = c.get("layout", "row")
            yaw = self.course.yaw(s)
            spots = []
            if layout == "row":
                for k in range(count):
                    spots.append((off + (k - (count - 1) / 2) * 1.8, 0, size / 2 + 0.02))
            elif layout == "stack":
                base = count
                level = 0
                while base > 0:
                    for k in range(base):
                        spots.append((off + (k - (base - 1) / 2) * (size + 0.05), 0, size / 2 + 0.02 + level * (size + 0.02)))
                    base -= 1
                    level += 1
            else:
                self.fail(f"crate group {i + 1}: layout is \"row\" or \"stack\"")
            for k, (lat, _, y) in enumerate(spots):
                if abs(lat) > self.half():
                    self.fail(f"crate group {i + 1} reaches outside the course")
                kids.append(placed("Race/Crate", f"Crate{len(kids) + 1}", self.pos(s, lat, y), [0, yaw, 0]))
        self.features["crates"] = len(kids)
        return obj("Crates", children=kids)

    def brake_zones(self):
        kids = []
        for i, b in enumerate(self.d.get("brakeZones", [])):
            a0, a1, _ = self.course.corner_span(int(b["corner"]))
            s0 = a0 - float(b.get("before", 40))
            s1 = a0 + (a1 - a0) * float(b.get("into", 0.5))
            (x0, z0), (x1, z1) = self.course.point(s0), self.course.point(s1)
            chord = math.hypot(x1 - x0, z1 - z0)
            x, z = (x0 + x1) / 2, (z0 + z1) / 2
            yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
            comps = [box_collider([self.width + 2 * self.gap, 8, chord], center=[0, 3, 0], trigger=True)]
            if self.has("Brakezone"):
                comps.append(comp("Brakezone", targetSpeed=float(b["targetSpeed"])))
            kids.append(obj(f"BrakeZone{i + 1}", position=[x, 0, z], rotation=[0, yaw, 0], components=comps))
        self.features["brakeZones"] = len(kids)
        return obj("BrakeZones", children=kids)

    def nitro(self):
        kids = [self.across(f"Nitro{i + 1}", self.place_at(nspec, f"nitro trigger {i + 1}"), 4.0, tag="NitroTrigger")
                for i, nspec in enumerate(self.d.get("nitro", []))]
        self.features["nitro"] = len(kids)
        return obj("NitroTriggers", children=kids)

    # ---- banks and scenery --------------------------------------------------------

    def banks(self):
        """Shore segments along both sides, following the course, beyond its width."""
        inner = self.half() + self.gap
        centre = inner + self.thick / 2
        step = 10.0
        kids = []
        self.bank_spots = []  # (x, z, yaw, side, length) for the scenery
        for side, label in ((-1, "L"), (1, "R")):
            pts = []
            for k in range(int(self.course.length)):
                s = float(k)
                x, z = self.course.point(s, side * centre)
                pts.append((s, x, z))
            travelled, next_at = 0.0, 0.0
            for k in range(len(pts)):
                s, x, z = pts[k]
                _, px, pz = pts[k - 1]
                seg = math.hypot(x - px, z - pz)
                # On the inside of a bend tighter than the offset the shore line folds
                # back: skip that part (the shore ahead covers it).
                _, (hx, hz) = self.course.at(s)
                if (x - px) * hx + (z - pz) * hz <= 0:
                    continue
                travelled += seg
                if travelled < next_at:
                    continue
                next_at = travelled + step
                _, ax, az = pts[(k - 3) % len(pts)]
                _, bx, bz = pts[(k + 3) % len(pts)]
                yaw = math.degrees(math.atan2(bx - ax, bz - az))
                length = self.fit_bank(x, z, yaw, step * 1.35, inner)
                if length <= 0:
                    continue
                name = f"Bank{label}{len([b for b in kids if b['name'].startswith('Bank' + label)]) + 1:03d}"
                kids.append(obj(name, position=[x, self.bank_top - self.bank_height / 2, z], rotation=[0, yaw, 0],
                                components=[box_collider([self.thick, self.bank_height, length]),
                                            mesh("box", [self.thick, self.bank_height, length], self.style["ground"])]))
                self.bank_spots.append((x, z, yaw, side, length, s))
        return obj("Banks", children=kids)

    def fit_bank(self, x, z, yaw, length, inner):
        """The longest bank (up to `length`) at this place whose corners keep out of every
        part of the course: 0 when none fits."""
        fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
        rx, rz = fz, -fx
        keep = inner - 0.5
        while length >= 4.0:
            ok = True
            for u in (-0.5, -0.25, 0.0, 0.25, 0.5):
                for v in (-0.5, 0.5):
                    px = x + fx * u * length + rx * v * self.thick
                    pz = z + fz * u * length + rz * v * self.thick
                    if self.index.distance(px, pz, keep + 1) < keep:
                        ok = False
                        break
                if not ok:
                    break
            if ok:
                return length
            length *= 0.6
        return 0.0

    def scenery(self):
        sc = self.d.get("scenery", {})
        trees = self.style["trees"]
        rocks = self.style["rocks"]
        density = float(sc.get("trees", 0.5))   # trees per bank segment
        kids = []
        counts = {}

        def add(templ, x, y, z, yaw):
            key = templ.split("/")[1]
            counts[key] = counts.get(key, 0) + 1
            kids.append(placed(templ, f"{key}{counts[key]:03d}", [x, y, z], [0, yaw, 0]))

        houses_at = []
        for hspec in sc.get("houses", []):
            s = self.place_at(hspec, "house row")
            side = 1 if hspec.get("side", "right") == "right" else -1
            if self.thick < 8:
                self.fail("houses need banks at least 8 m thick")
            count = int(hspec.get("count", 3))
            for k in range(count):
                hs = s + (k - (count - 1) / 2) * 10.5
                x, z = self.course.point(hs, side * (self.half() + self.gap + self.thick / 2))
                if self.index.distance(x, z, 40) < self.half() + self.gap + 4:
                    continue
                _, (hx, hz) = self.course.at(hs)
                # The door (the house's -z side) faces the water of the course.
                fx, fz = (hz, -hx) if side > 0 else (-hz, hx)
                add(self.rng.choice(self.style["houses"]), x, self.bank_top, z, math.degrees(math.atan2(fx, fz)))
                houses_at.append((x, z))

        for (x, z, yaw, side, length, s) in self.bank_spots:
            if self.rng.random() > density:
                continue
            fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
            rx, rz = fz, -fx
            lateral = side * self.rng.uniform(-self.thick / 2 + 2.5, self.thick / 2 - 1.5)
            along = self.rng.uniform(-length / 3, length / 3)
            tx, tz = x + rx * lateral + fx * along, z + rz * lateral + fz * along
            if any((tx - hx) ** 2 + (tz - hz) ** 2 < 64 for hx, hz in houses_at):
                continue
            if self.index.distance(tx, tz, 30) < self.half() + self.gap + 1.5:
                continue
            add(self.rng.choice(trees), tx, self.bank_top, tz, self.rng.uniform(0, 360))

        # Rocks out in the water beyond the banks.
        outside = self.half() + self.gap + self.thick
        for _ in range(int(sc.get("rocks", 10))):
            s = self.rng.uniform(0, self.course.length)
            side = self.rng.choice((-1, 1))
            x, z = self.course.point(s, side * (outside + self.rng.uniform(8, 45)))
            if self.index.distance(x, z, outside + 10) < outside + 5:
                continue
            add(self.rng.choice(rocks), x, 0.2, z, self.rng.uniform(0, 360))

        # Buoys on the inside of every corner, between the course edge and the bank.
        for k in range(len(self.course.corner_points)):
            a0, a1, _ = self.course.corner_span(k)
            p = self.course.piece_at((a0 + a1) / 2)
            side = -1 if p.turn > 0 else 1  # the inside of a left turn is on the left
            n = max(2, int((a1 - a0) / 18))
            for j in range(n + 1):
                s = a0 + (a1 - a0) * j / n
                x, z = self.course.point(s, side * (self.half() + self.gap * 0.45))
                add("Scenery/BuoyRed" if side < 0 else "Scenery/BuoyGreen", x, 0.5, z, 0)

        lh = sc.get("lighthouse")
        if lh is not None:
            a0, a1, _ = self.course.corner_span(int(lh["corner"]))
            mid = (a0 + a1) / 2
            p = self.course.piece_at(mid)
            side = 1 if p.turn > 0 else -1  # the outside of the bend
            off = outside + 14
            x, z = self.course.point(mid, side * off)
            if self.index.distance(x, z, off + 10) < outside + 8:
                self.fail(f"the lighthouse at corner {lh['corner']} would stand in the course")
            add("Scenery/Lighthouse", x, 0, z, 0)
        return obj("Scenery", children=kids)

    # ---- world --------------------------------------------------------------------

    def water(self):
        xs = [x for _, x, _ in self.samples]
        zs = [z for _, _, z in self.samples]
        margin = float(self.d.get("water", {}).get("margin", 150))
        x0, x1, z0, z1 = min(xs) - margin, max(xs) + margin, min(zs) - margin, max(zs) + margin
        self.water_box = (x0, x1, z0, z1)
        size = [x1 - x0, 1, z1 - z0]
        return obj("Water", layer="Water", position=[(x0 + x1) / 2, WATER_Y, (z0 + z1) / 2], components=[
            mesh_collider("plane", size),
            mesh("plane", size, self.style["water"], shadows=False),
        ])

    def light(self):
        sun = self.style["sun"]
        extent = max(self.water_box[1] - self.water_box[0], self.water_box[3] - self.water_box[2])
        return obj("Directional Light", rotation=sun["rotation"], components=[
            comp("Light", color=sun["color"], intensity=sun["intensity"], ambient=sun["ambient"],
                 fogColor=sun["fogColor"], fogStart=float(round(extent * 0.35)), fogEnd=float(round(extent * 1.1)))])

    def camera(self):
        # Looks at the grid from behind and above until the player's camera takes over.
        s = -GRID_ROWS[-1] - 30
        x, y, z = self.pos(s, 0, 14)
        return obj("Main Camera", position=[x, y, z], rotation=[18, self.course.yaw(s), 0], components=[
            comp("Camera", fieldOfView=60.0, farClip=2500.0, depth=-1.0, background=self.style["sky"])])

    def build(self, race_objects):
        self.check_course()
        water = self.water()
        parts = [self.path(), self.grid(), self.finish_line(), self.checkpoints(), self.ramps(), self.crates(),
                 self.brake_zones(), self.nitro(), self.banks()]
        parts.append(self.scenery())
        roots = [water, self.light(), self.camera()] + race_objects(self) + parts + [
            {"template": "Race/Canvas"},
            {"template": "Race/VantorCanvas"},
            obj("AdsCaller", tag="ADS"),
        ]
        return {"name": self.name, "objects": roots}
