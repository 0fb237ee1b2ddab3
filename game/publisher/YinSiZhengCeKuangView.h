// The privacy-policy text panel, above everything on the root scene: a background, a
// close bar under the screen's cut-out, and the stored text on a page that scrolls.
// While the manager has no text yet it shows a turning spinner and asks the service
// again every kRetryDelay. It takes every touch and closes only by its close button.
#pragma once

#include "game/frame/SUIView.h"

#include <cstddef>
#include <string>

namespace lark {
class Label;
class ScrollView;
} // namespace lark

namespace game {

class YinSiZhengCeKuangView : public SUIView {
public:
    static constexpr const char* kBackgroundFile = "yinsizhengcekuang/yinsizhengcekuang_shu_bj.csb";
    static constexpr const char* kLayoutFile = "yinsizhengcekuang/yinsizhengcekuang_shu.csb";
    static constexpr const char* kCloseBarFile = "yinsizhengcekuang/yinsizhengcekuang_shu_close.csb";
    static constexpr const char* kInsetPicture = "hei.png";
    static constexpr const char* kSpinnerPicture = "yinsizhengcekuang/video_loading.png";
    static constexpr const char* kSpinnerName = "video_loading";
    static constexpr const char* kScrollName = "scroll_view";
    static constexpr const char* kCloseName = "close";
    static constexpr const char* kBarName = "tiao";
    static constexpr const char* kTextName = "info";
    static constexpr float kRetryDelay = 0.5f;
    static constexpr float kSpinnerTurnTime = 8.0f;
    // The page scrolls over this many window heights, whatever the text's length.
    static constexpr float kPageHeights = 2.3f;
    // The first part of the text tried on the page's label; doubled until it fills it.
    static constexpr std::size_t kFirstPageBytes = 4096;

    static YinSiZhengCeKuangView* create();
    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchMoved(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "YinSiZhengCeKuangView"; }

private:
    // The close bar and the black strip moved under the screen's cut-out.
    void addBuJu();
    // The page when the manager holds text; otherwise one more request and another
    // look after kRetryDelay.
    void addNeiRong();
    lark::ScrollView* getScrollView() const;
    // `info` (inside `content`) given as much of `text` as the page can show.
    void fillPage(lark::Label* info, lark::Node* content, const std::string& text);

    // A child of this view, held by the tree.
    lark::Node* _closeBar = nullptr;
    // The top strip's height, whole points.
    int _inset = 0;
};

} // namespace game
