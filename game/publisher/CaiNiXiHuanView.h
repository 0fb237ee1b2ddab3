// The you-may-also-like panel the show scene opens over itself: popular apps picked
// at random, a more button that opens the more-games page above it and a close
// button. The scene view below is paused while the panel is up and goes on only
// when the panel itself is closed.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "game/frame/VexoBaseView.h"
#include "game/publisher/AppIconSlots.h"

namespace game {

class CaiNiXiHuanView : public VexoBaseView {
public:
    static constexpr int kWaitTag = 1202;
    static constexpr const char* kLayoutFile = "apps/app_zhanshi_shu.csb";

    static CaiNiXiHuanView* create();
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "CaiNiXiHuanView"; }

    // Every slot in turn gets a random entry of the popular list until the pool is used up.
    void addIcon();
    void addIcon(lark::Node* slot, AppList list, std::size_t index) { _icons.addIcon(slot, list, index); }
    void addAutoIcon() { _icons.addAutoIcon(this); }
    void getHttp();
    int getSuiJiShu() { return AppIconSlots::takeFromPool(_pool); }

    // The node and, all the way down, its children: actions, timers and scene-graph
    // touch listeners stop (game_pause) or go on (game_resume).
    static void game_pause(lark::Node* node);
    static void game_resume(lark::Node* node);

    bool getTouchEnabled() const { return _touchEnabled; }
    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    const std::vector<int>& getPool() const { return _pool; }
    const std::vector<APP_AUTO_TYPE>& getPendingIcons() const { return _icons.getPending(); }

private:
    lark::Node* findBgNode(const char* name) const;
    void fill();

    AppIconSlots _icons;
    std::vector<int> _pool;
    // The scene view paused at the build; it may go with a scene switch first.
    lark::WeakPtr<lark::Node> _pausedScene;
    lark::Node* _touched = nullptr; // in this view's own tree
    bool _touchEnabled = true;
};

} // namespace game
