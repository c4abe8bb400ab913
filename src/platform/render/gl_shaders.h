#pragma once
// GLSL 330 core sources of the OpenGL backend. Lighting is computed in linear
// light: colours arrive in sRGB, are linearised in the shader, and the result
// is encoded back to sRGB on output.

namespace rc::glsl {

inline constexpr const char* kCommon = R"(
#version 330 core
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toSrgb(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }
)";

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uUvTransform;   // tiling xy, offset zw
uniform float uNormalOffset; // metres: shadow lookup pushed off the surface
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vec3 n = normalize(transpose(inverse(mat3(iModel))) * aNormal);
  vWorld = world.xyz;
  vNormal = n;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor * iTint;
  vShadow = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uBaseColor;
uniform vec4 uEmissive;      // linear rgb * intensity
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform int uLit;
uniform float uSpecular;
uniform vec3 uEye;
uniform vec3 uToLight;
uniform vec3 uLightColor;    // linear, times intensity; zero when the light is off
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uShadowOn;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform int uPcfRadius;
uniform float uShadowDistance;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;

float shadowFactor(float distance) {
  if (uShadowOn == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  float sum = 0.0;
  float taps = 0.0;
  for (int y = -uPcfRadius; y <= uPcfRadius; ++y) {
    for (int x = -uPcfRadius; x <= uPcfRadius; ++x) {
      sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - 0.0005));
      taps += 1.0;
    }
  }
  float fade = smoothstep(uShadowDistance * 0.8, uShadowDistance, distance);
  return mix(sum / taps, 1.0, fade);
}

void main() {
  vec4 base = vec4(toLinear(uBaseColor.rgb * vColor.rgb), uBaseColor.a * vColor.a);
  if (uHasTexture != 0) {
    vec4 t = texture(uTexture, vUv);
    base *= vec4(toLinear(t.rgb), t.a);
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float distance = length(uEye - vWorld);
  vec3 color = base.rgb;
  if (uLit != 0) {
    float ndl = max(dot(n, uToLight), 0.0);
    float lit = ndl > 0.0 ? shadowFactor(distance) : 1.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(uToLight + (uEye - vWorld) / max(distance, 1e-4));
    float spec = pow(max(dot(n, h), 0.0), 48.0) * uSpecular * ndl;
    color = base.rgb * (ambient + uLightColor * ndl * lit) + uLightColor * spec * lit;
  }
  color += uEmissive.rgb;
  color = mix(uFogColor, color, exp(-uFogDensity * distance));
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

inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;  // of the view's rotation only
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uSharpness;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunSize;        // radians
uniform float uSunGlow;
uniform float uCloudCover;
uniform vec3 uCloudColor;
uniform float uCloudScale;
uniform vec2 uCloudOffset;
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p) {
  float sum = 0.0;
  float amp = 0.5;
  for (int i = 0; i < 5; ++i) {
    sum += amp * noise(p);
    p = p * 2.03 + vec2(17.1, 9.2);
    amp *= 0.5;
  }
  return sum;
}

void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w);
  float h = dir.y;
  vec3 sky;
  if (h >= 0.0) {
    sky = mix(uHorizon, uZenith, 1.0 - exp(-h * uSharpness));
  } else {
    sky = mix(uHorizon, uGround, 1.0 - exp(h * uSharpness * 6.0));
  }
  float cosSun = dot(dir, uToSun);
  float angle = acos(clamp(cosSun, -1.0, 1.0));
  float above = smoothstep(-0.02, 0.02, h);
  float disc = (1.0 - smoothstep(uSunSize * 0.8, uSunSize, angle)) * above;
  float glow = uSunGlow * (pow(max(cosSun, 0.0), 200.0) * 1.5 + pow(max(cosSun, 0.0), 12.0) * 0.35);
  sky += uSunColor * (glow * mix(0.4, 1.0, above) + disc * 3.0);
  if (uCloudCover > 0.0 && h > 0.0) {
    vec2 uv = dir.xz / (h + 0.08) * 0.6 * uCloudScale + uCloudOffset;
    float n = fbm(uv);
    float cover = smoothstep(1.0 - uCloudCover - 0.05, 1.05 - uCloudCover * 0.6, n);
    cover *= smoothstep(0.0, 0.12, h);
    float shade = mix(0.72, 1.0, smoothstep(0.3, 0.8, fbm(uv * 1.7 + 3.0)));
    vec3 cloud = uCloudColor * shade + uSunColor * 0.25 * pow(max(cosSun, 0.0), 6.0);
    sky = mix(sky, cloud, cover * 0.92);
  }
  fragColor = vec4(toSrgb(sky), 1.0);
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
