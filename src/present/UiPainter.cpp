#include "present/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "engine/Runtime.h"
#include "present/Gl.h"
#include "present/Renderer.h"

namespace present {

namespace {

const char* uiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uCanvasSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 halfSize = 0.5 * uCanvasSize;
    gl_Position = vec4(aPos.x / halfSize.x - 1.0, 1.0 - aPos.y / halfSize.y, 0.0, 1.0);
})";

// Every texture is one channel of coverage: glyphs, the coin's disc.
const char* uiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() { outColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r); })";
// Rectangles read no texture: they are most of the widgets' pixels, and on a software
// rasteriser the read is a fair share of what a blended pixel costs.
const char* uiFlatFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; })";

constexpr int floatsPerVertex = 8;

struct Line {
    std::string_view text;
    float width;
};

// The look of a button's face: brighter under the mouse, darker while held, greyed and
// faded while it cannot be used, so a player sees what a tap would do before making it.
engine::Vec4 buttonLook(const engine::Button& b, engine::Vec4 c, bool hovered) {
    engine::Vec3 rgb(c);
    if (!b.interactable) {
        float grey = 0.3f * rgb.r + 0.6f * rgb.g + 0.1f * rgb.b;
        return engine::Vec4(glm::mix(rgb, engine::Vec3(grey), 0.7f) * 0.7f, c.a * 0.6f);
    }
    if (b.pressed()) return engine::Vec4(rgb * 0.6f, c.a);
    if (hovered) return engine::Vec4(glm::min(rgb * 1.2f + 0.06f, engine::Vec3(1.0f)), c.a);
    return c;
}

}  // namespace

