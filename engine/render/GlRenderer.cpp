/*
 * Draws a frame with OpenGL. render walks the objects of both scenes once to gather mesh
 * instances, cameras, a light and particles; each camera then culls, picks a level of detail,
 * sorts 64-bit keys and turns equal keys into instanced draws, with the sky and the particles in
 * their places. The interface follows once, over all cameras. instances_ and instanceKeys_ are
 * shared by the cameras of a frame, while items_, runs_ and sorted_ are rebuilt for each. init
 * must have succeeded before the first render, and the GL context must be current throughout.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shaders.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstddef>

namespace engine {

namespace {

// Bits of a batching key, highest first: pass (water, opaque, see-through), program,
// texture, mesh part. Sorting the keys groups what one instanced draw can take.
// The water goes first and is handed to the rasteriser at once: on a software
// rasteriser its threads then fill the sea, the costliest pixels of a frame, while
// this thread is still shading the corners of the props.
constexpr int kPassShift = 60, kProgramShift = 56, kTextureShift = 32;
// Twenty bits hold texture names up to 1,048,575 and end below the program bits.
constexpr std::uint64_t kTextureMask = 0xFFFFFu;
// Radius over distance under which a mesh is drawn coarse (about 25 pixels across at
// 720 lines) and with the fewest faces (about 8 pixels).
constexpr float kCoarseBelow = 0.04f, kFarBelow = 0.012f;
// Under this a mesh covers a pixel or two at 720 lines: it is left out (mostly fogged too).
constexpr float kTooSmall = 0.003f;
// The values are the drawing order. drawCamera places the sky before the first pass that is at
// least kSeeThrough, so a new pass has to fall on the right side of that bound.
enum Pass : std::uint64_t { kWaterPass = 0, kOpaque = 1, kSeeThrough = 2 };

// Stands in for missing materials. gatherMesh keeps a reference to it, which the static lifetime
// allows.
const Material& defaultMaterial() {
  static const Material m;
  return m;
}

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

struct Frustum {
  Vec4 planes[6];
  // A point is inside when -w <= x <= w in clip space, and likewise for y and z, so each sum or
  // difference of rows is one plane: r3 + r0 is the left one. glm indexes by column first, hence
  // m[0][i] for row i. Dividing by the normal's length turns plane distances into world units,
  // which sees compares with a radius.
  explicit Frustum(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) planes[i] = p[i] / glm::length(Vec3(p[i]));
  }
  // Rejects a sphere only when it lies wholly behind one plane. One near a corner may pass while
  // out of view, which costs a draw but never loses a visible mesh.
  bool sees(Vec3 c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

}  // namespace

// Null when a shader program, the fonts or the ImGui backend cannot be set up.
std::unique_ptr<Renderer> createGlRenderer(Engine& engine, PlatformBackend& platform) {
  auto r = std::make_unique<GlRenderer>(engine, platform);
  if (!r->init()) return nullptr;
  return r;
}

// Swaps only the program bits; pass, texture and part stay. A program with no small form, such as
// water, comes back unchanged.
std::uint64_t GlRenderer::smallForm(std::uint64_t key) {
  constexpr std::uint64_t kProgramBits = 0xFull << kProgramShift;
  std::uint64_t program = (key & kProgramBits) >> kProgramShift;
  std::uint64_t small = program;
  if (program == kLit) small = kLitSmall;
  else if (program == kUnlit) small = kUnlitSmall;
  else if (program == kLitPlain) small = kLitPlainSmall;
  return (key & ~kProgramBits) | small << kProgramShift;
}

// A name the program does not use gives location -1, which glUniform calls ignore, so one set of
// fields serves every program.
void GlRenderer::ProgramSlot::locate() {
  GLuint id = program.id();
  auto at = [&](const char* n) { return glGetUniformLocation(id, n); };
  viewProj = at("uViewProj");
  sunDir = at("uSunDir");
  sunColor = at("uSunColor");
  ambient = at("uAmbient");
  skyColor = at("uSkyColor");
  fogColor = at("uFogColor");
  fogRange = at("uFogRange");
  camPos = at("uCamPos");
  time = at("uTime");
  tex = at("uTex");
  invViewProj = at("uInvViewProj");
  camRight = at("uCamRight");
  camUp = at("uCamUp");
  pixel = at("uPixel");
}

GlRenderer::GlRenderer(Engine& engine, PlatformBackend& platform) : engine_(engine), platform_(platform) {}

GlRenderer::~GlRenderer() {
  // Each mesh owns two sets of GL objects, and both have to be deleted by hand.
  for (auto& [key, m] : meshes_)
    for (GpuMesh::Buffers* b : {&m->textured, &m->plain}) {
      glDeleteVertexArrays(1, &b->vao);
      glDeleteBuffers(1, &b->vbo);
      glDeleteBuffers(1, &b->ibo);
    }
  GLuint buffers[] = {instanceVbo_, cornerVbo_, particleVbo_};
  glDeleteBuffers(3, buffers);
  GLuint vaos[] = {emptyVao_, particleVao_};
  glDeleteVertexArrays(2, vaos);
  textures_.reset();
  if (imgui_) {
    ImGui::SetCurrentContext(imgui_);
    ImGui::DestroyContext(imgui_);
  }
}

bool GlRenderer::init() {
  // Either sign of GLES is enough. The flag picks the version line of every shader, so it has to
  // be set before the first build.
  gles_ = platform_.glesContext() || !epoxy_is_desktop_gl();
  spdlog::info("renderer: {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  struct Form {
    const char* name;
    const char* fragment;
    const char* defines;
  };
  // The rows are indexed by the program numbers that gatherMesh and smallForm put into the keys,
  // so their order must match those constants; a row out of place would draw meshes with another
  // program. The number has four bits in the key, which limits the table to 16 rows.
  const Form forms[kProgramCount] = {
      {"lit", shaders::kMeshFragment, ""},
      {"unlit", shaders::kMeshFragment, "#define UNLIT 1\n"},
      {"water", shaders::kWaterFragment, "#define WATER 1\n"},
      {"lit (plain)", shaders::kMeshFragment, "#define PLAIN 1\n"},
      {"lit (small)", shaders::kMeshFragment, "#define SMALL 1\n"},
      {"unlit (small)", shaders::kMeshFragment, "#define UNLIT 1\n#define SMALL 1\n"},
      {"lit (plain, small)", shaders::kMeshFragment, "#define PLAIN 1\n#define SMALL 1\n"},
  };
  for (int i = 0; i < kProgramCount; ++i) {
    if (!programs_[i].program.build(forms[i].name, gles_, shaders::kMeshVertex, forms[i].fragment, forms[i].defines))
      return false;
    programs_[i].locate();
  }
  if (!sky_.program.build("sky", gles_, shaders::kSkyVertex, shaders::kSkyFragment)) return false;
  sky_.locate();
  if (!particleProgram_.program.build("particles", gles_, shaders::kParticleVertex, shaders::kParticleFragment)) return false;
  particleProgram_.locate();

  // The sky is drawn without vertex attributes, but core GL still wants a vertex array bound.
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);
  // Particles: one quad, instanced.
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &cornerVbo_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // Divisor 1 advances these once per particle, not per corner. Their pointers are set in
  // drawParticles, where the offsets are known.
  for (GLuint a = 1; a <= 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);

  textures_ = std::make_unique<GlTextures>(engine_.assets());
  candidates_.reserve(4096);
  instances_.reserve(4096);
  instanceKeys_.reserve(4096);
  items_.reserve(8192);
  sorted_.reserve(8192);
  runs_.reserve(256);
  // Part ids index this table and entry 0 belongs to no part. upload adds one entry for each id it
  // gives out, so table and counter have to stay in step.
  partTable_.resize(1);

  IMGUI_CHECKVERSION();
  imgui_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(imgui_);
  ImGuiIO& io = ImGui::GetIO();
  // Null file names keep ImGui from writing its settings and log to disk.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  if (!fonts_.load()) return false;
  if (!imguiGl_.init(gles_)) return false;
  // The drawer keeps a reference to the textures, so they must exist first and must not be
  // replaced while it is in use.
  canvas_ = std::make_unique<CanvasDrawer>(engine_, *textures_, fonts_);
  return true;
}

Vec2 GlRenderer::viewportSize() const { return platform_.screenSize(); }

GlRenderer::GpuMesh::Buffers GlRenderer::uploadBuffers(const IndexedMesh& shared) {
  const std::vector<MeshVertex>& vertices = shared.vertices;
  const std::vector<std::uint32_t>& indices = shared.indices;
  GpuMesh::Buffers b;
  glGenVertexArrays(1, &b.vao);
  glGenBuffers(1, &b.vbo);
  glGenBuffers(1, &b.ibo);
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
  // The vertex array remembers this binding, so it has to be made while b.vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  // Attributes 3..9 come from the instance buffer; their pointers are set per batch.
  for (GLuint a = 3; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return b;
}

GlRenderer::GpuMesh* GlRenderer::upload(const std::string& key, const MeshData& data) {
  IndexedMesh shared = IndexedMesh::build(data);
  auto m = std::make_unique<GpuMesh>();
  m->textured = uploadBuffers(shared);
  // Both forms list the same triangles in the same order, so the parts' index ranges
  // hold for either.
  m->plain = uploadBuffers(IndexedMesh::build(data, IndexedMesh::Uv::Dropped));
  for (const IndexedMesh::Range& p : shared.parts) {
    m->parts.push_back({p.firstIndex, p.indexCount});
    // Ids are unique across all meshes, so the low 32 bits of a key name both the mesh and the
    // part.
    m->partIds.push_back(nextPartId_++);
    partTable_.push_back({m.get(), static_cast<int>(m->parts.size()) - 1});
  }
  m->centre = (data.boundsMin + data.boundsMax) * 0.5f;
  // Half the diagonal gives a sphere around the whole box: about 1.73 for a box of 2 by 2 by 2.
  m->radius = glm::length(data.boundsMax - data.boundsMin) * 0.5f;
  // The map takes over the unique_ptr and the mesh itself stays where it is, so this pointer
  // remains valid; partTable_ and the cached details rely on that. The key must be new, as it is
  // when meshByKey calls.
  GpuMesh* raw = m.get();
  meshes_.emplace(key, std::move(m));
  return raw;
}

// An unknown name is stored as a box under its own key, so the warning comes once per key and not
// every frame.
GlRenderer::GpuMesh* GlRenderer::meshByKey(const std::string& key, const std::string& name, float tube, MeshDetail detail) {
  if (auto m = meshes_.find(key); m != meshes_.end()) return m->second.get();
  MeshData data;
  if (!buildMesh(name, data, tube, detail)) {
    spdlog::warn("mesh '{}' is unknown; drawn as a box", name);
    buildMesh("box", data);
  }
  return upload(key, data);
}

const GlRenderer::Details& GlRenderer::meshFor(const MeshRenderer& r, Vec3& extraScale) {
  // A torus' tube thickness depends on its size, so tori are built per thickness ratio
  // (rounded to a percent) and scaled to their size.
  bool torus = r.mesh == "torus";
  // A size of 2 by 0.5 gives a tube of 0.25 and the key "torus@25". The lower bound on size.x
  // avoids a division by zero.
  float tube = torus ? std::clamp(std::round(r.size.y / std::max(r.size.x, 1e-3f) * 100) / 100, 0.01f, 0.99f) : 0.0f;
  // The cache goes by the renderer's address. Comparing name and tube catches a changed mesh, and
  // also a different renderer that now lives at the same address.
  auto it = meshOf_.find(&r);
  if (it != meshOf_.end() && it->second.name == r.mesh && it->second.tube == tube) {
    extraScale = it->second.extraScale;
    return it->second.details;
  }
  std::string key = torus ? "torus@" + std::to_string(static_cast<int>(std::lround(tube * 100))) : r.mesh;
  Details details{meshByKey(key, r.mesh, tube, MeshDetail::Full), meshByKey(key + "~coarse", r.mesh, tube, MeshDetail::Coarse),
                  meshByKey(key + "~far", r.mesh, tube, MeshDetail::Far)};
  // Undoes the flattening that size.y would cause: with size 2 by 0.5 and tube 0.25 the y scale
  // becomes 0.5 * 4 = 2, the same as x, so the tube stays round.
  extraScale = torus ? Vec3(1, 1 / tube, 1) : Vec3(1);
  MeshChoice& choice = meshOf_[&r];
  choice = {r.mesh, tube, details, extraScale};
  // Candidates keep the address of these details for the rest of the frame, so meshOf_ must not
  // move its values when it grows.
  return choice.details;
}

void GlRenderer::gatherMesh(const MeshRenderer& r) {
  Vec3 extra;
  const Details& details = meshFor(r, extra);
  const GpuMesh* mesh = details[0];
  const Mat4 model = r.object().transform().localToWorld() * glm::scale(Mat4(1), r.size * extra);
  Vec3 centre = Vec3(model * Vec4(mesh->centre, 1));
  // The longest axis decides, so the sphere still encloses an unevenly scaled mesh: scales of 1, 3
  // and 2 multiply the radius by 3.
  float stretch = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  // The parts' instances follow one another from here, so part p is found at firstInstance + p in
  // both instances_ and instanceKeys_.
  Candidate c{&details, centre, mesh->radius * stretch, static_cast<std::uint32_t>(instances_.size()),
              static_cast<std::uint32_t>(mesh->parts.size())};
  for (std::size_t i = 0; i < mesh->parts.size(); ++i) {
    // With fewer materials than parts the last one covers the rest: given 2 materials, part 3
    // takes index 1. An empty list or a null entry falls back to the default.
    const Material* mat = r.materials.empty() ? nullptr : r.materials[std::min(i, r.materials.size() - 1)].get();
    const Material& m = mat ? *mat : defaultMaterial();
    Instance in;
    std::copy_n(glm::value_ptr(model), 16, in.model);
    in.color[0] = m.color.r, in.color[1] = m.color.g, in.color[2] = m.color.b, in.color[3] = m.color.a;
    in.emission[0] = m.emission.r, in.emission[1] = m.emission.g, in.emission[2] = m.emission.b, in.emission[3] = 0;
    in.uv[0] = m.textureOffset.x, in.uv[1] = m.textureOffset.y, in.uv[2] = m.textureScale.x, in.uv[3] = m.textureScale.y;
    std::uint64_t program = m.shader == "water" ? kWater : m.shader == "unlit" ? kUnlit : m.texture.empty() ? kLitPlain : kLit;
    // Alpha is tested before the shader, so translucent water joins the see-through pass and keeps
    // its water program.
    std::uint64_t pass = m.color.a < 0.999f ? kSeeThrough : program == kWater ? kWaterPass : kOpaque;
    // Water works its ripples out itself (the material scrolls and tiles them): no texture.
    std::uint64_t tex = program == kWater ? 0 : textures_->material(m.texture);
    instances_.push_back(in);
    // The low 32 bits stay free for the part id, which is known only once drawCamera has picked a
    // level of detail. An opaque part with program 3, texture 5 and part id 7 ends up as 1 << 60 |
    // 3 << 56 | 5 << 32 | 7.
    instanceKeys_.push_back(pass << kPassShift | program << kProgramShift | (tex & kTextureMask) << kTextureShift);
  }
  candidates_.push_back(c);
}

// Goes down the tree depth first, and an inactive or destroyed object hides everything below it.
// Emitters are moved on by dt here, so this must run once per frame and not once per camera.
void GlRenderer::gather(Object& o, float dt) {
  if (!o.activeInHierarchy() || o.destroyed()) return;
  for (const auto& comp : o.components()) {
    if (!comp->enabled()) continue;
    Component* c = comp.get();
    if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
      gatherMesh(*r);
    } else if (auto* cam = dynamic_cast<Camera*>(c)) {
      cameras_.push_back(cam);
    } else if (auto* l = dynamic_cast<Light*>(c)) {
      // The first enabled light found wins, and render walks the current scene before the
      // persistent one.
      if (!light_) light_ = l;
    } else if (auto* e = dynamic_cast<ParticleEmitter*>(c)) {
      particles_.simulate(*e, o.transform().position(), o.transform().rotation(), dt);
    }
  }
  for (Object* child : o.children()) gather(*child, dt);
}

void GlRenderer::render() {
  stats_ = {};
  Vec2 screen = platform_.screenSize();
  // A window without area has nothing to draw, and drawCamera divides by the height. Emitters
  // stand still in such a frame, because gather is not reached.
  if (screen.x < 1 || screen.y < 1) return;
  candidates_.clear();
  instances_.clear();
  instanceKeys_.clear();
  cameras_.clear();
  light_ = nullptr;
  particles_.beginFrame();
  float dt = engine_.time().deltaTime;
  for (Object* r : engine_.scene().roots()) gather(*r, dt);
  for (Object* r : engine_.persistentScene().roots()) gather(*r, dt);
  particles_.endFrame();
  // The quads are collected once and reused by every camera; drawParticles turns them to face each
  // one.
  particles_.collect(blendedQuads_, additiveQuads_);
  stats_.particles = static_cast<int>(blendedQuads_.size() + additiveQuads_.size());

  if (light_) {
    scenery_.sunDir = math::normalized(light_->transform().forward());
    scenery_.sunColor = rgb(light_->color) * light_->intensity;
    scenery_.ambient = rgb(light_->ambient);
    scenery_.fogColor = rgb(light_->fogColor);
    scenery_.fogRange = {light_->fogStart, light_->fogEnd};
  } else {  // an afternoon sun from behind the left shoulder
    // A default-built Light lends its colours and fog, so a scene without a light looks like one
    // with an unchanged light.
    Light d;
    scenery_ = {math::normalized(Vec3(0.35f, -0.8f, 0.5f)), rgb(d.color), rgb(d.ambient), rgb(d.fogColor), {d.fogStart, d.fogEnd}};
  }

  // Lower depth draws first, and later cameras paint over it. The stable sort keeps cameras of
  // equal depth in the order they were gathered.
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
  glDepthMask(GL_TRUE);
  if (cameras_.empty()) {
    glClearColor(0.07f, 0.09f, 0.13f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (std::size_t i = 0; i < cameras_.size(); ++i) drawCamera(*cameras_[i], i == 0, screen);
  stats_.cameras = static_cast<int>(cameras_.size());
  drawUi(screen);
}

// glUniform calls act on the program in use, so p's program has to be bound before this. The clock
// wraps every 3600 seconds, because a float that kept growing would lose its fine steps.
void GlRenderer::setSceneUniforms(const ProgramSlot& p, const Mat4& viewProj, Vec3 camPos, Vec3 skyColor) {
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(p.sunDir, 1, glm::value_ptr(scenery_.sunDir));
  glUniform3fv(p.sunColor, 1, glm::value_ptr(scenery_.sunColor));
  glUniform3fv(p.ambient, 1, glm::value_ptr(scenery_.ambient));
  glUniform3fv(p.skyColor, 1, glm::value_ptr(skyColor));
  glUniform3fv(p.fogColor, 1, glm::value_ptr(scenery_.fogColor));
  glUniform2fv(p.fogRange, 1, glm::value_ptr(scenery_.fogRange));
  glUniform3fv(p.camPos, 1, glm::value_ptr(camPos));
  // The sea keeps moving in a paused game.
  glUniform1f(p.time, static_cast<float>(std::fmod(engine_.time().unscaledTime, 3600.0)));
  glUniform1i(p.tex, 0);
  glUniform1f(p.pixel, pixelAngle_);
}

// Every camera uses the full viewport and clears the depth, so a later one draws over an earlier
// one whatever their distances.
void GlRenderer::drawCamera(const Camera& cam, bool first, Vec2 screen) {
  const Transform& t = cam.object().transform();
  Vec3 camPos = t.position();
  // Only position and rotation go in, so a scale on the camera's object does not distort the view.
  Mat4 view = glm::inverse(glm::translate(Mat4(1), camPos) * glm::mat4_cast(t.rotation()));
  // Left-handed, with depth from -1 to 1, the range GL clips to by default.
  Mat4 proj = glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), screen.x / screen.y, cam.nearClip, cam.farClip);
  Mat4 viewProj = proj * view;
  Vec3 skyColor = rgb(cam.background);
  // The height seen at distance 1, divided by the lines: 60 degrees over 720 lines gives about
  // 0.0016 per pixel.
  pixelAngle_ = 2.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f) / screen.y;

  // glClear obeys the depth mask; with writes off the old depths would survive.
  glDepthMask(GL_TRUE);
  // A camera that draws the sky covers every pixel (the solid things and the sky behind
  // them), so only the first camera without one needs the colour cleared.
  if (first && !cam.clearSky) {
    glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // What this camera sees, sorted into batches.
  Frustum frustum(viewProj);
  items_.clear();
  for (const Candidate& c : candidates_) {
    if (!frustum.sees(c.centre, c.radius)) continue;
    float distance = glm::length(c.centre - camPos);
    if (c.radius < distance * kTooSmall) continue;
    ++stats_.meshesDrawn;
    const Details& d = *c.details;
    // A radius of 0.5 is drawn coarse at distance 20 (0.025), with the fewest faces at 50 (0.01),
    // and is left out beyond about 167. Multiplying by the distance instead of dividing also holds
    // when the camera sits at the centre.
    bool small = c.radius < distance * kCoarseBelow;
    const GpuMesh* m = c.radius < distance * kFarBelow ? d[2] : small ? d[1] : d[0];
    // Levels of detail share part numbers, but a coarser mesh may have fewer parts, so both counts
    // bound the loop.
    for (std::uint32_t p = 0; p < c.parts && p < m->parts.size(); ++p) {
      if (m->parts[p].indexCount == 0) continue;
      std::uint64_t key = instanceKeys_[c.firstInstance + p] | m->partIds[p];
      if (small) key = smallForm(key);
      items_.push_back({key, c.firstInstance + p, distance});
    }
  }
  // buildRuns merges neighbours only, so equal keys must lie side by side.
  std::sort(items_.begin(), items_.end());
  buildRuns();
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Asking for new storage first lets the driver set the old block aside while earlier draws still
  // read it, instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sorted_.size() * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sorted_.size() * sizeof(Instance)), sorted_.data());

  glEnable(GL_DEPTH_TEST);
  // The sky lies exactly at the cleared depth, so a strict less-than test would reject it.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // outward faces wind clockwise on screen in the game's left-handed frame
  glDisable(GL_BLEND);
  // Neither start value matches a real program or pass, so the first run sets all its state.
  int program = -1;
  std::uint64_t pass = ~0ull;
  bool skyDone = !cam.clearSky;
  // Takes one turn more than there are runs. The last has a key of all ones, whose pass of 15 lies
  // past kSeeThrough, so the sky is drawn even when nothing see-through follows or there are no
  // runs at all.
  for (std::size_t r = 0; r <= runs_.size(); ++r) {
    std::uint64_t key = r < runs_.size() ? runs_[r].key : ~0ull;
    std::uint64_t keyPass = key >> kPassShift;
    // The sky goes after the solid things, so it only fills the pixels they left (it
    // sits at the far plane), and before what is see-through.
    if (!skyDone && keyPass >= kSeeThrough) {
      skyDone = true;
      glDepthMask(GL_FALSE);
      glDisable(GL_BLEND);
      sky_.program.use();
      setSceneUniforms(sky_, viewProj, camPos, skyColor);
      glUniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
      glBindVertexArray(emptyVao_);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats_.drawCalls;
      // The sky changed the program, the blending and the depth mask; forgetting both values makes
      // the next run set them again.
      program = -1;
      pass = ~0ull;
    }
    if (r == runs_.size()) break;
    if (keyPass != pass) {
      if (pass == kWaterPass) glFlush();
      pass = keyPass;
      bool see = pass == kSeeThrough;
      if (see) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      } else {
        glDisable(GL_BLEND);
      }
      // See-through things are hidden by solid ones but write no depth, so they do not block
      // others drawn after them.
      glDepthMask(see ? GL_FALSE : GL_TRUE);
    }
    int keyProgram = static_cast<int>((key >> kProgramShift) & 0xF);
    if (keyProgram != program) {
      program = keyProgram;
      programs_[program].program.use();
      setSceneUniforms(programs_[program], viewProj, camPos, skyColor);
    }
    GLuint tex = static_cast<GLuint>((key >> kTextureShift) & kTextureMask);
    glActiveTexture(GL_TEXTURE0);
    // Name 0 in the key means no texture, and the white one is bound in its place.
    glBindTexture(GL_TEXTURE_2D, tex ? tex : textures_->white());
    drawInstances(runs_[r]);
  }
  glDepthMask(GL_TRUE);
  drawParticles(viewProj, view);
}

void GlRenderer::buildRuns() {
  // Sorted items to draws: each run of one key is one instanced draw, its instances
  // taken in order into sorted_.
  runs_.clear();
  sorted_.clear();
  // Keys A, A, B become a run of A with first 0 and count 2, then a run of B with first 2 and
  // count 1.
  for (std::size_t from = 0; from < items_.size();) {
    const std::uint64_t key = items_[from].key;
    std::size_t to = from + 1;
    while (to < items_.size() && items_[to].key == key) ++to;
    runs_.push_back({key, static_cast<std::uint32_t>(sorted_.size()), static_cast<std::uint32_t>(to - from)});
    for (std::size_t k = from; k < to; ++k) sorted_.push_back(instances_[items_[k].instance]);
    from = to;
  }
}

void GlRenderer::drawInstances(const Run& run) {
  // The low 32 bits of the key are the part id.
  auto [mesh, part] = partTable_[run.key & 0xFFFFFFFFu];
  const GpuMesh::Range& p = mesh->parts[static_cast<std::size_t>(part)];
  // Programs that read no texture coordinate draw the corners shared by position alone.
  std::uint64_t program = (run.key >> kProgramShift) & 0xF;
  bool plain = program == kLitPlain || program == kLitPlainSmall || program == kWater;
  glBindVertexArray(plain ? mesh->plain.vao : mesh->textured.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // The run's start goes into the attribute pointers, because GL 3.3 and ES 3.0 have no instanced
  // draw with a base instance. The pointers also record the buffer bound at that moment, so
  // instanceVbo_ has to be bound before them.
  const std::size_t base = run.first * sizeof(Instance);
  constexpr GLsizei stride = sizeof(Instance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 16));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, emission)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, uv)));
  glDrawElementsInstanced(GL_TRIANGLES, p.indexCount, GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<std::size_t>(p.firstIndex) * sizeof(std::uint32_t)),
                          static_cast<GLsizei>(run.count));
  ++stats_.drawCalls;
  ++stats_.meshBatches;
  stats_.meshTriangles += p.indexCount / 3 * static_cast<int>(run.count);
}

// Both kinds of particles share one buffer, blended quads first, so the additive ones begin at
// index blended. Drawn after the solid meshes, they test depth without writing it.
void GlRenderer::drawParticles(const Mat4& viewProj, const Mat4& view) {
  std::size_t blended = blendedQuads_.size(), additive = additiveQuads_.size();
  if (blended + additive == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>((blended + additive) * sizeof(ParticleQuad)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(blended * sizeof(ParticleQuad)), blendedQuads_.data());
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(blended * sizeof(ParticleQuad)),
                  static_cast<GLsizeiptr>(additive * sizeof(ParticleQuad)), additiveQuads_.data());
  particleProgram_.program.use();
  // The last column of the inverted view matrix is the camera's position.
  Vec3 camPos = Vec3(glm::inverse(view)[3]);
  setSceneUniforms(particleProgram_, viewProj, camPos, scenery_.fogColor);
  // The camera's right and up axes in the world, from the rows of the view matrix.
  Vec3 right{view[0][0], view[1][0], view[2][0]}, up{view[0][1], view[1][1], view[2][1]};
  glUniform3fv(particleProgram_.camRight, 1, glm::value_ptr(right));
  glUniform3fv(particleProgram_.camUp, 1, glm::value_ptr(up));
  glBindVertexArray(particleVao_);
  glEnable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  // With culling off the winding of the quads does not matter; drawCamera turns it on again.
  glDisable(GL_CULL_FACE);
  auto draw = [&](std::size_t first, std::size_t count) {
    if (count == 0) return;
    const std::size_t base = first * sizeof(ParticleQuad);
    constexpr GLsizei stride = sizeof(ParticleQuad);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ParticleQuad, posSize)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ParticleQuad, color)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ParticleQuad, params)));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    ++stats_.drawCalls;
  };
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  draw(0, blended);
  // The destination keeps its full colour and the particles add to it, so their order among
  // themselves does not change the sum.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);  // flames and sparks glow
  draw(blended, additive);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::drawUi(Vec2 screen) {
  ImGui::SetCurrentContext(imgui_);
  ImGuiIO& io = ImGui::GetIO();
  // prepare has to come first, since its requests can make the fonts dirty, and the atlas must be
  // finished before NewFrame, which locks it.
  canvas_->prepare();
  if (fonts_.dirty()) {
    fonts_.build(*io.Fonts);
    imguiGl_.uploadFonts(*io.Fonts);
  }
  io.DisplaySize = {screen.x, screen.y};
  // ImGui insists on a time step above zero, so a frame of no length counts as 0.0001 seconds.
  io.DeltaTime = std::max(engine_.time().unscaledDeltaTime, 1e-4f);
  ImGui::NewFrame();
  canvas_->draw(*ImGui::GetBackgroundDrawList(), screen);
  ImGui::Render();
  stats_.uiDrawCalls = imguiGl_.render(*ImGui::GetDrawData(), screen, textures_->white());
  stats_.drawCalls += stats_.uiDrawCalls;
}

// Reads the back buffer, so it belongs after render and before the swap, which leaves that
// buffer's contents undefined.
bool GlRenderer::saveScreenshot(const std::string& file) {
  Vec2 s = viewportSize();
  std::vector<std::uint8_t> rgba;
  readBackBuffer(static_cast<int>(s.x), static_cast<int>(s.y), rgba);
  return writePng(file, static_cast<int>(s.x), static_cast<int>(s.y), rgba);
}

}  // namespace engine
