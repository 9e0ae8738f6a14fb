#pragma once
// The OpenGL renderer: gathers what the scene shows, batches meshes by mesh part,
// program and texture into instanced draws, draws each active camera in depth order
// (sky, meshes, water, see-through meshes, particles), then the interface on top.
#include "engine/render/CanvasDrawer.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlTextures.h"
#include "engine/render/ImGuiGl.h"
#include "engine/render/IndexedMesh.h"
#include "engine/render/Meshes.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiFonts.h"

#include <imgui.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GlRenderer : public Renderer {
 public:
  GlRenderer(Engine& engine, PlatformBackend& platform);
  ~GlRenderer() override;
  /// Builds the programs and the interface fonts; false (with a log line) on failure.
  bool init();

  void render() override;
  bool saveScreenshot(const std::string& file) override;
  const RenderStats& stats() const override { return stats_; }
  Vec2 viewportSize() const override;
  /// Renderers of the old scene are gone: forget which mesh each one used.
  void sceneUnloading(Scene&) override { meshOf_.clear(); }

 private:
  // The "Small" forms draw meshes that are small on screen (coarse and far details),
  // with their fog worked out per corner.
  enum Program { kLit, kUnlit, kWater, kLitPlain, kLitSmall, kUnlitSmall, kLitPlainSmall, kProgramCount };
  struct ProgramSlot {
    GlProgram program;
    GLint viewProj, sunDir, sunColor, ambient, skyColor, fogColor, fogRange, camPos, time, tex, invViewProj, camRight, camUp, pixel;
    void locate();
  };
  struct GpuMesh {
    struct Buffers {
      GLuint vao = 0, vbo = 0, ibo = 0;
    };
    Buffers textured, plain;  // corners shared by position and texture coordinate, or by position
    struct Range {
      int firstIndex, indexCount;
    };
    std::vector<Range> parts;            // index ranges, the same in both forms
    std::vector<std::uint32_t> partIds;  // batching ids, unique across meshes
    Vec3 centre{0};
    float radius = 0;
  };
  struct Instance {  // what the mesh program reads per instance (attributes 3..9)
    float model[16];
    float color[4];
    float emission[4];
    float uv[4];
  };
  using Details = std::array<GpuMesh*, 3>;  // by MeshDetail: drawn finer the nearer it is
  struct Candidate {  // a mesh renderer the scene shows this frame
    const Details* details;
    Vec3 centre;
    float radius;
    std::uint32_t firstInstance;
    std::uint32_t parts;
  };
  struct DrawItem {
    std::uint64_t key;
    std::uint32_t instance;
    float distance;  // near ones first within a batch: hidden pixels are then not shaded
    bool operator<(const DrawItem& o) const { return key != o.key ? key < o.key : distance < o.distance; }
  };
  struct Run {  // one instanced draw of a mesh part
    std::uint64_t key;
    std::uint32_t first, count;  // its instances in sorted_
  };
  struct Scenery {  // the light, fog and sky every camera uses
    Vec3 sunDir, sunColor, ambient, fogColor;
    Vec2 fogRange;
  };

  /// The batching key with its program swapped for the form that draws small meshes:
  /// across an object under a twentieth of its distance the fog hardly changes.
  static std::uint64_t smallForm(std::uint64_t key);
  void gather(Object& o, float dt);
  void gatherMesh(const MeshRenderer& r);
  const Details& meshFor(const MeshRenderer& r, Vec3& extraScale);
  GpuMesh* meshByKey(const std::string& key, const std::string& name, float tube, MeshDetail detail);
  GpuMesh* upload(const std::string& key, const MeshData& data);
  static GpuMesh::Buffers uploadBuffers(const IndexedMesh& shared);
  void drawCamera(const Camera& cam, bool first, Vec2 screen);
  void buildRuns();
  void drawInstances(const Run& run);
  void drawParticles(const Mat4& viewProj, const Mat4& view);
  void setSceneUniforms(const ProgramSlot& p, const Mat4& viewProj, Vec3 camPos, Vec3 skyColor);
  void drawUi(Vec2 screen);

  Engine& engine_;
  PlatformBackend& platform_;
  bool gles_ = false;
  RenderStats stats_;
  ProgramSlot programs_[kProgramCount];
  ProgramSlot sky_, particleProgram_;
  GLuint emptyVao_ = 0, instanceVbo_ = 0, particleVao_ = 0, cornerVbo_ = 0, particleVbo_ = 0;
  std::unordered_map<std::string, std::unique_ptr<GpuMesh>> meshes_;
  struct MeshChoice {
    std::string name;
    float tube;
    Details details;
    Vec3 extraScale;
  };
  std::unordered_map<const MeshRenderer*, MeshChoice> meshOf_;
  std::uint32_t nextPartId_ = 1;
  std::unique_ptr<GlTextures> textures_;

  std::vector<Candidate> candidates_;
  std::vector<Instance> instances_;
  std::vector<std::uint64_t> instanceKeys_;  // batching key of each instance, but the mesh part
  std::vector<std::pair<GpuMesh*, int>> partTable_;  // batching id -> mesh and part
  std::vector<DrawItem> items_;
  std::vector<Instance> sorted_;
  std::vector<Run> runs_;
  std::vector<const Camera*> cameras_;
  const Light* light_ = nullptr;
  Scenery scenery_{};
  float pixelAngle_ = 0.001f;  // the angle one pixel of the camera being drawn spans
  std::vector<ParticleQuad> blendedQuads_, additiveQuads_;
  ParticleSystem particles_;

  ImGuiContext* imgui_ = nullptr;
  ImGuiGl imguiGl_;
  UiFonts fonts_;
  std::unique_ptr<CanvasDrawer> canvas_;
};

}  // namespace engine
