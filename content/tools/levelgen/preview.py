"""A top-down map of a generated level as a PNG (standard library only), for checking a
course by eye: water, banks, the racing line, grid, finish, checkpoints, ramps,
crates, brake zones and nitro triggers."""
import math
import struct
import zlib


class Canvas:
    def __init__(self, box, px_per_m):
        x0, x1, z0, z1 = box
        self.x0, self.z1 = x0, z1
        self.k = px_per_m
        self.w = int((x1 - x0) * px_per_m) + 1
        self.h = int((z1 - z0) * px_per_m) + 1
        self.pix = bytearray(self.w * self.h * 3)

    def fill(self, rgb):
        self.pix[:] = bytes(rgb) * (self.w * self.h)

    def _xy(self, x, z):
        return int((x - self.x0) * self.k), int((self.z1 - z) * self.k)

    def dot(self, x, z, rgb, radius=1):
        cx, cy = self._xy(x, z)
        for dy in range(-radius, radius + 1):
            for dx in range(-radius, radius + 1):
                if dx * dx + dy * dy > radius * radius:
                    continue
                px, py = cx + dx, cy + dy
                if 0 <= px < self.w and 0 <= py < self.h:
                    i = (py * self.w + px) * 3
                    self.pix[i:i + 3] = bytes(rgb)

    def rect(self, x, z, yaw, sx, sz, rgb):
        """An oriented rectangle (size sx across, sz along the yaw), filled."""
        fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
        rx, rz = fz, -fx
        step = 1.0 / self.k
        u = -sx / 2
        while u <= sx / 2:
            v = -sz / 2
            while v <= sz / 2:
                self.dot(x + rx * u + fx * v, z + rz * u + fz * v, rgb, 0)
                v += step
            u += step

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.pix[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def draw(scene, water_box, px_per_m=1.0):
    """Draws the objects of a generated scene document (before templates are expanded)."""
    c = Canvas(water_box, px_per_m)
    c.fill((40, 110, 170))
    roots = {o.get("name"): o for o in scene["objects"]}

    def each(name):
        return roots.get(name, {}).get("children", [])

    def yaw_of(o):
        return o.get("rotation", [0, 0, 0])[1]

    for b in each("Banks"):
        comp = b["components"][0]
        c.rect(b["position"][0], b["position"][2], yaw_of(b), comp["size"][0], comp["size"][2], (196, 170, 110))
    for z in each("BrakeZones"):
        size = z["components"][0]["size"]
        c.rect(z["position"][0], z["position"][2], yaw_of(z), size[0], size[2], (150, 60, 60))
    for n in each("NitroTriggers"):
        size = n["components"][0]["size"]
        c.rect(n["position"][0], n["position"][2], yaw_of(n), size[0], size[2], (240, 140, 20))
    nodes = each("Path")
    for a, b in zip(nodes, nodes[1:] + nodes[:1]):
        (ax, _, az), (bx, _, bz) = a["position"], b["position"]
        steps = max(1, int(math.hypot(bx - ax, bz - az) * px_per_m))
        for i in range(steps):
            t = i / steps
            c.dot(ax + (bx - ax) * t, az + (bz - az) * t, (250, 250, 250), 0)
    for n in nodes:
        c.dot(n["position"][0], n["position"][2], (255, 255, 255), 1)
    for cp in each("CheckPointObjects"):
        size = cp["components"][0]["size"]
        c.rect(cp["position"][0], cp["position"][2], yaw_of(cp), size[0], 3, (250, 220, 40))
    fl = roots.get("FinishLine")
    if fl:
        size = fl["components"][0]["size"]
        c.rect(fl["position"][0], fl["position"][2], yaw_of(fl), size[0], 3, (20, 20, 20))
    for r in each("Ramps"):
        c.rect(r["position"][0], r["position"][2], yaw_of(r), 8, 12, (230, 60, 200))
    for cr in each("Crates"):
        c.dot(cr["position"][0], cr["position"][2], (140, 90, 40), 1)
    for s in each("SpawnPoints"):
        c.rect(s["position"][0], s["position"][2], yaw_of(s), 2, 4.5, (60, 230, 60))
    for s in each("Scenery"):
        colour = (30, 120, 40)
        if "Buoy" in s["name"]:
            colour = (230, 40, 40) if "Red" in s["name"] else (40, 200, 80)
        elif "Rock" in s["name"]:
            colour = (120, 120, 120)
        elif "House" in s["name"] or "Lighthouse" in s["name"]:
            colour = (240, 240, 240)
        c.dot(s["position"][0], s["position"][2], colour, 2 if "Lighthouse" not in s["name"] else 6)
    return c.png()
