#pragma once
// GLSL 330 core sources of the OpenGL backend. Lighting is computed in linear
// light: colours arrive in sRGB, are linearised in the shader, and the result
// is encoded back to sRGB on output. The transfer curve is gamma 2 (square
// and square root) rather than sRGB's exact curve: within a few percent of
// it, and a software rasteriser pays for pow() on every pixel.

namespace rc::glsl {

/// Put first in every shader, before the variant's #defines.
inline constexpr const char* kVersion = "#version 330 core\n";

inline constexpr const char* kCommon = R"(
vec3 toLinear(vec3 c) { return c * c; }
vec3 toSrgb(vec3 c) { return sqrt(clamp(c, 0.0, 1.0)); }
// Leaves light below 0.8 as it is and rolls brighter light off towards 1, so
// a saturated colour in full sun keeps its hue instead of clipping flat.
vec3 shoulder(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return min(c, vec3(0.8)) + 0.2 * over / (over + 0.2);
}
)";

// The mesh shaders come in variants chosen by #defines: HAS_TEXTURE, LIT,
// SPECULAR and SHADOWS (WIDE_PCF), or VERTEX_LIGHT in place of LIT. A variant
// leaves out what a material or quality level does not use, which matters on
// a software rasteriser where every instruction is paid for per pixel.
// VERTEX_LIGHT works out the sun and the ambient light per vertex for both
// faces; on a flat face that is the same light a pixel would get.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProj;
uniform vec4 uBaseColor;     // sRGB
uniform mat4 uLightViewProj;
uniform vec4 uUvTransform;   // tiling xy, offset zw
uniform float uNormalOffset; // metres: shadow lookup pushed off the surface
out vec3 vWorld;
#ifdef VERTEX_LIGHT
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vLightFront;        // linear: light falling on the front face
out vec3 vLightBack;         // and on the back face, for double-sided materials
#endif
#ifdef LIT
out vec3 vNormal;
#endif
#ifdef HAS_TEXTURE
out vec2 vUv;
#endif
out vec4 vColor;             // linear rgb, alpha
#ifdef SHADOWS
out vec4 vShadow;
#endif
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  // Transforms are rotation and scale: dividing by the squared axis scales
  // gives the inverse-transpose without inverting a matrix per vertex.
  mat3 m = mat3(iModel);
  vec3 invScale2 = 1.0 / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (aNormal * invScale2));
  vWorld = world.xyz;
#ifdef LIT
  vNormal = n;
#endif
#ifdef VERTEX_LIGHT
  float ndl = dot(n, uToLight);
  vLightFront = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uLightColor * max(ndl, 0.0);
  vLightBack = mix(uAmbientGround, uAmbientSky, 0.5 - n.y * 0.5) + uLightColor * max(-ndl, 0.0);
#endif
#ifdef HAS_TEXTURE
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
  vec4 c = uBaseColor * aColor * iTint;
  vColor = vec4(toLinear(c.rgb), c.a);
#ifdef SHADOWS
  vShadow = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
#endif
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
#ifdef LIT
in vec3 vNormal;
#endif
#ifdef VERTEX_LIGHT
in vec3 vLightFront;
in vec3 vLightBack;
#endif
#ifdef HAS_TEXTURE
in vec2 vUv;
#endif
in vec4 vColor;
#ifdef SHADOWS
in vec4 vShadow;
#endif
uniform vec3 uEmissive;      // linear rgb * intensity
uniform sampler2D uTexture;
uniform float uSpecular;
uniform vec3 uEye;
uniform vec3 uToLight;
uniform vec3 uLightColor;    // linear, times intensity; zero when the light is off
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowDistance;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uDrawDistance;  // metres: surfaces melt into the fog before it
out vec4 fragColor;

#ifdef SHADOWS
// PCF: each lookup compares and blends the 2x2 nearest texels in hardware;
// WIDE_PCF takes four such lookups half a texel apart (a 3x3 texel footprint).
// The shadow fades out towards the end of the shadow distance.
float shadowFactor(float distance) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
#ifdef WIDE_PCF
  vec2 o = vec2(0.5 * uShadowTexel);
  float sum = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z)));
#else
  float sum = texture(uShadowMap, p);
#endif
  return mix(sum, 1.0, smoothstep(uShadowDistance * 0.8, uShadowDistance, distance));
}
#endif

void main() {
  vec4 base = vColor;
#ifdef HAS_TEXTURE
  vec4 t = texture(uTexture, vUv);
  base *= vec4(toLinear(t.rgb), t.a);
#endif
  vec3 color = base.rgb;
  vec3 toEye = uEye - vWorld;
  float distance = length(toEye);
#ifdef LIT
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, uToLight), 0.0);
#ifdef SHADOWS
  float lit = ndl > 0.0 ? shadowFactor(distance) : 1.0;
