// UTF-8 <-> UTF-16 conversion for text that crosses into Java (whose strings are
// UTF-16) and for any output that must stay valid UTF-8. Standard UTF-8 only: U+0000
// is one zero byte and characters outside the basic plane are four bytes, never the
// modified form. Malformed input becomes U+FFFD, one per bad sequence; nothing throws.
#pragma once

#include <string>
#include <string_view>

namespace lark {

std::u16string utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates (legal in a Java string) become U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);
// The text with every malformed sequence replaced by U+FFFD; valid text unchanged.
std::string sanitizeUtf8(std::string_view utf8);

} // namespace lark
