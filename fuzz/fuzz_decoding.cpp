// Fuzz target: base64 and zlib / gzip inflation, each checked against an independent
// reading. The input is taken as base64 text (accepted exactly when a plain reading of
// the alphabet accepts it, giving three bytes per four characters), as a compressed
// stream (the size cap holds to the byte), and as raw bytes that must survive
// base64-encoding and compressing on the way back.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/DataDecoding.h"
#include "fuzz/FuzzSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool inAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Line breaks every `lineLength` characters, as some writers wrap base64.
std::string encodeBase64(const Bytes& bytes, std::size_t lineLength)
{
    std::string text;
    std::size_t column = 0;
    auto put = [&](char c) {
        text.push_back(c);
        if (lineLength > 0 && ++column == lineLength) {
            text.push_back('\n');
            column = 0;
        }
    };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) {
            put(kAlphabet[(group >> shift) & 63]);
        }
    }
    if (bytes.size() - i == 1) {
        put(kAlphabet[bytes[i] >> 2]);
        put(kAlphabet[(bytes[i] & 3) << 4]);
        text += "==";
    } else if (bytes.size() - i == 2) {
        const std::uint32_t group = (bytes[i] << 8) | bytes[i + 1];
        put(kAlphabet[group >> 10]);
        put(kAlphabet[(group >> 4) & 63]);
        put(kAlphabet[(group << 2) & 63]);
        text += '=';
    }
    return text;
}

// windowBits 15: a zlib stream; 15 + 16: gzip.
Bytes compress(const Bytes& bytes, int windowBits)
{
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    LARK_FUZZ_CHECK(status == Z_STREAM_END, "zlib could not compress the input");
    return out;
}

void checkBase64Text(std::string_view text)
{
    Bytes out;
    const bool ok = lark::decodeBase64(text, out);
    std::size_t significant = 0;
    bool expected = true;
    bool padded = false;
    for (char c : text) {
        if (c == '=') {
            padded = true;
        } else if (inAlphabet(c)) {
            expected = expected && !padded; // only padding and spaces may follow '='
            ++significant;
        } else if (!isSpace(c)) {
            expected = false;
        }
    }
    expected = expected && significant % 4 != 1; // six lone bits make no byte
    LARK_FUZZ_CHECK(ok == expected, "base64 accepted or refused against the plain reading of the alphabet");
    if (ok) {
        LARK_FUZZ_CHECK(out.size() == significant * 3 / 4, "base64 gave the wrong number of bytes");
        Bytes again;
        LARK_FUZZ_CHECK(lark::decodeBase64(encodeBase64(out, 0), again) && again == out,
                        "the decoded bytes do not survive encoding and decoding");
    } else {
        LARK_FUZZ_CHECK(out.empty(), "refused base64 left bytes behind");
    }
}

void checkStream(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kCap = 1u << 20;
    Bytes out;
    std::string error;
    if (!lark::inflateData(data, size, kCap, out, error)) {
        LARK_FUZZ_CHECK(out.empty() && !error.empty(), "a refused stream left bytes or gave no reason");
        return;
    }
    LARK_FUZZ_CHECK(out.size() <= kCap, "inflated past the cap");
    // The cap is inclusive: exactly the inflated size passes, one byte less does not.
    Bytes again;
    LARK_FUZZ_CHECK(lark::inflateData(data, size, out.size(), again, error) && again == out,
                    "a stream refused at a cap of its own inflated size");
    if (!out.empty()) {
        LARK_FUZZ_CHECK(!lark::inflateData(data, size, out.size() - 1, again, error) && again.empty(),
                        "a stream accepted at a cap one byte below its inflated size");
    }
}

void checkRoundTrips(const Bytes& bytes)
{
    const std::size_t lineLength = bytes.empty() ? 0 : bytes[0] % 80;
    Bytes decoded;
    LARK_FUZZ_CHECK(lark::decodeBase64(encodeBase64(bytes, lineLength), decoded) && decoded == bytes,
                    "bytes do not survive base64 encoding and decoding");
    for (int windowBits : {15, 15 + 16}) {
        const Bytes packed = compress(bytes, windowBits);
        Bytes inflated;
        std::string error;
        LARK_FUZZ_CHECK(lark::inflateData(packed.data(), packed.size(), bytes.size() + 1, inflated, error) &&
                            inflated == bytes,
                        "bytes do not survive compressing and inflating");
        // A stream cut anywhere before its end is refused.
        if (packed.size() > 1) {
            const std::size_t cut = bytes.size() % (packed.size() - 1) + 1;
            LARK_FUZZ_CHECK(!lark::inflateData(packed.data(), cut, bytes.size() + 1, inflated, error),
                            "a cut-off stream was accepted");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    lark::fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkBase64Text(std::string_view(reinterpret_cast<const char*>(data), size));
    checkStream(data, size);
    checkRoundTrips(Bytes(data, data + size));
    lark::fuzz::endInput();
    return 0;
}
