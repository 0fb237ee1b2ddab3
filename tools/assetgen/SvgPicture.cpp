/*
 * Draws an SVG file with librsvg at the pixel size it declares, and saves the result through the
 * engine's Image class. drawSvg renders onto a cairo surface, has straightFromPremultiplied
 * convert the pixels, and fills a DrawnPicture, which writePicture then takes. Both report failure
 * by returning false with a message in *error that begins with the file's path. Files are written
 * under a temporary name and renamed at the end, so a failed save does not leave a half-written
 * picture under the final name.
 */
#include "tools/assetgen/SvgPicture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace lark::assetgen {

namespace {

// A library message on one line: the picture tool prints one line per error.
std::string oneLine(const char* text)
{
    // A null message is accepted, since a failed library call may leave no GError behind. Line
    // breaks become blanks and the trailing ones are cut, so "bad tag\n" comes out as "bad tag".
    std::string out = text ? text : "unknown error";
    for (char& c : out) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

// These three deleters let unique_ptr release the C objects on each early return in drawSvg. An
// RsvgHandle is a GObject, so it is given up by dropping its reference.
struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

const char* unitName(RsvgUnit unit)
{
    switch (unit) {
    case RSVG_UNIT_PERCENT: return "%";
    case RSVG_UNIT_PX: return "px";
    case RSVG_UNIT_EM: return "em";
    case RSVG_UNIT_EX: return "ex";
    case RSVG_UNIT_IN: return "in";
    case RSVG_UNIT_CM: return "cm";
    case RSVG_UNIT_MM: return "mm";
    case RSVG_UNIT_PT: return "pt";
    case RSVG_UNIT_PC: return "pc";
    }
    return "?";
}

// A side of the picture: whole pixels from 1 to the engine's limit, else false.
bool pixelSide(const RsvgLength& length, int* side)
{
    // The negated comparison also turns NaN away. 24.5 px fails the floor test, and 100% or 2 cm
    // fails on its unit; *side is then left as it was.
    if (length.unit != RSVG_UNIT_PX || !(length.length >= 1) || length.length > Image::kMaxDimension ||
        length.length != std::floor(length.length)) {
        return false;
    }
    *side = static_cast<int>(length.length);
    return true;
}

std::string describe(const RsvgLength& length)
{
    char text[64];
    // librsvg holds percentages as fractions, so 0.5 is shown as "50%".
    const double shown = length.unit == RSVG_UNIT_PERCENT ? length.length * 100 : length.length;
    std::snprintf(text, sizeof text, "%g%s", shown, unitName(length.unit));
    return text;
}

} // namespace

std::string pictureName(const std::string& svgName)
{
    // "icons/a.svg" becomes "icons/a.png". The folder part is kept, with forward slashes on each
    // platform.
    return fs::path(svgName).replace_extension(".png").generic_string();
}

// Reads cairo's ARGB32 layout and writes R, G, B, A bytes. Source rows are `stride` bytes apart
// and may have padding; output rows are packed, so `rgba` must have room for width * height * 4
// bytes.
void straightFromPremultiplied(const unsigned char* argb, int width, int height, int stride, std::uint8_t* rgba)
{
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = argb + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        std::uint8_t* out = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            // Cairo stores each pixel as a 32-bit number in the machine's own byte order. Loading
            // it whole and shifting finds alpha in the top byte on either kind of machine.
            std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, 4);
            const std::uint32_t a = pixel >> 24;
            std::uint8_t* o = out + static_cast<std::size_t>(x) * 4;
            // Colour cannot be recovered from zero alpha, and the division below would fail.
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            const std::uint32_t premultiplied[3] = {(pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff};
            for (int c = 0; c < 3; ++c) {
                // Adding half the divisor rounds to nearest: 64 at alpha 128 gives (16320 + 64) /
                // 128 = 128. A colour larger than its alpha would pass 255 and is capped.
                const std::uint32_t straight = (premultiplied[c] * 255 + a / 2) / a;
                o[c] = static_cast<std::uint8_t>(straight > 255 ? 255 : straight);
            }
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
}

bool drawSvg(const std::string& file, DrawnPicture* picture, std::string* error)
{
    GError* gerror = nullptr;
    std::unique_ptr<RsvgHandle, HandleDeleter> handle(rsvg_handle_new_from_file(file.c_str(), &gerror));
    if (!handle) {
        *error = file + ": not an SVG picture librsvg can read: " + oneLine(gerror ? gerror->message : nullptr);
        g_clear_error(&gerror);
        return false;
    }
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
    int w = 0, h = 0;
    // Both sides must be given outright; a viewBox alone is not taken as a size.
    if (!hasWidth || !hasHeight || !pixelSide(width, &w) || !pixelSide(height, &h)) {
        *error = file + ": the <svg> element needs width and height in whole pixels from 1 to " +
                 std::to_string(Image::kMaxDimension) + " (it has " + describe(width) + " x " + describe(height) + ")";
        return false;
    }
    // Each side can be within its limit while the product is not. The product is taken in 64 bits
    // so it cannot overflow an int.
    if (static_cast<std::int64_t>(w) * h > Image::kMaxPixels) {
        *error = file + ": " + std::to_string(w) + " x " + std::to_string(h) + " is more pixels than a picture may have (" +
                 std::to_string(Image::kMaxPixels) + ")";
        return false;
    }

    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    // Cairo returns an error surface instead of null, so the status is what tells failure. A new
    // image surface starts out fully transparent.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        *error = file + ": cannot make a canvas of " + std::to_string(w) + " x " + std::to_string(h) + ": " +
                 cairo_status_to_string(cairo_surface_status(surface.get()));
        return false;
    }
    std::unique_ptr<cairo_t, ContextDeleter> cairo(cairo_create(surface.get()));
    // The viewport matches the surface, so the declared size maps one to one to pixels.
    const RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    if (!rsvg_handle_render_document(handle.get(), cairo.get(), &viewport, &gerror)) {
        *error = file + ": librsvg could not draw it: " + oneLine(gerror ? gerror->message : nullptr);
        g_clear_error(&gerror);
        return false;
    }
    // Cairo's drawing calls return nothing and leave their first error in the context, so it has
    // to be asked for after rendering.
    if (cairo_status(cairo.get()) != CAIRO_STATUS_SUCCESS) {
        *error = file + ": cairo could not draw it: " + cairo_status_to_string(cairo_status(cairo.get()));
        return false;
    }
    // Cairo requires a flush before its pixel memory is read directly. *picture is changed only
    // from here on, so a failed call leaves it as it was.
    cairo_surface_flush(surface.get());
    picture->width = w;
    picture->height = h;
    picture->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    straightFromPremultiplied(cairo_image_surface_get_data(surface.get()), w, h,
                              cairo_image_surface_get_stride(surface.get()), picture->rgba.data());
    return true;
}

bool writePicture(const std::string& path, const DrawnPicture& picture, std::string* error)
{
    std::error_code ec;
    const fs::path target(path);
    // A bare file name has no folder to make. A folder that already exists is not an error.
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            *error = path + ": cannot create the folder: " + ec.message();
            return false;
        }
    }
    Image image;
    if (!image.initWithRawData(picture.rgba.data(), picture.width, picture.height)) {
        *error = path + ": the engine refuses a picture of " + std::to_string(picture.width) + " x " +
                 std::to_string(picture.height);
        return false;
    }
    // The image writer logs why it failed; that line, found by the file's name, is
    // the reason given here.
    const std::string temporary = path + ".tmp";
    if (!image.saveToFile(temporary)) {
        std::string why = "cannot write";
        const std::vector<LogLine> lines = Logger::getInstance().lines();
        // Searched from the newest line back, so an earlier failure on the same name is not
        // reported for this one. Without a match the general wording stands.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (it->text.find(temporary) != std::string::npos) {
                why = it->text;
                break;
            }
        }
        *error = path + ": " + why;
        return false;
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        *error = path + ": cannot write: " + ec.message();
        // The message is built first because this call overwrites `ec`.
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace lark::assetgen
