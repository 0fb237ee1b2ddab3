// Helpers for tests that need files on disk: a scratch folder removed afterwards,
// and PNG / JPEG writers and deflate streams that go straight to the libraries, so
// that a decoder is never tested only against its own encoder.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <jpeglib.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace lark::filetest {

class TempDir {
public:
    TempDir()
    {
        static std::atomic<int> counter{0};
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("lark-") + (info ? info->name() : "test") + "-" +
                           std::to_string(::getpid()) + "-" + std::to_string(counter++);
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        _path = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(_path);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::string file(const std::string& relative) const { return (_path / relative).string(); }

    // Writes `bytes` at `relative`, making the folders on the way.
    std::string write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const
    {
        std::filesystem::path target = _path / relative;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return target.string();
    }
    std::string write(const std::string& relative, const std::string& text) const
    {
        return write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

private:
    std::filesystem::path _path;
};

inline std::vector<std::uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Encoded PNG of any libpng layout: `rows` are packed as the colour type and depth
// say (16-bit samples big-endian).
struct PngRecipe {
    int width = 1;
    int height = 1;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::uint8_t> rows;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> paletteAlpha; // tRNS for palette pictures
    bool hasColorKey = false;               // tRNS for gray / RGB pictures
    png_color_16 colorKey{};
};

inline std::vector<std::uint8_t> encodePng(const PngRecipe& recipe)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* target = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            target->insert(target->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, recipe.width, recipe.height, recipe.bitDepth, recipe.colorType,
                 recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!recipe.palette.empty()) {
        png_set_PLTE(png, info, recipe.palette.data(), static_cast<int>(recipe.palette.size()));
    }
    if (!recipe.paletteAlpha.empty()) {
        png_set_tRNS(png, info, recipe.paletteAlpha.data(), static_cast<int>(recipe.paletteAlpha.size()), nullptr);
    } else if (recipe.hasColorKey) {
        png_set_tRNS(png, info, nullptr, 0, &recipe.colorKey);
    }
    png_write_info(png, info);
    const std::size_t stride = recipe.rows.size() / static_cast<std::size_t>(recipe.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < recipe.height; ++y) {
        rows.push_back(const_cast<png_bytep>(recipe.rows.data() + stride * static_cast<std::size_t>(y)));
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A PNG whose IHDR claims `width` × `height` RGBA, followed by one tiny IDAT and IEND:
// what a decompression bomb looks like to a decoder that trusts the header.
inline std::vector<std::uint8_t> pngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto be32 = [&out](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    };
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& body) {
        be32(static_cast<std::uint32_t>(body.size()));
        std::size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), body.begin(), body.end());
        be32(static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
    };
    std::vector<std::uint8_t> ihdr;
    for (std::uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            ihdr.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    }
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    const Bytef zeros[16] = {};
    std::vector<std::uint8_t> idat(64);
    uLongf idatSize = idat.size();
    compress(idat.data(), &idatSize, zeros, sizeof zeros);
    idat.resize(idatSize);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return out;
}

// JPEG straight from libjpeg: `components` 1 (gray) or 3 (RGB).
inline std::vector<std::uint8_t> encodeJpeg(int width, int height, int components,
                                            const std::vector<std::uint8_t>& samples, int quality = 95)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// The last engine log line, "" when there is none.
inline std::string lastLogLine()
{
    auto lines = Logger::getInstance().lines();
    return lines.empty() ? std::string() : lines.back().text;
}

// A stream straight from zlib: windowBits 15 gives the zlib wrapper, 31 the gzip one.
inline std::vector<std::uint8_t> deflateWith(const std::vector<std::uint8_t>& data, int windowBits)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

} // namespace lark::filetest
