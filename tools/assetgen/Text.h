// Text for the picture tool: glyph outlines from FreeType, laid out on one line and
// returned as a path, so that text fills, strokes and gradients like any shape.
#pragma once

#include <map>
#include <string>

#include "tools/assetgen/Raster.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace lark::assetgen {

enum class TextAlign { left, center, right };
// baseline: y is the baseline; middle: the inked part is centred on y; top / bottom:
// the inked part starts / ends at y.
enum class TextVAlign { baseline, middle, top, bottom };

struct TextStyle {
    std::string font;  // font file
    double size = 16;  // em size in pixels
    TextAlign align = TextAlign::left;
    TextVAlign valign = TextVAlign::baseline;
    double spacing = 0; // extra pixels between letters
};

// One per thread: FreeType libraries are not shared between threads.
class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The outline of UTF-8 `text` at (x, y) in picture space; false with `error` set
    // when the font cannot be opened or the text is not UTF-8.
    bool layout(const std::string& text, double x, double y, const TextStyle& style, double tolerance, Path* out,
                std::string* error);

private:
    FT_Face face(const std::string& file, std::string* error);

    FT_Library _library = nullptr;
    std::map<std::string, FT_Face> _faces;
};

} // namespace lark::assetgen
