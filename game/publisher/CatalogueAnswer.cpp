// Reading a catalogue answer; what the manager does with the entries is its own.
#include "game/publisher/CatalogueAnswer.h"

#include <rapidjson/document.h>

#include "engine/services/OutsideJson.h"

namespace game {

namespace {

// Turns a catalogue body into entries in two stages: the body is parsed and its "data" and "apps"
// are checked level by level, then each kept array element goes through readEntry, which fills the
// fields with readString and readInt. A missing or mistyped member falls back to "" or 0 and never
// drops its entry, so an entry's position matches its element's position in the array. Only a
// refused body sets refused and reason; the other early returns leave no entries and leftOut at 0.
std::string readString(const rapidjson::Value& object, const char* name)
{
    auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) {
        return {};
    }
    // The explicit length keeps a string holding an escaped zero character whole; the pointer
    // alone would end it there.
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

int readInt(const rapidjson::Value& object, const char* name)
{
    auto member = object.FindMember(name);
    // IsInt also turns away 5000000000, 1.5 and "12", so GetInt is reached only with a value that
    // fits an int.
    return member != object.MemberEnd() && member->value.IsInt() ? member->value.GetInt() : 0;
}

APP_TYPE readEntry(const rapidjson::Value& object)
{
    APP_TYPE entry;
    if (!object.IsObject()) {
        return entry; // kept, empty: every member of it is missing
    }
    entry.appId = readInt(object, "app_id");
    entry.name = readString(object, "app_name");
    entry.link = readString(object, "app_link");
    entry.image = readString(object, "app_image");
    entry.image1 = readString(object, "ac_image1");
    entry.image2 = readString(object, "ac_image2");
    return entry;
}

} // namespace

CatalogueAnswer readCatalogueAnswer(std::string_view body, std::size_t maxEntries)
{
    CatalogueAnswer answer;
    rapidjson::Document doc;
    const lark::OutsideJsonResult parsed = lark::parseOutsideJson(body, doc);
    if (parsed.status == lark::OutsideJsonStatus::Refused) {
        answer.refused = true;
        answer.reason = parsed.reason;
        return answer;
    }
    if (!doc.IsObject()) {
        return answer;
    }
    auto data = doc.FindMember("data");
    if (data == doc.MemberEnd() || !data->value.IsObject()) {
        return answer;
    }
    auto apps = data->value.FindMember("apps");
    if (apps == data->value.MemberEnd() || !apps->value.IsArray()) {
        return answer;
    }
    const rapidjson::SizeType count = apps->value.Size();
    // With 10 elements and maxEntries 4, kept is 4 and leftOut 6; with 3 elements, kept is 3 and
    // leftOut 0. Since kept never exceeds count, the subtraction below cannot wrap round.
    const std::size_t kept = count < maxEntries ? count : maxEntries;
    answer.entries.reserve(kept);
    for (rapidjson::SizeType i = 0; i < kept; ++i) {
        answer.entries.push_back(readEntry(apps->value[i]));
    }
    answer.leftOut = count - kept;
    return answer;
}

} // namespace game
