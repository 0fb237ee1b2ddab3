// A small tool bar for the panel tests: one layout of four pages with a tool and its
// shadows, a second tool under a "noclick" decoration, a shadow of another tag, two
// boxes, an "up" button under a decoration and a background strip; a panel of either
// kind that records its hooks; and a world on the map scene of a chosen window.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoScreenManager.h"
#include "game/interaction/MoveToolView.h"
#include "game/interaction/ToolView.h"
#include "tests/engine/layout/LayoutFixtures.h"
#include "tests/game/GameStage.h"

namespace game::testing {

// Design points, 768 × 1024 at the bottom of the window. Page k's group lies at
// x = 768 (k − 1). Every picture is the 64 × 64 star.
inline const char* kToolBarLayout = R"({
  "format": "lark-layout",
  "root": {"name": "ui", "children": [
    {"kind": "Panel", "name": "bg", "size": [768, 200]},
    {"kind": "Sprite", "name": "up", "picture": "common/xingxing.png", "position": [700, 300]},
    {"name": "tool", "children": [
      {"name": "tool1", "children": [
        {"kind": "Sprite", "name": "brush", "tag": 1, "picture": "common/xingxing.png", "position": [100, 100], "rotation": 15},
        // drawn over the brush: its own shadow and one of another tool
        {"kind": "Sprite", "name": "yingzi", "tag": 1, "picture": "common/xingxing.png", "position": [100, 100]},
        {"kind": "Sprite", "name": "yingzi", "tag": 9, "picture": "common/xingxing.png", "position": [100, 100]},
        {"kind": "Sprite", "name": "comb", "tag": 2, "picture": "common/xingxing.png", "position": [220, 100]},
        {"kind": "Sprite", "name": "noclick", "picture": "common/xingxing.png", "position": [220, 100]},
        {"kind": "Sprite", "name": "noclick", "picture": "common/xingxing.png", "position": [700, 300]},
        // over nothing but the background strip
        {"kind": "Sprite", "name": "yingzi", "tag": 3, "picture": "common/xingxing.png", "position": [400, 100]},
        {"kind": "Sprite", "name": "he1_guan", "picture": "common/xingxing.png", "position": [520, 100]},
        {"kind": "Sprite", "name": "he1_kai", "picture": "common/xingxing.png", "position": [520, 100]},
        {"kind": "Sprite", "name": "fen", "tag": 4, "picture": "common/xingxing.png", "position": [520, 170], "visible": false},
        {"kind": "Sprite", "name": "he2_guan", "picture": "common/xingxing.png", "position": [640, 100]},
        {"kind": "Sprite", "name": "he2_kai", "picture": "common/xingxing.png", "position": [640, 100]}
      ]},
      {"name": "tool2", "position": [768, 0], "children": [
        {"kind": "Sprite", "name": "brush", "tag": 5, "picture": "common/xingxing.png", "position": [100, 100]}
      ]},
      {"name": "tool3", "position": [1536, 0], "children": [
        {"kind": "Sprite", "name": "pen", "tag": 6, "picture": "common/xingxing.png", "position": [100, 100]}
      ]},
      {"name": "tool4", "position": [2304, 0], "children": [
        {"kind": "Sprite", "name": "cup", "tag": 7, "picture": "common/xingxing.png", "position": [100, 100]}
      ]}
    ]}
  ]}
})";

// A panel on that layout: a drag starts on any tool with a copy of the star, hidden in
// the bar unless `dragVisible`; a tap is recorded by name and then handed to `onTap`.
template <class Base>
class TestPanel : public Base {
public:
    // Read by onRun, which runs inside create().
    static inline std::string layoutFile;
    static inline int pages = 4;

    static TestPanel* create() { return lark::createAndInit<TestPanel>(); }

