// A text label: UTF-8 text laid out in lines (breaks at "\n", optional word wrap
// at a maximum line width), rasterised with FreeType into one texture of the text
// block's size. The glyphs are white; the node's colour tints them. Fonts are
// TrueType files, each opened once and shared by every label.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Texture2D.h"

namespace lark {

enum class TextAlignment { Left, Center, Right };

class Label : public Node {
public:
    static constexpr float kDefaultFontSize = 24.0f;

    static Label* create();
    static Label* create(const std::string& text, float fontSize = kDefaultFontSize,
                         TextAlignment alignment = TextAlignment::Left);

    bool init() override;
    const char* getTypeName() const override { return "Label"; }

    // The font used by labels whose own font path is empty. Labels laid out before the
    // change keep their picture until their text or size changes.
    static void setDefaultFontPath(const std::string& path);
    static const std::string& getDefaultFontPath();

    // Invalid UTF-8 shows as U+FFFD, one per broken sequence.
    const std::string& getString() const { return _text; }
    void setString(const std::string& text);

    // In points (one point is one texture pixel); values below 1 count as 1.
    float getFontSize() const { return _fontSize; }
    void setFontSize(float size);

    // A TrueType file, absolute or through the search paths; "" for the default font.
    const std::string& getFontPath() const { return _fontPath; }
    void setFontPath(const std::string& path);

    // Where each line sits within the block (the widest line sets the block's width).
    TextAlignment getAlignment() const { return _alignment; }
    void setAlignment(TextAlignment alignment);

    // Lines longer than this break at the last space (or between ideographs, or, for a
    // single overlong word, between letters). 0: no wrapping.
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setMaxLineWidth(float width);

    std::size_t getLineCount() const { return _lines.size(); }
    // The picture of the text, rasterised now if the text changed since; null when
    // there is nothing to draw (empty text, missing font, oversized block).
    Texture2D* getTexture();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed) override;

private:
    struct Glyph {
        std::uint32_t index = 0; // glyph index in the face
        float x = 0.0f;          // pen position from the line's start, in points
    };
    struct Line {
        std::vector<Glyph> glyphs;
        float width = 0.0f; // advance width without trailing spaces
    };

    // Recomputes lines and content size; the picture waits for the next draw.
    void relayout();
    void rasterise();

    std::string _text;
    std::string _fontPath;
    float _fontSize = kDefaultFontSize;
    TextAlignment _alignment = TextAlignment::Left;
    float _maxLineWidth = 0.0f;

    std::vector<Line> _lines;
    float _lineHeight = 0.0f;
    float _ascender = 0.0f;
    std::string _layoutFontPath; // the resolved font the current lines were measured with
    RefPtr<Texture2D> _texture;
    bool _textureDirty = false;
};

} // namespace lark
