// The client of the publisher's app catalogue: four lists fetched over HTTP and kept
// in memory for the run, and the icon pictures of their entries. The panels that
// show them read the lists directly; nothing here is persisted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/publisher/CatalogueAnswer.h"

namespace lark {
class HttpResponse;
}

namespace game {

class AppManager {
public:
    static constexpr const char* kTuiChuPath = "/port/api/appList?type=1";
    static constexpr const char* kXinPath = "/port/api/appList?type=2";
    static constexpr const char* kHuoBaoPath = "/port/api/appList?type=5";
    static constexpr const char* kChaPinPath = "/port/api/activityList";
    static constexpr const char* kTuiChuTag = "http_tuichu_app";
    static constexpr const char* kXinTag = "http_xin_app";
    static constexpr const char* kHuoBaoTag = "http_huobao_app";
    static constexpr const char* kChaPinTag = "http_chapin_app";

    // What the catalogue holds at most, whatever the service sends: entries per list
    // (later ones are left out), the side of one icon picture, and the decoded bytes
    // of every picture together. A picture over a bound is refused before it is
    // decoded, like one that does not decode.
    static constexpr std::size_t kMaxEntriesPerList = 100;
    static constexpr int kMaxIconSide = 1024;
    static constexpr std::size_t kMaxIconBytes = 32u << 20;

    static AppManager* getInstance();
    static void destroyInstance();

    // One GET each; every answer goes to onResponseCallback. While a list's request
    // is still waiting for its answer, asking again sends nothing.
    void addTuiChuAppHttp();
    void addXinAppHttp();
    void addHuoBaoAppHttp();
    void addChaPinAppHttp();

    // A list answer: entries appended to the list its tag names, unless that list
    // is already loaded; the catalogue complete once all four are; then the icons.
    void onResponseCallback(const lark::HttpResponse* answer);
    // Once all four lists hold entries: one icon download per entry, list by list.
    void addPngHttp();
    // An icon answer: the decoded picture given to every entry its tag names.
    void onResponseCallbackApp(const lark::HttpResponse* answer);

    // Read directly by the promotion panels.
    bool isTuiChuApp = false;
    bool isXinApp = false;
    bool isHuoBaoApp = false;
    bool isChaPinApp = false;
    std::vector<APP_TYPE> tuiChuApps;
    std::vector<APP_TYPE> xinApps;
    std::vector<APP_TYPE> huoBaoApps;
    std::vector<APP_TYPE> chaPinApps;

    // Decoded bytes of the pictures taken so far (never less: pictures are kept).
    std::size_t getIconBytes() const { return _iconBytes; }

private:
    AppManager() = default;
    void sendList(std::size_t list, const char* path, const char* tag);

    // The HTTP client's id of each list's last request (0: none yet), exit, new,
    // popular, activity.
    std::uint64_t _listRequests[4] = {};
    std::size_t _iconBytes = 0;
};

} // namespace game
