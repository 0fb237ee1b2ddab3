// Reading a JSON description file as the asset tools do: comments and trailing commas
// allowed, a syntax mistake reported as "NAME:LINE:COLUMN: what", and a mistake in
// the content thrown as DescriptionError naming its place.
#pragma once

#include <stdexcept>
#include <string>

#include <rapidjson/document.h>

namespace lark::tools {

struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws DescriptionError "where: what" (just "what" with no place).
[[noreturn]] void fail(const std::string& where, const std::string& what);

// The whole of a file; false when it cannot be read.
bool readWholeFile(const std::string& file, std::string* text);

// Parses `text` (from `name`) into `doc`; on a syntax mistake fills `error` with its
// place and returns false.
bool parseJson(const std::string& text, const std::string& name, rapidjson::Document* doc, std::string* error);

// A name below the output folder that stays there: not empty, not absolute, no "."
// or ".." part, no trailing slash.
bool safeOutPath(const std::string& out);

} // namespace lark::tools
