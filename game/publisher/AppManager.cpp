// The catalogue requests.
#include "game/publisher/AppManager.h"

namespace game {

namespace {
AppManager* gApps = nullptr;
}

AppManager* AppManager::getInstance()
{
    if (gApps == nullptr) {
        gApps = new AppManager();
    }
    return gApps;
}

void AppManager::destroyInstance()
{
    delete gApps;
    gApps = nullptr;
}

// TODO(catalogue): the four GET requests ("/port/api/appList?type=1", "?type=2",
// "?type=5", "/port/api/activityList") and their answers.
void AppManager::addTuiChuAppHttp() {}
void AppManager::addXinAppHttp() {}
void AppManager::addHuoBaoAppHttp() {}
void AppManager::addChaPinAppHttp() {}

} // namespace game
