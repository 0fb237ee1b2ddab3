// The game is made by its own start-up hook, as the platform would make it; the
// game's singletons of an earlier run in the same process are dropped first.
#include "player/GameCommands.h"

#include <map>

#include "engine/core/Application.h"
#include "game/app/GameApplication.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/publisher/AppManager.h"
#include "game/state/TrophyManager.h"
#include "game/state/VexoData.h"
#include "player/Driver.h"
#include "player/Dumps.h"

namespace lark::player {

// Gets the number from the screen manager at the moment of the call. The writer fills the buffer
// by reference, so the buffer is declared first and outlives it. The returned string is a copy
// made before the buffer goes; a current scene of 3 gives an object whose "scene" is 3.
std::string sceneJson()
{
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("scene");
    w.Int(game::VexoScreenManager::getInstance()->currentScene);
    w.EndObject();
    return buffer.GetString();
}

// Reads the store through a const reference and writes one flat object. The four small helpers
// each put a key and then its value, so they may be called only between StartObject and EndObject,
// and the order of the calls is the order of the fields.
std::string dataJson()
{
    const game::VexoData& d = *game::VexoData::getInstance();
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    auto flag = [&w](const char* name, bool value) {
        w.Key(name);
        w.Bool(value);
    };
    auto number = [&w](const char* name, int value) {
        w.Key(name);
        w.Int(value);
    };
    auto real = [&w](const char* name, float value) {
        w.Key(name);
        writeFloat(w, value);
    };
    // Writes only whether the pointer is set: an address can change from run to run, which would
    // make two dumps of the same state differ. An unset pointer gives null, not false.
    auto pointer = [&w](const char* name, const void* value) {
        w.Key(name);
        if (value != nullptr) {
            w.Bool(true);
        } else {
            w.Null();
        }
    };
    // The store's declaration order.
    w.StartObject();
    // Name and getter are paired by hand on each line, so a field added to the store shows up in
    // the dump only once it gets a line here.
    flag("BannerSuccess", d.getBannerSuccess());
    flag("ISAPPQUEST", d.getISAPPQUEST());
    flag("BannerClose", d.getBannerClose());
    flag("FirstHome", d.getFirstHome());
    number("CoinNum", d.getCoinNum());
    real("MapRoleX", d.getMapRoleX());
    real("MapRoleY", d.getMapRoleY());
    number("Map", d.getMap());
    pointer("SaveFace", d.getSaveFace());
    number("BoyType", d.getBoyType());
    number("MeiMao1", d.getMeiMao1());
    number("JieMao1", d.getJieMao1());
    number("YanYing", d.getYanYing());
    number("YanXian", d.getYanXian());
    number("TongKong", d.getTongKong());
    number("SaiHong", d.getSaiHong());
    number("KouHong", d.getKouHong());
    number("TouFa", d.getTouFa());
    number("TouShi", d.getTouShi());
    number("YiFu", d.getYiFu());
    number("Shoe", d.getShoe());
    number("TouSha", d.getTouSha());
    number("XiangLian", d.getXiangLian());
    number("ErHuan", d.getErHuan());
    number("ShouChi", d.getShouChi());
    number("ShangYi", d.getShangYi());
    number("XiaYi", d.getXiaYi());
    number("DanGao", d.getDanGao());
    number("NaiYou", d.getNaiYou());
    number("DanGaoZhuangShi", d.getDanGaoZhuangShi());
    number("Hua", d.getHua());
    flag("BannerVisible", d.getBannerVisible());
    number("RewardVideoStepNum", d.getRewardVideoStepNum());
    pointer("OpenLock", d.getOpenLock());
    flag("RewardVideoSuccess", d.getRewardVideoSuccess());
    w.EndObject();
    return buffer.GetString();
}

// Writes four lists through one helper. They share a single picture map, so a picture used in two
// lists carries the same number in both.
std::string catalogueJson()
{
    const game::AppManager& apps = *game::AppManager::getInstance();
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    // Pictures numbered in the order they first appear, so that sharing shows.
    std::map<const Image*, int> numbers;
    // The length is passed along, so a text with a zero byte inside is written whole.
    auto text = [&w](const char* name, const std::string& value) {
        w.Key(name);
        w.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    };
    auto picture = [&](const char* name, const RefPtr<Image>& image) {
        w.Key(name);
        // A missing picture is written as null and uses up no number.
        if (!image) {
            w.Null();
            return;
        }
        // The next number is the map's size before the insertion, and emplace leaves an entry that
        // is already there alone. Icons A, B, A therefore get 0, 1, 0.
        auto [it, added] = numbers.emplace(image.get(), static_cast<int>(numbers.size()));
        w.StartObject();
        w.Key("w");
        w.Int(image->getWidth());
        w.Key("h");
        w.Int(image->getHeight());
        w.Key("n");
        w.Int(it->second);
        w.EndObject();
    };
    // The flag stands beside the entries, so an empty list marked loaded can be told from one that
    // is not.
    auto list = [&](const char* name, bool loaded, const std::vector<game::APP_TYPE>& entries) {
        w.Key(name);
        w.StartObject();
        w.Key("loaded");
        w.Bool(loaded);
        w.Key("apps");
        w.StartArray();
        for (const game::APP_TYPE& entry : entries) {
            w.StartObject();
            w.Key("app_id");
            w.Int(entry.appId);
            text("app_name", entry.name);
            text("app_link", entry.link);
            text("app_image", entry.image);
            text("ac_image1", entry.image1);
            text("ac_image2", entry.image2);
            picture("icon", entry.icon);
            picture("activity", entry.activityImage);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    };
    w.StartObject();
    // The order of these calls decides the picture numbers; swapping two lists can change every
    // "n" in the dump.
    list("tuichu", apps.isTuiChuApp, apps.tuiChuApps);
    list("xin", apps.isXinApp, apps.xinApps);
    list("huobao", apps.isHuoBaoApp, apps.huoBaoApps);
    list("chapin", apps.isChaPinApp, apps.chaPinApps);
    w.Key("iconBytes");
    w.Uint64(apps.getIconBytes());
    w.EndObject();
    return buffer.GetString();
}

MonkeyRules gameMonkeyRules()
{
    MonkeyRules rules;
    // Looks the manager up on each call instead of keeping a pointer, because the singletons are
    // dropped between runs.
    rules.sceneNumber = [] { return game::VexoScreenManager::getInstance()->currentScene; };
    rules.avoid = {"tuichu", "disagree"};
    rules.panels = {MonkeyPanel{game::VexoBgLayer::kExitPanelName, "close"}};
    return rules;
}

void registerGameCommands(Driver& driver)
{
    // The hook runs first, since it makes the application that getInstance then hands to the
    // driver.
    driver.setApplicationFactory([] {
        lark_game_main();
        return Application::getInstance();
    });
    // A process may run several scripts; each starts from a new game.
    driver.addBeforeLaunchHook([] { game::resetGameForNewRun(); });

    // The outer function takes the arguments and returns the action that does the work, so the
    // dump shows the game as it is when the action runs.
    driver.registerCommand("scene", "scene", [](ArgReader&) -> CommandAction {
        return [](Driver& d) { d.output().printLine(sceneJson()); };
    });
    driver.registerCommand("data", "data", [](ArgReader&) -> CommandAction {
        return [](Driver& d) { d.output().printLine(dataJson()); };
    });
    driver.registerCommand("catalogue", "catalogue", [](ArgReader&) -> CommandAction {
        return [](Driver& d) { d.output().printLine(catalogueJson()); };
    });
    // No step of the game wins a trophy yet; this leaves the number a won step would,
    // so that the notice it holds back every switch with can be played.
    driver.registerCommand("wintrophy", "wintrophy N", [](ArgReader& args) -> CommandAction {
        // The number is read here and copied into the action, which keeps no reference to the
        // argument reader.
        const int id = static_cast<int>(args.integer("N", 0, game::TrophyManager::kTrophyCount));
        return [id](Driver&) { game::TrophyManager::getInstance()->setNewOpenTrophy(id); };
    });
}

} // namespace lark::player
