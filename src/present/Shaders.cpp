#include "present/Shaders.h"

namespace present::shaders {

// One source, built in variants by the defines the renderer puts in front of it: SMOOTH
// (paint, chrome, glass: lit per pixel with a highlight), TEXTURED, SHADOWED (the sun's
// shadow map is looked up) and UNLIT (flat colour: the dark discs under trucks). Matte
// surfaces, most of the screen, take their sun, sky light and haze from the vertices, so
// their pixels do one texture fetch, one shadow look-up and a multiply-add: on a software
// rasteriser every instruction of a pixel is paid for a million times a frame. The normal
// matrix comes with each instance, worked out once per object on the CPU.
//
// What goes from the vertices to the pixels is packed into as few vec4s as it fits: the
// rasteriser keeps every triangle of a frame with a plane for each vec4, and works them out
// on the thread that submits the draws. Without the shadow map the sun and the sky light
// travel as one sum.
const char* const meshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTint;  // 10 bits a channel and a power of two
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uTexScale;
uniform float uGroundUv;  // over 0: uv is the position's (x, z) over it
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDistance;
#if defined(SMOOTH)
out vec4 vWorldFog;  // position in the world; share of haze
out vec4 vNormalU;   // normal; texture u
out vec4 vTintV;     // tint; texture v
#ifdef SHADOWED
out vec3 vShadow;    // place in the sun's map
#endif
#elif defined(SHADOWED)
out vec4 vLitFog;    // sky light; share of haze
out vec4 vSunU;      // sunlight; texture u
out vec4 vShadowV;   // place in the sun's map; texture v
#else
out vec4 vLightU;    // sky light and sunlight; texture u
out vec4 vHazeV;     // haze; texture v
#endif
void main() {
    vec3 tint = aTint.rgb * (exp2(aTint.a) / 1023.0);
    vec4 w = aModel * vec4(aPos, 1.0);
    vec3 d = (uEye - w.xyz) / uFogDistance;
    float fog = 1.0 - exp(-dot(d, d));
    vec2 uv = (uGroundUv > 0.0 ? aPos.xz / uGroundUv : aUv) * uTexScale;
    gl_Position = uViewProj * w;
#ifdef SHADOWED
    vec3 shadow = (uLightViewProj * w).xyz * 0.5 + 0.5;
#endif
#ifdef SMOOTH
    vWorldFog = vec4(w.xyz, fog);
    vNormalU = vec4(aNormalMatrix * aNormal, uv.x);
    vTintV = vec4(tint, uv.y);
#ifdef SHADOWED
    vShadow = shadow;
#endif
#else
    vec3 n = normalize(aNormalMatrix * aNormal);
    float clear = 1.0 - fog;
    vec3 lit = tint * mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * clear;
    vec3 sunLit = tint * uLightColor * (max(dot(n, -uLightDir), 0.0) * clear);
#ifdef SHADOWED
    vLitFog = vec4(lit, fog);
    vSunU = vec4(sunLit, uv.x);
    vShadowV = vec4(shadow, uv.y);
#else
    vLightU = vec4(lit + sunLit, uv.x);
    vHazeV = vec4(uFogColor * fog, uv.y);
#endif
#endif
})";

