#include "engine/render/Shaders.h"

// Written for a software rasteriser as much as for a GPU: flat faces are lit once per
// corner and pass one colour without interpolation, and the water works its ripples out
// with a few multiply-adds per wave, which costs a software rasteriser far less than
// reading a mipmapped normal map.
namespace engine::shaders {

#define ZK_SCENE_UNIFORMS                                                         \
  "uniform vec3 uSunDir;\n"     /* the way the sunlight travels */                \
  "uniform vec3 uSunColor;\n"                                                     \
  "uniform vec3 uAmbient;\n"                                                      \
  "uniform vec3 uSkyColor;\n"   /* the zenith */                                  \
  "uniform vec3 uFogColor;\n"   /* also the horizon */                            \
  "uniform vec2 uFogRange;\n"                                                     \
  "uniform vec3 uCamPos;\n"                                                       \
  "uniform float uTime;\n"                                                        \
  "float fogAt(float d) {\n"                                                      \
  "  return clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);\n" \
  "}\n"

// Defines: WATER (the sea), UNLIT (no light), PLAIN (no texture), SMALL (meshes small
// on screen: their fog too is worked out per corner, as it hardly changes across them).
// The ripples of the sea: waves across one 10 m tile (whole numbers of periods, so the
// tile repeats seamlessly) and their heights.
#define ZK_RIPPLES                                                                \
  "const vec4 kRippleX = vec4(3.0, -2.0, 5.0, 1.0);\n"                          \
  "const vec4 kRippleY = vec4(1.0, 3.0, -4.0, 7.0);\n"                          \
  "const vec4 kRippleHeight = vec4(0.5, 0.35, 0.2, 0.15);\n"

const char* const kMeshVertex = ZK_SCENE_UNIFORMS ZK_RIPPLES R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iUv;
uniform mat4 uViewProj;
flat out vec4 vColor;  // lit colour and alpha
#ifndef SMALL
out vec3 vView;        // to the camera: fog per pixel stays right across a sea-sized face
#endif
#if defined(WATER)
out vec2 vUv;
out vec3 vHalf;
// What is the same all over one sea, worked out at its corners rather than per pixel.
flat out vec3 vBodyLit;  // its colour lit by the sky and the part of the sun every ripple gets
flat out vec3 vBodySun;  // and by the sun, to scale with how much a ripple faces it
flat out vec3 vSkyRise;  // from the horizon's colour to the zenith's
flat out vec2 vFogMap;   // distance to fog: fog = clamp(d * x + y, 0, 1)
flat out vec4 vPhaseA;     // each ripple's phase where the tile starts, in turns
flat out vec4 vPhaseB;
flat out float vFootprint;  // tiles a pixel spans on the sea, per square metre of distance
uniform float uPixel;       // the angle one pixel spans
#elif !defined(PLAIN)
flat out vec3 vEmission;  // added after the texture (with SMALL, the fog too)
out vec2 vUv;
#endif
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  vec3 view = uCamPos - world.xyz;
#ifndef SMALL
  vView = view;
#endif
#if defined(WATER)
  vColor = iColor;
  // Ripples tile every 10 m; the material's offset scrolls them, its scale repeats them.
  vUv = world.xz * 0.1 * iUv.zw + iUv.xy;
  vHalf = normalize(normalize(view) - uSunDir);
  vBodyLit = iColor.rgb * (uAmbient + 0.35 * uSunColor);
  vBodySun = iColor.rgb * (0.5 * uSunColor);
  vSkyRise = uSkyColor - uFogColor;
  float fogSpan = 1.0 / max(uFogRange.y - uFogRange.x, 0.001);
  vFogMap = vec2(fogSpan, -uFogRange.x * fogSpan);
  // Two layers of four ripples drift across each other with the clock (the second
  // 1.7 times finer); the phases are the same over the whole sea, so they come flat.
  vec2 driftA = uTime * vec2(0.021, 0.008), driftB = uTime * vec2(-0.013, 0.024);
  vPhaseA = kRippleX * driftA.x + kRippleY * driftA.y + vec4(0.0, 0.21, 0.33, 0.11);
  vPhaseB = kRippleX * driftB.x + kRippleY * driftB.y + vec4(0.5, 0.9, 0.3, 0.1);
  // A pixel at distance d from a camera h above the sea spans about d * d / h * uPixel
  // along the view: the long side of its footprint, which a mipmap would go by.
  vFootprint = uPixel * 0.1 * max(iUv.z, iUv.w) / max(view.y, 0.5);
#elif defined(UNLIT)
  vColor = iColor;
#else
  // Faces are flat, so their light is worked out once per corner, not per pixel.
  // Sizes scale meshes unevenly: the normal goes through the inverse transpose, which
  // for a rotation times a scale is the matrix itself with each axis divided by its
  // squared length (cheaper than inverting per vertex).
  mat3 m = mat3(iModel);
  vec3 axes2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (aNormal / axes2));
  float sun = max(dot(n, -uSunDir), 0.0);
  // Faces turned to the sky get more of it than faces turned to the water, and the
  // sides in shadow a little light bounced from the sea, so flat faces read apart.
  float sky = 0.6 + 0.25 * (n.y + 1.0);
  float bounce = max(dot(n.xz, normalize(uSunDir.xz + vec2(1e-4))), 0.0) * 0.3;
  vColor = vec4(iColor.rgb * (uAmbient * (sky + bounce) + uSunColor * sun), iColor.a);
