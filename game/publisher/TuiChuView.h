// The exit panel the back key opens on the root scene: a few apps picked at random
// from the exit list, a button that ends the app and a close button. It takes
// touches ahead of every other panel.
#pragma once

#include <cstddef>
#include <vector>

#include "game/frame/SUIView.h"
#include "game/publisher/AppIconSlots.h"

namespace game {

class TuiChuView : public SUIView {
public:
    static constexpr int kTouchPriority = -10;
    static constexpr int kWaitTag = 1201;
    static constexpr const char* kLayoutFile = "apps/tuichu_shu.csb";

    static TuiChuView* create();
    void onRun() override;
    void onEnter() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "TuiChuView"; }

    // Every slot in turn gets a random entry of the exit list until the pool is used up.
    void addIcon();
    void addIcon(lark::Node* slot, AppList list, std::size_t index) { _icons.addIcon(slot, list, index); }
    void addAutoIcon() { _icons.addAutoIcon(this); }
    void getHttp();
    int getSuiJiShu() { return AppIconSlots::takeFromPool(_pool); }

    bool getTouchEnabled() const { return _touchEnabled; }
    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    const std::vector<int>& getPool() const { return _pool; }
    const std::vector<APP_AUTO_TYPE>& getPendingIcons() const { return _icons.getPending(); }

private:
    lark::Node* findNode(const char* name) const;
    // The pool of every exit entry, the slots filled, the icons that have come.
    void fill();

    AppIconSlots _icons;
    std::vector<int> _pool;
    lark::Node* _touched = nullptr; // in this view's own tree
    bool _touchEnabled = true;
};

} // namespace game
