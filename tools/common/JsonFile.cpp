/*
 * Loads description text, parses it and turns mistakes into messages that name their place. Syntax
 * mistakes come back as false with an error line, while fail() throws for mistakes in the content.
 */
#include "tools/common/JsonFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <rapidjson/error/en.h>

namespace fs = std::filesystem;

namespace lark::tools {

namespace {

constexpr unsigned kParseFlags = rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag;

// Counts through the bytes before `offset`, with line and column both starting at 1. Offset 3 in
// "{", newline, space, "x" gives 2:2.
std::string lineAndColumn(const std::string& text, std::size_t offset)
{
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

} // namespace

void fail(const std::string& where, const std::string& what)
{
    throw DescriptionError(where.empty() ? what : where + ": " + what);
}

bool readWholeFile(const std::string& file, std::string* text)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

bool parseJson(const std::string& text, const std::string& name, rapidjson::Document* doc, std::string* error)
{
    doc->Parse<kParseFlags>(text.c_str(), text.size());
    if (doc->HasParseError()) {
        *error = name + ":" + lineAndColumn(text, doc->GetErrorOffset()) + ": " +
                 rapidjson::GetParseError_En(doc->GetParseError());
        return false;
    }
    return true;
}

bool safeOutPath(const std::string& out)
{
    if (out.empty() || out.front() == '/' || out.back() == '/') {
        return false;
    }
    // Whole parts are compared, so "a..b/c" passes while "a/../b" is refused.
    for (const fs::path& part : fs::path(out)) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    return true;
}

} // namespace lark::tools
