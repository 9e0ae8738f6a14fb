"""The centre line of a course: a closed polygon of corners, each rounded by an arc of its
own radius, so that the line is straight along the edges and turns at a known radius in
the corners. Distances along the line (s, metres) start at the start line and grow in
driving order; offsets are measured to the right of the driving direction.

The game's frame seen from above: x to the right, z up the page; a heading (hx, hz) has
the yaw atan2(hx, hz) in degrees and the right-hand side (hz, -hx)."""
import math


class CourseError(Exception):
    """A course description the generator cannot build; the message says what to change."""


def _norm(x, z):
    n = math.hypot(x, z)
    return (x / n, z / n)


def _cross(a, b):
    return a[0] * b[1] - a[1] * b[0]


class Piece:
    """A straight line or an arc of the centre line, from s0 to s0 + length."""

    def __init__(self, kind, length, start, heading, radius=0.0, turn=0, index=0):
        self.kind = kind          # "edge" or "corner"
        self.length = length
        self.start = start        # (x, z) where the piece begins
        self.heading = heading    # unit direction at the beginning
        self.radius = radius
        self.turn = turn          # +1 left (counter-clockwise seen from above), -1 right
        self.index = index        # the edge or corner number of the description
        self.s0 = 0.0

    def at(self, u):
        """Position and heading at arc length u from the piece's beginning."""
        x, z = self.start
        hx, hz = self.heading
        if self.kind == "edge":
            return (x + hx * u, z + hz * u), (hx, hz)
        a = self.turn * u / self.radius
        c, s = math.cos(a), math.sin(a)
        # The centre lies on the turning side at one radius.
        nx, nz = (-hz, hx) if self.turn > 0 else (hz, -hx)
        cx, cz = x + nx * self.radius, z + nz * self.radius
        rx, rz = x - cx, z - cz
        px, pz = cx + rx * c - rz * s, cz + rx * s + rz * c
        return (px, pz), (hx * c - hz * s, hx * s + hz * c)


