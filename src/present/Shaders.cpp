#include "present/Shaders.h"

namespace present::shaders {

// The normal matrix comes with each instance, worked out once per object on the CPU.
// Matte surfaces (most of the screen: ground, road, barriers) take their sun and sky light
// and their haze from the vertices; smooth ones (paint, chrome, glass) are lit per pixel.
// The sun's shadow is looked up per pixel on both.
const char* const meshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aTint;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uTexScale;
uniform vec3 uLightDir;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform float uFogDistance;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vTint;
out vec3 vShadow;
out vec3 vAmbient;
out float vSun;
out float vFog;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = aNormalMatrix * aNormal;
    vec3 n = normalize(vNormal);
    vSun = max(dot(n, -uLightDir), 0.0);
    vAmbient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 d = (uEye - w.xyz) / uFogDistance;
    vFog = 1.0 - exp(-dot(d, d));
    vUv = aUv * uTexScale;
    vTint = aTint;
    vShadow = (uLightViewProj * w).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * w;
})";

const char* const meshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vTint;
in vec3 vShadow;
in vec3 vAmbient;
in float vSun;
in float vFog;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform float uHasTex;
uniform float uShadowOn;
uniform float uSpecular;
uniform float uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform vec3 uFogColor;
out vec4 outColor;
void main() {
    vec3 base = uColor.rgb * vTint;
    if (uHasTex > 0.5) base *= texture(uTex, vUv).rgb;
    if (uUnlit > 0.5) {
        outColor = vec4(base, uColor.a);
        return;
    }
    float sun = vSun;
    vec3 ambient = vAmbient;
    vec3 n = vec3(0.0);
    if (uSpecular > 0.0) {
        n = normalize(vNormal);
        sun = max(dot(n, -uLightDir), 0.0);
        ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    }
    if (uShadowOn > 0.5 && sun > 0.0 && all(greaterThan(vShadow, vec3(0.0))) && all(lessThan(vShadow, vec3(1.0))))
        sun *= texture(uShadowMap, vec3(vShadow.xy, vShadow.z - 0.0004));
    vec3 c = base * (ambient + uLightColor * sun);
    if (uSpecular > 0.0 && sun > 0.0) {
        vec3 h = normalize(normalize(uEye - vWorld) - uLightDir);
        c += uLightColor * (uSpecular * sun * pow(max(dot(n, h), 0.0), 48.0));
    }
    outColor = vec4(mix(c, uFogColor, vFog), uColor.a);
})";

const char* const depthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPos, 1.0)); })";

const char* const depthFragment = R"(#version 330 core
void main() {})";

// Drawn after the solid world at the far plane, so only uncovered pixels pay for it.
const char* const skyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
})";

const char* const skyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform sampler2D uClouds;
uniform float uCloudsOn;
uniform float uTime;
out vec4 outColor;
void main() {
    vec3 d = normalize(vRay);
    float up = max(d.y, 0.0);
    vec3 c = mix(uHorizon, uZenith, pow(up, 0.6));
    float s = max(dot(d, -uSunDir), 0.0);
    c += uSunColor * (0.35 * pow(s, 12.0) + 2.0 * smoothstep(0.9985, 0.9995, s));
    if (uCloudsOn > 0.5 && d.y > 0.02) {
        vec2 uv = d.xz / (d.y + 0.15) * 0.18 + vec2(uTime * 0.002, 0.0);
        float cover = texture(uClouds, uv).r * smoothstep(0.02, 0.25, d.y);
        c = mix(c, vec3(1.0, 0.98, 0.95), cover * 0.85);
    }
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

const char* const blitFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform float uAlpha;
out vec4 outColor;
void main() { outColor = vec4(texture(uTex, vUv).rgb, uAlpha); })";

}  // namespace present::shaders
