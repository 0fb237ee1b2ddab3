// Glyph outlines are read unscaled and unhinted (font units) and scaled here, so a
// label looks the same at any size and lines up with the other shapes exactly.
#include "tools/assetgen/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lark::assetgen {

namespace {

// The lead byte gives the number of continuation bytes and its own payload bits, then each
// continuation byte adds six more: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9. On false, `out` keeps
// the characters decoded before the bad one.
bool decodeUtf8(const std::string& text, std::vector<char32_t>* out)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xe0) == 0xc0) {
            code = c & 0x1f;
            extra = 1;
        } else if ((c & 0xf0) == 0xe0) {
            code = c & 0x0f;
            extra = 2;
        } else if ((c & 0xf8) == 0xf0) {
            code = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // The last byte of the character sits at i + extra, which must be below the size, or the
        // loop below would read past the text.
        if (i + static_cast<std::size_t>(extra) >= text.size() && extra > 0) {
            return false; // cut inside a character
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3f);
        }
        out->push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// What the callbacks below share through FreeType's `user` pointer. `penX` is in pixels, `scale`
// is pixels per font unit, and `started` tells whether the current glyph has an open contour.
struct OutlineSink {
    PathBuilder* builder;
    double penX;
    double scale;
    bool started;
};

// With the pen at 10 and a scale of 0.016, the font point (500, 700) becomes (18, -11.2).
Point toPicture(const OutlineSink& sink, const FT_Vector* v)
{
    // Font units are y-up from the baseline; pictures are y-down.
    return {sink.penX + static_cast<double>(v->x) * sink.scale, -static_cast<double>(v->y) * sink.scale};
}

// FreeType reports where a contour begins but not where it ends, so each new one closes the one
// before, and layout() closes a glyph's last. Returning 0 lets the decomposition go on; another
// value would stop it.
int onMove(const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    if (sink->started) {
        sink->builder->close();
    }
    sink->builder->moveTo(toPicture(*sink, to));
    sink->started = true;
    return 0;
}

int onLine(const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    sink->builder->lineTo(toPicture(*sink, to));
    return 0;
}

int onConic(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    sink->builder->quadTo(toPicture(*sink, control), toPicture(*sink, to));
    return 0;
}

int onCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    sink->builder->cubicTo(toPicture(*sink, c1), toPicture(*sink, c2), toPicture(*sink, to));
    return 0;
}

} // namespace

// A failed start is kept as a null library, which face() reports on first use.
Fonts::Fonts()
{
    if (FT_Init_FreeType(&_library) != 0) {
        _library = nullptr;
    }
}

Fonts::~Fonts()
{
    // Faces go before the library, because FT_Done_FreeType frees the faces still open in it.
    for (auto& [file, face] : _faces) {
        FT_Done_Face(face);
    }
    if (_library) {
        FT_Done_FreeType(_library);
    }
}

// Faces are cached under the exact file string and stay owned by the map, so callers must not free
// them. A failure is not cached; the next call tries the file again.
FT_Face Fonts::face(const std::string& file, std::string* error)
{
    auto it = _faces.find(file);
    if (it != _faces.end()) {
        return it->second;
    }
    if (!_library) {
        *error = "FreeType could not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(_library, file.c_str(), 0, &face) != 0 || !face) {
        *error = "cannot open font " + file;
        return nullptr;
    }
    // layout() divides by units_per_EM, which has a meaning only for scalable fonts.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        *error = "font has no outlines: " + file;
        return nullptr;
    }
    _faces.emplace(file, face);
    return face;
}

// Glyphs are first laid out from pen 0 on a baseline at 0, then measured, and the finished path is
// shifted once to (x, y). `out` is written only on success.
bool Fonts::layout(const std::string& text, double x, double y, const TextStyle& style, double tolerance, Path* out,
                   std::string* error)
{
    std::vector<char32_t> codes;
    if (!decodeUtf8(text, &codes)) {
        *error = "text is not UTF-8";
        return false;
    }
    FT_Face ft = face(style.font, error);
    if (!ft) {
        return false;
    }
    const double scale = style.size / ft->units_per_EM;
    PathBuilder builder(tolerance);
    OutlineSink sink{&builder, 0.0, scale, false};
    FT_Outline_Funcs funcs{};
    funcs.move_to = onMove;
    funcs.line_to = onLine;
    funcs.conic_to = onConic;
    funcs.cubic_to = onCubic;

    FT_UInt previous = 0;
    for (char32_t code : codes) {
        const FT_UInt index = FT_Get_Char_Index(ft, static_cast<FT_ULong>(code));
        // Index 0 is the font's missing glyph, so no pair with it is kerned. Unscaled kerning
        // comes in font units, as the outlines do.
        if (previous && index && FT_HAS_KERNING(ft)) {
            FT_Vector kern{};
            if (FT_Get_Kerning(ft, previous, index, FT_KERNING_UNSCALED, &kern) == 0) {
                sink.penX += static_cast<double>(kern.x) * scale;
            }
        }
        if (FT_Load_Glyph(ft, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
            *error = "cannot load a glyph of the text";
            return false;
        }
        if (ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            // Cleared for each glyph, so that its first onMove does not close a contour the
            // previous glyph already closed.
            sink.started = false;
            FT_Outline_Decompose(&ft->glyph->outline, &funcs, &sink);
            // A glyph without contours, such as a space, leaves nothing to close.
            if (sink.started) {
                builder.close();
            }
        }
        sink.penX += static_cast<double>(ft->glyph->advance.x) * scale + style.spacing;
        previous = index;
    }
    // The loop adds spacing after the last letter too; it is taken off so that centred and
    // right-aligned text is not shifted. Three letters with spacing 2 gained 6 and keep 4.
    const double advance = codes.empty() ? 0.0 : sink.penX - style.spacing;
    Path glyphs = builder.take();

    double inkTop = 0, inkBottom = 0;
    bool any = false;
    for (const Contour& c : glyphs.contours) {
        for (const Point& p : c.points) {
            // The first point sets both limits; starting from 0 would count the baseline as ink.
            inkTop = any ? std::min(inkTop, p.y) : p.y;
            inkBottom = any ? std::max(inkBottom, p.y) : p.y;
            any = true;
        }
    }
    double dx = x;
    if (style.align == TextAlign::center) {
        dx -= advance / 2;
    } else if (style.align == TextAlign::right) {
        dx -= advance;
    }
    double dy = y;
    // Text without ink, empty or only spaces, has nothing to measure, so y stays its baseline.
    if (any) {
        if (style.valign == TextVAlign::middle) {
            // Ink from -12 to 4 has its middle at -4, so y = 50 gives dy = 54 and ink from 42 to
            // 58.
            dy -= (inkTop + inkBottom) / 2;
        } else if (style.valign == TextVAlign::top) {
            dy -= inkTop;
        } else if (style.valign == TextVAlign::bottom) {
            dy -= inkBottom;
        }
    }
    *out = glyphs.transformed(Affine::translation(dx, dy));
    return true;
}

} // namespace lark::assetgen
