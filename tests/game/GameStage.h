// A fresh game world per test: director, file search paths on the built asset pack,
// an in-memory settings store, a silent recording audio player, the desktop Java
// stand-in (manual ads, so it records calls and raises nothing by itself), no game
// singleton left from an earlier test, and the composition root's wiring. Helpers
// advance frames and build the root scene with its layers, send touches as the player
// does, and list the calls made to the Java side (or count them by name) and to the
// audio player.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/DesktopJavaSide.h"
#include "engine/services/HttpClient.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/SettingsStore.h"
#include "game/app/GameApplication.h"
#include "game/app/GameRoot.h"
#include "game/frame/VexoBaseView.h"
#include "game/frame/VexoMain.h"
#include "game/frame/VexoScreenManager.h"
#include "game/interaction/MoveToolView.h"

namespace game::testing {

// A view laid under the one a test looks at: it claims every touch that reaches it
// and counts them, so a test sees which touches the view above let through.
class TouchCountingView : public VexoBaseView {
public:
    static TouchCountingView* create() { return lark::createAndInit<TouchCountingView>(); }
    bool onTouchBegan(lark::Touch*, lark::Event*) override
    {
        ++downs;
        return true;
    }
    int downs = 0;
};

class GameStage : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        game::resetGameForNewRun();
        lark::Application::destroyInstance();
        lark::Director::getInstance()->reset();
        lark::FileUtils& files = lark::FileUtils::getInstance();
        files.reset();
        files.setResourceRoot(LARK_BINARY_DIR "/assets");
        lark::SettingsStore::getInstance().close();
        lark::SettingsStore::getInstance().openDefault(); // no writable folder: memory only
        lark::AudioEngine::getInstance().reset();
        lark::DesktopJavaSideOptions options;
        options.bannerHeight = "50";
        _java = std::make_unique<lark::DesktopJavaSide>(options);
        lark::JavaBridge::set(_java.get());
        _java->start();
        // The wiring launch installs, for the tests that build parts of the game alone.
        game::GameRoot::install();
    }

    void TearDown() override
    {
        game::resetGameForNewRun();
        lark::Application::destroyInstance();
        lark::Director::getInstance()->reset();
        lark::JavaBridge::set(nullptr);
        _java.reset();
        lark::FileUtils::getInstance().reset();
    }

    // A new run in the same process: the reset, then the wiring launch would install.
    static void newRun()
    {
        game::resetGameForNewRun();
        game::GameRoot::install();
    }

    static void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            lark::Director::getInstance()->mainLoop(kFrame);
        }
    }
    static void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // A touch as the player sends one: down, a frame, up (where it ends), a frame.
    static void touch(lark::Vec2 down, lark::Vec2 up)
    {
        lark::EventDispatcher* events = lark::Director::getInstance()->getEventDispatcher();
        events->handleTouchDown(0, down);
        frames(1);
        events->handleTouchUp(0, up);
        frames(1);
    }
    static void tap(lark::Vec2 p) { touch(p, p); }

    // The root scene with its layers and placeholders, as launch builds it.
    static void buildRoot()
    {
        game::VexoMain main;
        main.onRun();
    }

    // The root past the consent panel, with the map entered first, as in the game: the
    // first scene settles the button bar, whose menu would take every tap before.
    static void buildRootOnMap()
    {
        lark::SettingsStore::getInstance().setBoolForKey("yinsi_agree", true);
        buildRoot();
        game::VexoScreenManager::getInstance()->changeScene(game::SCENE_MAP, false);
        frames(40);
    }

    static lark::Scene* root() { return lark::Director::getInstance()->getRunningScene(); }

    // The Java methods called so far, by name, in order.
    std::vector<std::string> javaMethods() const
    {
        std::vector<std::string> names;
        for (const lark::JavaCall& call : _java->getCalls()) {
            names.push_back(call.method);
        }
        return names;
    }

    // How often the Java side has been asked for `method` so far.
    int javaCount(const std::string& method) const
    {
        const std::vector<std::string> names = javaMethods();
        return static_cast<int>(std::count(names.begin(), names.end(), method));
    }

    // The audio calls so far as "op file".
    static std::vector<std::string> soundCalls()
    {
        std::vector<std::string> calls;
        for (const lark::AudioRecord& record : lark::AudioEngine::getInstance().records()) {
            calls.push_back(record.op + " " + record.file);
        }
        return calls;
    }

    // The tool `name` of a paged tool bar (pages "tool1", "tool2", ...), with the bar
    // turned to its page and settled; null, and a failure, when no page holds it.
    static lark::Node* showToolOnBar(game::MoveToolView* bar, const std::string& name)
    {
        for (lark::Node* page : bar->getToolNode()->getChildren()) {
            for (lark::Node* tool : page->getChildren()) {
                if (tool->getName() == name) {
                    bar->setCurrentPage(std::stoi(page->getName().substr(4)));
                    bar->onInitPage(true);
                    seconds(0.3f);
                    return tool;
                }
            }
        }
        ADD_FAILURE() << "no tool " << name << " on the bar";
        return nullptr;
    }

    template <typename T>
    static int countChildrenOfType(lark::Node* parent)
    {
        int n = 0;
        for (lark::Node* child : parent->getChildren()) {
            n += dynamic_cast<T*>(child) != nullptr ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<lark::DesktopJavaSide> _java;
};

// A game world whose HTTP client starts with nothing in flight or on record, and
// no log line of an earlier test; what is still in flight at the end is cancelled.
class HttpStage : public GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        lark::HttpClient::getInstance()->cancelAll();
        lark::HttpClient::getInstance()->clearRequestRecord();
        lark::Logger::getInstance().clear();
    }
    void TearDown() override
    {
        lark::HttpClient::getInstance()->cancelAll();
        GameStage::TearDown();
    }
};

} // namespace game::testing
