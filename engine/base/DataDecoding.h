// Decoding binary data that travels inside text files: base64 and zlib / gzip
// streams. The inflated size is capped by the caller, so that a few bytes of text
// cannot demand gigabytes of memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lark {

// Standard alphabet; whitespace anywhere is skipped and the '=' padding may be left
// out. False (with `out` cleared) on any other character or a cut-off last group.
bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out);

// One zlib or gzip stream (told apart by its header). False, with the reason in
// `error`, when the stream is broken or cut off, or inflates past `maxSize` bytes.
bool inflateData(const std::uint8_t* data, std::size_t size, std::size_t maxSize, std::vector<std::uint8_t>& out,
                 std::string& error);

} // namespace lark
