/*
 * Generates triangle meshes for a fixed set of named shapes, scaled to a given size. A name is
 * looked up in a table of shape functions; the one found lists its corners and hands them to a
 * MeshBuilder, which fixes the winding, drops triangles without area and fills positions, normals,
 * uvs and indices together. Callers take either the whole mesh or just its corner points, three
 * per triangle.
 */
#include "engine/physics/MeshShapes.h"

#include <array>
#include <cmath>

namespace engine::shapes {
namespace {

constexpr int kSegments = 24;  // around curved shapes
constexpr int kRings = 12;     // pole to pole on a sphere

// Adds triangles with the outward winding the header promises, whatever order the
// shape code lists the corners in.
class MeshBuilder {
 public:
  MeshBuilder(ShapeMesh& m, Vec3 size) : m_(m), size_(size) {}

  /// A flat triangle whose face looks along `outward`.
  void tri(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
    // Corners (0,0,0), (1,0,0), (0,0,1) give the normal (0,-1,0); with `outward` up the dot
    // product is -1, so b and c trade places and the normal becomes (0,1,0).
    Vec3 n = math::normalized(glm::cross(b - a, c - a));
    if (glm::dot(n, outward) < 0) {
      std::swap(b, c);
      n = -n;
    }
    if (glm::length(n) == 0) return;  // degenerate: nothing to draw or hit
    push(a, n);
    push(b, n);
    push(c, n);
  }

  /// A quad (a b c d around its edge) as two flat triangles.
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
    // Both halves share the diagonal a-c, so the corners must go round the edge in either
    // direction; a crossed order would make them overlap.
    tri(a, b, c, outward);
    tri(a, c, d, outward);
  }

  /// A triangle of a curved surface with a normal per corner.
  void smooth(Vec3 a, Vec3 na, Vec3 b, Vec3 nb, Vec3 c, Vec3 nc) {
    Vec3 face = glm::cross(b - a, c - a);
    if (glm::length(face) == 0) return;
    // The sum of the corner normals stands in for the outward direction. Each normal has to move
    // with its corner, or the shading would no longer fit the surface.
    if (glm::dot(face, na + nb + nc) < 0) {
      std::swap(b, c);
      std::swap(nb, nc);
    }
    push(a, math::normalized(na));
    push(b, math::normalized(nb));
    push(c, math::normalized(nc));
  }

 private:
  // No vertex is shared between triangles, so a flat face keeps its own normal at a corner where
  // several faces meet.
  void push(Vec3 p, Vec3 n) {
    m_.indices.push_back(static_cast<std::uint32_t>(m_.positions.size()));
    m_.positions.push_back(p);
    m_.normals.push_back(n);
    m_.uvs.push_back(boxUv(p, n));
  }

  // Projects along the normal's strongest axis, so each face gets an undistorted map.
  Vec2 boxUv(Vec3 p, Vec3 n) const {
    // A coordinate from -s/2 to s/2 maps to 0 to 1, so 1 on a side of 4 gives 0.75. A side of zero
    // size gives 0.5 instead of a division by zero.
    auto frac = [](float v, float s) { return s != 0 ? v / s + 0.5f : 0.5f; };
    Vec3 a = glm::abs(n);
    if (a.y >= a.x && a.y >= a.z) return {frac(p.x, size_.x), frac(p.z, size_.z)};
    if (a.x >= a.z) return {frac(p.z, size_.z), frac(p.y, size_.y)};
    return {frac(p.x, size_.x), frac(p.y, size_.y)};
  }

  ShapeMesh& m_;
  Vec3 size_;
};

Vec3 ringPoint(float angle, Vec2 radii, float y) {
  return {std::cos(angle) * radii.x, y, std::sin(angle) * radii.y};
}

float segmentAngle(int i) { return 2 * math::kPi * static_cast<float>(i) / kSegments; }

// Ignores s.y: the plane lies at y = 0 and has only its upper face.
void plane(MeshBuilder& b, Vec3 s) {
  float x = s.x / 2, z = s.z / 2;
  b.quad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, math::kUp);
}

void box(MeshBuilder& b, Vec3 s) {
  Vec3 h = s * 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      // The two axes that span the face. Their order does not matter for the winding, since the
      // builder turns each face toward n.
      int u = (axis + 1) % 3, v = (axis + 2) % 3;
      Vec3 n(0);
      n[axis] = sign;
      std::array<Vec3, 4> c;
      const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        c[k][axis] = sign * h[axis];
        c[k][u] = us[k] * h[u];
        c[k][v] = vs[k] * h[v];
      }
      b.quad(c[0], c[1], c[2], c[3], n);
    }
}

