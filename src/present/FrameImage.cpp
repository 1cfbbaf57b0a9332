/*
 * Draws a frame off screen and saves pictures as PNG. drawToPixels renders into a temporary
 * framebuffer and hands back opaque RGBA rows from the top down, the layout writePng expects,
 * though neither calls the other. Both return false with a reason in `error` on failure.
 * drawToPixels needs a current GL context and leaves framebuffer 0 bound.
 */
#include "present/FrameImage.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "present/Gl.h"
#include "present/Renderer.h"

namespace present {

bool drawToPixels(Renderer& renderer, engine::Runtime& runtime, int width, int height,
                  std::vector<std::uint8_t>& rgba, std::string& error) {
    GLuint fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // Some drivers refuse a combination of formats or a size; drawing is skipped then, `rgba`
    // stays as it was, and the cleanup below still runs.
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        renderer.render(runtime, fbo, width, height);
        std::size_t row = static_cast<std::size_t>(width) * 4;
        std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
        // Bound again because glReadPixels takes the framebuffer bound at that moment, and
        // rendering may have bound another.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        rgba.resize(flipped.size());
        // GL returns the bottom row first and pictures start at the top: with a height of 3, row 0
        // comes from row 2.
        for (int y = 0; y < height; ++y)
            std::memcpy(&rgba[static_cast<std::size_t>(y) * row],
                        &flipped[static_cast<std::size_t>(height - 1 - y) * row], row);
        // Blending leaves partial alpha behind; the picture itself is opaque.
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    } else {
        error = "the GL driver cannot draw into an image";
    }
    // a program first needed by this picture that did not build: our fault, and said so
    if (complete && !renderer.error().empty()) {
        // `rgba` has been filled by now, so callers must go by the result and not by whether there
        // are pixels.
        error = "the renderer cannot draw: " + renderer.error();
        complete = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &color);
    glDeleteFramebuffers(1, &fbo);
    return complete;
}

bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    std::vector<unsigned char> png;
    // stb hands over the encoded bytes in one or more pieces, so they are added to the end.
    // Encoding in memory first means a failure here leaves an existing file untouched.
    auto append = [](void* to, void* data, int size) {
        auto& into = *static_cast<std::vector<unsigned char>*>(to);
        auto* bytes = static_cast<unsigned char*>(data);
        into.insert(into.end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0) {
        error = "cannot encode the picture";
        return false;
    }
    std::error_code ec;
    // An error here is not reported by itself: a folder that could not be made shows up as a
    // failing fopen.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // A full disk shows only when the bytes are written out, so the close is checked too.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    bool written = out && std::fwrite(png.data(), 1, png.size(), out) == png.size();
    // Closed after a short write too, so the handle does not leak. From here on `out` is just
    // tested for null, to tell whether the file had been opened.
    if (out && std::fclose(out) != 0) written = false;
    if (!written) {
        error = "cannot write " + file.string() + (out ? ": " + std::string(std::strerror(errno)) : "");
        // A partly written picture is removed, but only a regular file: a device or pipe given as
        // the target is left in place.
        if (out && std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
        return false;
    }
    return true;
}

}  // namespace present
