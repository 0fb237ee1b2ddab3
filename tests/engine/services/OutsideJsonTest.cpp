// JSON from outside: what is parsed, what is only malformed, and what is refused for
// going past a limit (depth, size, UTF-8), without ever recursing on the call stack.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/OutsideJson.h"

using namespace std::string_literals;
using lark::OutsideJsonLimits;
using lark::OutsideJsonResult;
using lark::OutsideJsonStatus;
using lark::parseOutsideJson;

namespace {

std::string nested(std::size_t depth, const std::string& inner = "")
{
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(OutsideJson, ParsesWhatRapidjsonParsesWithinTheLimits)
{
    const std::string bodies[] = {
        R"({"data":{"apps":[{"app_id":7,"app_name":"A\u00e9\n","x":[1.5,-2,true,null]}]},"k":"v"})",
        "\xef\xbb\xbf[1]", // a byte-order mark is passed over
        "  \"just a string\"\n",
        "12",
        R"("nul \u0000 inside")",
        nested(63, "{\"a\":0}"), // 63 arrays around an object: 64 deep
        "{\"name\":\"\xe5\xa9\x9a\xe7\xa4\xbc \xf0\x9f\x91\xb0\"}",
        R"(["\ud83c\udf70 \u00e9 \ud7ff \ue000"])", // a pair, and the code points either side of the surrogates
    };
    for (const std::string& body : bodies) {
        rapidjson::Document ours;
        const OutsideJsonResult result = parseOutsideJson(body, ours);
        ASSERT_TRUE(result.parsed()) << body << ": " << result.reason;
        EXPECT_EQ(result.reason, "");
        rapidjson::Document plain;
        plain.Parse(body.data(), body.size());
        ASSERT_FALSE(plain.HasParseError()) << body;
        EXPECT_TRUE(ours == plain) << body;
    }
    rapidjson::Document doc;
    ASSERT_TRUE(parseOutsideJson(R"("nul \u0000 inside")", doc).parsed());
    EXPECT_EQ(std::string(doc.GetString(), doc.GetStringLength()), "nul \0 inside"s);
}

TEST(OutsideJson, RefusesWhatGoesPastALimitAndLeavesTheDocumentNull)
{
    const OutsideJsonLimits small{16, 3};
    struct Case {
        std::string body;
        OutsideJsonLimits limits;
        OutsideJsonStatus status;
        std::string reason;
    };
    const Case cases[] = {
        {std::string(300000, '['), {}, OutsideJsonStatus::Refused, "answer refused: nested deeper than 64 at byte 64"},
        {nested(65), {}, OutsideJsonStatus::Refused, "answer refused: nested deeper than 64 at byte 64"},
        {"{\"a\":[{\"b\":1}]}", small, OutsideJsonStatus::Parsed, ""},
        {"{\"a\":[{\"b\":[]}]}", small, OutsideJsonStatus::Refused, "answer refused: nested deeper than 3 at byte 11"},
        {"[\"" + std::string(12, 'x') + "\"]", small, OutsideJsonStatus::Parsed, ""}, // 16 bytes
        {"[\"" + std::string(13, 'x') + "\"]", small, OutsideJsonStatus::Refused,
         "answer refused: larger than 16 bytes"},
        {"{\"app_name\":\"bad \xff byte\"}", {}, OutsideJsonStatus::Refused, "answer refused: not UTF-8 at byte 17"},
        {"[\"\xc0\xaf\"]", {}, OutsideJsonStatus::Refused, "answer refused: not UTF-8 at byte 2"},
        {"[\"\xed\xa0\x80\"]", {}, OutsideJsonStatus::Refused, "answer refused: not UTF-8 at byte 2"},
        {"[\"cut \xe5\xa9\"]", {}, OutsideJsonStatus::Refused, "answer refused: not UTF-8 at byte 6"},
        // An escape that decodes to a surrogate on its own, in a value or a name; a
        // high one without its low half is already not JSON.
        {R"(["a\udc00"])", {}, OutsideJsonStatus::Refused,
         "answer refused: not UTF-8 (an escaped lone surrogate) at byte 10"},
        {R"({"n":"\ue83c\udf70"})", {}, OutsideJsonStatus::Refused,
         "answer refused: not UTF-8 (an escaped lone surrogate) at byte 19"},
        {R"({"\udfff":1})", {}, OutsideJsonStatus::Refused,
         "answer refused: not UTF-8 (an escaped lone surrogate) at byte 9"},
        {R"(["\ud83c"])", {}, OutsideJsonStatus::Malformed,
         "not JSON: The surrogate pair in string is invalid. at byte 2"},
        // Not JSON, but within every limit: for the caller to read as "no value".
        {"garbage", {}, OutsideJsonStatus::Malformed, "not JSON: Invalid value. at byte 0"},
        {"", {}, OutsideJsonStatus::Malformed, "not JSON: The document is empty. at byte 0"},
        {"[1,]", {}, OutsideJsonStatus::Malformed, "not JSON: Invalid value. at byte 3"},
        {"[1] [2]", {}, OutsideJsonStatus::Malformed,
         "not JSON: The document root must not be followed by other values. at byte 4"},
        // The body's length counts, not its first NUL.
        {"[1]\0[2]"s, {}, OutsideJsonStatus::Malformed, "not JSON: a NUL byte after the value at byte 3"},
    };
    for (const Case& c : cases) {
        rapidjson::Document doc;
        doc.SetObject(); // anything left over from before must go
        const OutsideJsonResult result = parseOutsideJson(c.body, doc, c.limits);
        const std::string shown = c.body.substr(0, 40);
        EXPECT_EQ(result.status, c.status) << shown;
        EXPECT_EQ(result.reason, c.reason) << shown;
        EXPECT_EQ(doc.IsNull(), c.status != OutsideJsonStatus::Parsed) << shown;
    }
}

TEST(OutsideJson, DeepDocumentsNeverTouchTheCallStack)
{
    // Far deeper than any call stack would take one frame per level.
    const std::size_t depth = 1'000'000;
    rapidjson::Document doc;
    const OutsideJsonResult result = parseOutsideJson(nested(depth), doc, {8u << 20, depth});
    ASSERT_TRUE(result.parsed()) << result.reason;
    EXPECT_TRUE(doc.IsArray());
}

} // namespace