// Stands on y = 0 and rises toward +z up to s.y, where the box is centred on its origin.
void wedge(MeshBuilder& b, Vec3 s) {
  float x = s.x / 2, z = s.z / 2, h = s.y;
  Vec3 bl{-x, 0, -z}, br{x, 0, -z}, fl{-x, 0, z}, fr{x, 0, z}, tl{-x, h, z}, tr{x, h, z};
  b.quad(bl, br, fr, fl, -math::kUp);                                    // bottom
  // The ramp climbs s.y over s.z, so (0, s.z, -s.y) is square to it: for 3 over 4, (0, 4, -3) and
  // the edge (0, 3, 4) have a dot product of 0.
  b.quad(bl, br, tr, tl, math::normalized(Vec3(0, s.z, -s.y)));          // the ramp
  b.quad(fl, fr, tr, tl, math::kForward);                                // the drop at the end
  b.tri(bl, fl, tl, -math::kRight);
  b.tri(br, fr, tr, math::kRight);
}

// An upright surface of revolution between two rings (a cone when one radius is 0),
// with caps where a ring has a radius.
void loft(MeshBuilder& b, Vec2 lowRadii, float lowY, Vec2 highRadii, float highY, bool caps) {
  for (int i = 0; i < kSegments; ++i) {
    float a0 = segmentAngle(i), a1 = segmentAngle(i + 1);
    Vec3 l0 = ringPoint(a0, lowRadii, lowY), l1 = ringPoint(a1, lowRadii, lowY);
    Vec3 h0 = ringPoint(a0, highRadii, highY), h1 = ringPoint(a1, highRadii, highY);
    // Side normals lean by the slope between the rings.
    float slope = (lowRadii.x - highRadii.x) / std::max(highY - lowY, 1e-6f);
    // With radius 1 below, 0 above and height 2 the slope is 0.5; at angle 0 the normal (1, 0.5,
    // 0) is square to the side (-1, 2, 0). Equal radii give level normals.
    Vec3 n0 = math::normalized(Vec3(std::cos(a0), slope, std::sin(a0)));
    Vec3 n1 = math::normalized(Vec3(std::cos(a1), slope, std::sin(a1)));
    b.smooth(l0, n0, l1, n1, h1, n1);
    b.smooth(l0, n0, h1, n1, h0, n0);
    if (caps && lowRadii.x > 0) b.tri({0, lowY, 0}, l0, l1, -math::kUp);
    if (caps && highRadii.x > 0) b.tri({0, highY, 0}, h0, h1, math::kUp);
  }
}

void cylinder(MeshBuilder& b, Vec3 s) {
  Vec2 r{s.x / 2, s.z / 2};
  loft(b, r, -s.y / 2, r, s.y / 2, true);
}

void cone(MeshBuilder& b, Vec3 s) { loft(b, {s.x / 2, s.z / 2}, -s.y / 2, {0, 0}, s.y / 2, true); }

void buoy(MeshBuilder& b, Vec3 s) {
  Vec2 r{s.x / 2, s.z / 2};
  // The lower 60% is a cylinder and the rest a cone: for s.y = 10 the split is at y = 1.
  float split = -s.y / 2 + s.y * 0.6f;
  loft(b, r, -s.y / 2, r, split, false);
  loft(b, r, split, {0, 0}, s.y / 2, false);
  // The lower loft runs without caps, since they would also put a disc inside the buoy at the
  // split; only the bottom is closed here.
  for (int i = 0; i < kSegments; ++i)
    b.tri({0, -s.y / 2, 0}, ringPoint(segmentAngle(i), r, -s.y / 2), ringPoint(segmentAngle(i + 1), r, -s.y / 2),
          -math::kUp);
}

