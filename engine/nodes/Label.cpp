// Text labels: UTF-8 decoding, line breaking and FreeType rasterisation into a
// texture. The FreeType library and every opened face live for the whole process;
// faces are shared, so each use sets its own size on the face first.
#include "engine/nodes/Label.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#ifndef LARK_FONT_DEFAULT
// Used until setDefaultFontPath() is called; a build can define its own path instead.
#define LARK_FONT_DEFAULT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace lark {

// [SECTION] fonts ---------------------------------------------------------------------

namespace {

// A FreeType face has one current size and one glyph slot, and all labels with the same font share
// them. So the size must be set before each measuring or drawing pass, and a loaded glyph read
// before the next one is loaded.
class FontFaces {
public:
    static FontFaces& getInstance()
    {
        static FontFaces faces;
        return faces;
    }

    // The face for a resolved path, or null; a file that failed once is not retried,
    // so a broken font costs one log line, not one per label.
    FT_Face faceFor(const std::string& path)
    {
        // A stored null is a remembered failure and is returned like any other entry.
        auto found = _faces.find(path);
        if (found != _faces.end()) {
            return found->second;
        }
        FT_Face face = nullptr;
        if (!_library) {
            log("Label: FreeType could not start");
        } else if (path.empty()) {
            log("Label: no font file to open");
        } else if (FT_New_Face(_library, path.c_str(), 0, &face) != 0) {
            log("Label: cannot open font " + path);
            face = nullptr;
        } else if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
            log("Label: font has no Unicode character map: " + path);
            // The face did open, so it has to be closed before the null is stored in its place.
            FT_Done_Face(face);
            face = nullptr;
        }
        _faces.emplace(path, face);
        return face;
    }

    static bool setSize(FT_Face face, float points)
    {
        // 72 dpi: one point of font size is one pixel.
        return FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(points * 64.0f)), 72, 72) == 0;
    }

private:
    FontFaces()
    {
        if (FT_Init_FreeType(&_library) != 0) {
            _library = nullptr;
        }
    }
    ~FontFaces()
    {
        // Faces go before the library, since closing the library also destroys the faces that
        // belong to it.
        for (auto& entry : _faces) {
            if (entry.second) {
                FT_Done_Face(entry.second);
            }
        }
        if (_library) {
            FT_Done_FreeType(_library);
        }
    }

    FT_Library _library = nullptr;
    std::map<std::string, FT_Face> _faces;
};

std::string& defaultFontPath()
{
    // Built on first use, so it is ready even when called while other static objects are being set
    // up.
    static std::string path = LARK_FONT_DEFAULT;
    return path;
}

// [SECTION] UTF-8 ------------------------------------------------------------------------

constexpr char32_t kReplacement = 0xFFFD;

// Each maximal invalid subpart becomes one U+FFFD, so a cut-off sequence costs one
// mark and the next valid character still shows.
std::vector<char32_t> decodeUtf8(std::string_view text)
{
    std::vector<char32_t> out;
    // Each code point takes at least one byte, so the byte count is always enough room.
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t cp = 0;
        // C0 and C1 could only start overlong forms and F5 and above lie past U+10FFFF, so they
        // join stray continuation bytes in the last branch.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Counts the bytes accepted so far. E2 82 AC gives U+20AC; in E2 82 41 the third byte
        // fails, so one mark stands for the first two bytes and 41 is read again as 'A'. It starts
        // at 1, so the outer loop always moves on.
        std::size_t j = 1;
        for (; j < length && i + j < n; ++j) {
            const auto next = static_cast<unsigned char>(text[i + j]);
            unsigned char low = 0x80;
            unsigned char high = 0xBF;
            if (j == 1) {
                // Overlong forms, surrogates and values past U+10FFFF fail on the second byte.
                if (lead == 0xE0) {
                    low = 0xA0;
                } else if (lead == 0xED) {
                    high = 0x9F;
                } else if (lead == 0xF0) {
                    low = 0x90;
                } else if (lead == 0xF4) {
                    high = 0x8F;
                }
            }
            if (next < low || next > high) {
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (j == length) {
            out.push_back(cp);
            i += length;
        } else {
            out.push_back(kReplacement);
            i += j;
        }
    }
    return out;
}

bool isBreakingSpace(char32_t cp)
{
    // The no-break space U+00A0 is not listed and therefore keeps its words together.
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

// Scripts written without spaces may break between any two characters.
bool isIdeograph(char32_t cp)
{
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// One measured character of a paragraph. The code point decides where lines may break, the glyph
// index serves kerning and drawing, and the advance is in pixels and stays 0 if the glyph cannot
// be loaded.
struct Item {
    char32_t cp = 0;
    FT_UInt index = 0;
    float advance = 0.0f;
};

} // namespace

// [SECTION] label ----------------------------------------------------------------------

void Label::setDefaultFontPath(const std::string& path)
{
    // Labels already laid out keep their font until something makes them lay out again.
    defaultFontPath() = path;
}

const std::string& Label::getDefaultFontPath()
{
    return defaultFontPath();
}

Label* Label::create()
{
    return createAndInit<Label>();
}

Label* Label::create(const std::string& text, float fontSize, TextAlignment alignment)
{
    Label* label = createAndInit<Label>();
    if (label) {
        // The fields are written directly so that setString() does the only layout, with all of
        // them in place.
        label->_fontSize = std::max(1.0f, fontSize);
        label->_alignment = alignment;
        label->setString(text);
    }
    return label;
}

bool Label::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::anchorMiddle());
    return true;
}

