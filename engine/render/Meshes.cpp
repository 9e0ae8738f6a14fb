#include "engine/render/Meshes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kTau = 2 * math::kPi;

class Builder {
 public:
  Builder(MeshData& m, MeshDetail detail) : detail(detail), m_(m) {}
  /// Away from the camera a mesh is drawn with fewer segments (and no crate panels).
  const MeshDetail detail;
  int segments(int full, int coarse, int far) const {
    return detail == MeshDetail::Full ? full : detail == MeshDetail::Coarse ? coarse : far;
  }

  /// Starts the next material part.
  void part() {
    close();
    m_.parts.push_back({static_cast<int>(m_.vertices.size()), 0});
  }
  void close() {
    if (!m_.parts.empty()) m_.parts.back().vertexCount = static_cast<int>(m_.vertices.size()) - m_.parts.back().firstVertex;
  }

  /// A flat triangle facing along `outward` (the corners may come in either order);
  /// with `exact`, `outward` is the normal to store.
  void tri(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Vec2 ua, Vec2 ub, Vec2 uc, bool exact = false) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len < 1e-6f) return;  // degenerate (a pole, a bow tip, a cone's apex): nothing to draw
    n /= len;
    if (glm::dot(n, outward) < 0) {
      std::swap(b, c);
      std::swap(ub, uc);
      n = -n;
    }
    if (exact) n = outward;
    m_.vertices.push_back({a, n, ua});
    m_.vertices.push_back({b, n, ub});
    m_.vertices.push_back({c, n, uc});
  }
  void tri(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) { tri(a, b, c, outward, boxUv(a, outward), boxUv(b, outward), boxUv(c, outward)); }

  // A planar quad's two triangles share one normal (from its diagonals), so the
  // renderer can share their corners.
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
    quad(a, b, c, d, outward, boxUv(a, outward), boxUv(b, outward), boxUv(c, outward), boxUv(d, outward));
  }
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud) {
    Vec3 n1 = glm::cross(b - a, c - a), n2 = glm::cross(c - a, d - a);
    bool planar = glm::length(n1) > 1e-6f && glm::length(n2) > 1e-6f &&
                  glm::dot(math::normalized(n1), math::normalized(n2)) > 0.99999f;
    if (!planar) {  // a twisted quad (along a hull) keeps a normal per triangle
      tri(a, b, c, outward, ua, ub, uc);
      tri(a, c, d, outward, ua, uc, ud);
      return;
    }
    Vec3 n = math::normalized(glm::cross(c - a, d - b));
    if (glm::dot(n, outward) < 0) n = -n;
    tri(a, b, c, n, ua, ub, uc, true);
    tri(a, c, d, n, ua, uc, ud, true);
  }

  // Texture coordinates projected along the face's main axis across the unit box.
  static Vec2 boxUv(Vec3 p, Vec3 n) {
    Vec3 a = glm::abs(n);
    if (a.y >= a.x && a.y >= a.z) return {p.x + 0.5f, p.z + 0.5f};
    if (a.x >= a.z) return {p.z + 0.5f, p.y + 0.5f};
    return {p.x + 0.5f, p.y + 0.5f};
  }

 private:
  MeshData& m_;
};

Vec3 axisVec(int axis, float v) {
  Vec3 r(0);
  r[axis] = v;
  return r;
}

/// One face of an axis-aligned box: corners (u, v) in [lo, hi] at `depth` along the axis.
void faceQuad(Builder& b, int axis, float sign, float depth, Vec2 lo, Vec2 hi, Vec3 outward) {
  int u = (axis + 1) % 3, v = (axis + 2) % 3;
  auto at = [&](float x, float y) {
    Vec3 p = axisVec(axis, sign * depth);
    p[u] = x;
    p[v] = y;
    return p;
  };
  b.quad(at(lo.x, lo.y), at(hi.x, lo.y), at(hi.x, hi.y), at(lo.x, hi.y), outward);
}

void box(Builder& b) {
  b.part();
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) faceQuad(b, axis, sign, 0.5f, {-0.5f, -0.5f}, {0.5f, 0.5f}, axisVec(axis, sign));
}

