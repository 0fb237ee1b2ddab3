// A tool panel whose bar is paged sideways: the groups "tool1" … "tool<maxPage>" lie
// 768 design points apart under "tool", the bar follows a finger that is not dragging
// a tool and snaps to a page when it lets go, and a row of dots shows the page.
#pragma once

#include "engine/base/Ref.h"
#include "game/interaction/ToolView.h"

namespace game {

class MoveToolView : public ToolView {
public:
    // The width of one page in design points.
    static constexpr float kPageWidth = 768.0f;
    // The snap to a page; the entry slide takes this for every page.
    static constexpr float kPageSeconds = 0.2f;
    // A swipe turns the page when the finger ends more than this part of the window's
    // width away from the touch-down.
    static constexpr float kSwipeShare = 1.0f / 7.0f;
    static constexpr const char* kCurrentDot = "common/page_c.png";
    static constexpr const char* kOtherDot = "common/page_n.png";
    // Tag of the bar's slide, so that a new slide or the finger replaces the last one.
    static constexpr int kPageActionTag = 0x70A6E;

    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchMoved(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;

    // ---- virtual slots, after those of ToolView ------------------------------------------
    // Called when the page shown has changed; nothing by default.
    virtual void onDecodePage();
    virtual int getMaxPage() const { return _maxPage; }
    virtual void setMaxPage(int pages) { _maxPage = pages; }
    virtual int getCurrentPage() const { return _currentPage; }
    virtual void setCurrentPage(int page) { _currentPage = page; }
    virtual int getLastPage() const { return _lastPage; }
    virtual void setLastPage(int page) { _lastPage = page; }

    // Slides the bar to the current page (with `animated` false: across every page from
    // the last, the entry slide) and draws the dots again.
    void onInitPage(bool animated);
    // Shows or hides the dots.
    void onPageTrue(bool visible);

    // The dots' container, made on first use.
    lark::Node* getPageNode();

    const char* getTypeName() const override { return "MoveToolView"; }

protected:
    MoveToolView() = default;

private:
    void onSlideBar(lark::Action* slide);

    // A child of this view; made again should a subclass have cleared it away.
    lark::WeakPtr<lark::Node> _pageNode;
    int _maxPage = 1;
    int _currentPage = 1;
    int _lastPage = 1;
};

} // namespace game