void Label::setString(const std::string& text)
{
    // An empty layout path means no layout has run yet, so a new label given "" still goes through
    // relayout() once.
    if (text == _text && !_layoutFontPath.empty()) {
        return;
    }
    _text = text;
    relayout();
}

void Label::setFontSize(float size)
{
    // NaN and infinity are replaced first; a NaN would never compare equal below and would cause a
    // new layout on each call.
    size = std::isfinite(size) ? std::max(1.0f, size) : kDefaultFontSize;
    if (size == _fontSize) {
        return;
    }
    _fontSize = size;
    relayout();
}

void Label::setFontPath(const std::string& path)
{
    if (path == _fontPath) {
        return;
    }
    _fontPath = path;
    relayout();
}

void Label::setAlignment(TextAlignment alignment)
{
    if (alignment == _alignment) {
        return;
    }
    _alignment = alignment;
    // Line breaks and the block size stay; only where each line sits changes.
    _textureDirty = true;
}

void Label::setMaxLineWidth(float width)
{
    // 0 means no wrapping; negative and non-finite widths end up there too.
    width = std::isfinite(width) ? std::max(0.0f, width) : 0.0f;
    if (width == _maxLineWidth) {
        return;
    }
    _maxLineWidth = width;
    relayout();
}

// Measures at once, so the content size is right when a setter returns, but leaves the pixels to
// getTexture(). Everything old is dropped first: each early return leaves no lines and a zero
// size, which makes rasterise() stop early as well.
void Label::relayout()
{
    _lines.clear();
    _lineHeight = 0.0f;
    _ascender = 0.0f;
    _texture.reset();
    _textureDirty = true;

    const std::string& asked = _fontPath.empty() ? defaultFontPath() : _fontPath;
    std::string resolved = FileUtils::getInstance().fullPathForFilename(asked);
    // An unresolved name is kept, so the log line about the failed font can tell which one was
    // asked for.
    _layoutFontPath = resolved.empty() ? asked : resolved;
    if (_text.empty()) {
        setContentSize(Size());
        return;
    }
    FT_Face face = FontFaces::getInstance().faceFor(_layoutFontPath);
    if (!face || !FontFaces::setSize(face, _fontSize)) {
        setContentSize(Size());
        return;
    }
    // FreeType metrics are in 1/64 pixel. A height of 1190 is 18.59 pixels and becomes 19, so
    // lines stay on whole pixels.
    _lineHeight = std::ceil(static_cast<float>(face->size->metrics.height) / 64.0f);
    _ascender = std::round(static_cast<float>(face->size->metrics.ascender) / 64.0f);
    const bool kerning = FT_HAS_KERNING(face);

    const std::vector<char32_t> codepoints = decodeUtf8(_text);
    std::vector<Item> paragraph;
    std::vector<float> pens;

    auto layParagraph = [&]() {
        const std::size_t n = paragraph.size();
        std::size_t start = 0;
        // Each line writes the pens of its own glyphs before it reads them, so the
        // buffer is sized once a paragraph rather than cleared for every line.
        pens.resize(n);
        // The body runs at least once, so an empty paragraph still adds a blank line with its
        // height.
        do {
            float pen = 0.0f;
            std::size_t end = n;
            std::size_t lastBreak = 0; // 0: no break opportunity on this line yet
            for (std::size_t i = start; i < n; ++i) {
                const Item& item = paragraph[i];
                float x = pen;
                // The first glyph of a line has no neighbour to kern against and starts at 0.
                if (kerning && i > start) {
                    FT_Vector delta{};
                    if (FT_Get_Kerning(face, paragraph[i - 1].index, item.index, FT_KERNING_DEFAULT, &delta) == 0) {
                        x += static_cast<float>(delta.x) / 64.0f;
                    }
                }
                // Recorded before the width test, so an ideograph that does not fit moves down
                // itself; the break after it is recorded only once it has been placed.
                if (isIdeograph(item.cp) && i > start) {
                    lastBreak = i;
                }
                // Spaces may hang past the edge; anything else that would cross it breaks.
                if (_maxLineWidth > 0.0f && i > start && !isBreakingSpace(item.cp) &&
                    x + item.advance > _maxLineWidth) {
                    // Without a break opportunity the word is cut before this glyph. Since i >
                    // start, each line holds at least one glyph and the loop ends even for tiny
                    // widths. With 10-pixel glyphs, no kerning and a limit of 50, "aaa bbb"
                    // overflows at index 5, lastBreak is 4, and the lines are "aaa " and "bbb".
                    end = lastBreak > start ? lastBreak : i;
                    break;
                }
                pens[i] = x;
                pen = x + item.advance;
                if (isBreakingSpace(item.cp) || isIdeograph(item.cp)) {
                    lastBreak = i + 1;
                }
            }
            Line line;
            for (std::size_t i = start; i < end; ++i) {
                line.glyphs.push_back({paragraph[i].index, pens[i]});
                if (!isBreakingSpace(paragraph[i].cp)) {
                    // Trailing spaces add nothing, so centred and right-aligned lines go by their
                    // visible text; a space between words counts through the glyph after it.
                    line.width = std::max(line.width, pens[i] + paragraph[i].advance);
                }
            }
            _lines.push_back(std::move(line));
            // The skip below runs only after a line was stored, so spaces at the start of a
            // paragraph stay as its indent.
            start = end;
            // The spaces a wrapped line broke at belong to neither line.
            while (start < n && isBreakingSpace(paragraph[start].cp)) {
                ++start;
            }
        } while (start < n);
        paragraph.clear();
    };

    for (char32_t cp : codepoints) {
        if (cp == U'\n') {
            layParagraph();
            continue;
        }
        // A tab is one plain space here, with no tab stops. The next branch drops '\r', so "\r\n"
        // breaks just once.
        if (cp == U'\t') {
            cp = U' ';
        } else if (cp < 0x20 || cp == 0x7F) {
            continue; // other control characters have no picture
        }
        Item item;
        item.cp = cp;
        // Index 0 means the font lacks the character; it is laid out and drawn as the font's
        // missing-glyph picture.
        item.index = FT_Get_Char_Index(face, cp);
        // Same hinting as the load in rasterise(), so the advances fit the glyphs drawn later.
        if (FT_Load_Glyph(face, item.index, FT_LOAD_DEFAULT) == 0) {
            item.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
        }
        paragraph.push_back(item);
    }
    // Text after the last '\n' has no newline to close it, so it is laid here; "a\n" therefore
    // gives two lines.
    layParagraph();

    float width = 0.0f;
    for (const Line& line : _lines) {
        width = std::max(width, line.width);
    }
    // Three lines of height 19 make a block 57 high. rasterise() takes its texture size from this.
    setContentSize(Size(std::ceil(width), _lineHeight * static_cast<float>(_lines.size())));
}