// A crate: every face keeps a frame flush with the cube and a panel set back inside it.
void crate(Builder& b) {
  constexpr float kInner = 0.36f, kRecess = 0.035f;
  b.part();  // the frames
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      Vec3 n = axisVec(axis, sign);
      faceQuad(b, axis, sign, 0.5f, {-0.5f, -0.5f}, {0.5f, -kInner}, n);
      faceQuad(b, axis, sign, 0.5f, {-0.5f, kInner}, {0.5f, 0.5f}, n);
      faceQuad(b, axis, sign, 0.5f, {-0.5f, -kInner}, {-kInner, kInner}, n);
      faceQuad(b, axis, sign, 0.5f, {kInner, -kInner}, {0.5f, kInner}, n);
    }
  b.part();  // the panels and the walls of their recesses
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      faceQuad(b, axis, sign, 0.5f - kRecess, {-kInner, -kInner}, {kInner, kInner}, axisVec(axis, sign));
      int u = (axis + 1) % 3, v = (axis + 2) % 3;
      for (int side = 0; side < 4; ++side) {
        int along = side < 2 ? u : v;
        float edge = (side % 2 == 0 ? -1.0f : 1.0f) * kInner;
        int other = along == u ? v : u;
        auto at = [&](float o, float d) {
          Vec3 p = axisVec(axis, sign * d);
          p[along] = edge;
          p[other] = o;
          return p;
        };
        Vec3 facing = axisVec(along, -edge);  // walls look into the recess
        b.quad(at(-kInner, 0.5f), at(kInner, 0.5f), at(kInner, 0.5f - kRecess), at(-kInner, 0.5f - kRecess), facing);
      }
    }
}

void plane(Builder& b) {
  b.part();
  b.quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, math::kUp);
}

void wedge(Builder& b) {
  b.part();
  Vec3 bl{-0.5f, 0, -0.5f}, br{0.5f, 0, -0.5f}, fl{-0.5f, 0, 0.5f}, fr{0.5f, 0, 0.5f}, tl{-0.5f, 1, 0.5f},
      tr{0.5f, 1, 0.5f};
  b.quad(bl, br, fr, fl, -math::kUp);
  b.quad(bl, br, tr, tl, math::normalized(Vec3(0, 1, -1)));
  b.quad(fl, fr, tr, tl, math::kForward);
  b.tri(bl, fl, tl, -math::kRight);
  b.tri(br, fr, tr, math::kRight);
}

Vec3 ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

/// A flat round cap: a fan from one corner of the polygon, two triangles fewer than a
/// fan from its centre.
void cap(Builder& b, int segments, float r, float y, Vec3 outward) {
  if (r <= 0) return;
  for (int i = 1; i + 1 < segments; ++i)
    b.tri(ring(0, r, y), ring(kTau * i / segments, r, y), ring(kTau * (i + 1) / segments, r, y), outward);
}

/// The side of an upright surface of revolution between two radii, with optional caps.
void lathe(Builder& b, int segments, float r0, float y0, float r1, float y1, bool capLow, bool capHigh) {
  for (int i = 0; i < segments; ++i) {
    float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments, mid = (a0 + a1) / 2;
    Vec3 out{std::cos(mid), (r0 - r1) / std::max(y1 - y0, 1e-6f), std::sin(mid)};
    Vec2 u0{static_cast<float>(i) / segments, y0 + 0.5f}, u1{static_cast<float>(i + 1) / segments, y1 + 0.5f};
    b.quad(ring(a0, r0, y0), ring(a1, r0, y0), ring(a1, r1, y1), ring(a0, r1, y1), out, u0, {u1.x, u0.y}, u1,
           {u0.x, u1.y});
  }
  if (capLow) cap(b, segments, r0, y0, -math::kUp);
  if (capHigh) cap(b, segments, r1, y1, math::kUp);
}

void cylinder(Builder& b) {
  b.part();
  lathe(b, b.segments(20, 8, 6), 0.5f, -0.5f, 0.5f, 0.5f, true, true);
}

void cone(Builder& b) {
  b.part();
  lathe(b, b.segments(20, 8, 6), 0.5f, -0.5f, 0.0f, 0.5f, true, false);
}

