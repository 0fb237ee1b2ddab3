// The cake scene: four category buttons (cake base, cream, decorations, flowers) each
// open a vertical item list; a tapped item flies onto its layer of the cake and is
// stored in VexoData at once. The bar's next button appears with the first item tap
// after which every category has been chosen at least once; the cake base counts as
// chosen from the start.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "game/interaction/MoveToolView.h"
#include "game/interaction/SaveFaceView.h"
#include "game/interaction/VexoListIconView.h"
#include "game/interaction/VexoListView.h"

namespace game {

// The category of the cake's item list, also the icon style of each of its cells.
enum DANGAO_LIST : std::int32_t {
    DANGAO_NAIYOU = 1,    // cream
    DANGAO_ZHUANGSHI = 2, // decorations
    DANGAO_HUA = 3,       // flowers
    DANGAO_DANGAO = 4,    // cake base
};

// One cake item. Cell 0 clears its category (the cake base goes back to base 1).
class DanGaoListIconView : public VexoListIconView {
public:
    static DanGaoListIconView* create() { return lark::createAndInit<DanGaoListIconView>(); }
    void onClick() override;
    const char* getTypeName() const override { return "DanGaoListIconView"; }
};

// The vertical list of one category's nine cells at the right edge.
class DanGaoListView : public VexoListView {
public:
    static constexpr const char* kLayoutFile = "frame_list.csb";
    static constexpr int kCellCount = 9;

    static DanGaoListView* create() { return lark::createAndInit<DanGaoListView>(); }
    void onRun() override;
    // Builds the nine cells of `list` and slides the list in; a value outside the
    // categories builds an empty list.
    void onAddList(DANGAO_LIST list);
    const char* getTypeName() const override { return "DanGaoListView"; }
};

// The one page of category buttons at the bottom; its buttons are only tapped.
class DanGaoToolView : public MoveToolView {
public:
    static constexpr const char* kLayoutFile = "4_ui.csb";

    static DanGaoToolView* create() { return lark::createAndInit<DanGaoToolView>(); }
    void onRun() override;
    void onToolClick(lark::Touch* touch) override;
    const char* getTypeName() const override { return "DanGaoToolView"; }
};

class DanGaoView : public SaveFaceView {
public:
    static constexpr const char* kBackgroundFile = "4_bj.csb";
    static constexpr const char* kLayoutFile = "4.csb";
    static constexpr int kCategoryCount = 4;

    // The live view, set in onRun and cleared when it dies.
    static DanGaoView* DanGaoViewInstance;

    static DanGaoView* create();
    ~DanGaoView() override;
    void onRun() override;

    // ---- virtual slots, after those of SaveFaceView ------------------------------------
    virtual int getCurrentList() const { return _currentList; }
    virtual void setCurrentList(int list) { _currentList = list; }

    // Shows the list of `list` unless it is the one shown already.
    void onAddList(DANGAO_LIST list);
    // The category of `list` has been chosen (or cleared); once all four have, the
    // bar's next button shows, if it is hidden.
    void onListDone(DANGAO_LIST list);
    bool getIsListDone(DANGAO_LIST list) const;

    DanGaoListView* getListView() const { return _listView.get(); }
    DanGaoToolView* getToolView() const { return _toolView.get(); }

    // Whether a cake scene has been built in this run (its first build asks for an
    // interstitial).
    static bool getIsEnteredInRun();

    const char* getTypeName() const override { return "DanGaoView"; }

private:
    // The completion flag of each category, by the category table's last column.
    std::vector<bool> _listDone;
    int _currentList = 0;
    // Children of this view.
    lark::WeakPtr<DanGaoListView> _listView;
    lark::WeakPtr<DanGaoToolView> _toolView;
};

} // namespace game