#else
  float lit = 1.0;
#endif
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  color = base.rgb * (ambient + uLightColor * ndl * lit);
#ifdef SPECULAR
  // Blinn-Phong with exponent 48, as exp2 of a line through 1 (close to pow near the peak).
  vec3 h = normalize(uToLight + toEye / max(distance, 1e-4));
  float spec = exp2(69.25 * (max(dot(n, h), 0.0) - 1.0)) * uSpecular * ndl;
  color += uLightColor * spec * lit;
#endif
  color = shoulder(color);
#endif
#ifdef VERTEX_LIGHT
  color = shoulder(base.rgb * (gl_FrontFacing ? vLightFront : vLightBack));
#endif
  color += uEmissive;
  // Distance fog, and a fade to the fog colour over the last quarter of the
  // draw distance so far objects do not pop in and out at its edge.
  float clearness = min(exp(-uFogDensity * distance), 1.0 - smoothstep(0.75 * uDrawDistance, uDrawDistance, distance));
  color = mix(uFogColor, color, clearness);
  fragColor = vec4(toSrgb(color), base.a);
}
)";

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

inline constexpr const char* kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in mat4 iModel;
uniform mat4 uViewProj;
uniform vec3 uCenter;        // mesh space
uniform float uWidthPixels;
uniform float uViewportHeight;
uniform float uProjectionScaleY;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vec3 centre = (iModel * vec4(uCenter, 1.0)).xyz;
  // Pushing out from the centre (not along normals) keeps hard corners closed.
  vec3 away = world.xyz - centre;
  away = length(away) > 1e-5 ? normalize(away) : normalize(mat3(iModel) * aNormal);
  vec4 clip = uViewProj * world;
  float metresPerPixel = 2.0 * clip.w / (uViewportHeight * uProjectionScaleY);
  world.xyz += away * uWidthPixels * metresPerPixel;
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kFlatFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// The sky is a dome around the camera (a sphere mesh drawn at the far plane
// with the view's rotation only). Everything smooth in it (the gradient, the
// wide glow around the sun, where the clouds are) is worked out per vertex,
// so its pixels cost one cloud lookup at most; the sun's disc and tight halo
// are a small additive quad of their own.
inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;  // projection times the view's rotation
uniform vec3 uZenith;    // linear, like the other colours here
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uSharpness;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunGlow;
uniform float uCloudScale;
uniform vec2 uCloudOffset;
out vec3 vColor;      // sRGB
out vec2 vCloudUv;
out float vCloudFade;
out vec3 vCloudLight; // sRGB, sunlight on the clouds
void main() {
  vec3 dir = normalize(aPosition);
  float h = dir.y;
  vec3 sky = h >= 0.0 ? mix(uHorizon, uZenith, 1.0 - exp(-h * uSharpness))
                      : mix(uHorizon, uGround, 1.0 - exp(h * uSharpness * 6.0));
  float c = max(dot(dir, uToSun), 0.0);
  float c2 = c * c;
  float c4 = c2 * c2;
  float above = clamp(h * 25.0 + 0.5, 0.0, 1.0);
  sky += uSunColor * uSunGlow * 0.35 * c4 * c4 * c4 * mix(0.4, 1.0, above);
  vColor = toSrgb(sky);
  vCloudUv = dir.xz / (max(h, 0.0) + 0.08) * 0.12 * uCloudScale + uCloudOffset;
  vCloudFade = smoothstep(0.0, 0.12, h);
  vCloudLight = toSrgb(uSunColor * 0.12 * c4 * c2);
  gl_Position = (uViewProj * vec4(dir, 1.0)).xyww;
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vColor;
in vec2 vCloudUv;
in float vCloudFade;
in vec3 vCloudLight;
uniform float uCloudCover;
uniform vec3 uCloudColor;      // sRGB
uniform sampler2D uCloudNoise; // tiling noise, 0..1 in red
out vec4 fragColor;
void main() {
  vec3 sky = vColor;
#ifdef CLOUDS
  float n = texture(uCloudNoise, vCloudUv).r;
  float cover = smoothstep(1.0 - uCloudCover - 0.05, 1.3 - uCloudCover, n) * vCloudFade;
  vec3 cloud = uCloudColor * mix(0.8, 1.0, smoothstep(0.35, 0.75, n)) + vCloudLight;
  sky = mix(sky, cloud, cover * 0.92);
#endif
  fragColor = vec4(sky, 1.0);
}
)";

