// The show scene on the real layer stack, with small layouts of its own found ahead
// of the pack, on a 1536 × 2048 window: every layout is scaled by 2 with its origin
// at the window's, so a design point p is the world point 2p. Helpers enter the
// scene, send touches, find its parts and open the photo mode.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Image.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/publisher/CaiNiXiHuanView.h"
#include "game/show/ShowToolView.h"
#include "game/show/ShowView.h"
#include "tests/engine/render/PictureFixtures.h"
#include "tests/game/GameStage.h"

namespace game::testing {

// The couple (bride at (300, 500), both grooms at (560, 500), each 160 or 140 wide
// and 300 or 320 high about their centres), the cake and its stand at the bottom
// left, the two cake switches on one place at the right, clear of the button bar.
inline constexpr const char* kShowLayout = R"({
  "format": "lark-layout", "design": [768, 1024],
  "root": {"size": [768, 1024], "children": [
    {"kind": "Panel", "name": "wc_taizi", "position": [100, 100], "size": [200, 40], "background": "#a06030"},
    {"kind": "Panel", "name": "dangao", "position": [140, 140], "size": [120, 160], "background": "#fff0f0",
     "children": [{"name": "dangao", "children": [
       {"name": "dangao", "position": [60, 50], "size": [100, 80]},
       {"name": "naiyou", "position": [60, 90], "size": [100, 40]},
       {"name": "zhuangshi", "position": [60, 110], "size": [80, 40]},
       {"name": "hua", "position": [60, 140], "size": [60, 30]}
     ]}]},
    {"kind": "Panel", "name": "girl", "anchor": [0.5, 0.5], "position": [300, 500], "size": [160, 300],
     "background": "#f0a0c0", "children": [
       {"name": "toufa_hou", "position": [80, 260]},
       {"name": "tousha", "position": [0, 100], "size": [160, 200]},
       {"name": "xiezi", "position": [40, 0], "size": [80, 30]},
       {"name": "xiayi", "position": [20, 30], "size": [120, 100]},
       {"name": "yifu", "position": [80, 120]},
       {"name": "shangyi", "position": [30, 130], "size": [100, 80]},
       {"name": "face", "position": [50, 220], "size": [60, 60]},
       {"name": "xianglian", "position": [60, 200], "size": [40, 20]},
       {"name": "shouchi", "position": [100, 120], "size": [50, 60]},
       {"name": "toufa", "position": [80, 260]},
       {"name": "erhuan", "position": [40, 240], "size": [80, 20]},
       {"name": "toushi", "position": [60, 280], "size": [40, 20]}
     ]},
    {"name": "boy", "children": [
      {"kind": "Panel", "name": "1", "tag": 1, "anchor": [0.5, 0.5], "position": [560, 500], "size": [140, 320],
       "background": "#3050c0"},
      {"kind": "Panel", "name": "2", "tag": 2, "anchor": [0.5, 0.5], "position": [560, 500], "size": [140, 320],
       "background": "#30a050"}
    ]},
    {"name": "ui", "children": [
      {"kind": "Panel", "name": "dangao1", "anchor": [0.5, 0.5], "position": [680, 700], "size": [80, 80],
       "background": "#e04040"},
      {"kind": "Panel", "name": "dangao2", "anchor": [0.5, 0.5], "position": [680, 700], "size": [80, 80],
       "background": "#40e040"}
    ]}
  ]}
})";
inline constexpr const char* kShowBackdrop = R"({
  "format": "lark-layout", "design": [768, 1024],
  "root": {"size": [768, 1024], "children": [
    {"kind": "Panel", "name": "bj", "size": [768, 1024], "background": "#d0e8ff"}
  ]}
})";
// Four strips round the window's edge.
inline constexpr const char* kFrameLayout = R"({
  "format": "lark-layout", "design": [768, 1024],
  "root": {"size": [768, 1024], "children": [
    {"kind": "Panel", "name": "top", "position": [0, 984], "size": [768, 40], "background": "#806040"},
    {"kind": "Panel", "name": "bottom", "size": [768, 40], "background": "#806040"},
    {"kind": "Panel", "name": "left", "size": [40, 1024], "background": "#806040"},
    {"kind": "Panel", "name": "right", "position": [728, 0], "size": [40, 1024], "background": "#806040"}
  ]}
})";
// The camera at the bottom right, the tape right of the grooms with its knob at
// rest, the shutter at the bottom middle.
inline constexpr const char* kToolLayout = R"({
  "format": "lark-layout", "design": [768, 1024],
  "root": {"size": [768, 1024], "children": [
    {"kind": "Panel", "name": "xiangji", "anchor": [0.5, 0.5], "position": [680, 120], "size": [100, 80],
     "background": "#333333"},
    {"kind": "Panel", "name": "Panel", "position": [700, 300], "size": [40, 160], "background": "#cccccc",
     "children": [
       {"kind": "Panel", "name": "jiaodai", "anchor": [0.5, 0.5], "position": [20, 76.13], "size": [40, 20],
        "background": "#ff8800"}
     ]},
    {"kind": "Panel", "name": "jujiao", "anchor": [0.5, 0.5], "position": [384, 760], "size": [60, 60],
     "background": "#ffff00"},
    {"kind": "Panel", "name": "paizhao", "anchor": [0.5, 0.5], "position": [384, 120], "size": [100, 100],
     "background": "#ff0000"},
    {"kind": "Panel", "name": "jiantou", "anchor": [0.5, 0.5], "position": [660, 420], "size": [40, 40],
     "background": "#0000ff"}
  ]}
})";
// For 680 × 1024, stretched over the window: the picture area in the middle, the
// three buttons.
inline constexpr const char* kPanelLayout = R"({
  "format": "lark-layout", "design": [680, 1024],
  "root": {"size": [680, 1024], "children": [
    {"kind": "Panel", "name": "core", "position": [90, 300], "size": [500, 600], "background": "#ffffff"},
    {"name": "png", "position": [90, 300], "size": [500, 600]},
    {"kind": "Panel", "name": "photo", "anchor": [0.5, 0.5], "position": [170, 150], "size": [120, 80],
     "background": "#2080ff"},
    {"kind": "Panel", "name": "email", "anchor": [0.5, 0.5], "position": [340, 150], "size": [120, 80],
     "background": "#20c0ff"},
    {"kind": "Panel", "name": "close", "anchor": [0.5, 0.5], "position": [600, 960], "size": [80, 80],
     "background": "#404040"}
  ]}
})";

