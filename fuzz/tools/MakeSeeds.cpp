// Writes the binary seeds of the fuzz corpora: small PNG and JPEG pictures in the
// colour types, bit depths and codings the decoder has paths for, compressed streams,
// and the particle files that embed a picture. Run by hand (see docs/fuzzing.md); its
// output is kept in fuzz/corpus and fuzz/data, every file well under 1 KiB.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Makes the parent folders first, so the corpus tree need not exist beforehand. A file already
// there is emptied and written again, so a second run replaces the seeds.
void writeFile(const fs::path& path, const Bytes& bytes)
{
    fs::create_directories(path.parent_path());
    // Binary mode keeps the bytes as they are; in text mode a platform may rewrite each newline
    // byte, which would corrupt compressed data.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
}

void writeText(const fs::path& path, const std::string& text)
{
    writeFile(path, Bytes(text.begin(), text.end()));
}

// [SECTION] PNG ----------------------------------------------------------------------

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the address of makePng's own `out`. libpng hands over the file in many
    // small pieces, so each is added at the end.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Must be passed even though it does nothing: given a null flush function, libpng uses its default
// one, which treats the io pointer as a FILE.
void noFlush(png_structp) {}

struct PngRecipe {
    int width, height, bitDepth, colorType;
    bool interlaced = false;
    bool transparentEntry = false; // a tRNS chunk: palette alpha, or one transparent gray / colour
};

// Samples per pixel, needed for the row size. A palette picture stores one index per pixel, so it
// counts as one channel; the default case is RGBA.
int channelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

Bytes makePng(const PngRecipe& recipe)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 on the direct call. A libpng error in any later call jumps back here with a
    // non-zero value, and the run ends before the remaining seeds are written.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "png writing failed\n");
        std::exit(1);
    }
    png_set_write_fn(png, &out, appendToBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(recipe.width), static_cast<png_uint_32>(recipe.height), recipe.bitDepth,
                 recipe.colorType, recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Four entries are just what a 2-bit index can address, so in a 2-bit picture every index 0 to
    // 3 has a colour.
    png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // One alpha per palette entry: red opaque, green half transparent, blue clear, white opaque.
    png_byte paletteAlpha[4] = {255, 128, 0, 255};
    if (recipe.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, 4);
        if (recipe.transparentEntry) {
            png_set_tRNS(png, info, paletteAlpha, 4, nullptr);
        }
    } else if (recipe.transparentEntry) {
        // The zeroed key makes sample value 0 (black in a colour picture) the transparent one. In
        // the 4 by 4 gray seed that hits two pixels: row 0 column 0, and row 2 column 2, where 2 *
        // 37 + 2 * 91 = 256 wraps to 0.
        png_color_16 key{};
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // Writes the header and the PLTE and tRNS chunks set above, so all of them have to be set
    // before this call.
    png_write_info(png, info);
    const int channels = channelsOf(recipe.colorType);
    // Bits rounded up to whole bytes. Nine 1-bit gray pixels give (9 + 7) / 8 = 2 bytes, the
    // second holding one pixel and seven spare bits; two 16-bit RGB pixels give 96 bits, 12 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(recipe.width) * channels * recipe.bitDepth + 7) / 8;
    std::vector<Bytes> rows(static_cast<std::size_t>(recipe.height), Bytes(rowBytes));
    const int maxSample = recipe.colorType == PNG_COLOR_TYPE_PALETTE ? 3 : 255;
    for (int y = 0; y < recipe.height; ++y) {
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // A fixed pattern of bytes, not of pixels, so each run writes the same picture. Row 1,
            // byte 2 is 37 + 182 = 219. At low bit depths one byte holds several samples.
            rows[y][i] = static_cast<std::uint8_t>((y * 37 + i * 91) % 256);
        }
        // An 8-bit index could point past the four palette entries, so it is reduced modulo 4: in
        // row 1 byte 0 goes from 37 to 1, green. Packed 2-bit indexes cannot exceed 3 and are left
        // alone.
        if (recipe.colorType == PNG_COLOR_TYPE_PALETTE && recipe.bitDepth == 8) {
            for (std::size_t i = 0; i < rowBytes; ++i) {
                rows[y][i] = static_cast<std::uint8_t>(rows[y][i] % (maxSample + 1));
            }
        }
    }
    // png_write_image wants an array of row pointers. They point into `rows`, which must not
    // change until the image is written.
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows) {
        pointers.push_back(row.data());
    }
    // Takes the whole picture at once, which lets libpng make the seven Adam7 passes by itself
    // when the recipe is interlaced.
    png_write_image(png, pointers.data());
    // Adds the closing IEND chunk; `out` is a complete file only after this.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// [SECTION] JPEG ----------------------------------------------------------------------