// Edge smoothing after the scene is drawn, for renderers where multisampling
// costs too much (a software rasteriser shades every sample's coverage). It
// finds the local edge direction from the luma of four bilinear corner taps
// and blends along it; flat areas return after the first five taps.
inline constexpr const char* kScreenVertex = R"(
out vec2 vUv;
void main() {
  // One triangle over the whole screen.
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kEdgeSmoothFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;  // sRGB-encoded, filtered linearly
uniform vec2 uTexel;       // 1 / size
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec3 m = texture(uScene, vUv).rgb;
  float lNW = luma(texture(uScene, vUv + vec2(-0.5, -0.5) * uTexel).rgb);
  float lNE = luma(texture(uScene, vUv + vec2(0.5, -0.5) * uTexel).rgb);
  float lSW = luma(texture(uScene, vUv + vec2(-0.5, 0.5) * uTexel).rgb);
  float lSE = luma(texture(uScene, vUv + vec2(0.5, 0.5) * uTexel).rgb);
  float lM = luma(m);
  float lMin = min(min(lNW, lNE), min(lSW, lSE));
  float lMax = max(max(lNW, lNE), max(lSW, lSE));
  if (max(lMax, lM) - min(lMin, lM) < max(0.05, max(lMax, lM) * 0.125)) {
    fragColor = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2((lSW + lSE) - (lNW + lNE), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (texture(uScene, vUv - dir * (1.0 / 6.0)).rgb +
                  texture(uScene, vUv + dir * (1.0 / 6.0)).rgb);
  vec3 b = 0.5 * a + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb +
                             texture(uScene, vUv + dir * 0.5).rgb);
  float lB = luma(b);
  fragColor = vec4(lB < lMin || lB > lMax ? a : b, 1.0);
}
)";

// The sun: a quad around its direction, added onto the sky. It reads the
// cloud field too, so clouds pass in front of it.
inline constexpr const char* kSunVertex = R"(
uniform mat4 uViewProj;   // projection times the view's rotation
uniform vec3 uToSun;
uniform vec3 uRight;      // unit, across the sun direction
uniform vec3 uUp;
uniform float uExtent;    // tangent of the quad's angular half-size
uniform float uCloudScale;
uniform vec2 uCloudOffset;
out vec2 vLocal;          // -1..1 across the quad
out vec2 vCloudUv;
out float vCloudFade;
out float vAbove;
void main() {
  vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - 1.0;
  vec3 dir = normalize(uToSun + (corner.x * uRight + corner.y * uUp) * uExtent);
  vLocal = corner;
  vCloudUv = dir.xz / (max(dir.y, 0.0) + 0.08) * 0.12 * uCloudScale + uCloudOffset;
  vCloudFade = smoothstep(0.0, 0.12, dir.y);
  vAbove = clamp(dir.y * 25.0 + 0.5, 0.0, 1.0);
  gl_Position = (uViewProj * vec4(dir, 1.0)).xyww;
}
)";

inline constexpr const char* kSunFragment = R"(
in vec2 vLocal;
in vec2 vCloudUv;
in float vCloudFade;
in float vAbove;
uniform float uAngle;     // radians from the centre to the quad's edge
uniform float uSunRadius; // radians
uniform vec3 uSunColor;   // sRGB
uniform float uSunGlow;
uniform float uCloudCover;
uniform sampler2D uCloudNoise;
out vec4 fragColor;
void main() {
  float r = length(vLocal) * uAngle;
  float disc = 1.0 - smoothstep(uSunRadius * 0.8, uSunRadius, r);
  float halo = uSunGlow * 0.8 * exp(-220.0 * r * r);
  float light = (disc * 2.0 + halo) * vAbove;
#ifdef CLOUDS
  float n = texture(uCloudNoise, vCloudUv).r;
  light *= 1.0 - 0.97 * smoothstep(1.0 - uCloudCover - 0.05, 1.3 - uCloudCover, n) * vCloudFade;
#endif
  fragColor = vec4(uSunColor * light, 1.0);
}
)";

inline constexpr const char* kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kColorFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (c.a < 0.004) discard;
  fragColor = c;
}
)";

inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vPixel;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vClip;
void main() {
  vPixel = aPosition;
  vUv = aUv;
  vColor = aColor;
  vClip = aClip;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(
in vec2 vPixel;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vClip;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  if (vPixel.x < vClip.x || vPixel.y < vClip.y || vPixel.x >= vClip.z || vPixel.y >= vClip.w) discard;
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace rc::glsl
