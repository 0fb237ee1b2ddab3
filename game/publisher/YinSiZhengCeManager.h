// The privacy-policy text: fetched from the publisher's service and kept, cleaned
// into plain lines, for the policy panel. Only the request and the text exist so far.
#pragma once

#include <string>

namespace game {

class YinSiZhengCeManager {
public:
    static YinSiZhengCeManager* getInstance();
    static void destroyInstance();

    // Asks the service for the policy text.
    void addYinSiHttp();

    const std::string& getYinSiNeiRong() const { return _neiRong; }
    void setYinSiNeiRong(const std::string& text) { _neiRong = text; }

private:
    YinSiZhengCeManager() = default;

    std::string _neiRong;
};

} // namespace game
