// Hand-written decoders: the standard library's converters are deprecated and do
// not say how they treat malformed input, which here must never stop a string.
#include "engine/services/Utf16.h"

#include <cstdint>

namespace lark {

namespace {

// U+FFFD lies below 0x10000, so it takes one unit in UTF-16 and three bytes (EF BF BD) in UTF-8.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos`, advancing it past the sequence, or past the
// longest bad prefix (at least one byte) with U+FFFD. Refuses overlong forms,
// encoded surrogates and values beyond U+10FFFF.
char32_t decodeUtf8(std::string_view text, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    std::uint8_t lowest = 0x80; // bounds of the second byte, which rule out bad forms
    std::uint8_t highest = 0xBF;
    // C0 and C1 could only start overlong forms of values below 0x80, so the two-byte leads begin
    // at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        // After E0 a second byte below A0 would spell a value under 0x800, which fits in two
        // bytes; after ED one above 9F would spell a surrogate, D800 to DFFF.
        if (lead == 0xE0) {
            lowest = 0xA0;
        } else if (lead == 0xED) {
            highest = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        // F0 90 begins at U+10000 and F4 8F ends at U+10FFFF, so these bounds keep four-byte forms
        // inside the legal range.
        if (lead == 0xF0) {
            lowest = 0x90;
        } else if (lead == 0xF4) {
            highest = 0x8F;
        }
    } else {
        // A stray continuation byte or an impossible lead uses up one byte, so the callers' loops
        // advance on bad input too.
        ++pos;
        return kReplacement;
    }
    std::size_t i = pos + 1;
    for (std::size_t k = 1; k < length; ++k, ++i) {
        const std::uint8_t lo = k == 1 ? lowest : 0x80;
        const std::uint8_t hi = k == 1 ? highest : 0xBF;
        // The offending byte is not consumed and is decoded next as a lead: E2 82 41 gives U+FFFD
        // and then "A". The size test comes first because the text may end in mid-sequence.
        if (i >= text.size() || byte(i) < lo || byte(i) > hi) {
            pos = i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    pos = i;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::u16string utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input: four bytes make at most two units, and a bad sequence of one byte or
    // more makes one.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = decodeUtf8(utf8, pos);
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            // U+1F600 leaves v = 0xF600, whose top ten bits give D83D and low ten bits DE00.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 | (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 | (v & 0x3FF)));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        // The bounds test must precede the look at the next unit, since a high surrogate may be
        // the last one.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00
            && utf16[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10)
                                + (static_cast<char32_t>(utf16[i + 1]) - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // Only this one unit is replaced; the next is judged on its own, so a valid pair after
            // a lone high surrogate survives.
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::string sanitizeUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Valid text comes back byte for byte because the decoder accepts only the shortest form,
        // which is the form appendUtf8 writes. Bad text may grow: one bad byte becomes three.
        appendUtf8(out, decodeUtf8(utf8, pos));
    }
    return out;
}

} // namespace lark
