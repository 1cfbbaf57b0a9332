#pragma once

// GLSL 3.30 sources of the world's programs.
namespace present::shaders {

extern const char* const meshVertex;
extern const char* const meshFragment;
extern const char* const depthVertex;
extern const char* const depthFragment;
// the sky is a grid of skyColumns x skyRows cells of two triangles each
extern const int skyColumns, skyRows;
// the glow round the sun: its share of the sun's colour, and the power of the cosine it falls off by
extern const float skyGlow, skyGlowPower;
// the cosine of the sun's angle to the furthest point of its disc
extern const float sunDiscRim;
extern const char* const skyVertex;
extern const char* const skyFragment;
extern const char* const blitVertex;
extern const char* const blitFragment;

}  // namespace present::shaders
