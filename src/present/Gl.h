#pragma once

// The renderer's one GL header: desktop OpenGL 3.3 core through epoxy, or WebGL 2 (OpenGL
// ES 3.0) in the browser.
#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// WebGL 2 reads a buffer back, which OpenGL ES 3.0's header leaves out
extern "C" void glGetBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, void* data);
#else
#include <epoxy/gl.h>
#endif

namespace present {

// Every shader is written once, in the GLSL both dialects share; this header takes the
// place of its #version line. ES has no default float precision in fragment shaders.
#ifdef __EMSCRIPTEN__
inline constexpr const char* shaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";
#else
inline constexpr const char* shaderHeader = "#version 330 core\n";
#endif

// Hands `source` to the shader with its own #version line (if any) replaced by shaderHeader.
inline void setShaderSource(unsigned shader, const char* source) {
    const char* body = source;
    if (std::char_traits<char>::compare(body, "#version", std::char_traits<char>::length("#version")) == 0)
        while (*body && *body++ != '\n') {
        }
    const char* parts[] = {shaderHeader, body};
    glShaderSource(shader, 2, parts, nullptr);
}

// How the bound 2D texture is sampled: magnified linearly, shrunk with `minFilter`, and
// repeated or clamped at its edges by `wrap`.
inline void setSampling(GLenum minFilter, GLenum wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
}

}  // namespace present
