// Base64 by table, inflation through zlib.
#include "engine/base/DataDecoding.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace lark {

namespace {

// Turns text or compressed bytes into plain bytes in a vector the caller passes in. Base64 goes
// character by character through a table built at compile time, which gives the six-bit value or
// one of two negative marks; compressed data goes through zlib in fixed-size chunks. The two
// decoders share no state. Each clears the output on entry and again on failure, so a false result
// never leaves partial bytes behind.
constexpr std::int8_t kSkip = -2;
constexpr std::int8_t kBad = -1;

constexpr std::array<std::int8_t, 256> makeBase64Table()
{
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table) {
        entry = kBad;
    }
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    }
    for (char c : {' ', '\t', '\r', '\n'}) {
        table[static_cast<unsigned char>(c)] = kSkip;
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kBase64 = makeBase64Table();

} // namespace

bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out)
{
    out.clear();
    // Only an estimate: seven unpadded characters reserve 3 bytes but decode to 5, and the vector
    // grows for the rest.
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int filled = 0;
    bool padding = false;
    for (char c : text) {
        if (c == '=') {
            padding = true;
            continue;
        }
        // The cast matters where char is signed: a byte above 0x7f would otherwise give a negative
        // index.
        const std::int8_t v = kBase64[static_cast<unsigned char>(c)];
        if (v == kSkip) {
            continue;
        }
        if (v == kBad || padding) { // nothing but padding and spaces may follow '='
            out.clear();
            return false;
        }
        // Each character adds six low bits, so four fill 24. "TWFu" is 19, 22, 5, 46, which makes
        // 0x4D616E and comes out as the bytes of "Man".
        group = (group << 6) | static_cast<std::uint32_t>(v);
        if (++filled == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            filled = 0;
        }
    }
    // A last group of two or three characters carries one or two bytes; one alone
    // carries only six bits and cannot be right.
    if (filled == 1) {
        out.clear();
        return false;
    }
    if (filled == 2) {
        // Two characters hold 12 bits: one byte and four spare low bits, which the shift drops.
        // "TQ" gives 1232, and 1232 >> 4 is 77, 'M'. Three characters hold 18 bits, two bytes and
        // two spare bits.
        out.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (filled == 3) {
        out.push_back(static_cast<std::uint8_t>(group >> 10));
        out.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return true;
}

bool inflateData(const std::uint8_t* data, std::size_t size, std::size_t maxSize, std::vector<std::uint8_t>& out,
                 std::string& error)
{
    out.clear();
    if (data == nullptr || size == 0) {
        error = "no data";
        return false;
    }
    z_stream stream{};
    // 15 window bits, +32: accept a zlib or a gzip header, whichever is there.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        error = "zlib could not start";
        return false;
    }
    // zlib declares the input pointer without const by default, but inflate only reads through it.
    stream.next_in = const_cast<Bytef*>(data);
    std::size_t inputLeft = size;
    std::array<std::uint8_t, 16384> chunk{};
    int status = Z_OK;
    for (;;) {
        // avail_in is a uInt, which can be narrower than size_t, so large input is handed over in
        // steps of at most 2^30 bytes. inflate advances next_in itself, so only the count is
        // refilled.
        if (stream.avail_in == 0 && inputLeft > 0) {
            const auto step = static_cast<uInt>(std::min<std::size_t>(inputLeft, 1u << 30));
            stream.avail_in = step;
            inputLeft -= step;
        }
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = chunk.size() - stream.avail_out;
        // Checked before the chunk is appended, so the output never grows beyond the cap; exactly
        // maxSize bytes still pass.
        if (out.size() + produced > maxSize) {
            inflateEnd(&stream);
            out.clear();
            error = "inflates past " + std::to_string(maxSize) + " bytes";
            return false;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(produced));
        // Z_BUF_ERROR: no progress is possible, the input ran out before the end.
        if (status != Z_OK) {
            break;
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        out.clear();
        error = status == Z_BUF_ERROR ? "the stream is cut off" : "not a zlib or gzip stream";
        return false;
    }
    return true;
}

} // namespace lark