#endif
#if defined(PLAIN)
  vColor.rgb += iEmission.rgb;  // no texture to multiply first
#ifdef SMALL
  vColor.rgb = mix(vColor.rgb, uFogColor, fogAt(length(view)));
#endif
#elif !defined(WATER)
  vEmission = iEmission.rgb;
  vUv = aUv * iUv.zw + iUv.xy;
#ifdef SMALL
  // mix(c * tex + e, fog, f) = c * (1 - f) * tex + mix(e, fog, f)
  float f = fogAt(length(view));
  vColor.rgb *= 1.0 - f;
  vEmission = mix(vEmission, uFogColor, f);
#endif
#endif
  gl_Position = uViewProj * world;
}
)";

// Lit and unlit meshes: the colour comes lit from the corners; a texture multiplies it.
// SMALL: the fog came with the colours from the corners.
const char* const kMeshFragment = ZK_SCENE_UNIFORMS R"(
flat in vec4 vColor;
#ifndef SMALL
in vec3 vView;
#endif
#ifndef PLAIN
flat in vec3 vEmission;
in vec2 vUv;
uniform sampler2D uTex;
#endif
out vec4 fragColor;
void main() {
#ifdef PLAIN
  vec3 c = vColor.rgb;
  float a = vColor.a;
#else
  vec4 tex = texture(uTex, vUv);
  vec3 c = vColor.rgb * tex.rgb + vEmission;
  float a = vColor.a * tex.a;
#endif
#ifdef SMALL
  fragColor = vec4(c, a);
#else
  fragColor = vec4(mix(c, uFogColor, fogAt(length(vView))), a);
#endif
}
)";

// Water: two layers of ripples drift across each other with the clock; the surface
// mirrors the sky by the Fresnel term and glints where it faces the sun.
// The view and half vectors come from the vertices: on a plane they vary slowly.
// The sea covers half the screen, so each pixel does only what varies per pixel: the
// vectors are not normalized where a scale on a dot product does the same, and every
// mix with a colour that is the same all over comes ready from the corners.
const char* const kWaterFragment = ZK_SCENE_UNIFORMS ZK_RIPPLES R"(
flat in vec4 vColor;
in vec3 vView;
in vec2 vUv;
in vec3 vHalf;
flat in vec3 vBodyLit;
flat in vec3 vBodySun;
flat in vec3 vSkyRise;
flat in vec2 vFogMap;
flat in vec4 vPhaseA;
flat in vec4 vPhaseB;
flat in float vFootprint;
out vec4 fragColor;
void main() {
  // Each ripple's phase p, wrapped to t in [-0.5, 0.5): the height cos(2 pi p) is about
  // 4|t| - 1, pointed at the crests as water is, and its slope goes with
  // sin(2 pi p) = -sin(2 pi t), about -8 t (1 - 2|t|).
  vec4 ta = fract(kRippleX * vUv.x + kRippleY * vUv.y + vPhaseA) - 0.5;
  vec4 tb = fract((1.7 * kRippleX) * vUv.x + (1.7 * kRippleY) * vUv.y + vPhaseB) - 0.5;
  vec4 aa = abs(ta), ab = abs(tb);
  // Ripples finer than a pixel would flicker: each layer fades out as the footprint
  // grows towards its period, as a mipmapped map would blur it flat.
  float d2 = dot(vView, vView);
  float foot = d2 * vFootprint;
  // A ripple is gone where a pixel spans a whole period of it (|k| periods per tile).
  const vec4 periodsA = vec4(3.162, 3.606, 6.403, 7.071), periodsB = 1.7 * periodsA;
  vec4 fa = max(1.0 - periodsA * foot, 0.0), fb = max(1.0 - periodsB * foot, 0.0);
  vec4 sa = ta * (1.0 - 2.0 * aa) * fa, sb = tb * (1.0 - 2.0 * ab) * fb;
  // slope = -d(height)/d(tile), scaled to the ripples' steepness (0.012 per unit slope).
  const vec4 wx = kRippleHeight * kRippleX * (16.0 * 3.14159265 * 0.012);
  const vec4 wy = kRippleHeight * kRippleY * (16.0 * 3.14159265 * 0.012);
  vec2 slope = -vec2(dot(sa + sb, wx), dot(sa + sb, wy));
  // Each ripple's height 4|t| - 1, times 0.35 as the ripples' heights were always scaled.
  float h = 1.4 * (dot(aa - 0.25, kRippleHeight * fa) + dot(ab - 0.25, kRippleHeight * fb));
  vec3 n = vec3(slope.x, 1.0, slope.y) * inversesqrt(dot(slope, slope) + 1.0);
  float inv = inversesqrt(d2);  // vView * inv: the unit vector to the camera
  float nv = max(dot(n, vView) * inv, 0.0);
  float f = 1.0 - nv;
  float f2 = f * f;
  float fres = 0.034 + 0.816 * f2 * f2 * f;  // (0.04 + 0.96 f^5), 85 % of it mirrored
  float up = 2.0 * nv * n.y - vView.y * inv;  // the height of the mirrored ray
  vec3 sky = uFogColor + vSkyRise * clamp(up * 1.5, 0.0, 1.0);
  float sun = max(dot(n, -uSunDir), 0.0);
  vec3 body = (vBodyLit + vBodySun * sun) * (0.75 + 0.5 * h);
  float g = max(dot(n, vHalf) * inversesqrt(dot(vHalf, vHalf)), 0.0);
  g *= g; g *= g; g *= g; g *= g; g *= g; g *= g; g *= g; g *= g; g *= g;  // a tight glint
  vec3 c = body + (sky - body) * fres + uSunColor * (g * 1.6) + vec3(smoothstep(0.55, 0.8, h) * 0.25);
  float fog = clamp(d2 * inv * vFogMap.x + vFogMap.y, 0.0, 1.0);
  fragColor = vec4(c + (uFogColor - c) * fog, vColor.a);
}
)";