class ShowStage : public GameStage {
protected:
    static constexpr float kWidth = 1536.0f;
    static constexpr float kHeight = 2048.0f;

    void SetUp() override
    {
        GameStage::SetUp();
        lark::Director::getInstance()->setWinSize({kWidth, kHeight});
        scratch.write("6.csb", std::string(kShowLayout));
        scratch.write("6_bj.csb", std::string(kShowBackdrop));
        scratch.write("xiangkuang.csb", std::string(kFrameLayout));
        scratch.write("6_ui.csb", std::string(kToolLayout));
        scratch.write("printscreen/printscreen.csb", std::string(kPanelLayout));
        writeBackdropPicture();
        lark::FileUtils::getInstance().addSearchPath(scratch.path().string(), true);
        buildRootOnMap();
    }

    // The panel's dimming backdrop: half-transparent gray.
    void writeBackdropPicture()
    {
        lark::RefPtr<lark::Image> image(new lark::Image());
        image->release();
        ASSERT_TRUE(image->initWithSize(680, 1024));
        std::uint8_t* p = image->getData();
        for (std::size_t i = 0; i < image->getDataLen(); i += 4) {
            p[i] = p[i + 1] = p[i + 2] = 40;
            p[i + 3] = 128;
        }
        scratch.write("printscreen/printscreen_alpha_bg.png", std::string());
        ASSERT_TRUE(image->saveToFile(scratch.file("printscreen/printscreen_alpha_bg.png")));
    }

    // The show scene entered from the map without the loading screen; with `settle`
    // the camera has slid in, and the you-may-also-like panel that pauses the scene a
    // second after its start has come and been closed.
    ShowView* enterShow(bool settle = true)
    {
        VexoScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
        auto* show = dynamic_cast<ShowView*>(VexoMainLayer::getInstance()->getUINode());
        EXPECT_NE(show, nullptr);
        EXPECT_EQ(ShowView::ShowViewInstance, show);
        if (settle) {
            frames(60);
            closeRecommendation();
        }
        return show;
    }

    static void closeRecommendation()
    {
        CaiNiXiHuanView* panel = nullptr;
        for (lark::Node* child : VexoUiLayer::getInstance()->getChildren()) {
            panel = panel != nullptr ? panel : dynamic_cast<CaiNiXiHuanView*>(child);
        }
        ASSERT_NE(panel, nullptr) << "the you-may-also-like panel is not up";
        frames(35); // slid in
        lark::Node* card = panel->getUINode() != nullptr ? panel->getUINode()->getChildByName("bg") : nullptr;
        lark::Node* close = card != nullptr ? card->getChildByName("btn_close") : nullptr;
        ASSERT_NE(close, nullptr);
        tap(centreOf(close));
        frames(35); // slid out and gone
        ASSERT_EQ(countChildrenOfType<CaiNiXiHuanView>(VexoUiLayer::getInstance()), 0);
    }

    static ShowToolView* tools(ShowView* show)
    {
        for (lark::Node* child : show->getChildren()) {
            if (auto* found = dynamic_cast<ShowToolView*>(child)) {
                return found;
            }
        }
        ADD_FAILURE() << "no tool view";
        return nullptr;
    }

    // A node of the scene's UI node by its path of names.
    static lark::Node* part(ShowView* show, std::initializer_list<const char*> path)
    {
        lark::Node* node = show->getUINode();
        for (const char* name : path) {
            node = node != nullptr ? node->getChildByName(name) : nullptr;
        }
        EXPECT_NE(node, nullptr) << *(path.end() - 1);
        return node;
    }

    static lark::Vec2 design(lark::Vec2 p) { return {p.x * 2.0f, p.y * 2.0f}; }
    static lark::Vec2 centreOf(const lark::Node* node)
    {
        const lark::Rect box = node->getWorldBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }

    static lark::EventDispatcher* events() { return lark::Director::getInstance()->getEventDispatcher(); }
    // Down at `from`, one move to `to` (when they differ), up at `to`, a frame after each.
    static void stroke(lark::Vec2 from, lark::Vec2 to)
    {
        events()->handleTouchDown(0, from);
        frames(1);
        if (to != from) {
            events()->handleTouchMove(0, to);
            frames(1);
        }
        events()->handleTouchUp(0, to);
        frames(1);
    }

    static void openPhotoMode(ShowView* show)
    {
        tap(centreOf(tools(show)->getPart(ShowToolView::kCameraName)));
        ASSERT_TRUE(tools(show)->getPart(ShowToolView::kShutterName)->isVisible());
    }

    lark::filetest::TempDir scratch;
};

} // namespace game::testing
