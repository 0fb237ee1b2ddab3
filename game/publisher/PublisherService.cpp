// The publisher service's address from the settings store, and what its clients share.
#include "game/publisher/PublisherService.h"

#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"

namespace game {

namespace {

// Joins addresses, sends requests, parses answers and logs failures for the clients of the
// service. Both getServiceAddress and sendServiceRequest take the base from here, and it is read
// from the settings at each call, so a changed setting counts from the next request on. On the way
// back, parseServiceAnswer logs a refused body itself, so its caller need not log it again.
std::string getServiceBase()
{
    std::string base = lark::SettingsStore::getInstance().getStringForKey(kServiceSettingKey);
    // The paths start with their own slash.
    while (!base.empty() && base.back() == '/') {
        // A base ending in "//" loses both slashes, and a setting made only of slashes ends up
        // empty, which counts as no address.
        base.pop_back();
    }
    return base;
}

} // namespace

std::string getServiceAddress(const std::string& path)
{
    return getServiceBase() + path;
}

lark::HttpClient::RequestId sendServiceRequest(const std::string& path, const std::string& tag,
                                               lark::HttpCallback callback)
{
    // Kept apart from the path, because the joined address would no longer show that the base was
    // empty.
    const std::string base = getServiceBase();
    lark::HttpRequest request(base + path, tag, std::move(callback));
    if (base.empty()) {
        return lark::HttpClient::getInstance()->refuse(request, kNoServiceAddress);
    }
    return lark::HttpClient::getInstance()->send(request);
}

lark::OutsideJsonResult parseServiceAnswer(const lark::HttpResponse& answer, rapidjson::Document& doc)
{
    const std::vector<char>& body = answer.getResponseData();
    lark::OutsideJsonResult result = lark::parseOutsideJson(std::string_view(body.data(), body.size()), doc);
    if (result.status == lark::OutsideJsonStatus::Refused) {
        logServiceFailure(result.reason);
    }
    return result;
}

void logServiceFailure(std::string_view reason)
{
    lark::logf("http fail: %s", lark::escapeLogText(reason).c_str());
}

void logServiceFailure(const lark::HttpResponse* answer)
{
    logServiceFailure(answer != nullptr ? std::string_view(answer->getErrorBuffer()) : std::string_view());
}

} // namespace game
