// The publisher service's address from the settings store.
#include "game/publisher/PublisherService.h"

#include "engine/services/SettingsStore.h"

namespace game {

std::string getServiceAddress(const std::string& path)
{
    std::string base = lark::SettingsStore::getInstance().getStringForKey(kServiceSettingKey);
    // The paths start with their own slash.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + path;
}

} // namespace game