const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uSkyColor;
uniform vec3 uFogColor;
out vec3 vRay;
flat out vec3 vSkyRise;  // from the horizon's colour to the zenith's
void main() {
  vSkyRise = uSkyColor - uFogColor;
  // Corners (-1, -1), (-1, 3), (3, -1): one triangle over the whole screen, wound
  // clockwise like every face the camera is meant to see.
  vec2 p = vec2(float(gl_VertexID & 2), float((gl_VertexID << 1) & 2)) * 2.0 - 1.0;
  // The view ray through each corner; the rasteriser interpolates it across the sky.
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

// The ray is left unnormalized: its length only scales the two dot products.
const char* const kSkyFragment = ZK_SCENE_UNIFORMS R"(
in vec3 vRay;
flat in vec3 vSkyRise;
out vec4 fragColor;
void main() {
  float inv = inversesqrt(dot(vRay, vRay));
  float t = clamp(vRay.y * inv * 2.0, 0.0, 1.0);
  vec3 c = uFogColor + vSkyRise * (t * t * (3.0 - 2.0 * t));  // horizon to zenith over 30 degrees
  float s = max(dot(vRay, -uSunDir) * inv, 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
  float disc = s16 * s16;
  disc *= disc; disc *= disc; disc *= disc; disc *= disc;  // s^512: the sun itself
  fragColor = vec4(c + uSunColor * (disc * 1.5 + s8 * 0.15), 1.0);
}
)";

const char* const kParticleVertex = ZK_SCENE_UNIFORMS R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vCorner;
flat out vec4 vColor;
flat out float vShape;
void main() {
  float c = cos(iParams.z), s = sin(iParams.z);
  vec2 k = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * iPosSize.w;
  // Wakes and ripples lie flat on the water; the rest face the camera.
  vec3 world = iParams.y > 0.5 ? iPosSize.xyz + vec3(k.x, 0.0, k.y)
                               : iPosSize.xyz + uCamRight * k.x + uCamUp * k.y;
  vCorner = aCorner;
  vColor = vec4(mix(iColor.rgb, uFogColor, fogAt(length(world - uCamPos))), iColor.a);
  vShape = iParams.x;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vCorner;
flat in vec4 vColor;
flat in float vShape;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a;
  if (vShape > 1.5) a = 1.0 - smoothstep(0.15, 1.0, d);                // spark: a hot core
  else if (vShape > 0.5) a = 1.0 - smoothstep(0.0, 0.16, abs(d - 0.78)); // ripple ring
  else a = 1.0 - smoothstep(0.35, 1.0, d);                              // soft puff
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// PLAIN: what is drawn with the one-pixel white texture, which would multiply by one.
const char* const kUiFragment = R"(
in vec4 vColor;
out vec4 fragColor;
#ifdef PLAIN
void main() { fragColor = vColor; }
#else
in vec2 vUv;
uniform sampler2D uTex;
void main() { fragColor = vColor * texture(uTex, vUv); }
#endif
)";

#undef ZK_SCENE_UNIFORMS
#undef ZK_RIPPLES

}  // namespace engine::shaders