class Course:
    """Builds the rounded polygon and answers questions about points along it."""

    def __init__(self, corners, start_fraction, name):
        self.name = name
        if len(corners) < 3:
            raise CourseError(f"{name}: a course needs at least 3 corners, it has {len(corners)}")
        pts = [(float(c[0]), float(c[1])) for c in corners]
        radii = [float(c[2]) for c in corners]
        n = len(pts)
        self.corner_points = pts
        self.corner_radii = radii
        tangents, turns, dirs = [], [], []
        for k in range(n):
            prev, here, nxt = pts[k - 1], pts[k], pts[(k + 1) % n]
            d_in = _norm(here[0] - prev[0], here[1] - prev[1])
            d_out = _norm(nxt[0] - here[0], nxt[1] - here[1])
            phi = math.atan2(_cross(d_in, d_out), d_in[0] * d_out[0] + d_in[1] * d_out[1])
            if abs(phi) < 1e-6:
                raise CourseError(f"{name}: corner {k} does not turn; remove it or move it off the line")
            if abs(phi) > math.radians(170):
                raise CourseError(f"{name}: corner {k} turns back on itself ({math.degrees(phi):.0f} degrees)")
            tangents.append(radii[k] * math.tan(abs(phi) / 2))
            turns.append(phi)
            dirs.append(d_out)
        total_turn = sum(turns)
        if abs(abs(total_turn) - 2 * math.pi) > 1e-3:
            raise CourseError(
                f"{name}: the corners turn {math.degrees(total_turn):.0f} degrees in all; a simple loop "
                "turns 360 one way (is the polygon crossing itself?)")
        # Edge k runs from corner k to corner k + 1; its straight is what the two arcs leave.
        self.edges = []
        for k in range(n):
            a, b = pts[k], pts[(k + 1) % n]
            full = math.hypot(b[0] - a[0], b[1] - a[1])
            straight = full - tangents[k] - tangents[(k + 1) % n]
            if straight < 0:
                raise CourseError(
                    f"{name}: edge {k} (corner {k} to {(k + 1) % n}) is {full:.0f} m long but its two "
                    f"arcs need {tangents[k] + tangents[(k + 1) % n]:.0f} m; lengthen it or lower the radii")
            begin = (a[0] + dirs[k][0] * tangents[k], a[1] + dirs[k][1] * tangents[k])
            self.edges.append((begin, dirs[k], straight))
        if not 0 < start_fraction < 1:
            raise CourseError(f"{name}: start must lie inside edge 0 (a fraction between 0 and 1)")
        # Pieces in driving order, beginning at the start line on edge 0.
        pieces = []
        b0, d0, l0 = self.edges[0]
        u0 = l0 * start_fraction
        pieces.append(Piece("edge", l0 - u0, (b0[0] + d0[0] * u0, b0[1] + d0[1] * u0), d0, index=0))
        for k in range(1, n + 1):
            kk = k % n
            prev_begin, prev_dir, prev_len = self.edges[k - 1]
            arc_start = (prev_begin[0] + prev_dir[0] * prev_len, prev_begin[1] + prev_dir[1] * prev_len)
            turn = 1 if turns[kk] > 0 else -1
            pieces.append(Piece("corner", radii[kk] * abs(turns[kk]), arc_start, prev_dir, radii[kk], turn, kk))
            if kk != 0:
                bk, dk, lk = self.edges[kk]
                pieces.append(Piece("edge", lk, bk, dk, index=kk))
        pieces.append(Piece("edge", u0, b0, d0, index=0))
        s = 0.0
        for p in pieces:
            p.s0 = s
            s += p.length
        self.pieces = [p for p in pieces if p.length > 0]
        self.length = s
        self.clockwise = total_turn < 0
        self._start_u = u0

    # ---- queries ---------------------------------------------------------------------

    def wrap(self, s):
        return s % self.length

    def piece_at(self, s):
        s = self.wrap(s)
        for p in self.pieces:
            if s < p.s0 + p.length:
                return p
        return self.pieces[-1]

    def at(self, s):
        """(x, z), heading at distance s (wrapped)."""
        s = self.wrap(s)
        p = self.piece_at(s)
        return p.at(s - p.s0)

    def point(self, s, offset=0.0):
        """(x, z) at distance s and `offset` metres to the right of the line."""
        (x, z), (hx, hz) = self.at(s)
        return (x + hz * offset, z - hx * offset)

    def yaw(self, s):
        _, (hx, hz) = self.at(s)
        return math.degrees(math.atan2(hx, hz)) % 360.0

    def edge_span(self, k):
        """(s_begin, s_end) of the straight of edge k, in driving order (s_end may exceed
        the length when the edge holds the start line)."""
        if not 0 <= k < len(self.edges):
            raise CourseError(f"{self.name}: there is no edge {k} (edges 0-{len(self.edges) - 1})")
        if k == 0:
            first = self.pieces[-1] if self.pieces[-1].index == 0 and self.pieces[-1].kind == "edge" else None
            begin = self.length - self._start_u if first else 0.0
            return begin, begin + self.edges[0][2]
        for p in self.pieces:
            if p.kind == "edge" and p.index == k:
                return p.s0, p.s0 + p.length
        raise CourseError(f"{self.name}: edge {k} has no straight part")

    def on_edge(self, k, t):
        """Distance s of the point at fraction t of edge k's straight."""
        if not 0 <= t <= 1:
            raise CourseError(f"{self.name}: edge {k}: t must lie between 0 and 1, not {t}")
        a, b = self.edge_span(k)
        return self.wrap(a + (b - a) * t)

    def corner_span(self, k):
        for p in self.pieces:
            if p.kind == "corner" and p.index == k:
                return p.s0, p.s0 + p.length, p.radius
        raise CourseError(f"{self.name}: there is no corner {k} (corners 0-{len(self.edges) - 1})")

    def straight_around(self, s):
        """How far the line stays straight before and after s (metres)."""
        p = self.piece_at(s)
        if p.kind != "edge":
            return 0.0, 0.0
        u = self.wrap(s) - p.s0
        before, after = u, p.length - u
        # Edge 0 is split at the start line into two pieces: join them.
        if p.index == 0 and p is self.pieces[0] and self.pieces[-1].index == 0:
            before += self.pieces[-1].length
        if p.index == 0 and p is self.pieces[-1] and self.pieces[0].index == 0:
            after += self.pieces[0].length
        return before, after

    def min_radius(self):
        return min(p.radius for p in self.pieces if p.kind == "corner")

    def sample(self, step):
        """Points every ~step metres: list of (s, x, z)."""
        n = max(8, int(round(self.length / step)))
        out = []
        for i in range(n):
            s = self.length * i / n
            x, z = self.point(s)
            out.append((s, x, z))
        return out

    def distance_to_line(self, x, z, samples):
        """Distance from (x, z) to the centre line, from a dense sample of it."""
        best = float("inf")
        m = len(samples)
        for i in range(m):
            _, ax, az = samples[i]
            _, bx, bz = samples[(i + 1) % m]
            dx, dz = bx - ax, bz - az
            ll = dx * dx + dz * dz
            t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / ll))
            px, pz = ax + dx * t, az + dz * t
            d = (x - px) ** 2 + (z - pz) ** 2
            if d < best:
                best = d
        return math.sqrt(best)

    def closest_approach(self, samples, min_arc):
        """Smallest distance between two points of the line at least min_arc apart along
        it, with where it happens: (distance, s_a, s_b)."""
        best = (float("inf"), 0.0, 0.0)
        L = self.length
        for i, (sa, ax, az) in enumerate(samples):
            for sb, bx, bz in samples[i + 1:]:
                arc = min(sb - sa, L - (sb - sa))
                if arc < min_arc:
                    continue
                d = math.hypot(ax - bx, az - bz)
                if d < best[0]:
                    best = (d, sa, sb)
        return best


def segments_cross(a, b, c, d):
    """Whether segment ab properly crosses segment cd (2D)."""
    def orient(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    o1, o2, o3, o4 = orient(a, b, c), orient(a, b, d), orient(c, d, a), orient(c, d, b)
    return (o1 > 0) != (o2 > 0) and (o3 > 0) != (o4 > 0) and o1 * o2 < 0 and o3 * o4 < 0


def polyline_self_crossing(points):
    """The first pair of crossing segments of a closed polyline, or None."""
    n = len(points)
    for i in range(n):
        a, b = points[i], points[(i + 1) % n]
        for j in range(i + 2, n):
            if i == 0 and j == n - 1:
                continue
            c, d = points[j], points[(j + 1) % n]
            if segments_cross(a, b, c, d):
                return i, j
    return None
