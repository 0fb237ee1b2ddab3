// The privacy-policy text: fetched from the publisher's service and kept, cleaned
// into plain lines, for the policy panel. The panels that show it are elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lark {
class HttpResponse;
}

namespace game {

class YinSiZhengCeManager {
public:
    static constexpr const char* kRequestPath = "/port/api/protocal?p_type=1";
    static constexpr const char* kRequestTag = "http_yinsizhengce";

    static YinSiZhengCeManager* getInstance();
    static void destroyInstance();

    // Asks the service for the policy text; the answer goes to onResponseCallback.
    // Nothing is sent while this instance's last request is still unanswered.
    void addYinSiHttp();
    // Null or failed: one log line. Otherwise "data"."p_content" (empty when it is
    // not there) replaces the stored text, cleaned.
    void onResponseCallback(const lark::HttpResponse* answer);

    // The fragment split at "</p>", then at "<br/>", each line cleaned and ended by
    // "\n", stored.
    void decodeNeiRong(const std::string& text);
    // `text` cut at every `separator`, byte for byte; an empty piece between two
    // separators stays, an empty rest after the last does not; the empty text gives
    // one empty piece.
    static std::vector<std::string> decodeNeiRongQie(const std::string& text, const std::string& separator);
    // Tags removed, then each entity replaced by one space. The whole cleaning is one
    // pass over the text, whatever its marks.
    static std::string decodeNeiRongQu(const std::string& line);

    virtual const std::string& getYinSiNeiRong() const { return _neiRong; }
    virtual void setYinSiNeiRong(const std::string& text) { _neiRong = text; }

    virtual ~YinSiZhengCeManager() = default;

private:
    YinSiZhengCeManager() = default;

    std::string _neiRong;
    // The HTTP client's id of the last request sent; 0: none yet.
    std::uint64_t _policyRequest = 0;
};

} // namespace game
