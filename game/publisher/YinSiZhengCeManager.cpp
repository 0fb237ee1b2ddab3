// The policy text request.
#include "game/publisher/YinSiZhengCeManager.h"

namespace game {

namespace {
YinSiZhengCeManager* gPolicy = nullptr;
}

YinSiZhengCeManager* YinSiZhengCeManager::getInstance()
{
    if (gPolicy == nullptr) {
        gPolicy = new YinSiZhengCeManager();
    }
    return gPolicy;
}

void YinSiZhengCeManager::destroyInstance()
{
    delete gPolicy;
    gPolicy = nullptr;
}

void YinSiZhengCeManager::addYinSiHttp()
{
    // TODO(policy): GET "/port/api/protocal?p_type=1" tagged "http_yinsizhengce".
}

} // namespace game
