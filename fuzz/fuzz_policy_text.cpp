// Fuzz target: the privacy-policy text. The input is cleaned as a fragment and checked
// byte for byte against the plain reading (every round searching the line again from
// its start; run only on inputs short enough for its quadratic time), and it is handed
// in as the service's answer body: a body the outside reading refuses keeps the stored
// text; any other stores the cleaning of its "data"."p_content" (empty when absent).
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/HttpClient.h"
#include "engine/services/OutsideJson.h"
#include "fuzz/FuzzSupport.h"
#include "game/publisher/YinSiZhengCeManager.h"
#include "tests/game/publisher/LiteralPolicyCleaning.h"

namespace {

// Inputs up to this size are also cleaned the plain, quadratic way.
constexpr std::size_t kPlainMaxBytes = 16 * 1024;

std::string contentOf(const rapidjson::Document& doc)
{
    if (!doc.IsObject() || !doc.HasMember("data") || !doc["data"].IsObject()) {
        return {};
    }
    const rapidjson::Value& data = doc["data"];
    if (!data.HasMember("p_content") || !data["p_content"].IsString()) {
        return {};
    }
    return std::string(data["p_content"].GetString(), data["p_content"].GetStringLength());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    lark::fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    game::YinSiZhengCeManager* policy = game::YinSiZhengCeManager::getInstance();

    policy->decodeNeiRong(text);
    const std::string cleaned = policy->getYinSiNeiRong();
    LARK_FUZZ_CHECK(!cleaned.empty() && cleaned.back() == '\n', "a cleaned text that does not end a line");
    if (size <= kPlainMaxBytes) {
        LARK_FUZZ_CHECK(cleaned == game::testing::literalClean(text), "the cleaning differs from the plain reading");
        for (const char* separator : {"</p>", "<br/>"}) {
            LARK_FUZZ_CHECK(game::YinSiZhengCeManager::decodeNeiRongQie(text, separator) ==
                                game::testing::literalSplit(text, separator),
                            "the split differs from the plain reading");
        }
    }

    const std::string kept = "kept\n";
    policy->setYinSiNeiRong(kept);
    const lark::HttpResponse answer(lark::HttpError::None, 200, std::vector<char>(text.begin(), text.end()), "",
                                    game::YinSiZhengCeManager::kRequestTag, "");
    policy->onResponseCallback(&answer);
    rapidjson::Document doc;
    const lark::OutsideJsonResult read = lark::parseOutsideJson(text, doc);
    if (read.status == lark::OutsideJsonStatus::Refused) {
        LARK_FUZZ_CHECK(policy->getYinSiNeiRong() == kept, "a refused answer changed the text");
    } else {
        const std::string content = contentOf(doc);
        const std::string stored = policy->getYinSiNeiRong();
        policy->decodeNeiRong(content);
        LARK_FUZZ_CHECK(stored == policy->getYinSiNeiRong(), "an answer stored other than its content cleaned");
        if (content.size() <= kPlainMaxBytes) {
            LARK_FUZZ_CHECK(stored == game::testing::literalClean(content), "an answer's text differs from the plain reading");
        }
    }
    lark::fuzz::endInput();
    return 0;
}