void sphere(MeshBuilder& b, Vec3 s) {
  Vec3 r = s * 0.5f;
  auto at = [&](int ring, int seg) {
    float theta = math::kPi * static_cast<float>(ring) / kRings;  // from the top
    float phi = segmentAngle(seg);
    Vec3 unit{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
    return unit;
  };
  // On a stretched sphere the normal is the unit point divided by the radii, not the point itself:
  // radii (2, 1, 1) turn (0.6, 0.8, 0) into the direction (0.3, 0.8, 0). The lower limit avoids
  // dividing by a zero radius.
  auto normalAt = [&](Vec3 unit) { return math::normalized(unit / glm::max(r, Vec3(1e-6f))); };
  for (int ring = 0; ring < kRings; ++ring)
    for (int seg = 0; seg < kSegments; ++seg) {
      // In the top ring a and e are the same point, so the second triangle has no area and the
      // builder drops it.
      Vec3 a = at(ring, seg), c = at(ring + 1, seg), d = at(ring + 1, seg + 1), e = at(ring, seg + 1);
      b.smooth(a * r, normalAt(a), c * r, normalAt(c), d * r, normalAt(d));
      b.smooth(a * r, normalAt(a), d * r, normalAt(d), e * r, normalAt(e));
    }
}

void torus(MeshBuilder& b, Vec3 s) {
  // The height sets the tube's thickness, and the ring shrinks by it to keep the outer edge within
  // the size: (4, 1, 4) gives tube 0.5 and ring 1.5, which reach 2. The lower limit keeps the ring
  // radius positive when the tube is too thick for that.
  float tube = s.y / 2;
  Vec2 ring{std::max(s.x / 2 - tube, 1e-3f), std::max(s.z / 2 - tube, 1e-3f)};
  auto at = [&](int seg, int side, Vec3& normal) {
    float phi = segmentAngle(seg), theta = 2 * math::kPi * static_cast<float>(side) / (kSegments / 2);
    Vec3 radial{std::cos(phi), 0, std::sin(phi)};
    normal = radial * std::cos(theta) + math::kUp * std::sin(theta);
    return Vec3(radial.x * ring.x, 0, radial.z * ring.y) + normal * tube;
  };
  for (int seg = 0; seg < kSegments; ++seg)
    for (int side = 0; side < kSegments / 2; ++side) {
      Vec3 na, nb, nc, nd;
      Vec3 a = at(seg, side, na), bb = at(seg + 1, side, nb), c = at(seg + 1, side + 1, nc), d = at(seg, side + 1, nd);
      b.smooth(a, na, bb, nb, c, nc);
      b.smooth(a, na, c, nc, d, nd);
    }
}

// A deck outline with a pointed bow above a narrower keel outline; planar faces are
// split into triangles, so the hull stays convex for a body's collider.
void hull(MeshBuilder& b, Vec3 s) {
  float w = s.x / 2, h = s.y / 2, d = s.z / 2;
  const std::array<Vec3, 5> deck = {Vec3{-w, h, -d}, {w, h, -d}, {w, h, 0.3f * d}, {0, h, d}, {-w, h, 0.3f * d}};
  const std::array<Vec3, 5> keel = {Vec3{-0.5f * w, -h, -d}, {0.5f * w, -h, -d}, {0.5f * w, -h, 0.2f * d},
                                    {0, -h, 0.7f * d}, {-0.5f * w, -h, 0.2f * d}};
  Vec3 middle{0, 0, 0};
  // Corner i of the deck joins corner i of the keel, so both outlines need the same length and
  // order; j wraps round to close the hull.
  for (std::size_t i = 0; i < deck.size(); ++i) {
    std::size_t j = (i + 1) % deck.size();
    b.tri(Vec3{0, h, 0}, deck[i], deck[j], math::kUp);
    b.tri(Vec3{0, -h, 0}, keel[i], keel[j], -math::kUp);
    // The origin lies inside the hull, so the direction from it to the middle of a side points
    // outward.
    Vec3 centre = (deck[i] + deck[j] + keel[i] + keel[j]) * 0.25f;
    b.quad(deck[i], deck[j], keel[j], keel[i], centre - middle);
  }
}

using Builder = void (*)(MeshBuilder&, Vec3);

Builder builderFor(std::string_view name) {
  struct Entry {
    std::string_view name;
    Builder build;
  };
  static const Entry kShapes[] = {
      {"plane", plane}, {"box", box},       {"crate", box},   {"wedge", wedge}, {"cylinder", cylinder},
      {"cone", cone},   {"sphere", sphere}, {"torus", torus}, {"buoy", buoy},   {"hull", hull},
  };
  for (const Entry& e : kShapes)
    if (e.name == name) return e.build;
  return nullptr;
}

}  // namespace

// Clears `out` before the lookup, so an unknown name leaves it empty rather than with its old
// mesh.
bool buildShapeMesh(std::string_view name, Vec3 size, ShapeMesh& out) {
  out = ShapeMesh{};
  Builder build = builderFor(name);
  if (!build) return false;
  MeshBuilder b(out, size);
  build(b, size);
  return true;
}

// Adds after what `out` already holds, and leaves it unchanged when the name is unknown.
bool appendShapeTriangles(std::string_view name, Vec3 size, std::vector<Vec3>& out) {
  ShapeMesh m;
  if (!buildShapeMesh(name, size, m)) return false;
  out.reserve(out.size() + m.indices.size());
  for (std::uint32_t i : m.indices) out.push_back(m.positions[i]);
  return true;
}

bool isKnownShape(std::string_view name) { return builderFor(name) != nullptr; }

}  // namespace engine::shapes
