// Base64 and inflation of embedded data: the standard test vectors, the lenient
// forms writers produce (line breaks, no padding), refusals, and the size cap at its
// exact edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/DataDecoding.h"
#include "tests/engine/render/PictureFixtures.h"

using namespace lark;

namespace {

using lark::filetest::deflateWith;

// Feeds known input to the base64 decoder and the inflater and checks the result flag, the output
// bytes and, for refused streams, the error text. A refusal is checked in two halves: the call
// returns false, and the output vector comes back empty whatever it held before. `bytes` turns
// text into expected bytes, while `patterned` supplies larger data that is packed first, so that
// the inflated result can be compared with the original.
std::vector<std::uint8_t> bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// The data is the same on every run, as the seed is fixed and unsigned arithmetic wraps by
// definition. The byte is taken from the high half of x because the low bits of such a generator
// repeat after short periods.
std::vector<std::uint8_t> patterned(std::size_t size)
{
    std::vector<std::uint8_t> data(size);
    std::uint32_t x = 12345;
    for (auto& b : data) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>((x >> 16) % 7); // compressible, but not trivially
    }
    return data;
}

} // namespace

TEST(Base64, DecodesTheStandardVectorsAndTheirLenientForms)
{
    struct Case {
        const char* text;
        std::vector<std::uint8_t> expected;
    };
    // A left-over group of two characters holds 12 bits and gives one byte, three hold 18 and give
    // two, so the length is clear without padding. In "/+8A" the values 63, 62, 60 and 0 join to
    // FF EF 00.
    const Case cases[] = {
        {"", {}},
        {"Zg==", bytes("f")},
        {"Zm8=", bytes("fo")},
        {"Zm9v", bytes("foo")},
        {"Zm9vYg==", bytes("foob")},
        {"Zm9vYmE=", bytes("fooba")},
        {"Zm9vYmFy", bytes("foobar")},
        {"Zm9vYg", bytes("foob")},                 // padding left out
        {"Zm9vYmE", bytes("fooba")},
        {"  Zm9v\n\tYmFy\r\n", bytes("foobar")},  // wrapped and indented as in a plist
        {"Zm9vYg= =\n", bytes("foob")},            // spaces among the padding
        {"/+8A", {0xFF, 0xEF, 0x00}},              // the two symbols and a zero byte
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out = {0xAA}; // stale content must go
        EXPECT_TRUE(decodeBase64(c.text, out)) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(Base64, RefusesForeignCharactersAndCutGroups)
{
    // A single left-over character has 6 bits, less than a byte, so "Z" and "Zm9vY" fail. The
    // others hold a character outside the standard alphabet or data after the padding.
    for (const char* text : {"Zm9v!", "Zm-9", "Z", "Zm9vY", "Zg==Zg==", "Zm9v\x80"}) {
        std::vector<std::uint8_t> out = {1, 2, 3};
        EXPECT_FALSE(decodeBase64(text, out)) << text;
        EXPECT_TRUE(out.empty()) << text;
    }
}

TEST(Inflate, OpensZlibAndGzipStreamsAcrossManyChunks)
{
    const std::vector<std::uint8_t> original = patterned(200000); // a dozen output chunks
    // In zlib's terms 15 is the largest window with a zlib header, and adding 16 asks for a gzip
    // header instead.
    for (int windowBits : {15, 31}) {
        const std::vector<std::uint8_t> packed = deflateWith(original, windowBits);
        std::vector<std::uint8_t> out;
        std::string error;
        ASSERT_TRUE(inflateData(packed.data(), packed.size(), original.size(), out, error))
            << windowBits << ": " << error;
        EXPECT_EQ(out, original) << windowBits;
    }
}

TEST(Inflate, CapsTheOutputAtExactlyTheLimit)
{
    const std::vector<std::uint8_t> original = patterned(50000);
    const std::vector<std::uint8_t> packed = deflateWith(original, 31);
    std::vector<std::uint8_t> out;
    std::string error;
    EXPECT_TRUE(inflateData(packed.data(), packed.size(), original.size(), out, error));
    // One byte less than needed refuses the whole stream. `out` is still full from the call before
    // and must be emptied, not left with the first 49999 bytes.
    EXPECT_FALSE(inflateData(packed.data(), packed.size(), original.size() - 1, out, error));
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find("inflates past"), std::string::npos) << error;
}

TEST(Inflate, RefusesBrokenCutAndEmptyStreams)
{
    const std::vector<std::uint8_t> packed = deflateWith(patterned(5000), 31);
    // Keeps bytes 40 to 47, damaged below, in range and clear of the 8-byte trailer that ends a
    // gzip stream.
    ASSERT_GT(packed.size(), 100u);
    std::vector<std::uint8_t> corrupt = packed;
    for (std::size_t i = 40; i < 48; ++i) {
        // XOR with a non-zero value is certain to change the byte; storing a fixed value might
        // not.
        corrupt.at(i) ^= 0xA5;
    }
    const std::vector<std::uint8_t> cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2));
    const std::vector<std::uint8_t> plain = bytes("this is not a stream");
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>* data;
        const char* reason;
    };
    const std::vector<std::uint8_t> none;
    // The table holds pointers, so the vectors have to outlive it.
    const Case cases[] = {
        {"corrupt", &corrupt, nullptr}, // a damaged body fails its checks, whatever zlib calls it
        {"cut", &cut, "cut off"},
        {"plain", &plain, "not a zlib or gzip stream"},
        {"empty", &none, "no data"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out = {9};
        std::string error;
        // The limit of 1 MiB is far above the 5000 bytes that were packed, so the size cap is not
        // what refuses these.
        EXPECT_FALSE(inflateData(c.data->data(), c.data->size(), 1u << 20, out, error)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
        if (c.reason != nullptr) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        }
    }
}