const char* const meshFragment = R"(#version 330 core
#if defined(SMOOTH)
in vec4 vWorldFog;
in vec4 vNormalU;
in vec4 vTintV;
#ifdef SHADOWED
in vec3 vShadow;
#endif
#elif defined(SHADOWED)
in vec4 vLitFog;
in vec4 vSunU;
in vec4 vShadowV;
#else
in vec4 vLightU;
in vec4 vHazeV;
#endif
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform float uSpecular;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform vec3 uFogColor;
out vec4 outColor;
float sunShare(vec3 s) {
    if (all(greaterThan(s, vec3(0.0))) && all(lessThan(s, vec3(1.0))))
        return texture(uShadowMap, vec3(s.xy, s.z - 0.0004));
    return 1.0;
}
void main() {
#if defined(SMOOTH)
    vec2 uv = vec2(vNormalU.w, vTintV.w);
#elif defined(SHADOWED)
    vec2 uv = vec2(vSunU.w, vShadowV.w);
#else
    vec2 uv = vec2(vLightU.w, vHazeV.w);
#endif
    vec3 base = uColor.rgb;
#ifdef TEXTURED
    base *= texture(uTex, uv).rgb;
#endif
#if defined(UNLIT)
    outColor = vec4(base, uColor.a);
#elif defined(SMOOTH)
    base *= vTintV.rgb;
    vec3 n = normalize(vNormalU.xyz);
    float sun = max(dot(n, -uLightDir), 0.0);
#ifdef SHADOWED
    if (sun > 0.0) sun *= sunShare(vShadow);
#endif
    vec3 c = base * (mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uLightColor * sun);
    if (sun > 0.0) {
        vec3 h = normalize(normalize(uEye - vWorldFog.xyz) - uLightDir);
        // the highlight's cosine to the 48th power, as (x^16)^3: six products cost a software
        // rasteriser less than pow's logarithm and exponential
        float x = max(dot(n, h), 0.0), x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8;
        c += uLightColor * (uSpecular * sun * (x16 * x16 * x16));
    }
    outColor = vec4(mix(c, uFogColor, vWorldFog.w), uColor.a);
#elif defined(SHADOWED)
    outColor = vec4(base * (vLitFog.rgb + vSunU.rgb * sunShare(vShadowV.xyz)) + uFogColor * vLitFog.w, uColor.a);
#else
    outColor = vec4(base * vLightU.rgb + vHazeV.rgb, uColor.a);
#endif
})";

const char* const depthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPos, 1.0)); })";

const char* const depthFragment = R"(#version 330 core
void main() {})";

// Drawn after the solid world at the far plane, so only uncovered pixels pay for it. A
// grid over the screen (cells from gl_VertexID alone) works out the gradient, the glow
// around the sun and where the clouds lie at its corners; a pixel adds only the sun's disc
// and one look into the clouds. Below the horizon it is the horizon's colour and the glow.
// Built with SUN_DISC for the views the disc shows in; without, a pixel of clear sky is its
// corners' colour alone.
const int skyColumns = 32, skyRows = 18;
const float skyGlow = 0.35f, skyGlowPower = 12.0f;
const float sunDiscRim = 0.9985f;  // where the pixels below fade the disc in
const char* const skyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uCloudsOn;
uniform float uTime;
uniform vec2 uGlow;  // the glow's share of the sun's colour; the power of its falloff
out vec3 vRay;
out vec3 vColor;
out vec2 vUv;
out float vCover;
const int columns = 32;
const int rows = 18;
void main() {
    const ivec2 corners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
    int cell = gl_VertexID / 6;
    ivec2 at = ivec2(cell % columns, cell / columns) + corners[gl_VertexID % 6];
    vec2 p = vec2(at) / vec2(float(columns), float(rows)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    vec3 d = normalize(vRay);
    vColor = mix(uHorizon, uZenith, pow(max(d.y, 0.0), 0.6)) +
             uSunColor * (uGlow.x * pow(max(dot(d, -uSunDir), 0.0), uGlow.y));
    vUv = d.xz / (max(d.y, 0.0) + 0.15) * 0.18 + vec2(uTime * 0.002, 0.0);
    vCover = uCloudsOn * 0.85 * smoothstep(0.02, 0.25, d.y);
    gl_Position = vec4(p, 1.0, 1.0);
})";

const char* const skyFragment = R"(#version 330 core
in vec3 vRay;
in vec3 vColor;
in vec2 vUv;
in float vCover;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform sampler2D uClouds;
out vec4 outColor;
void main() {
#ifdef SUN_DISC
    float s = dot(normalize(vRay), -uSunDir);
    vec3 c = vColor + uSunColor * (2.0 * smoothstep(0.9985, 0.9995, s));
#else
    vec3 c = vColor;
#endif
    if (vCover > 0.0) c = mix(c, vec3(1.0, 0.98, 0.95), texture(uClouds, vUv).r * vCover);
    outColor = vec4(c, 1.0);
})";

// A triangle that covers the screen, from gl_VertexID alone.
const char* const blitVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

// The motion blur's trail over the frame: none in the middle, where the player's truck is,
// more towards the edges. uAspect is the picture's width over its height.
const char* const blitFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform float uAlpha;
uniform float uAspect;
out vec4 outColor;
void main() {
    float edge = smoothstep(0.2, 0.75, length((vUv - vec2(0.5, 0.4)) * vec2(uAspect, 1.0)));
    outColor = vec4(texture(uTex, vUv).rgb, uAlpha * edge);
})";

}  // namespace present::shaders
