// The make-up scene: the bride's face painted with seven kinds of make-up. A paged
// tool bar holds the pencils, brushes, lipstick and the pupil tool; a colour list at
// the side shows the nine cells of the category in use (cell 0 clears). Dragging a
// tool over the face paints its layer with the chosen colour; a pupil cell puts the
// pupils on at once. Leaving the scene takes the face snapshot the later scenes paste
// (SaveFaceView::onSaveFace).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/base/Ref.h"
#include "game/interaction/MoveToolView.h"
#include "game/interaction/SaveFaceView.h"
#include "game/interaction/VexoListIconView.h"
#include "game/interaction/VexoListView.h"

namespace game {

// The category a colour list shows; also the icon style of each of its cells.
enum MAKE_UP_LIST : std::int32_t {
    MAKE_UP_TONGKONG = 1,
    MAKE_UP_MEIMAO = 2,
    MAKE_UP_YANYING = 5,
    MAKE_UP_YANXIAN = 6,
    MAKE_UP_JIEMAO = 7,
    MAKE_UP_SAIHONG = 10,
    MAKE_UP_KOUHONG = 11,
};

class MakeUpListView;

class MakeUpView : public SaveFaceView {
public:
    static constexpr const char* kBackgroundFile = "2_bj.csb";
    static constexpr const char* kLayoutFile = "2.csb";
    static constexpr const char* kFaceName = "face";
    static constexpr const char* kParticleName = "Particle";

    // The live view, set in onRun and cleared when it dies.
    static MakeUpView* MakeUpViewInstance;

    static MakeUpView* create();
    ~MakeUpView() override;
    void onRun() override;
    // Leaving make-up takes the face snapshot the later scenes paste.
    void onLeaveScene() override { onSaveFace(); }

    // ---- virtual slots, after those of SaveFaceView -------------------------------------
    virtual int getCurrentList() const { return _currentList; }
    virtual void setCurrentList(int list) { _currentList = list; }

    // Shows the colours of `list`; nothing when that category is already shown.
    void onAddList(MAKE_UP_LIST list);
    // Each puts one painted layer back to its start picture and forgets its paint.
    void addMeiMao();
    void addJieMao();
    void addSaiHong();
    void addKouhong();
    void addYanYing();
    void addYanXian();

    // The colour list (a child of this view), or null.
    MakeUpListView* getListView() const { return _listView.get(); }
    // The UI node's "face", or null.
    lark::Node* getFaceNode() const;

    const char* getTypeName() const override { return "MakeUpView"; }

private:
    // Sets the face children `layers` to `startPicture`, then clears its work image.
    void resetLayer(std::initializer_list<const char*> layers, const std::string& startPicture);

    lark::WeakPtr<MakeUpListView> _listView;
    int _currentList = 0;
};

class MakeUpToolView : public MoveToolView {
public:
    static constexpr const char* kLayoutFile = "2_ui.csb";
    static constexpr int kPages = 4;
    static constexpr const char* kPupilTool = "tongkong";
    static constexpr const char* kSparkleFile = "sanhua3.plist";
    static constexpr const char* kSparkleSound = "girl.mp3";
    static constexpr const char* kLoopSound = "xingxing.mp3";

    // The live tool bar, through which the colour cells make a tool hop.
    static MakeUpToolView* MakeUpToolViewInstance;

    static MakeUpToolView* create();
    ~MakeUpToolView() override;
    void onRun() override;
    void onExit() override;

    bool onToolDropBegan(lark::Touch* touch) override;
    void onToolDropMoved(lark::Touch* touch) override;
    void onToolDropEnded(lark::Touch* touch) override;
    void onDropEndCallBack(lark::Touch* touch) override;
    void onToolClick(lark::Touch* touch) override;
    void onDecodePage() override {}

    // ---- virtual slots, after those of MoveToolView -------------------------------------
    virtual void onCloseEye(bool) {}

    // The bar is reset, then the first tool named `name` hops until the next reset.
    void addForeverJumpTool(const std::string& name);

    const char* getTypeName() const override { return "MakeUpToolView"; }
};

class MakeUpListView : public VexoListView {
public:
    static constexpr const char* kLayoutFile = "frame_list.csb";
    static constexpr int kCells = 9;

    static MakeUpListView* create();
    void onRun() override;
    // Builds the nine cells of `list` (none for a value that is no category) and shows
    // the list.
    void onAddList(MAKE_UP_LIST list);

    const char* getTypeName() const override { return "MakeUpListView"; }
};

class MakeUpListIconView : public VexoListIconView {
public:
    static MakeUpListIconView* create() { return lark::createAndInit<MakeUpListIconView>(); }
    // Stores the cell's colour and makes its tool hop; a pupil cell puts the pupils on,
    // a clear cell (number 0) resets its layer.
    void onClick() override;

    const char* getTypeName() const override { return "MakeUpListIconView"; }
};

} // namespace game
