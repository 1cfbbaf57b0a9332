#pragma once

#include <string_view>
#include <vector>

#include "engine/Ui.h"
#include "present/Canvas.h"
#include "present/Font.h"

namespace engine {
class Runtime;
}

namespace present {

// Draws flat rectangles and text on the canvas in batches; the widgets of the
// runtime in hierarchy order, so later ones cover earlier ones.
class UiPainter {
public:
    explicit UiPainter(Font& font);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;
    const std::string& error() const { return error_; }

    void begin(const Viewport& viewport);
    void rect(const engine::Rect& r, engine::Vec4 color);
    void coin(const engine::Rect& r, engine::Vec4 color);
    void focusFrame(const engine::Rect& box);
    // Lines split at '\n' and wrapped at spaces to the box's width, centred vertically.
    void text(std::string_view utf8, const engine::Rect& box, float fontSize, engine::Vec4 color,
              engine::TextAlign align);
    float textWidth(std::string_view utf8, float fontSize);
    void paintWidgets(engine::Runtime& runtime);
    void end();

private:
    void flush();
    // Places the glyphs of `text` its atlas has not drawn yet, and draws them into its texture.
    void drawGlyphs(Font::Atlas& atlas, std::string_view text);
    void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, engine::Vec4 c);
    // what was drawn since the last change of texture becomes a run
    void closeRun();
    // 0: flat colour, no texture read
    void useTexture(unsigned texture);
    int pixelSize(float fontSize) const;

    Font& font_;
    std::string error_;
    unsigned program_ = 0, flatProgram_ = 0, vao_ = 0, vbo_ = 0, disc_ = 0, texture_ = 0;
    int canvasSizeAt_ = -1, flatCanvasSizeAt_ = -1;
    std::vector<float> vertices_;
    // the vertices since the last flush drawn with one texture
    struct Run {
        unsigned texture;  // 0: flat
        int first, count;
        engine::Rect box;  // on the canvas
    };
    std::vector<Run> runs_;
    std::vector<float> ordered_;  // the vertices again, by the groups they are drawn in
    Viewport viewport_;
};

}  // namespace present