    void onRun() override
    {
        lark::Node* ui = VexoReaderManager::getNodeFromStudio(layoutFile, ALIGN_BOTTOM_CENTER, SCALE_FIT, 768, 1024);
        this->setUINode(ui);
        this->addChild(ui);
        if constexpr (std::is_base_of_v<MoveToolView, Base>) {
            this->setMaxPage(pages);
            this->onInitPage(false);
        }
    }
    bool onToolDropBegan(lark::Touch* touch) override
    {
        ++began;
        if (!acceptDrags) {
            return false;
        }
        this->setDropNode(this->getClickNode());
        this->onDropBegin(touch, "common/xingxing.png", dragVisible);
        return true;
    }
    void onToolDropMoved(lark::Touch* touch) override
    {
        ++moved;
        this->onDropMove(touch);
    }
    void onToolDropEnded(lark::Touch* touch) override
    {
        ++ended;
        this->onDropEnd(touch);
    }
    void onToolClick(lark::Touch*) override
    {
        taps.push_back(this->getClickNode()->getName());
        if (onTap) {
            onTap(this);
        }
    }

    // The child of `group` ("tool1" …) named `name`, the first of that tag when given.
    lark::Node* tool(const std::string& group, const std::string& name, int tag = -100) const
    {
        lark::Node* page = this->getToolNode()->getChildByName(group);
        for (lark::Node* child : page->getChildren()) {
            if (child->getName() == name && (tag == -100 || child->getTag() == tag)) {
                return child;
            }
        }
        return nullptr;
    }

    bool acceptDrags = true;
    bool dragVisible = false;
    std::function<void(TestPanel*)> onTap;
    std::vector<std::string> taps;
    int began = 0;
    int moved = 0;
    int ended = 0;
};

using ToolPanel = TestPanel<ToolView>;

// The paged kind also records the pages it is told about.
class PagedPanel : public TestPanel<MoveToolView> {
public:
    static PagedPanel* create() { return lark::createAndInit<PagedPanel>(); }
    void onDecodePage() override { decodedPages.push_back(getCurrentPage()); }

    std::vector<int> decodedPages;
};

class ToolStageTest : public GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        layoutFile = _dir.write("tools.csb", kToolBarLayout);
        ToolPanel::layoutFile = layoutFile;
        PagedPanel::layoutFile = layoutFile;
        openWorld({1080, 2340});
    }

    // A fresh world in a window of `window`: the root, the map entered first (it settles
    // the button bar, whose menu would otherwise take every tap) and, in the main layer,
    // a view that counts the touches the panel lets through.
    void openWorld(lark::Size window)
    {
        if (_opened) {
            GameStage::TearDown();
            GameStage::SetUp();
        }
        _opened = true;
        lark::Director::getInstance()->setWinSize(window);
        buildRootOnMap();
        under = TouchCountingView::create();
        VexoMainLayer::getInstance()->addChild(under);
    }

    // Puts the panel on the stage as the scene's view (a switch frees it).
    template <class Panel>
    Panel* enter(Panel* panel)
    {
        VexoMainLayer::getInstance()->addUINode(panel);
        return panel;
    }

    static lark::EventDispatcher* dispatcher() { return lark::Director::getInstance()->getEventDispatcher(); }
    static lark::Node* copy()
    {
        return VexoEffectLayer::getInstance()->getChildByName(VexoEffectLayer::kDropViewName);
    }
    static lark::Vec2 centre(lark::Node* node) { return node->convertToWorldSpaceAR({0, 0}); }
    static float small() { return VexoScreenManager::getScreenSmallScale(768, 1024); }

    // One whole touch: down at `from`, one move to `to` unless it is the same, up at `to`.
    void touch(lark::Vec2 from, lark::Vec2 to)
    {
        const int id = _nextTouch++;
        dispatcher()->handleTouchDown(id, from);
        if (to != from) {
            dispatcher()->handleTouchMove(id, to);
        }
        dispatcher()->handleTouchUp(id, to);
    }
    int down(lark::Vec2 at)
    {
        const int id = _nextTouch++;
        dispatcher()->handleTouchDown(id, at);
        return id;
    }

    // Visibility of every child of `group` named `name`, in child order.
    template <class Panel>
    static std::vector<bool> shown(Panel* panel, const std::string& group, const std::string& name)
    {
        std::vector<bool> result;
        for (lark::Node* child : panel->getToolNode()->getChildByName(group)->getChildren()) {
            if (child->getName() == name) {
                result.push_back(child->isVisible());
            }
        }
        return result;
    }

    lark::testing::LayoutDir _dir;
    std::string layoutFile;
    TouchCountingView* under = nullptr;
    int _nextTouch = 0;
    bool _opened = false;
};

} // namespace game::testing
