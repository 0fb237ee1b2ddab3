// The policy text request, its answer and the cleaning of the HTML fragment into
// plain lines.
#include "game/publisher/YinSiZhengCeManager.h"

#include <rapidjson/document.h>

#include <string_view>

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
    // One request at a time: a panel asking every 0.5 s of a service that never
    // answers would otherwise stack up a request per retry.
    if (_policyRequest != 0 && lark::HttpClient::getInstance()->isPending(_policyRequest)) {
        return;
    }
    // The singleton is reached again when the answer comes rather than captured: it
    // may have been made anew in between (a new run in tests), never freed under a
    // live request.
    _policyRequest = sendServiceRequest(kRequestPath, kRequestTag, [](const lark::HttpResponse& answer) {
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
//
// Every walk below is one pass: each search starts where the last one ended. What is
// left of the line before the first '<' (or '&') holds neither mark of its pair, so
// it is settled output, and the rest of the line is cleaned as a line of its own.

namespace {

// `text` cut at every `separator`, each piece handed on in order; see decodeNeiRongQie.
template <typename Piece>
void forEachPiece(std::string_view text, std::string_view separator, Piece&& piece)
{
    bool any = false;
    if (!separator.empty()) {
        std::size_t position = 0;
        for (std::size_t found = text.find(separator); found != std::string_view::npos;
             found = text.find(separator, position)) {
            piece(text.substr(position, found - position));
            any = true;
            position = found + separator.size();
        }
        if (position < text.size()) {
            piece(text.substr(position));
            any = true;
        }
    }
    if (!any) {
        piece(text);
    }
}

// Tags out: a '>' before the first '<' cuts the line from that '<' on.
void appendWithoutTags(std::string_view line, std::string& out)
{
    std::size_t position = 0;
    while (true) {
        const std::size_t open = line.find('<', position);
        const std::size_t close = open == std::string_view::npos ? open : line.find('>', position);
        if (close == std::string_view::npos) {
            break;
        }
        out.append(line.substr(position, open - position));
        if (close < open) {
            return;
        }
        position = close + 1;
    }
    out.append(line.substr(position));
}

// Entities into one space each. A ';' before the first '&' cuts the line from the '&'
// on, leaving one space; right before it, two (the first space pushed in between puts
// the ';' further from the '&', and the next round cuts).
void appendWithoutEntities(std::string_view line, std::string& out)
{
    std::size_t position = 0;
    while (true) {
        const std::size_t amp = line.find('&', position);
        const std::size_t semi = amp == std::string_view::npos ? amp : line.find(';', position);
        if (semi == std::string_view::npos) {
            break;
        }
        out.append(line.substr(position, amp - position));
        if (semi < amp) {
            out.append(semi + 1 == amp ? "  " : " ");
            return;
        }
        out += ' ';
        position = semi + 1;
    }
    out.append(line.substr(position));
}

void appendCleanLine(std::string_view line, std::string& withoutTags, std::string& out)
{
    withoutTags.clear();
    appendWithoutTags(line, withoutTags);
    appendWithoutEntities(withoutTags, out);
}

} // namespace

void YinSiZhengCeManager::decodeNeiRong(const std::string& text)
{
    std::string output;
    output.reserve(text.size() + 1);
    std::string scratch;
    forEachPiece(text, "</p>", [&](std::string_view piece) {
        forEachPiece(piece, "<br/>", [&](std::string_view line) {
            appendCleanLine(line, scratch, output);
            output += '\n';
        });
    });
    setYinSiNeiRong(output);
}

std::vector<std::string> YinSiZhengCeManager::decodeNeiRongQie(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    forEachPiece(text, separator, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
    return pieces;
}

std::string YinSiZhengCeManager::decodeNeiRongQu(const std::string& line)
{
    std::string scratch;
    std::string out;
    appendCleanLine(line, scratch, out);
    return out;
}

} // namespace game
