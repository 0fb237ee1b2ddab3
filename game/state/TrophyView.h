// The trophy shelf: won trophies stand where the player last dropped them, the others
// show as gray silhouettes. A won trophy can be dragged anywhere inside the window;
// its place is stored at the first visit and after every drag, and a stored place is
// held inside the window as the drag holds it.
#pragma once

#include "engine/base/Geometry.h"
#include "game/frame/VexoBaseView.h"

namespace lark {
class Node;
}

namespace game {

class TrophyView : public VexoBaseView {
public:
    static constexpr const char* kBackgroundFile = "jiangbei_bj.csb";
    static constexpr const char* kLayoutFile = "jiangbei.csb";
    static constexpr const char* kTrophyName = "jiangbei";
    static constexpr const char* kSilhouetteName = "jiangbeihui";
    // The trophy that gets the drag hint on its first visit.
    static constexpr int kHintTrophy = 1;

    static TrophyView* create();
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchMoved(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "TrophyView"; }

    // Won trophies shown, the others' silhouettes; a trophy that is the newly won one
    // sparkles and chimes, and is no longer waiting for its notice.
    void showOpenTrophy();

private:
    // First visit: the layout's place is stored (and trophy 1 gets the hand showing
    // the drag); later visits: the stored place, held inside the window.
    void placeOpenTrophies();
    // Keeps the trophy's half content size inside the window, in its parent's space.
    static void clampIntoWindow(lark::Node* trophy);
    static void storePosition(lark::Node* trophy);

    lark::Vec2 _touchStart;
    lark::Vec2 _touchLast;
};

} // namespace game
