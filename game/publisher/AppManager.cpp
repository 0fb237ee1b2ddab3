// The catalogue requests, their answers routed by tag into the four lists, and the
// icon downloads started once the last list has come.
#include "game/publisher/AppManager.h"

#include <algorithm>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/services/HttpClient.h"
#include "game/frame/VexoSingletons.h"
#include "game/publisher/PublisherService.h"
#include "game/state/VexoData.h"

using namespace lark;

namespace game {

namespace {

AppManager* gApps = nullptr;

// One list: the tag of its answer, the name in its log line, the tag prefix of its
// icon downloads, and where it lives in the manager.
struct ListRoute {
    const char* tag;
    const char* logName;
    const char* iconPrefix;
    bool AppManager::*loaded;
    std::vector<APP_TYPE> AppManager::*list;
    bool activity; // its picture is the first activity picture, not the icon
};

constexpr ListRoute kRoutes[] = {
    {AppManager::kTuiChuTag, "tuichu_app", "tuichu_", &AppManager::isTuiChuApp, &AppManager::tuiChuApps, false},
    {AppManager::kXinTag, "xin_app", "xin_", &AppManager::isXinApp, &AppManager::xinApps, false},
    {AppManager::kHuoBaoTag, "huobao_app", "huobao_", &AppManager::isHuoBaoApp, &AppManager::huoBaoApps, false},
    {AppManager::kChaPinTag, "chapin_app", "chapin_", &AppManager::isChaPinApp, &AppManager::chaPinApps, true},
};

} // namespace

AppManager* AppManager::getInstance()
{
    if (gApps == nullptr) {
        gApps = new AppManager();
        VexoSingletons::add("AppManager", &AppManager::destroyInstance);
    }
    return gApps;
}

void AppManager::destroyInstance()
{
    delete gApps;
    gApps = nullptr;
}

// [SECTION] the list requests

void AppManager::sendList(std::size_t list, const char* path, const char* tag)
{
    // A panel asks every 0.1 s while the catalogue is incomplete: against a service
    // that is slow or gone, each ask would otherwise add one more waiting request.
    if (_listRequests[list] != 0 && HttpClient::getInstance()->isPending(_listRequests[list])) {
        return;
    }
    // The singleton is reached again when the answer comes rather than captured.
    _listRequests[list] = sendServiceRequest(
        path, tag, [](const HttpResponse& answer) { AppManager::getInstance()->onResponseCallback(&answer); });
}

void AppManager::addTuiChuAppHttp()
{
    sendList(0, kTuiChuPath, kTuiChuTag);
}

void AppManager::addXinAppHttp()
{
    sendList(1, kXinPath, kXinTag);
}

void AppManager::addHuoBaoAppHttp()
{
    sendList(2, kHuoBaoPath, kHuoBaoTag);
}

void AppManager::addChaPinAppHttp()
{
    sendList(3, kChaPinPath, kChaPinTag);
}

void AppManager::onResponseCallback(const HttpResponse* answer)
{
    if (answer == nullptr || !answer->isSucceed()) {
        logServiceFailure(answer);
        return;
    }
    const ListRoute* route = nullptr;
    for (const ListRoute& candidate : kRoutes) {
        if (answer->getTag() == candidate.tag) {
            route = &candidate;
        }
    }
    // Unknown tags, and late or repeated answers for a list already loaded, which
    // would otherwise store its entries twice.
    if (route == nullptr || this->*(route->loaded)) {
        return;
    }

    std::vector<APP_TYPE>& list = this->*(route->list);
    const std::vector<char>& body = answer->getResponseData();
    // A body over the limits of outside JSON is a failed answer; one that is merely
    // not JSON, or not of the answer's shape, brings no entry.
    CatalogueAnswer read = readCatalogueAnswer(std::string_view(body.data(), body.size()), kMaxEntriesPerList);
    if (read.refused) {
        logServiceFailure(read.reason);
        return;
    }
    for (APP_TYPE& entry : read.entries) {
        // The service's texts are arguments, never the format.
        logf("http %s name:%s\niamge:%s\nimage1:%s\nimage2:%s", route->logName, escapeLogText(entry.name).c_str(),
             escapeLogText(entry.image).c_str(), escapeLogText(entry.image1).c_str(),
             escapeLogText(entry.image2).c_str());
        list.push_back(std::move(entry));
        this->*(route->loaded) = true;
    }
    if (read.leftOut > 0) {
        logf("http %s: %zu entries past the first %zu left out", route->logName, read.leftOut, kMaxEntriesPerList);
    }

    if (isTuiChuApp && isXinApp && isHuoBaoApp && isChaPinApp) {
        VexoData::getInstance()->setISAPPQUEST(true);
    }
    addPngHttp();
}

// [SECTION] icons

void AppManager::addPngHttp()
{
    for (const ListRoute& route : kRoutes) {
        if ((this->*(route.list)).empty()) {
            return;
        }
    }
    for (const ListRoute& route : kRoutes) {
        for (const APP_TYPE& entry : this->*(route.list)) {
            const std::string& address = route.activity ? entry.image1 : entry.image;
            HttpClient::getInstance()->send(HttpRequest(address, route.iconPrefix + entry.name,
                                                        [](const HttpResponse& answer) {
                                                            AppManager::getInstance()->onResponseCallbackApp(&answer);
                                                        }));
        }
    }
}

void AppManager::onResponseCallbackApp(const HttpResponse* answer)
{
    if (answer == nullptr || !answer->isSucceed()) {
        logServiceFailure(answer);
        return;
    }
    // The entries this picture is for; none (a tag no entry has): nothing to decode.
    std::vector<RefPtr<Image>*> slots;
    for (const ListRoute& route : kRoutes) {
        for (APP_TYPE& entry : this->*(route.list)) {
            if (route.iconPrefix + entry.name == answer->getTag()) {
                slots.push_back(&(route.activity ? entry.activityImage : entry.icon));
            }
        }
    }
    const std::vector<char>& body = answer->getResponseData();
    if (slots.empty() || body.empty()) {
        return;
    }
    // A small file can claim a huge picture: the bounds are checked on its header,
    // before any pixel is allocated.
    const std::int64_t side = kMaxIconSide;
    const ImageLimits limits{kMaxIconSide,
                             std::min<std::int64_t>(side * side, static_cast<std::int64_t>((kMaxIconBytes - _iconBytes) / 4))};
    RefPtr<Image> picture(new Image());
    picture->release(); // the handle keeps the only reference
    if (!picture->initWithImageData(reinterpret_cast<const std::uint8_t*>(body.data()), body.size(), limits)) {
        return; // the image loader has said why
    }
    _iconBytes += picture->getDataLen();
    // Entries of one list that share a name share the picture.
    for (RefPtr<Image>* slot : slots) {
        *slot = picture;
    }
}

} // namespace game
