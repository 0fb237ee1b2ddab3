// The client of the publisher's app catalogue: four lists fetched over HTTP and kept
// in memory for the run, and the icon pictures of their entries. The panels that
// show them read the lists directly; nothing here is persisted.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace lark {
class HttpResponse;
}

namespace game {

// One catalogue entry. Copies share the pictures.
struct APP_TYPE {
    int appId = 0;
    std::string name; // also the key of its icon download and its slot's node name
    std::string link;
    std::string image;  // "app_image": the icon's address
    std::string image2; // "ac_image2"
    std::string image1; // "ac_image1": the activity list's picture address
    lark::RefPtr<lark::Image> icon;
    lark::RefPtr<lark::Image> activityImage;
};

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

    static AppManager* getInstance();
    static void destroyInstance();

    // One GET each; every answer goes to onResponseCallback.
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

private:
    AppManager() = default;
    void sendList(const char* path, const char* tag);
};

} // namespace game