UiPainter::UiPainter(Font& font) : font_(font) {
    program_ = buildProgram(uiVertex, uiFragment, error_);
    if (program_) {
        // found once: asking during a frame makes a threaded GL wait for what is queued
        canvasSizeAt_ = glGetUniformLocation(program_, "uCanvasSize");
        glUseProgram(program_);
        glUniform1i(glGetUniformLocation(program_, "uTex"), 0);
        glUseProgram(0);
        flatProgram_ = buildProgram(uiVertex, uiFlatFragment, error_);
        if (flatProgram_) flatCanvasSizeAt_ = glGetUniformLocation(flatProgram_, "uCanvasSize");
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = floatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A round coverage mask, soft over its last pixel, for round things drawn in one quad.
    constexpr int side = 64;
    std::vector<unsigned char> disc(side * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float dx = static_cast<float>(x) + 0.5f - 0.5f * side,
                  dy = static_cast<float>(y) + 0.5f - 0.5f * side;
            float inside = std::clamp(0.5f * side - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            disc[static_cast<std::size_t>(y * side + x)] =
                static_cast<unsigned char>(std::lround(inside * 255.0f));
        }
    glGenTextures(1, &disc_);
    glBindTexture(GL_TEXTURE_2D, disc_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, disc.data());
    setSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

UiPainter::~UiPainter() {
    for (auto& [size, atlas] : font_.atlases())
        if (atlas.texture) glDeleteTextures(1, &atlas.texture);
    // their glyphs live in the textures: a painter that comes after places them anew
    font_.atlases().clear();
    glDeleteTextures(1, &disc_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    if (flatProgram_) glDeleteProgram(flatProgram_);
}

void UiPainter::begin(const Viewport& viewport) {
    viewport_ = viewport;
    vertices_.clear();
    runs_.clear();
    texture_ = 0;
}

void UiPainter::end() { flush(); }

// The vertices since the last flush go to the driver in one piece, grouped by texture where
// that leaves the picture as it is, and each group is one draw: a buffer filled anew between
// two draws, and a change of program or texture, each cost the software rasteriser more than
// the draw itself.
void UiPainter::flush() {
    closeRun();
    if (runs_.empty() || !program_ || !flatProgram_) {
        vertices_.clear();
        runs_.clear();
        return;
    }
    std::vector<PaintRun> paint;
    paint.reserve(runs_.size());
    for (const Run& r : runs_) paint.push_back({r.texture, r.box});
    const auto groups = paintGroups(paint);
    ordered_.clear();
    ordered_.reserve(vertices_.size());
    std::vector<Run> draws;
    for (const auto& group : groups) {
        Run d{runs_[group.front()].texture, static_cast<int>(ordered_.size() / floatsPerVertex), 0, {}};
        for (std::size_t i : group) {
            const Run& r = runs_[i];
            const auto from = vertices_.begin() + static_cast<std::ptrdiff_t>(r.first) * floatsPerVertex;
            ordered_.insert(ordered_.end(), from,
                            from + static_cast<std::ptrdiff_t>(r.count) * floatsPerVertex);
            d.count += r.count;
        }
        draws.push_back(d);
    }
    glUseProgram(flatProgram_);
    glUniform2f(flatCanvasSizeAt_, viewport_.canvasWidth, engine::canvasHeight);
    glUseProgram(program_);
    glUniform2f(canvasSizeAt_, viewport_.canvasWidth, engine::canvasHeight);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ordered_.size() * sizeof(float)), ordered_.data(),
                 GL_STREAM_DRAW);
    unsigned bound = program_;
    for (const Run& r : draws) {
        unsigned wanted = r.texture ? program_ : flatProgram_;
        if (wanted != bound) glUseProgram(bound = wanted);
        if (r.texture) glBindTexture(GL_TEXTURE_2D, r.texture);
        glDrawArrays(GL_TRIANGLES, r.first, r.count);
    }
    glBindVertexArray(0);
    vertices_.clear();
    runs_.clear();
}

void UiPainter::closeRun() {
    int end = static_cast<int>(vertices_.size() / floatsPerVertex);
    int first = runs_.empty() ? 0 : runs_.back().first + runs_.back().count;
    if (end <= first) return;
    engine::Rect box{engine::Vec2(std::numeric_limits<float>::max()),
                     engine::Vec2(-std::numeric_limits<float>::max())};
    for (int v = first; v < end; ++v) {
        const engine::Vec2 p(vertices_[static_cast<std::size_t>(v) * floatsPerVertex],
                             vertices_[static_cast<std::size_t>(v) * floatsPerVertex + 1]);
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    runs_.push_back({texture_, first, end - first, box});
}

void UiPainter::useTexture(unsigned texture) {
    if (texture == texture_) return;
    closeRun();
    texture_ = texture;
}

void UiPainter::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     engine::Vec4 c) {
    const float corners[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                                 {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    for (const auto& k : corners)
        vertices_.insert(vertices_.end(), {k[0], k[1], k[2], k[3], c.r, c.g, c.b, c.a});
}

void UiPainter::rect(const engine::Rect& r, engine::Vec4 color) {
    if (color.a <= 0.0f || r.max.x <= r.min.x || r.max.y <= r.min.y) return;
    useTexture(0);
    quad(r.min.x, r.min.y, r.max.x, r.max.y, 0.0f, 0.0f, 0.0f, 0.0f, color);
}

// A disc in the colour with a darker rim inside its edge, centred in the rect, as wide as its
// shorter side.
void UiPainter::coin(const engine::Rect& r, engine::Vec4 color) {
    engine::Vec2 size = r.size();
    float d = std::min(size.x, size.y);
    if (color.a <= 0.0f || d <= 0.0f) return;
    useTexture(disc_);
    engine::Vec2 c = r.center();
    const engine::Vec4 rim(engine::Vec3(color) * 0.75f, color.a);
    const std::pair<float, engine::Vec4> discs[] = {{1.0f, color}, {0.7f, rim}, {0.5f, color}};
    for (const auto& [share, ink] : discs) {
        float h = 0.5f * d * share;
        quad(c.x - h, c.y - h, c.x + h, c.y + h, 0.0f, 0.0f, 1.0f, 1.0f, ink);
    }
}

int UiPainter::pixelSize(float fontSize) const {
    return std::max(1, static_cast<int>(std::lround(fontSize * viewport_.scale())));
}

float UiPainter::textWidth(std::string_view text, float fontSize) {
    return font_.width(text, pixelSize(fontSize)) / viewport_.scale();
}

void UiPainter::drawGlyphs(Font::Atlas& atlas, std::string_view text) {
    std::vector<char32_t> fresh;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = nextCodePoint(text, i);
        if (font_.place(atlas, c)) fresh.push_back(c);
    }
    if (fresh.empty()) return;
    // quads already waiting may read the texture as it was
    flush();
    if (atlas.height > atlas.textureHeight) {
        // Grown past its texture: a taller one, room for a couple more rows, with every glyph
        // placed so far drawn into it again.
        if (atlas.texture) glDeleteTextures(1, &atlas.texture);
        atlas.textureHeight = atlas.height + 2 * atlas.pixelSize;
        glGenTextures(1, &atlas.texture);
        glBindTexture(GL_TEXTURE_2D, atlas.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.textureHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                     nullptr);
        setSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
        fresh.clear();
        for (std::size_t i = 0; i < atlas.glyphs.size(); ++i)
            if (atlas.glyphs[i].placed) fresh.push_back(static_cast<char32_t>(Font::firstChar + i));
    }
    glBindTexture(GL_TEXTURE_2D, atlas.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (char32_t c : fresh) {
        const Font::Glyph& g = atlas.glyph(c);
        std::vector<unsigned char> pixels = font_.bitmap(atlas, c);
        glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<int>(g.x0) - 1, static_cast<int>(g.y0) - 1,
                        static_cast<int>(g.x1 - g.x0) + 2, static_cast<int>(g.y1 - g.y0) + 2, GL_RED,
                        GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void UiPainter::text(std::string_view text, const engine::Rect& box, float fontSize, engine::Vec4 color,
                     engine::TextAlign align) {
    if (text.empty() || color.a <= 0.0f || fontSize <= 0.0f) return;
    int px = pixelSize(fontSize);
    Font::Atlas* atlas = font_.atlas(px);
    if (!atlas) return;
    // Glyphs come from the baked size nearest above the window's pixel size, scaled down to
    // it; dividing by the scale puts them back on the canvas.
    float unit = 1.0f / viewport_.scale() * static_cast<float>(px) / static_cast<float>(atlas->pixelSize);
    float maxWidth = (box.max.x - box.min.x) / unit;
    std::vector<Line> lines;
    auto widthOf = [&](std::string_view s) {
        float w = 0.0f;
        for (std::size_t i = 0; i < s.size();) w += atlas->glyph(nextCodePoint(s, i)).advance;
        return w;
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string_view para =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Greedy word wrap; a single word wider than the box stays whole.
        while (true) {
            float w = widthOf(para);
            if (w <= maxWidth || para.find(' ') == std::string_view::npos) {
                lines.push_back({para, w});
                break;
            }
            std::size_t cut = std::string_view::npos;
            for (std::size_t sp = para.find(' '); sp != std::string_view::npos; sp = para.find(' ', sp + 1)) {
                if (widthOf(para.substr(0, sp)) > maxWidth) break;
                cut = sp;
            }
            if (cut == std::string_view::npos) cut = para.find(' ');
            lines.push_back({para.substr(0, cut), widthOf(para.substr(0, cut))});
            para = para.substr(cut + 1);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }

    for (const Line& l : lines) drawGlyphs(*atlas, l.text);
    float iw = 1.0f / static_cast<float>(atlas->width), ih = 1.0f / static_cast<float>(atlas->textureHeight);
    useTexture(atlas->texture);
    float lineHeight = (atlas->ascent + atlas->descent) * 1.1f * unit;
    float top = box.center().y - 0.5f * lineHeight * static_cast<float>(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        float w = lines[k].width * unit;
        float x = align == engine::TextAlign::Left    ? box.min.x
                  : align == engine::TextAlign::Right ? box.max.x - w
                                                      : box.center().x - 0.5f * w;
        // Whole screen pixels keep the glyphs sharp.
        float s = viewport_.scale();
        x = std::round(x * s) / s;
        float baseline =
            std::round((top + static_cast<float>(k) * lineHeight + atlas->ascent * 1.05f * unit) * s) / s;
        std::string_view line = lines[k].text;
        for (std::size_t i = 0; i < line.size();) {
            const Font::Glyph& g = atlas->glyph(nextCodePoint(line, i));
            float x0 = x + g.xoff * unit, y0 = baseline + g.yoff * unit;
            quad(x0, y0, x0 + (g.x1 - g.x0) * unit, y0 + (g.y1 - g.y0) * unit, g.x0 * iw, g.y0 * ih,
                 g.x1 * iw, g.y1 * ih, color);
            x += g.advance * unit;
        }
    }
}

// The keyboard's and the pad's button: a light frame just outside it, clear on any colour.
void UiPainter::focusFrame(const engine::Rect& box) {
    const engine::Vec4 ink{1.0f, 0.95f, 0.7f, 1.0f};
    const float t = 4.0f, gap = 3.0f;
    engine::Rect r{box.min - engine::Vec2(gap + t), box.max + engine::Vec2(gap + t)};
    rect({r.min, {r.max.x, r.min.y + t}}, ink);
    rect({{r.min.x, r.max.y - t}, r.max}, ink);
    rect({{r.min.x, r.min.y + t}, {r.min.x + t, r.max.y - t}}, ink);
    rect({{r.max.x - t, r.min.y + t}, {r.max.x, r.max.y - t}}, ink);
}

void UiPainter::paintWidgets(engine::Runtime& runtime) {
    float now = static_cast<float>(runtime.time().unscaledTime);
    const engine::Button* focused = runtime.buttonFocus().focused(runtime);
    const engine::Input& input = runtime.input();
    const engine::Button* hovered = input.hovering() ? engine::hitTest(runtime, input.hoverPoint()) : nullptr;
    for (engine::SceneObject* widget : engine::widgets(runtime)) {
        engine::SceneObject& o = *widget;
        engine::Rect box = o.get<engine::UiRect>()->rect();
        auto* image = o.get<engine::Image>();
        if (image && image->enabled()) {
            engine::Vec4 c = image->color;
            if (auto* b = o.get<engine::Button>(); b && b->enabled()) c = buttonLook(*b, c, b == hovered);
            engine::Rect filled = box;
            filled.max.x = box.min.x + box.size().x * std::clamp(image->fillAmount, 0.0f, 1.0f);
            if (image->sprite == engine::sprites::coin)
                coin(box, c);
            else
                rect(filled, c);
        }
        if (focused && o.get<engine::Button>() == focused) focusFrame(box);
        if (auto* field = o.get<engine::TextInput>(); field && field->enabled()) {
            // Ink that reads on the field: dark on a light field, light on a dark or faint one.
            bool light = false;
            if (image && image->enabled()) {
                const engine::Vec4& c = image->color;
                light = (0.3f * c.r + 0.6f * c.g + 0.1f * c.b) * std::clamp(c.a, 0.0f, 1.0f) > 0.5f;
            }
            engine::Vec4 ink = light ? engine::Vec4(0.1f, 0.1f, 0.1f, 1.0f) : engine::Vec4(1.0f);
            float size = std::clamp(box.size().y * 0.55f, 10.0f, 48.0f);
            engine::Rect inner{box.min + engine::Vec2(10.0f, 0.0f), box.max - engine::Vec2(10.0f, 0.0f)};
            bool empty = field->text.empty();
            const std::string& shown = empty ? field->placeholder : field->text;
            float w = textWidth(shown, size);
            // A long name keeps its end, where the caret is, in view.
            auto align = w > inner.size().x ? engine::TextAlign::Right : engine::TextAlign::Left;
            if (!shown.empty())
                text(shown, inner, size, empty ? engine::Vec4(engine::Vec3(ink), 0.5f) : ink, align);
            if (field->focused && std::fmod(now, 1.0f) < 0.6f) {
                float cx = empty ? inner.min.x : std::min(inner.min.x + w, inner.max.x);
                float h = size * 0.6f;
                rect({{cx + 1.0f, box.center().y - h}, {cx + 3.0f, box.center().y + h}}, ink);
            }
        }
        if (auto* label = o.get<engine::TextLabel>(); label && label->enabled())
            text(label->text, box, label->fontSize, label->color, label->align);
    }
}

}  // namespace present
