// One picture of the asset pack: an SVG file drawn by librsvg onto a cairo surface
// of the size its <svg> element gives, turned into straight-alpha RGBA and written
// by the engine's image writer. Errors name the file; nothing here exits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lark::assetgen {

struct DrawnPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // straight alpha, rows top to bottom
};

// The picture's name in the pack for an SVG's name below the picture folder:
// "common/qiu1.svg" → "common/qiu1.png".
std::string pictureName(const std::string& svgName);

// Cairo's ARGB32 (premultiplied, one native-endian 32-bit word a pixel, rows
// `stride` bytes apart) to straight RGBA bytes, each colour divided by alpha and
// rounded to the nearest; a transparent pixel becomes 0, 0, 0, 0.
void straightFromPremultiplied(const unsigned char* argb, int width, int height, int stride, std::uint8_t* rgba);

// Reads and draws `file`. Its <svg> must give width and height in pixels (plain
// numbers or "px"), whole, 1 to 8192 each and within the engine's picture limits;
// the viewBox, if any, is fitted into that. False with `error` ("FILE: why", one line).
bool drawSvg(const std::string& file, DrawnPicture* picture, std::string* error);

// Writes the picture as PNG through a temporary file renamed into place, so that a
// failed write never leaves half a picture behind. False with `error` naming `path`.
bool writePicture(const std::string& path, const DrawnPicture& picture, std::string* error);

} // namespace lark::assetgen
