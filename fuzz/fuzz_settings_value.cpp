// Fuzz target: the settings store's text values (`setting KEY TYPE VALUE` of driver
// scripts). The input is "TYPE\nKEY\nVALUE" (the value may hold further line breaks).
// The parse is checked against a plain reading of each type, and an accepted value
// must come back unchanged from the store and from its JSON dump.
#include <rapidjson/document.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/services/SettingsStore.h"
#include "engine/services/Utf16.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/PlainReadings.h"

namespace {

using lark::SettingValue;

void checkParse(std::string_view type, std::string_view text, const std::optional<SettingValue>& value)
{
    if (type == "bool") {
        LARK_FUZZ_CHECK(value.has_value() == (text == "true" || text == "false"), "a bool other than true / false");
        if (value) {
            LARK_FUZZ_CHECK(std::get<bool>(*value) == (text == "true"), "a bool read the wrong way round");
        }
    } else if (type == "int") {
        const std::optional<int> plain = lark::fuzz::plainInt(text);
        LARK_FUZZ_CHECK(value.has_value() == plain.has_value(), "an int accepted or refused against its plain reading");
        if (value) {
            LARK_FUZZ_CHECK(std::get<int>(*value) == *plain, "an int read as another number");
        }
    } else if (type == "float") {
        if (value) {
            const float parsed = std::get<float>(*value);
            LARK_FUZZ_CHECK(std::isfinite(parsed), "a float that is not finite");
            LARK_FUZZ_CHECK(parsed == std::strtof(std::string(text).c_str(), nullptr),
                            "a float read differently from strtof");
            // What a dump writes for the value reads back as the same value.
            char shortest[64];
            const auto [end, ec] = std::to_chars(shortest, shortest + sizeof shortest, parsed);
            const auto again = lark::SettingsStore::parseValue("float", std::string_view(shortest, end - shortest));
            LARK_FUZZ_CHECK(ec == std::errc() && again && std::get<float>(*again) == parsed,
                            "a float does not survive its own shortest form");
        }
    } else if (type == "string") {
        LARK_FUZZ_CHECK(value && std::get<std::string>(*value) == text, "a string value changed");
    } else {
        LARK_FUZZ_CHECK(!value, "a value of an unknown type was accepted");
    }
}

void checkStored(const std::string& key, const SettingValue& value)
{
    lark::SettingsStore& store = lark::SettingsStore::getInstance();
    const auto all = store.allValues();
    const auto it = all.find(key);
    LARK_FUZZ_CHECK(it != all.end() && it->second == value, "the store does not hold the value it was given");

    // The dump shows bytes that are not UTF-8 as U+FFFD, so two keys may come out as
    // one name there: one of the members of that name holds the value.
    const std::string dump = store.dumpJson();
    rapidjson::Document doc;
    doc.Parse(dump.c_str(), dump.size());
    LARK_FUZZ_CHECK(!doc.HasParseError() && doc.IsObject(), "the settings dump is not a JSON object");
    const std::string shownKey = lark::sanitizeUtf8(key);
    bool named = false, held = false;
    for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m) {
        if (std::string_view(m->name.GetString(), m->name.GetStringLength()) != shownKey) {
            continue;
        }
        named = true;
        const rapidjson::Value& v = m->value;
        if (const bool* b = std::get_if<bool>(&value)) {
            held = held || (v.IsBool() && v.GetBool() == *b);
        } else if (const int* i = std::get_if<int>(&value)) {
            held = held || (v.IsInt() && v.GetInt() == *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            held = held || (v.IsNumber() && static_cast<float>(v.GetDouble()) == *f);
        } else {
            const std::string shown = lark::sanitizeUtf8(std::get<std::string>(value));
            held = held || (v.IsString() && std::string_view(v.GetString(), v.GetStringLength()) == shown);
        }
    }
    LARK_FUZZ_CHECK(named, "the settings dump lost the key");
    LARK_FUZZ_CHECK(held, "the settings dump shows another value for the key");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    lark::fuzz::quietLog();
    // No writable folder: the store lives in memory, and no run leaves a file behind.
    lark::SettingsStore::getInstance().openDefault();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t first = input.find('\n');
    const std::string_view type = input.substr(0, first);
    std::string_view rest = first == std::string_view::npos ? std::string_view() : input.substr(first + 1);
    const std::size_t second = rest.find('\n');
    const std::string key(rest.substr(0, second));
    const std::string_view text = second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);

    const std::optional<SettingValue> value = lark::SettingsStore::parseValue(type, text);
    checkParse(type, text, value);

    lark::SettingsStore& store = lark::SettingsStore::getInstance();
    const bool stored = store.setValueFromText(key, type, text);
    LARK_FUZZ_CHECK(stored == value.has_value(), "storing from text disagrees with parsing the text");
    if (stored) {
        checkStored(key, *value);
    } else {
        LARK_FUZZ_CHECK(!store.hasKey(key), "a value that did not parse was stored");
    }
    store.deleteValueForKey(key);
    lark::fuzz::endInput();
    return 0;
}