struct JpegSpec {
    int width, height;
    J_COLOR_SPACE space; // JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
    bool progressive = false;
    // MCU rows between restart markers; 0 writes none.
    int restartRows = 0;
};

Bytes makeJpeg(const JpegSpec& recipe)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself and enlarges it as needed; the caller
    // has to free it.
    jpeg_mem_dest(&info, &buffer, &size);
    const int components = recipe.space == JCS_GRAYSCALE ? 1 : recipe.space == JCS_CMYK ? 4 : 3;
    info.image_width = static_cast<JDIMENSION>(recipe.width);
    info.image_height = static_cast<JDIMENSION>(recipe.height);
    info.input_components = components;
    // Has to be set before jpeg_set_defaults, which chooses the colour space of the file from it.
    info.in_color_space = recipe.space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 60, TRUE);
    if (recipe.progressive) {
        // Comes after jpeg_set_defaults, which would clear the scan script made here; the restart
        // setting below follows it for the same reason.
        jpeg_simple_progression(&info);
    }
    info.restart_in_rows = recipe.restartRows;
    jpeg_start_compress(&info, TRUE);
    Bytes row(static_cast<std::size_t>(recipe.width) * components);
    // jpeg_write_scanlines moves next_scanline on, so the loop needs no counter of its own and the
    // pattern can use it as the row number.
    while (info.next_scanline < info.image_height) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i] = static_cast<std::uint8_t>((info.next_scanline * 53 + i * 29) % 256);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Flushes the last data and sets the final `buffer` and `size`, so the copy may be taken only
    // afterwards. Destroying the compressor leaves the buffer alone, hence the separate free.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// [SECTION] streams ---------------------------------------------------------------------

// windowBits 15: zlib; 15 + 16: gzip.
Bytes compress(const Bytes& bytes, int windowBits)
{
    // Zeroed so that the allocator fields are null, which makes zlib use its default allocators.
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    // The bound holds for a single deflate call with Z_FINISH, so no loop is needed to drain the
    // output. It depends on the stream's settings and is asked for after deflateInit2.
    Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer from its upper bound down to the bytes really written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Turns each three bytes into four letters of six bits. The gzip start 1f 8b 08 becomes the
// indexes 7, 56, 44 and 8, so "H4sI". Empty input gives empty text.
std::string base64(const Bytes& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t g = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text += {alphabet[g >> 18], alphabet[(g >> 12) & 63], alphabet[(g >> 6) & 63], alphabet[g & 63]};
    }
    // One byte left gives two letters, the second holding its low two bits shifted up: 4d becomes
    // "TQ==".
    if (bytes.size() - i == 1) {
        text += {alphabet[bytes[i] >> 2], alphabet[(bytes[i] & 3) << 4], '=', '='};
    } else if (bytes.size() - i == 2) {
        // Two bytes left are 16 bits, so 6, 6 and 4, the last padded with two zero bits: 4d 61
        // becomes "TWE=".
        const std::uint32_t g = (bytes[i] << 8) | bytes[i + 1];
        text += {alphabet[g >> 10], alphabet[(g >> 4) & 63], alphabet[(g << 2) & 63], '='};
    }
    return text;
}