Texture2D* Label::getTexture()
{
    if (_textureDirty) {
        // Cleared before the attempt, so a label that cannot be drawn fails once and then returns
        // null cheaply until something changes. The label keeps ownership of the texture.
        _textureDirty = false;
        rasterise();
    }
    return _texture.get();
}

void Label::rasterise()
{
    _texture.reset();
    const int width = static_cast<int>(std::ceil(_contentSize.width));
    const int height = static_cast<int>(std::ceil(_contentSize.height));
    if (_lines.empty() || width <= 0 || height <= 0) {
        return;
    }
    // The product is taken in 64 bits, as two large int sides could overflow before the
    // comparison.
    if (width > Image::kMaxDimension || height > Image::kMaxDimension ||
        static_cast<std::int64_t>(width) * height > Image::kMaxPixels) {
        logf("Label: text block of %d x %d is too large to draw", width, height);
        return;
    }
    // Another label may have changed the shared face's size since relayout(), so it is set again.
    FT_Face face = FontFaces::getInstance().faceFor(_layoutFontPath);
    if (!face || !FontFaces::setSize(face, _fontSize)) {
        return;
    }

    // White everywhere, coverage in alpha: the node's colour tints it when drawn.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
    // Alpha is the fourth byte of each pixel, hence start 3 and step 4.
    for (std::size_t p = 3; p < rgba.size(); p += 4) {
        rgba[p] = 0;
    }
    const float blockWidth = static_cast<float>(width);
    for (std::size_t row = 0; row < _lines.size(); ++row) {
        const Line& line = _lines[row];
        float offset = 0.0f;
        if (_alignment == TextAlignment::Center) {
            // Floor keeps the offset on a whole pixel: a 37.5 wide line in a block of 100 starts
            // at 31, not 31.25.
            offset = std::floor((blockWidth - line.width) * 0.5f);
        } else if (_alignment == TextAlignment::Right) {
            offset = blockWidth - line.width;
        }
        // With line height 19 and ascender 15, row 2 has its baseline at 53.
        const long baseline = std::lround(_lineHeight * static_cast<float>(row) + _ascender);
        for (const Glyph& glyph : line.glyphs) {
            if (FT_Load_Glyph(face, glyph.index, FT_LOAD_RENDER) != 0) {
                continue;
            }
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            // Other bitmap kinds are left out, but their space stays because the pens are already
            // fixed.
            if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
                continue;
            }
            const long left = std::lround(offset + glyph.x) + slot->bitmap_left;
            // bitmap_top counts upwards from the baseline while texture rows count downwards, so
            // it is subtracted.
            const long top = baseline - slot->bitmap_top;
            for (unsigned y = 0; y < bitmap.rows; ++y) {
                const long ty = top + static_cast<long>(y);
                // Ink can reach past the advances the block was measured by, as with slanted
                // glyphs; such pixels are cut off to stay inside the buffer.
                if (ty < 0 || ty >= height) {
                    continue;
                }
                // Rows lie pitch bytes apart, which may be more than the bitmap's width because of
                // padding.
                const unsigned char* source = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
                for (unsigned x = 0; x < bitmap.width; ++x) {
                    const long tx = left + static_cast<long>(x);
                    if (tx < 0 || tx >= width) {
                        continue;
                    }
                    std::uint8_t coverage = 0;
                    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                        coverage = source[x];
                    } else {
                        // Mono bitmaps pack eight pixels to a byte, leftmost in the highest bit: x
                        // = 10 is byte 1, mask 0x20.
                        coverage = (source[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                    }
                    std::uint8_t& alpha = rgba[(static_cast<std::size_t>(ty) * width + tx) * 4 + 3];
                    // Neighbouring glyphs may overlap by a pixel; keep the stronger ink.
                    alpha = std::max(alpha, coverage);
                }
            }
        }
    }
    auto* texture = new Texture2D();
    if (texture->initWithData(rgba.data(), width, height)) {
        _texture = RefPtr<Texture2D>(texture);
    }
    // Gives up the reference from new. On success _texture holds its own; on failure this frees
    // the object and _texture stays null.
    texture->release();
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed)
{
    // The first draw after a change pays for the rasterising; empty or undrawable text gives null
    // and draws nothing.
    Texture2D* texture = getTexture();
    if (texture) {
        renderer.drawTexture(*texture, nodeToWorld, _contentSize, displayed);
    }
}

} // namespace lark
