// Decoding PNG and JPEG into straight RGBA, and writing PNG / JPEG. Both libraries
// report errors by longjmp: every function that calls setjmp below keeps only
// trivially destructible locals, and everything that owns memory lives in the
// caller's frame, so a jump can neither skip a destructor nor leak.
#include "engine/render/Image.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"

namespace lark {

namespace {

// What a decoder hands back; filled in the caller's frame.
struct Decoded {
    // Four bytes per pixel (R, G, B, A), rows from the top down with no padding between them.
    std::vector<std::uint8_t> pixels;
    // Pointers into `pixels`, one per row; they hold only as long as `pixels` is not resized.
    std::vector<std::uint8_t*> rows;
    int width = 0;
    int height = 0;
    // Set when the header's size is refused. It separates that case from a decoding error, which
    // leaves its text in `error`.
    bool tooLarge = false;
    // Starts at the engine's own caps; initWithImageData can only lower them.
    ImageLimits limits{Image::kMaxDimension, Image::kMaxPixels};
    char error[JMSG_LENGTH_MAX > 256 ? JMSG_LENGTH_MAX : 256] = {};
};

// Checked on the header fields alone, before a single pixel is allocated.
bool sizeAllowed(std::uint64_t width, std::uint64_t height, const ImageLimits& limits)
{
    // Both sides are checked before the product is formed, so the multiplication cannot wrap: two
    // sides below 2^31 give less than 2^62. Zero passes here, so callers that take sizes from code
    // test for it themselves.
    return width <= static_cast<std::uint64_t>(limits.maxDimension) &&
           height <= static_cast<std::uint64_t>(limits.maxDimension) &&
           width * height <= static_cast<std::uint64_t>(limits.maxPixels);
}

bool sizeAllowed(std::uint64_t width, std::uint64_t height)
{
    return sizeAllowed(width, height, ImageLimits{Image::kMaxDimension, Image::kMaxPixels});
}

void setError(Decoded* out, const char* message)
{
    // Cuts a message that is too long and always ends it with a zero byte.
    std::snprintf(out->error, sizeof out->error, "%s", message);
}

// Allocates the RGBA buffer and points each row into it. For a width of 3 a row takes 12 bytes, so
// row 2 starts at byte 24. The cast to size_t comes first so that the products are not computed in
// int. Call it only after sizeAllowed has accepted the size.
void prepareRows(Decoded* out, int width, int height)
{
    out->width = width;
    out->height = height;
    out->pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    out->rows.resize(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        out->rows[y] = out->pixels.data() + static_cast<std::size_t>(y) * width * 4;
    }
}

// Only the text is folded to lower case, so `suffix` must be given in lower case: "A.JPG" matches
// ".jpg", but nothing with a capital in it could match ".JPG". Only ASCII letters are folded,
// whatever the locale.
bool endsWithNoCase(const std::string& text, const char* suffix)
{
    std::size_t n = std::strlen(suffix);
    if (text.size() < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[text.size() - n + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != suffix[i]) {
            return false;
        }
    }
    return true;
}

// [SECTION] PNG reading -------------------------------------------------------------

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    // Next unread byte. It never passes `size`, so `size - pos` cannot wrap below zero.
    std::size_t pos;
    Decoded* out;
};

// libpng calls this whenever it wants bytes and expects exactly `length` of them. A short source
// therefore has to end in png_error, which does not return, so the copy below never reads past the
// end.
void pngReadData(png_structp png, png_bytep target, png_size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->size - source->pos < length) {
        png_error(png, "file is truncated");
    }
    std::memcpy(target, source->data + source->pos, length);
    source->pos += length;
}

// libpng requires that an error handler does not return. This one keeps the message in the Decoded
// passed to png_create_read_struct and jumps back to the setjmp in readPng.
void pngReadError(png_structp png, png_const_charp message)
{
    auto* out = static_cast<Decoded*>(png_get_error_ptr(png));
    setError(out, message);
    png_longjmp(png, 1);
}