// Both arguments go into the XML unescaped. Base64 letters need no escaping, but `comment` must
// not contain a double hyphen, which would make the XML malformed. This tool writes no picture
// called missing.png.
std::string embeddingPlist(const std::string& data, const std::string& comment)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- " + comment +
           " -->\n<plist version=\"1.0\">\n<dict>\n"
           "    <key>maxParticles</key><integer>8</integer>\n"
           "    <key>particleLifespan</key><real>0.5</real>\n"
           "    <key>duration</key><real>0.3</real>\n"
           "    <key>speed</key><real>40</real>\n"
           "    <key>angleVariance</key><real>180</real>\n"
           "    <key>startParticleSize</key><real>6</real>\n"
           "    <key>textureFileName</key><string>missing.png</string>\n"
           "    <key>textureImageData</key><string>" +
           data + "</string>\n</dict>\n</plist>\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FUZZ_FOLDER (the fuzz/ folder of the source tree)\n", argv[0]);
        return 2;
    }
    const fs::path root(argv[1]);
    const fs::path image = root / "corpus" / "image";

    // The braces fill PngRecipe in order: width, height, bit depth, colour type, then interlaced
    // and transparentEntry, both false when left out.
    writeFile(image / "png-rgba-8bit.png", makePng({3, 2, 8, PNG_COLOR_TYPE_RGBA}));
    writeFile(image / "png-rgb-16bit.png", makePng({2, 2, 16, PNG_COLOR_TYPE_RGB}));
    writeFile(image / "png-gray-1bit.png", makePng({9, 3, 1, PNG_COLOR_TYPE_GRAY}));
    writeFile(image / "png-gray-trns.png", makePng({4, 4, 8, PNG_COLOR_TYPE_GRAY, false, true}));
    writeFile(image / "png-gray-alpha-16bit.png", makePng({2, 3, 16, PNG_COLOR_TYPE_GRAY_ALPHA}));
    writeFile(image / "png-palette-2bit-trns.png", makePng({5, 2, 2, PNG_COLOR_TYPE_PALETTE, false, true}));
    writeFile(image / "png-palette-8bit.png", makePng({3, 3, 8, PNG_COLOR_TYPE_PALETTE}));
    // Nine pixels a side leave no Adam7 pass empty; the first one takes rows and columns 0 and 8,
    // a 2 by 2 picture.
    writeFile(image / "png-rgb-interlaced.png", makePng({9, 9, 8, PNG_COLOR_TYPE_RGB, true}));
    writeFile(image / "jpeg-rgb-baseline.jpg", makeJpeg({4, 4, JCS_RGB}));
    writeFile(image / "jpeg-rgb-progressive.jpg", makeJpeg({9, 7, JCS_RGB, true}));
    writeFile(image / "jpeg-gray.jpg", makeJpeg({5, 3, JCS_GRAYSCALE}));
    writeFile(image / "jpeg-cmyk.jpg", makeJpeg({3, 3, JCS_CMYK}));
    // With libjpeg's default colour subsampling an MCU is 16 by 16 pixels, so 24 lines make two
    // MCU rows and one restart marker falls between them.
    writeFile(image / "jpeg-restart-markers.jpg", makeJpeg({16, 24, JCS_RGB, false, 1}));

    // Kept in a variable because the same picture goes plain into the data folder and, wrapped in
    // different ways, into the decoding and plist seeds.
    const Bytes dot = makePng({2, 2, 8, PNG_COLOR_TYPE_RGBA});
    writeFile(root / "data" / "dot.png", dot);

    // The repeated words give deflate earlier text to refer back to, so the stream holds matches
    // as well as literals.
    const std::string text = "the list slides back to its first cell; the list slides back again\n";
    const Bytes plain(text.begin(), text.end());
    const fs::path decoding = root / "corpus" / "decoding";
    writeFile(decoding / "zlib-stream.bin", compress(plain, 15));
    writeFile(decoding / "gzip-stream.bin", compress(plain, 15 + 16));
    writeFile(decoding / "gzip-of-png.bin", compress(dot, 15 + 16));

    const fs::path plist = root / "corpus" / "plist";
    // The three plists carry the same picture and differ only in its wrapping: gzip, zlib, or the
    // PNG bytes directly under the base64.
    writeText(plist / "embedded-gzip-png.plist", embeddingPlist(base64(compress(dot, 15 + 16)), "a picture as base64 gzip"));
    writeText(plist / "embedded-zlib-png.plist", embeddingPlist(base64(compress(dot, 15)), "a picture as base64 zlib"));
    writeText(plist / "embedded-plain-png.plist", embeddingPlist(base64(dot), "a picture as plain base64"));
    return 0;
}
