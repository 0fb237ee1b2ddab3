// The policy text request, its answer and the cleaning of the HTML fragment into
// plain lines.
#include "game/publisher/YinSiZhengCeManager.h"

#include <rapidjson/document.h>

#include "engine/base/Log.h"
#include "engine/services/HttpClient.h"
#include "game/frame/VexoSingletons.h"
#include "game/publisher/PublisherService.h"

namespace game {

namespace {

YinSiZhengCeManager* gPolicy = nullptr;

// "data"."p_content" when the body is an object holding it as a string; else empty.
std::string readContent(const rapidjson::Document& doc)
{
    if (!doc.IsObject()) {
        return {};
    }
    auto data = doc.FindMember("data");
    if (data == doc.MemberEnd() || !data->value.IsObject()) {
        return {};
    }
    auto content = data->value.FindMember("p_content");
    if (content == data->value.MemberEnd() || !content->value.IsString()) {
        return {};
    }
    return std::string(content->value.GetString(), content->value.GetStringLength());
}

} // namespace

YinSiZhengCeManager* YinSiZhengCeManager::getInstance()
{
    if (gPolicy == nullptr) {
        gPolicy = new YinSiZhengCeManager();
        VexoSingletons::add("YinSiZhengCeManager", &YinSiZhengCeManager::destroyInstance);
    }
    return gPolicy;
}

void YinSiZhengCeManager::destroyInstance()
{
    delete gPolicy;
    gPolicy = nullptr;
}

// [SECTION] the request

void YinSiZhengCeManager::addYinSiHttp()
{
    // The singleton is reached again when the answer comes: it may have been made
    // anew in between (a new run in tests), never freed under a live request.
    sendServiceRequest(kRequestPath, kRequestTag, [](const lark::HttpResponse& answer) {
        YinSiZhengCeManager::getInstance()->onResponseCallback(&answer);
    });
}

void YinSiZhengCeManager::onResponseCallback(const lark::HttpResponse* answer)
{
    if (answer == nullptr || !answer->isSucceed()) {
        logServiceFailure(answer);
        return;
    }
    if (answer->getTag() != kRequestTag) {
        return;
    }
    rapidjson::Document doc;
    // A body over the limits is a failed answer (logged there) and keeps the text; one
    // that is merely not JSON holds no content.
    if (parseServiceAnswer(*answer, doc).status == lark::OutsideJsonStatus::Refused) {
        return;
    }
    const std::string text = readContent(doc);
    lark::logf("http yinsizhengce neirong:%s", lark::escapeLogText(text).c_str());
    decodeNeiRong(text);
}

// [SECTION] cleaning

void YinSiZhengCeManager::decodeNeiRong(const std::string& text)
{
    std::string output;
    for (const std::string& piece : decodeNeiRongQie(text, "</p>")) {
        for (const std::string& line : decodeNeiRongQie(piece, "<br/>")) {
            output += decodeNeiRongQu(line);
            output += '\n';
        }
    }
    setYinSiNeiRong(output);
}

std::vector<std::string> YinSiZhengCeManager::decodeNeiRongQie(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    // An empty separator would match everywhere without moving on.
    if (!separator.empty()) {
        std::size_t position = 0;
        for (std::size_t found = text.find(separator, position); found != std::string::npos;
             found = text.find(separator, position)) {
            pieces.push_back(text.substr(position, found - position));
            position = found + separator.size();
        }
        if (position < text.size()) {
            pieces.push_back(text.substr(position));
        }
    }
    if (pieces.empty()) {
        pieces.push_back(text);
    }
    return pieces;
}

std::string YinSiZhengCeManager::decodeNeiRongQu(const std::string& line)
{
    std::string out = line;
    // Tags: a '>' before the first '<' means the rest of the line is cut off.
    for (std::size_t open = out.find('<'), close = out.find('>'); open != std::string::npos && close != std::string::npos;
         open = out.find('<'), close = out.find('>')) {
        if (close > open) {
            out.erase(open, close - open + 1);
        } else {
            out.erase(open);
        }
    }
    // Entities: each becomes one space. A ';' right before the '&' removes nothing,
    // but the space pushed in between lets the next round cut the rest of the line,
    // so the walk always ends.
    for (std::size_t amp = out.find('&'), semi = out.find(';'); amp != std::string::npos && semi != std::string::npos;
         amp = out.find('&'), semi = out.find(';')) {
        if (semi > amp) {
            out.erase(amp, semi - amp + 1);
        } else if (semi + 1 < amp) {
            out.erase(amp);
        }
        out.insert(amp, 1, ' ');
    }
    return out;
}

} // namespace game
