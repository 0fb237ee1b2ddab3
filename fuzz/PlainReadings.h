// Plain readings of small text forms, written the slow and obvious way, for fuzz
// targets to hold the real parsers against.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lark::fuzz {

// "-?[0-9]+" within int, as tags and whole-number settings are written: no sign but
// a leading '-', no spaces, no other base.
inline std::optional<int> plainInt(std::string_view text)
{
    std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    if (i == text.size()) {
        return std::nullopt;
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL) {
            return std::nullopt;
        }
    }
    if (text[0] == '-') {
        value = -value;
    }
    if (value > 2147483647LL) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

} // namespace lark::fuzz