// A marker buoy: a float body, then a tapering top with a small light.
void buoy(Builder& b) {
  if (b.detail == MeshDetail::Far) {  // a few pixels: one band for the float, a cone for the top
    b.part();
    lathe(b, 6, 0.45f, -0.5f, 0.5f, 0.1f, true, true);
    b.part();
    lathe(b, 6, 0.32f, 0.1f, 0.0f, 0.5f, false, false);  // its light a point at this size
    return;
  }
  int n = b.segments(16, 8, 6);
  b.part();
  lathe(b, n, 0.42f, -0.5f, 0.5f, -0.35f, true, false);
  lathe(b, n, 0.5f, -0.35f, 0.5f, 0.1f, false, true);
  b.part();
  lathe(b, n, 0.32f, 0.1f, 0.1f, 0.42f, false, false);
  lathe(b, b.segments(8, 4, 4), 0.1f, 0.42f, 0.08f, 0.5f, false, true);
}

// The fewest faces that still read as a ball: twenty equal triangles, a corner at each
// pole and two rings of five between, turned about the upright so that the rings reach
// out alike along both level axes.
void icosahedron(Builder& b) {
  const float lat = std::atan(0.5f), turn = kTau / 40;
  auto ring = [&](int k, bool upper) {
    float phi = turn + kTau * (k + (upper ? 0.0f : 0.5f)) / 5, y = upper ? std::sin(lat) : -std::sin(lat);
    return Vec3(std::cos(lat) * std::cos(phi), y, std::cos(lat) * std::sin(phi)) * 0.5f;
  };
  const Vec3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0};
  for (int k = 0; k < 5; ++k) {
    Vec3 u0 = ring(k, true), u1 = ring(k + 1, true), l0 = ring(k, false), l1 = ring(k + 1, false);
    b.tri(top, u0, u1, top + u0 + u1);
    b.tri(u0, l0, u1, u0 + l0 + u1);
    b.tri(u1, l0, l1, u1 + l0 + l1);
    b.tri(bottom, l0, l1, bottom + l0 + l1);
  }
}

void sphere(Builder& b) {
  b.part();
  if (b.detail == MeshDetail::Far) return icosahedron(b);
  const int kRings = b.segments(10, 6, 4), kSegs = b.segments(16, 8, 6);
  auto at = [&](int r, int s) {
    float theta = math::kPi * r / kRings, phi = kTau * s / kSegs;
    return Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)) * 0.5f;
  };
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegs; ++s) {
      Vec3 a = at(r, s), c = at(r + 1, s), d = at(r + 1, s + 1), e = at(r, s + 1);
      Vec3 out = a + c + d + e;
      b.quad(a, c, d, e, out);
    }
}

void torus(Builder& b, float tube) {
  b.part();
  const int kSegs = b.segments(28, 12, 6), kSides = b.segments(10, 4, 3);
  float tubeRadius = std::clamp(tube, 0.01f, 0.99f) * 0.5f, ringRadius = 0.5f - tubeRadius;
  auto at = [&](int s, int k) {
    float phi = kTau * s / kSegs, theta = kTau * k / kSides;
    Vec3 radial{std::cos(phi), 0, std::sin(phi)};
    return radial * ringRadius + (radial * std::cos(theta) + math::kUp * std::sin(theta)) * tubeRadius;
  };
  for (int s = 0; s < kSegs; ++s)
    for (int k = 0; k < kSides; ++k) {
      Vec3 a = at(s, k), c = at(s + 1, k), d = at(s + 1, k + 1), e = at(s, k + 1);
      float mid = kTau * (s + 0.5f) / kSegs;
      Vec3 centre = Vec3(std::cos(mid), 0, std::sin(mid)) * ringRadius;
      b.quad(a, c, d, e, (a + c + d + e) * 0.25f - centre);
    }
}

// A planing hull: stations from the transom (z = -0.5) to the bow (z = +0.5), each a
// V section (keel, chine, gunwale); a deck on top and a windscreen over the cockpit.
struct Station {
  float z, beam, chine, deckY, chineY, keelY;
};

Station station(float s) {
  Station st;
  st.z = s - 0.5f;
  float bow = std::max(0.0f, (s - 0.5f) / 0.5f);
  st.beam = 0.5f * std::sqrt(std::max(0.0f, 1 - bow * bow));
  st.chine = st.beam * 0.82f;
  st.deckY = 0.0f + 0.12f * s * s;
  st.keelY = -0.5f + 0.45f * bow * bow;
  st.chineY = st.keelY + 0.28f * (st.deckY - st.keelY);
  return st;
}

