// Fuzz target: JSON from outside (the web service's answers), read with the default
// limits and with small ones. Checked against rapidjson's plain recursive reading
// where that is safe to run (few brackets): an accepted body is exactly what the plain
// reading gives, never deeper than the limit, no text in it decoding to a surrogate;
// a body the plain reading accepts within the limits (and without NUL bytes, which end
// the plain reading early, or escapes of lone surrogates, which it decodes as they
// stand) is accepted; a refused or malformed one leaves a null document and a reason.
#include <rapidjson/document.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/OutsideJson.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Bracket bytes up to which the plain reading's recursion is safe under sanitizers.
constexpr std::size_t kPlainMaxBrackets = 2000;

// Most containers open at once, walked without recursion.
unsigned depthOf(const rapidjson::Value& root)
{
    unsigned deepest = 0;
    std::vector<std::pair<const rapidjson::Value*, unsigned>> pending{{&root, 0u}};
    while (!pending.empty()) {
        auto [value, above] = pending.back();
        pending.pop_back();
        if (value->IsArray()) {
            deepest = std::max(deepest, above + 1);
            for (const rapidjson::Value& element : value->GetArray()) {
                pending.emplace_back(&element, above + 1);
            }
        } else if (value->IsObject()) {
            deepest = std::max(deepest, above + 1);
            for (const auto& member : value->GetObject()) {
                pending.emplace_back(&member.value, above + 1);
            }
        }
    }
    return deepest;
}

// Whether some text of the value (a string or a member's name) holds the bytes of a
// surrogate (ED A0..BF ..), walked without recursion.
bool holdsSurrogate(const rapidjson::Value& root)
{
    auto bad = [](const rapidjson::Value& text) {
        const char* bytes = text.GetString();
        for (rapidjson::SizeType i = 0; i + 1 < text.GetStringLength(); ++i) {
            if (static_cast<unsigned char>(bytes[i]) == 0xed && static_cast<unsigned char>(bytes[i + 1]) >= 0xa0) {
                return true;
            }
        }
        return false;
    };
    std::vector<const rapidjson::Value*> pending{&root};
    while (!pending.empty()) {
        const rapidjson::Value* value = pending.back();
        pending.pop_back();
        if (value->IsString() && bad(*value)) {
            return true;
        }
        if (value->IsArray()) {
            for (const rapidjson::Value& element : value->GetArray()) {
                pending.push_back(&element);
            }
        } else if (value->IsObject()) {
            for (const auto& member : value->GetObject()) {
                if (bad(member.name)) {
                    return true;
                }
                pending.push_back(&member.value);
            }
        }
    }
    return false;
}

// The same value, members in the same order (rapidjson's own == finds members by
// name, so two equal documents with a repeated name can compare unequal), walked
// without recursion.
bool sameValue(const rapidjson::Value& a, const rapidjson::Value& b)
{
    std::vector<std::pair<const rapidjson::Value*, const rapidjson::Value*>> pending{{&a, &b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        if (x->GetType() != y->GetType()) {
            return false;
        }
        if (x->IsArray()) {
            if (x->Size() != y->Size()) {
                return false;
            }
            for (rapidjson::SizeType i = 0; i < x->Size(); ++i) {
                pending.emplace_back(&(*x)[i], &(*y)[i]);
            }
        } else if (x->IsObject()) {
            if (x->MemberCount() != y->MemberCount()) {
                return false;
            }
            for (auto i = x->MemberBegin(), j = y->MemberBegin(); i != x->MemberEnd(); ++i, ++j) {
                if (!(i->name == j->name)) {
                    return false;
                }
                pending.emplace_back(&i->value, &j->value);
            }
        } else if (!(*x == *y)) {
            return false;
        }
    }
    return true;
}

void check(std::string_view body, const lark::OutsideJsonLimits& limits, bool plainIsSafe)
{
    rapidjson::Document ours;
    const lark::OutsideJsonResult result = lark::parseOutsideJson(body, ours, limits);
    if (result.parsed()) {
        LARK_FUZZ_CHECK(result.reason.empty(), "a parsed body with a reason");
        LARK_FUZZ_CHECK(body.size() <= limits.maxBytes, "a body over the size limit was parsed");
        LARK_FUZZ_CHECK(depthOf(ours) <= limits.maxDepth, "a document deeper than the limit was parsed");
        LARK_FUZZ_CHECK(!holdsSurrogate(ours), "a parsed text decodes to a surrogate");
    } else {
        LARK_FUZZ_CHECK(!result.reason.empty(), "a refused body without a reason");
        LARK_FUZZ_CHECK(ours.IsNull(), "a refused body left a value behind");
    }
    if (!plainIsSafe) {
        return;
    }
    rapidjson::Document plain;
    plain.Parse<rapidjson::kParseValidateEncodingFlag>(body.data(), body.size());
    if (result.parsed()) {
        LARK_FUZZ_CHECK(!plain.HasParseError(), "parsed a body the plain reading refuses");
        LARK_FUZZ_CHECK(sameValue(ours, plain), "the document differs from the plain reading's");
    } else if (!plain.HasParseError() && body.find('\0') == std::string_view::npos) {
        LARK_FUZZ_CHECK(body.size() > limits.maxBytes || depthOf(plain) > limits.maxDepth || holdsSurrogate(plain),
                        "refused a body the plain reading accepts within the limits");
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
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::size_t brackets = 0;
    for (char c : body) {
        brackets += c == '[' || c == '{';
    }
    const bool plainIsSafe = brackets <= kPlainMaxBrackets;
    check(body, {}, plainIsSafe);
    check(body, {64, 3}, plainIsSafe);
    lark::fuzz::endInput();
    return 0;
}
