// The base of the tool panels: a layout whose UI node holds "tool", whose children are
// groups (pages, box areas) of tools. Touches on it become taps on a tool, drags of a
// tool out of the bar (with the lift and the return), and box openings; the home place
// of every tool is remembered when the view enters the stage. What a tap or a drop
// means is the subclass's business.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/interaction/VexoDropView.h"

namespace game {

// How a drag of a tool starts.
enum TOOL_DROP_TYPE : std::int32_t {
    TOOL_DROP_NONE = 0, // (any value but 1 and 2) tools are only tapped
    TOOL_DROP_MOVE = 1, // any finger movement on a tool
    TOOL_DROP_OUT = 2,  // the finger pulled 60 × the small scale out of the bar
};

// The home place of one tool.
struct TOOLPOSITION {
    std::string name; // the group's name followed by the tool's, no separator
    int tag = 0;
    lark::Vec2 position;
    float rotation = 0.0f;
};

class ToolView : public VexoDropView {
public:
    static constexpr const char* kToolName = "tool";
    static constexpr const char* kNoClickName = "noclick";
    static constexpr const char* kUpName = "up";
    static constexpr const char* kBgName = "bg";
    static constexpr const char* kOpenSuffix = "kai";
    static constexpr const char* kClosedSuffix = "guan";
    static constexpr const char* kClickSound = "click_btn.mp3";
    // A tap is a release within this many whole points of the touch-down, on each axis.
    static constexpr int kTapDistance = 50;
    // How far, in design points, a tool is pulled out of the bar before it drags.
    static constexpr float kDragOutDistance = 60.0f;
    // The lift: rocking between −kRockDegrees and kRockDegrees, raised by kLiftHeight.
    static constexpr float kRockDegrees = 20.0f;
    static constexpr float kRockSeconds = 0.5f;
    static constexpr float kLiftHeight = 30.0f;
    static constexpr float kLiftSeconds = 0.2f;
    // The hop of a tapped tool and of the hint.
    static constexpr float kJumpHeight = 50.0f;
    static constexpr float kJumpSeconds = 0.5f;

    void onEnter() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchMoved(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;

    // ---- virtual slots, after those of VexoDropView --------------------------------------
    // The click node may be dragged: make it the drop node, start the drag, say true.
    virtual bool onToolDropBegan(lark::Touch* touch);
    virtual void onToolDropMoved(lark::Touch* touch);
    virtual void onToolDropEnded(lark::Touch* touch);
    virtual void onToolClick(lark::Touch* touch);
    // Part of the panel's interface; the panel itself never calls it.
    virtual void onCloseHeZi(const std::string& name);
    virtual bool getIsVertical() const { return _isVertical; }
    virtual void setIsVertical(bool vertical) { _isVertical = vertical; }
    virtual TOOL_DROP_TYPE getDropType() const { return _dropType; }
    virtual void setDropType(TOOL_DROP_TYPE type) { _dropType = type; }

    // Every tool back at its home place, visible and still; every box closed.
    void onInitTool();
    // Opens or closes boxes after a tap on one of their images; null closes them all.
    void onDecodeHeZiState(lark::Node* node);
    // The tapped tool hops once, its shadows hidden meanwhile.
    void onToolClickJump();
    // The first tool named `name` hops until the bar is reset (a hint).
    void onForeverJumpTool(const std::string& name);
    // The lift at the start of a drag and the return at its end.
    void onToolDropMove();
    void onToolDropMoveEnd();

    // The home places taken at the last entry to the stage, groups and tools in order.
    const std::vector<TOOLPOSITION>& getToolPositions() const { return _toolPositions; }
    // The UI node's "tool", or null.
    lark::Node* getToolNode() const;

    const char* getTypeName() const override { return "ToolView"; }

protected:
    ToolView() = default;

    lark::Vec2 getTouchStart() const { return _touchStart; }

private:
    // Whether the finger has gone far enough, the way the drop type asks, to drag.
    bool getIsDragStart(lark::Vec2 finger) const;
    void onRestoreTool(lark::Node* group, lark::Node* tool, bool firstOnly) const;

    lark::Vec2 _touchStart;
    std::vector<TOOLPOSITION> _toolPositions;
    bool _isVertical = false;
    TOOL_DROP_TYPE _dropType = TOOL_DROP_OUT;
};

} // namespace game