void hull(Builder& b) {
  const int kStations = b.segments(10, 4, 2);
  std::array<Station, 11> st;
  for (int i = 0; i <= kStations; ++i) st[i] = station(static_cast<float>(i) / kStations);
  b.part();  // the painted hull
  for (int i = 0; i < kStations; ++i) {
    const Station &p = st[i], &q = st[i + 1];
    for (float side : {-1.0f, 1.0f}) {
      Vec3 pk{0, p.keelY, p.z}, qk{0, q.keelY, q.z};
      Vec3 pc{side * p.chine, p.chineY, p.z}, qc{side * q.chine, q.chineY, q.z};
      Vec3 pg{side * p.beam, p.deckY, p.z}, qg{side * q.beam, q.deckY, q.z};
      b.quad(pk, qk, qc, pc, {side * 0.5f, -1, 0});
      b.quad(pc, qc, qg, pg, {side, 0.15f, 0});
    }
  }
  const Station& t = st[0];  // the transom
  // A convex pentagon: a fan from the keel closes it with three triangles.
  std::array<Vec3, 5> transom = {Vec3{0, t.keelY, t.z}, {t.chine, t.chineY, t.z}, {t.beam, t.deckY, t.z},
                                 {-t.beam, t.deckY, t.z}, {-t.chine, t.chineY, t.z}};
  for (std::size_t k = 1; k + 1 < transom.size(); ++k) b.tri(transom[0], transom[k], transom[k + 1], -math::kForward);
  for (int i = 0; i < kStations; ++i) {  // the deck takes the paint too
    const Station &p = st[i], &q = st[i + 1];
    b.quad({-p.beam, p.deckY, p.z}, {p.beam, p.deckY, p.z}, {q.beam, q.deckY, q.z}, {-q.beam, q.deckY, q.z}, math::kUp);
  }
  b.part();  // the cockpit and its windscreen
  float baseY = station(0.45f).deckY, w = 0.34f, zBack = -0.18f, zFoot = 0.12f, zTop = -0.04f;
  Vec3 bl{-w, baseY, zFoot}, br{w, baseY, zFoot}, tl{-w * 0.85f, 0.5f, zTop}, tr{w * 0.85f, 0.5f, zTop};
  Vec3 rl{-w, baseY, zBack}, rr{w, baseY, zBack}, ul{-w * 0.85f, 0.5f, zBack}, ur{w * 0.85f, 0.5f, zBack};
  b.quad(bl, br, tr, tl, {0, 0.6f, 1});  // the windscreen
  b.quad(rl, rr, ur, ul, -math::kForward);
  b.quad(tl, tr, ur, ul, math::kUp);
  b.quad(bl, tl, ul, rl, -math::kRight);
  b.quad(br, tr, ur, rr, math::kRight);
}

using BuildFn = void (*)(Builder&);

BuildFn builderFor(std::string_view name) {
  struct Entry {
    std::string_view name;
    BuildFn fn;
  };
  static const Entry kMeshes[] = {{"plane", plane},   {"box", box},   {"crate", crate},       {"wedge", wedge},
                                  {"cylinder", cylinder}, {"cone", cone}, {"buoy", buoy},   {"sphere", sphere},
                                  {"hull", hull}};
  for (const Entry& e : kMeshes)
    if (e.name == name) return e.fn;
  return nullptr;
}

}  // namespace

bool isKnownMesh(std::string_view name) { return name == "torus" || builderFor(name) != nullptr; }

bool buildMesh(std::string_view name, MeshData& out, float tube, MeshDetail detail) {
  out = MeshData{};
  Builder b(out, detail);
  if (name == "torus") {
    torus(b, tube);
  } else if (detail != MeshDetail::Full && name == "crate") {
    box(b);  // the panels are too small to see from afar; the texture keeps the look
    b.part();  // no panels, but the part exists so materials keep their places
  } else if (BuildFn fn = builderFor(name)) {
    fn(b);
  } else {
    return false;
  }
  b.close();
  if (out.vertices.empty()) return true;
  out.boundsMin = out.boundsMax = out.vertices[0].position;
  for (const MeshVertex& v : out.vertices) {
    out.boundsMin = glm::min(out.boundsMin, v.position);
    out.boundsMax = glm::max(out.boundsMax, v.position);
    out.radius = std::max(out.radius, glm::length(v.position));
  }
  return true;
}

}  // namespace engine