// Warnings (odd colour profiles and the like) do not stop a picture from showing.
void pngWarning(png_structp, png_const_charp) {}

bool readPng(png_structp png, png_infop info, Decoded* out)
{
    // setjmp returns 0 the first time; an error in any libpng call below comes back here with 1.
    // Rows decoded by then stay in `out`, which the caller discards on false.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // No libpng error has happened at this point, so the flag is what tells decodeAny the reason.
    if (!sizeAllowed(width, height, out->limits)) {
        out->tooLarge = true;
        return false;
    }
    // The transformations from here to png_read_update_info bring each PNG colour type to 8-bit
    // RGBA, the one layout the row buffer is made for.
    png_set_expand(png); // palette, gray below 8 bits and tRNS become 8-bit channels and alpha
    if (bitDepth == 16) {
        // Scales rather than dropping the low byte, so 65535 becomes 255 and the values between
        // are rounded.
        png_set_scale_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // Pictures without an alpha channel get an opaque fourth byte. A tRNS chunk is excluded
    // because png_set_expand already turns it into alpha, and a filler as well would not give four
    // bytes per pixel.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    // Must come before png_read_update_info; it lets png_read_image run all the passes of an
    // interlaced file over the same rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The rows are allocated as exactly width * 4 bytes and libpng writes rowbytes into each, so
    // any other layout would overrun them.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        setError(out, "unexpected row layout");
        return false;
    }
    prepareRows(out, static_cast<int>(width), static_cast<int>(height));
    png_read_image(png, out->rows.data());
    return true;
}

// Owns the libpng structs and leaves the jumping to readPng. Since a jump lands inside readPng,
// that call returns normally either way and the structs are freed once, on success and on failure.
bool decodePng(const std::uint8_t* data, std::size_t size, Decoded* out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, out, pngReadError, pngWarning);
    if (!png) {
        setError(out, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        setError(out, "out of memory");
        return false;
    }
    // Lives in this frame because libpng keeps its address and reads through it until readPng is
    // done.
    PngSource source{data, size, 0, out};
    png_set_read_fn(png, &source, pngReadData);
    bool ok = readPng(png, info, out);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

// [SECTION] JPEG reading ------------------------------------------------------------

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to the manager, and jpegErrorExit
    // casts it to the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    Decoded* out;
};

// libjpeg's default handler ends the process, so this one replaces it: it formats the message,
// copies it to the Decoded and jumps to the setjmp in readJpeg.
[[noreturn]] void jpegErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegError*>(info->err);
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    setError(error->out, message);
    std::longjmp(error->jump, 1);
}

// libjpeg pads a truncated file with grey and calls it a warning; a half-grey
// picture is broken data to us.
void jpegEmitMessage(j_common_ptr info, int level)
{
    // Level -1 marks a warning; levels from 0 up are trace messages. Premature end of data is
    // turned into an error here, while other warnings and traces are dropped.
    if (level == -1 && info->err->msg_code == JWRN_JPEG_EOF) {
        jpegErrorExit(info);
    }
}

// Converts in place, which works because both layouts take four bytes per pixel. After the
// optional inversion each value says how much light is left, so colour times black gives the
// channel. Plain CMYK 255, 0, 0, 0 (full cyan) becomes 0, 255, 255, 255 and then RGB 0, 255, 255.
// With `inverted` the file already stores the values that way round.
void cmykToRgba(Decoded* out, bool inverted)
{
    std::uint8_t* p = out->pixels.data();
    const std::size_t count = static_cast<std::size_t>(out->width) * out->height;
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        p[0] = static_cast<std::uint8_t>(c * k / 255);
        p[1] = static_cast<std::uint8_t>(m * k / 255);
        p[2] = static_cast<std::uint8_t>(y * k / 255);
        p[3] = 255;
    }
}

