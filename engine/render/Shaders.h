#pragma once
// GLSL bodies of the renderer's programs, valid as GLSL 3.30 core and GLSL ES 3.00
// (GlProgram adds the version line).
namespace engine::shaders {

/// Meshes: unit vertices scaled and placed by a per-instance matrix.
extern const char* const kMeshVertex;
/// Fragment programs of the mesh materials: "lit" and "unlit" (which differ in the
/// vertex program, by the UNLIT define; PLAIN for no texture), and "water".
extern const char* const kMeshFragment;
extern const char* const kWaterFragment;
/// The sky gradient behind everything (a full-screen triangle).
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Camera-facing (or water-flat) particle quads.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
/// The interface's triangles (Dear ImGui's draw lists).
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
