"""A grid index over the sampled centre line, for "how far is this point from any part of
the course" questions asked thousands of times per level."""
import math


class LineIndex:
    def __init__(self, samples, cell=24.0):
        self.cell = cell
        self.samples = samples
        self.grid = {}
        m = len(samples)
        for i in range(m):
            _, ax, az = samples[i]
            _, bx, bz = samples[(i + 1) % m]
            # A segment goes into every cell its bounding box touches.
            for cx in range(int(math.floor(min(ax, bx) / cell)), int(math.floor(max(ax, bx) / cell)) + 1):
                for cz in range(int(math.floor(min(az, bz) / cell)), int(math.floor(max(az, bz) / cell)) + 1):
                    self.grid.setdefault((cx, cz), []).append(i)

    def distance(self, x, z, limit=200.0):
        """Distance from (x, z) to the line, exact up to `limit` (beyond it: `limit`)."""
        best = limit * limit
        reach = int(math.ceil(limit / self.cell))
        cx0, cz0 = int(math.floor(x / self.cell)), int(math.floor(z / self.cell))
        seen = set()
        m = len(self.samples)
        for cx in range(cx0 - reach, cx0 + reach + 1):
            for cz in range(cz0 - reach, cz0 + reach + 1):
                for i in self.grid.get((cx, cz), ()):
                    if i in seen:
                        continue
                    seen.add(i)
                    _, ax, az = self.samples[i]
                    _, bx, bz = self.samples[(i + 1) % m]
                    dx, dz = bx - ax, bz - az
                    ll = dx * dx + dz * dz
                    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / ll))
                    d = (x - ax - dx * t) ** 2 + (z - az - dz * t) ** 2
                    if d < best:
                        best = d
        return math.sqrt(best)
