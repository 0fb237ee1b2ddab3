// Fuzz target: a catalogue answer read into entries (the list handler's reading of the
// service's body), with the catalogue's own cap on entries and with a cap of 3.
// Checked against a plain second walk over the same document: a refused body gives no
// entry and a reason; otherwise the entries are the first elements of "data"."apps",
// as many as the cap allows and the rest counted as left out, each member the first
// of its name when it has the member's type and missing (empty, 0) otherwise, every
// text valid UTF-8; the smaller cap gives a prefix of the larger's entries.
#include <rapidjson/document.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/OutsideJson.h"
#include "fuzz/FuzzSupport.h"
#include "game/publisher/AppManager.h"
#include "game/publisher/CatalogueAnswer.h"

namespace {

// Each input is read twice by readCatalogueAnswer, under a large and a small cap, and check()
// holds both answers against a document it parses again from the same bytes. That parse uses the
// engine's own parseOutsideJson, so which bodies are refused is compared for agreement only, while
// the picking of members and the UTF-8 test are written here independently. The two answers are
// compared with each other last, after check() has proved their sizes. A mismatch aborts the
// process.
constexpr std::size_t kCatalogueCap = game::AppManager::kMaxEntriesPerList;
constexpr std::size_t kSmallCap = 3;

bool validUtf8(const std::string& text)
{
    // Smallest code point allowed for each count of continuation bytes, so that a longer spelling
    // than needed is refused: C0 80 decodes to 0, below 0x80.
    static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t point = c;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xe0) == 0xc0) {
            extra = 1;
            point = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            point = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            point = c & 0x07;
        } else {
            return false;
        }
        // The lead byte is counted in n - i, so a three-byte form (extra 2) needs at least 3 bytes
        // left. This keeps text[i + k] inside the string.
        if (n - i <= extra) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            point = (point << 6) | (next & 0x3f);
        }
        if (point < kLeast[extra] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// The first member of that name, by a walk over the members in order.
const rapidjson::Value* firstMember(const rapidjson::Value& object, const char* name)
{
    // The object must already be known to be one. Names are compared by length, so one with a zero
    // byte inside is not cut short.
    const std::string_view wanted(name);
    for (const auto& member : object.GetObject()) {
        if (std::string_view(member.name.GetString(), member.name.GetStringLength()) == wanted) {
            return &member.value;
        }
    }
    return nullptr;
}

// The first member of the name decides even when its type is wrong: {"app_name":5,"app_name":"x"}
// gives an empty text, not "x".
std::string plainText(const rapidjson::Value& entry, const char* name)
{
    if (!entry.IsObject()) {
        return {};
    }
    const rapidjson::Value* value = firstMember(entry, name);
    return value != nullptr && value->IsString() ? std::string(value->GetString(), value->GetStringLength())
                                                 : std::string();
}

// A number that does not fit an int, such as 2147483648, reads as 0, just like a missing member.
int plainId(const rapidjson::Value& entry)
{
    if (!entry.IsObject()) {
        return 0;
    }
    const rapidjson::Value* value = firstMember(entry, "app_id");
    return value != nullptr && value->IsInt() ? value->GetInt() : 0;
}

void check(std::string_view body, std::size_t cap, const game::CatalogueAnswer& read)
{
    LARK_FUZZ_CHECK(read.entries.size() <= cap, "more entries than the cap");
    rapidjson::Document doc;
    const lark::OutsideJsonResult parsed = lark::parseOutsideJson(body, doc);
    if (parsed.status == lark::OutsideJsonStatus::Refused) {
        LARK_FUZZ_CHECK(read.refused && !read.reason.empty(), "a refused body not refused, or without a reason");
        LARK_FUZZ_CHECK(read.entries.empty() && read.leftOut == 0, "a refused body gave entries");
        return;
    }
    LARK_FUZZ_CHECK(!read.refused && read.reason.empty(), "a body within the limits refused");
    // The root may be any JSON value here, so each level's type is tested before its members are
    // walked. Both pointers point into doc.
    const rapidjson::Value* data = doc.IsObject() ? firstMember(doc, "data") : nullptr;
    const rapidjson::Value* apps = data != nullptr && data->IsObject() ? firstMember(*data, "apps") : nullptr;
    if (apps == nullptr || !apps->IsArray()) {
        LARK_FUZZ_CHECK(read.entries.empty() && read.leftOut == 0, "entries from a body without an apps array");
        return;
    }
    // With 5 apps and a cap of 3 this wants 3 entries and 2 left out. Together with the next check
    // it keeps the index into apps below in range.
    LARK_FUZZ_CHECK(read.entries.size() + read.leftOut == apps->Size(), "entries and left-out do not add up");
    LARK_FUZZ_CHECK(read.entries.size() == std::min<std::size_t>(apps->Size(), cap), "fewer entries than allowed");
    for (std::size_t i = 0; i < read.entries.size(); ++i) {
        const game::APP_TYPE& entry = read.entries[i];
        const rapidjson::Value& element = (*apps)[static_cast<rapidjson::SizeType>(i)];
        // An element that is not an object still takes its place, as an entry with id 0 and empty
        // texts, so entry i always matches element i.
        LARK_FUZZ_CHECK(entry.appId == plainId(element), "app_id differs from the plain reading");
        LARK_FUZZ_CHECK(entry.name == plainText(element, "app_name"), "app_name differs from the plain reading");
        LARK_FUZZ_CHECK(entry.link == plainText(element, "app_link"), "app_link differs from the plain reading");
        LARK_FUZZ_CHECK(entry.image == plainText(element, "app_image"), "app_image differs from the plain reading");
        LARK_FUZZ_CHECK(entry.image1 == plainText(element, "ac_image1"), "ac_image1 differs from the plain reading");
        LARK_FUZZ_CHECK(entry.image2 == plainText(element, "ac_image2"), "ac_image2 differs from the plain reading");
        for (const std::string* text : {&entry.name, &entry.link, &entry.image, &entry.image1, &entry.image2}) {
            LARK_FUZZ_CHECK(validUtf8(*text), "an entry's text is not UTF-8");
        }
        LARK_FUZZ_CHECK(!entry.icon && !entry.activityImage, "an entry came with a picture");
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
    // The input has no terminating zero and may contain zero bytes, so the length must travel with
    // it.
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const game::CatalogueAnswer full = game::readCatalogueAnswer(body, kCatalogueCap);
    check(body, kCatalogueCap, full);
    const game::CatalogueAnswer small = game::readCatalogueAnswer(body, kSmallCap);
    check(body, kSmallCap, small);
    for (std::size_t i = 0; i < small.entries.size(); ++i) {
        // Indexing full by small's positions relies on kCatalogueCap being no less than kSmallCap.
        LARK_FUZZ_CHECK(small.entries[i].name == full.entries[i].name && small.entries[i].appId == full.entries[i].appId &&
                            small.entries[i].link == full.entries[i].link,
                        "the smaller cap's entries are not the first of the larger's");
    }
    lark::fuzz::endInput();
    return 0;
}
