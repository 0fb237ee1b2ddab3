// The scenes the switcher knows: their fixed numbers, and one row per scene saying
// how its view is made and what entering it asks for. The frame knows no scene of
// its own; the composition root fills the table at start-up, so that a new scene is
// one row there.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace lark {
class Node;
}

namespace game {

// Scene numbers; 4 and 10 are not assigned.
enum CURRENTSCENE : std::int32_t {
    SCENE_NONE = 0,
    SCENE_LOGO = 1,
    SCENE_HOME = 2,
    SCENE_MAP = 3,
    SCENE_SELECT_BOY = 5,
    SCENE_MASK = 6,
    SCENE_MAKE_UP = 7,
    SCENE_DRESS = 8,
    SCENE_DANGAO = 9,
    SCENE_SHOW = 11,
    SCENE_TROPHY = 12,
};

// The bar's next button as a scene is entered.
enum NEXT_BUTTON : std::int32_t {
    NEXT_HIDDEN = 0, // no step here for it to end, or one that shows it when done
    NEXT_SHOWN = 1,  // the step may be left at any moment
    NEXT_KEPT = 2,   // as the last next press left it (hidden); the scene shows it when done
};

struct VexoSceneRow {
    CURRENTSCENE scene = SCENE_NONE;
    // Builds the view, complete once made (its onRun runs inside); null when it cannot.
    std::function<lark::Node*()> makeView;
    // Entering puts the banner up.
    bool showsBanner = true;
    // Entering asks for an interstitial, after the banner; the button bar's throttle
    // decides whether one is shown.
    bool showsInterstitial = false;
    // The scene's own steps on entering, after the banner and the interstitial and
    // before the view is built.
    std::function<void()> onEnter;
    // What the bar's next button does here instead of the step completion panel and
    // the way back to the map; unset in a scene that has no exit of its own.
    std::function<void()> onNext;
    // The button bar here: shown at all, with its map button, and its next button.
    bool showsButtonBar = true;
    bool showsMapButton = true;
    NEXT_BUTTON nextButton = NEXT_HIDDEN;
    // A play step: the next button it may show survives the start of the switch to it.
    bool isStep = false;
};

class VexoSceneTable {
public:
    // Adds the row of its scene, replacing one the scene had.
    void add(VexoSceneRow row);
    // The row of `scene`; null for a number without one.
    const VexoSceneRow* find(CURRENTSCENE scene) const;
    bool empty() const { return _rows.empty(); }

private:
    std::vector<VexoSceneRow> _rows;
};

} // namespace game