bool readJpeg(jpeg_decompress_struct* info, JpegError* error, const std::uint8_t* data, std::size_t size)
{
    Decoded* out = error->out;
    // Errors raised by the libjpeg calls below land here through jpegErrorExit.
    if (setjmp(error->jump)) {
        return false;
    }
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    // The header gives the size before jpeg_start_decompress sets up its working memory, so an
    // oversized picture costs little to refuse.
    if (!sizeAllowed(info->image_width, info->image_height, out->limits)) {
        out->tooLarge = true;
        return false;
    }
    // libjpeg converts YCCK to CMYK but neither of them to RGB, so these two are read as CMYK and
    // finished by cmykToRgba. For the rest JCS_EXT_RGBA, a libjpeg-turbo extension, writes RGBA
    // directly with alpha 255.
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(info);
    // Both output formats have four components, and prepareRows allocates for four; a different
    // count would not fit the rows.
    if (info->output_components != 4) {
        setError(out, "unexpected colour layout");
        return false;
    }
    prepareRows(out, static_cast<int>(info->output_width), static_cast<int>(info->output_height));
    // jpeg_read_scanlines advances output_scanline itself, which both picks the next row and ends
    // the loop.
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = out->rows[info->output_scanline];
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    if (cmyk) {
        // An Adobe marker is taken to mean that the CMYK values are stored inverted, as Adobe
        // programs write them.
        cmykToRgba(out, info->saw_Adobe_marker);
    }
    return true;
}

bool decodeJpeg(const std::uint8_t* data, std::size_t size, Decoded* out)
{
    jpeg_decompress_struct info;
    JpegError error;
    // jpeg_std_error fills in the whole manager, so the two handlers must be replaced after it,
    // and both before decoding starts.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.emit_message = jpegEmitMessage;
    error.out = out;
    jpeg_create_decompress(&info);
    bool ok = readJpeg(&info, &error, data, size);
    jpeg_destroy_decompress(&info);
    return ok;
}

// [SECTION] writing -----------------------------------------------------------------

void pngWriteError(png_structp png, png_const_charp message)
{
    // The error pointer is the caller's text buffer, which must hold at least 256 bytes;
    // saveToFile provides it.
    auto* text = static_cast<char*>(png_get_error_ptr(png));
    std::snprintf(text, 256, "%s", message);
    png_longjmp(png, 1);
}

bool writePngRows(png_structp png, png_infop info, std::FILE* file, const Image* image)
{
    // A failed write, such as on a full disk, jumps back here. The file stays open, as saveToFile
    // closes it.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->getWidth()), static_cast<png_uint_32>(image->getHeight()),
                 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(image->getWidth()) * 4;
    for (int y = 0; y < image->getHeight(); ++y) {
        // Rows are written from the top down, straight from the image's own buffer. The const_cast
        // serves older libpng signatures; png_write_row does not change the row.
        png_write_row(png, const_cast<png_bytep>(image->getData() + stride * static_cast<std::size_t>(y)));
    }
    png_write_end(png, nullptr);
    return true;
}

// Pairs the creation and destruction of the libpng structs around writePngRows, as decodePng does
// for reading. `error` must have room for 256 bytes.
bool writePng(const Image* image, std::FILE* file, char* error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, pngWriteError, pngWarning);
    if (!png) {
        std::snprintf(error, 256, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(error, 256, "out of memory");
        return false;
    }
    bool ok = writePngRows(png, info, file, image);
    png_destroy_write_struct(&png, &info);
    return ok;
}

