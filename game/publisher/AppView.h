// The more-games page: a full-window scrolling page with a row of new apps and a
// grid of popular apps in blocks of five, under a close bar. Opened by the
// more-games buttons and the you-may-also-like panel onto the root scene; the banner
// is hidden while it is up. A tap (a touch that moved at most 20 units) on an icon
// opens that app's store link; a longer drag only scrolls, and only when the page is
// taller than the window.
#pragma once

#include <cstddef>

#include "engine/base/Geometry.h"
#include "game/frame/SUIView.h"
#include "game/publisher/AppIconSlots.h"

namespace lark {
class ScrollView;
}

namespace game {

class AppView : public SUIView {
public:
    static constexpr int kWaitTag = 1200;
    static constexpr const char* kBackgroundFile = "apps/apps_bj_shu.csb";
    static constexpr const char* kPageFile = "apps/apps_shu.csb";
    static constexpr const char* kCloseBarFile = "apps/apps_shu_close.csb";
    static constexpr const char* kSingleBlockFile = "apps/apps_1ceng_shu.csb";
    static constexpr const char* kTopBlockFile = "apps/apps_shang_shu.csb";
    static constexpr const char* kMiddleBlockFile = "apps/apps_zhong_shu.csb";
    static constexpr const char* kBottomBlockFile = "apps/apps_xia_shu.csb";
    static constexpr const char* kScrollViewName = "scroll_view";
    // Slots in a block, and the height of one row before the block's own scale.
    static constexpr int kRowSlots = 5;
    static constexpr float kRowHeight = 241.0f;
    // A touch that ends within this of where it went down, on both axes, is a tap.
    static constexpr float kTapSlop = 20.0f;

    static AppView* create();
    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchMoved(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "AppView"; }

    void addIcon(lark::Node* slot, AppList list, std::size_t index) { _icons.addIcon(slot, list, index); }
    void addAutoIcon() { _icons.addAutoIcon(this); }
    // The catalogue wait's step: fills the page once all four lists have come.
    void getHttp();
    // The row of new apps; the grid of popular apps and the page's scroll height.
    void addXin();
    void addGengDuo();
    void addGengDuo_shang();
    void addGengDuo_zhong(int row);
    void addGengDuo_xia(int row);
    void addGengDuo_1ceng();

    bool getTouchEnabled() const { return _touchEnabled; }
    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool getScrollable() const { return _scrollable; }
    lark::ScrollView* getScrollView() const { return _scrollView; }
    lark::Node* getCloseBar() const { return _closeBar; }
    const std::vector<APP_AUTO_TYPE>& getPendingIcons() const { return _icons.getPending(); }
    // The closing slide; the page claims no touch from here on.
    void onClose();

private:
    lark::Node* getGunDong(const char* name) const;
    // Loads a block into the grid at (0, -row height × row) and fills its row; answers
    // the block, and the row height through `rowHeight`.
    lark::Node* addBlock(const char* file, int row, float& rowHeight);
    // The grid's bottom: the page's "end" goes there; the page scrolls when it is below 0.
    void setEnd(float y);
    // The first shown slot under `point` among `slots`' children, opened from `list`.
    bool openHitSlot(lark::Node* slots, AppList list, lark::Vec2 point);

    AppIconSlots _icons;
    // Plain references into this view's own tree.
    lark::ScrollView* _scrollView = nullptr;
    lark::Node* _closeBar = nullptr;
    lark::Node* _touched = nullptr;
    lark::Vec2 _touchStart;
    lark::Vec2 _touchLast;
    // Set by whoever opens the page; false from the closing slide on.
    bool _touchEnabled = true;
    bool _scrollable = false;
};

} // namespace game
