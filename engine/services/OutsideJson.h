// JSON from outside the program (answers of web services): parsed without recursion,
// from the bytes as given (no terminator needed, NULs included), refusing text that is
// not UTF-8, containers nested deeper than a limit and bodies over a size limit, so
// that no answer can exhaust the stack or the memory, however it is built.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace lark {

struct OutsideJsonLimits {
    // Largest accepted body in bytes: a body of exactly this size is accepted.
    std::size_t maxBytes = 1u << 20;
    // Most containers open at once: "[]" is one deep, "[[]]" two; a scalar root none.
    unsigned maxDepth = 64;
};

enum class OutsideJsonStatus {
    Parsed,    // the document holds the value
    Malformed, // not JSON: a syntax error
    Refused,   // over a limit, or not UTF-8: to be taken for a failed answer
};

struct OutsideJsonResult {
    OutsideJsonStatus status = OutsideJsonStatus::Malformed;
    // Empty when parsed; otherwise why, with the byte offset where it applies.
    std::string reason;

    bool parsed() const { return status == OutsideJsonStatus::Parsed; }
};

// Parses `body` into `doc`. Unless parsed, `doc` is left null.
OutsideJsonResult parseOutsideJson(std::string_view body, rapidjson::Document& doc,
                                   const OutsideJsonLimits& limits = {});

} // namespace lark