struct JpegWriteError {
    // First member for the same reason as in JpegError: the handler casts the manager's address to
    // the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegWriteErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegWriteError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// `row` is a scratch line of width * 3 bytes owned by writeJpeg, because a vector in this frame
// could be skipped by a jump.
bool writeJpegRows(jpeg_compress_struct* info, JpegWriteError* error, std::FILE* file, const Image* image,
                   int quality, std::uint8_t* row)
{
    if (setjmp(error->jump)) {
        return false;
    }
    jpeg_stdio_dest(info, file);
    info->image_width = static_cast<JDIMENSION>(image->getWidth());
    info->image_height = static_cast<JDIMENSION>(image->getHeight());
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the input description has to be set before it,
    // and the quality after it, or the defaults would overwrite it.
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    jpeg_start_compress(info, TRUE);
    const int width = image->getWidth();
    while (info->next_scanline < info->image_height) {
        const std::uint8_t* src = image->getData() + static_cast<std::size_t>(info->next_scanline) * width * 4;
        for (int x = 0; x < width; ++x) {
            const unsigned a = src[x * 4 + 3];
            for (int c = 0; c < 3; ++c) {
                // JPEG has no alpha, so the pixel is laid over white; adding 127 rounds to the
                // nearest value. Black at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127, and a
                // fully transparent pixel gives 255 whatever its colour.
                row[x * 3 + c] = static_cast<std::uint8_t>((src[x * 4 + c] * a + 255 * (255 - a) + 127) / 255);
            }
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(info, rows, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

bool writeJpeg(const Image* image, std::FILE* file, int quality, char* error)
{
    // Allocated before any libjpeg call and released when this function returns, so a jump inside
    // writeJpegRows does not affect it.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image->getWidth()) * 3);
    jpeg_compress_struct info;
    JpegWriteError jpegError;
    info.err = jpeg_std_error(&jpegError.manager);
    jpegError.manager.error_exit = jpegWriteErrorExit;
    jpeg_create_compress(&info);
    bool ok = writeJpegRows(&info, &jpegError, file, image, quality, row.data());
    if (!ok) {
        // Copied out before returning, since the message lives in this frame's jpegError.
        std::snprintf(error, 256, "%s", jpegError.message);
    }
    jpeg_destroy_compress(&info);
    return ok;
}

} // namespace

// [SECTION] Image -------------------------------------------------------------------

namespace {

// Decodes by signature, not by file name; on failure `reason` says why in a few words.
bool decodeAny(const std::uint8_t* data, std::size_t size, Decoded* out, std::string* reason)
{
    static const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    bool ok = false;
    // The null and length tests come first, so empty data ends in the "not a PNG or JPEG" answer
    // without being read.
    if (data && size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) {
        ok = decodePng(data, size, out);
    } else if (data && size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
        ok = decodeJpeg(data, size, out);
    } else {
        *reason = "not a PNG or JPEG picture";
        return false;
    }
    if (!ok) {
        // Room for the longest decoder message plus the words around it.
        char text[400];
        if (out->tooLarge) {
            std::snprintf(text, sizeof text, "picture too large (limits %d per side, %lld pixels)",
                          out->limits.maxDimension, static_cast<long long>(out->limits.maxPixels));
        } else {
            std::snprintf(text, sizeof text, "broken picture (%s)", out->error);
        }
        *reason = text;
    }
    return ok;
}

} // namespace

bool Image::initWithImageFile(const std::string& path)
{
    // An empty result means the name was not found; the folder test only chooses the clearer log
    // line.
    const std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) {
        if (FileUtils::getInstance().isFolderNotFile(path)) {
            logf("Image: picture %s is a folder, not a file", path.c_str());
        } else {
            logf("Image: missing picture %s", path.c_str());
        }
        return false;
    }
    std::vector<std::uint8_t> data = FileUtils::getInstance().getDataFromFile(full);
    // Decoding goes into a local, and the members change only after it succeeds, so a failed load
    // leaves the image with its previous picture.
    Decoded decoded;
    std::string reason;
    if (!decodeAny(data.data(), data.size(), &decoded, &reason)) {
        logf("Image: %s: %s", reason.c_str(), full.c_str());
        return false;
    }
    // Takes over the buffer without copying the pixels.
    _pixels = std::move(decoded.pixels);
    _width = decoded.width;
    _height = decoded.height;
    _path = full;
    return true;
}

bool Image::initWithImageData(const std::uint8_t* data, std::size_t size)
{
    return initWithImageData(data, size, ImageLimits{kMaxDimension, kMaxPixels});
}

bool Image::initWithImageData(const std::uint8_t* data, std::size_t size, const ImageLimits& limits)
{
    Decoded decoded;
    // Callers can tighten the limits but not go past the engine's caps. Negative limits become 0,
    // which refuses any picture; cast to unsigned in sizeAllowed they would otherwise turn into
    // huge numbers that allow everything.
    decoded.limits.maxDimension = std::max(0, std::min(limits.maxDimension, kMaxDimension));
    decoded.limits.maxPixels = std::max<std::int64_t>(0, std::min(limits.maxPixels, kMaxPixels));
    std::string reason;
    if (!decodeAny(data, size, &decoded, &reason)) {
        logf("Image: %s", reason.c_str());
        return false;
    }
    _pixels = std::move(decoded.pixels);
    _width = decoded.width;
    _height = decoded.height;
    // The pixels no longer come from a file, so a path from an earlier load must not remain.
    _path.clear();
    return true;
}

bool Image::initWithRawData(const std::uint8_t* rgba, int width, int height)
{
    // The signs are tested before the casts, because a negative side cast to unsigned would be a
    // huge number. `rgba` must hold width * height * 4 bytes, which cannot be checked here.
    if (!rgba || width <= 0 || height <= 0 || !sizeAllowed(std::uint64_t(width), std::uint64_t(height))) {
        logf("Image: refused raw pixels of %d x %d", width, height);
        return false;
    }
    _pixels.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    _width = width;
    _height = height;
    _path.clear();
    return true;
}

bool Image::initWithSize(int width, int height)
{
    if (width <= 0 || height <= 0 || !sizeAllowed(std::uint64_t(width), std::uint64_t(height))) {
        logf("Image: refused a picture of %d x %d", width, height);
        return false;
    }
    // Zero in all four channels, so the new picture is fully transparent.
    _pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    _width = width;
    _height = height;
    _path.clear();
    return true;
}

// Packs the pixel as 0xRRGGBBAA, independent of the machine's byte order: opaque red reads as
// 0xff0000ff. Row 0 is the top row of a decoded picture.
std::uint32_t Image::getPixel(int x, int y) const
{
    LARK_ASSERT(x >= 0 && y >= 0 && x < _width && y < _height, "pixel outside the picture");
    const std::uint8_t* p = _pixels.data() + (static_cast<std::size_t>(y) * _width + x) * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool Image::saveToFile(const std::string& path, int jpegQuality) const
{
    if (_width <= 0 || _height <= 0) {
        logf("Image: nothing to write to %s", path.c_str());
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        logf("Image: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    char error[256] = {};
    // The extension chooses the format: .jpg and .jpeg in any case give a JPEG, any other name a
    // PNG. `jpegQuality` has no effect on a PNG.
    const bool jpeg = endsWithNoCase(path, ".jpg") || endsWithNoCase(path, ".jpeg");
    bool ok = jpeg ? writeJpeg(this, file, jpegQuality, error) : writePng(this, file, error);
    // fclose runs first in the condition, so the file is closed even after a failed write. It also
    // flushes the last buffered bytes, so a full disk may show up only here. An earlier error
    // keeps its own message.
    if (std::fclose(file) != 0 && ok) {
        std::snprintf(error, sizeof error, "%s", std::strerror(errno));
        ok = false;
    }
    if (!ok) {
        logf("Image: cannot write %s: %s", path.c_str(), error);
        // With an error_code, a failed removal does not throw, and the function still returns
        // false for the write itself.
        std::error_code ec;
        std::filesystem::remove(path, ec); // a half-written picture would decode as broken later
    }
    return ok;
}

} // namespace lark
