// The dress-up scene: the bride, her face pasted from the make-up snapshot, dressed
// from ten item lists. A tool bar of two pages holds one button per clothing category;
// a tap on a button opens that category's nine cells at the side, and a tap on a cell
// (or a cell dragged out of the list sideways and let go) stores the item and flies it
// onto the bride. The shoe button lowers the second page and brings out "up", which
// raises it again.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "game/interaction/MoveToolView.h"
#include "game/interaction/SaveFaceView.h"
#include "game/interaction/VexoListIconView.h"
#include "game/interaction/VexoListView.h"

namespace game {

// The category an item list shows; also the icon style of each of its cells.
enum DRESS_LIST : std::int32_t {
    DRESS_TOUFA = 1,
    DRESS_YIFU = 2,
    DRESS_XIEZI = 3,
    DRESS_TOUSHI = 4,
    DRESS_TOUSHA = 5,
    DRESS_XIANGLIAN = 6,
    DRESS_ERHUAN = 7,
    DRESS_SHOUCHI = 8,
    DRESS_SHANGYI = 9,
    DRESS_XIAYI = 10,
};

class DressListView;

class DressView : public SaveFaceView {
public:
    static constexpr const char* kBackgroundFile = "3_bj.csb";
    static constexpr const char* kLayoutFile = "3.csb";

    // The live view, set in onRun and cleared when it dies.
    static DressView* DressViewInstance;

    static DressView* create();
    ~DressView() override;
    void onRun() override;

    // Shows the cells of `list` (the hair list for a value that is no category).
    void onAddList(DRESS_LIST list);

    // The item list (a child of this view), or null.
    DressListView* getListView() const { return _listView.get(); }

    const char* getTypeName() const override { return "DressView"; }

private:
    static void forgetEntered() { _isEntered = false; }
    // Whether the scene has been entered in this run; the first entry asks for an ad.
    static bool _isEntered;

    lark::WeakPtr<DressListView> _listView;
};

class DressToolView : public MoveToolView {
public:
    static constexpr const char* kLayoutFile = "3_ui.csb";
    static constexpr int kPages = 2;
    static constexpr const char* kShoeButton = "xiezi";
    static constexpr const char* kSecondPage = "tool2";
    // The second page's place, and where the shoe mode lowers it to, in design points.
    static constexpr float kSecondPageX = 768.0f;
    static constexpr float kLoweredY = -200.0f;
    static constexpr float kLowerSeconds = 0.5f;
    // The hop of "up" while the second page is lowered.
    static constexpr float kUpHopHeight = 20.0f;
    static constexpr float kUpHopSeconds = 0.5f;

    // The live tool bar.
    static DressToolView* DressToolViewInstance;

    static DressToolView* create();
    ~DressToolView() override;
    void onRun() override;

    // Category buttons are only tapped: the bar's default drag start refuses a drag.
    void onToolClick(lark::Touch* touch) override;
    void onDecodePage() override {}

    // The UI node's "up", or null.
    lark::Node* getUpButton() const;

    const char* getTypeName() const override { return "DressToolView"; }

private:
    // Where "up" stands in its layout: every hop starts and ends there, so one stopped
    // mid-air or started again does not creep away.
    lark::Vec2 _upHome;
};

class DressListView : public VexoListView {
public:
    static constexpr const char* kLayoutFile = "frame_list.csb";
    static constexpr int kCells = 9;

    static DressListView* create();
    void onRun() override;
    // Builds the nine cells of `list` afresh, also for the category already shown, and
    // shows the list run back to its first cell.
    void onAddList(DRESS_LIST list);

    const char* getTypeName() const override { return "DressListView"; }
};

class DressListIconView : public VexoListIconView {
public:
    static DressListIconView* create() { return lark::createAndInit<DressListIconView>(); }
    // Stores the cell's number and flies the item onto the bride; cell 0 resets its
    // category at once.
    void onClick() override;

    const char* getTypeName() const override { return "DressListIconView"; }
};

} // namespace game
