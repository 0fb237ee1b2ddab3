// The one way from screen to screen, and the screen-scale functions. A "scene" here
// is the single view VexoMainLayer holds; the root scene stays for the whole run.
// A switch settles what the old scene leaves (face snapshot, trophy notice), clears
// the other layers and builds the new view, optionally under LoadingView.
#pragma once

#include <cstdint>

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

class VexoScreenManager {
public:
    // The loading sequence: old view out, cache purge, new view in, loading view away.
    static constexpr float kLoadingClearDelay = 0.3f;
    static constexpr float kLoadingPurgeDelay = 0.3f;
    static constexpr float kLoadingBuildDelay = 0.5f;
    static constexpr float kLoadingEndDelay = 0.1f;
    // Depth of the loading view on the effect layer.
    static constexpr int kLoadingDepth = 200;

    static VexoScreenManager* getInstance();
    // Forgets the instance (a new run of the player, tests).
    static void destroyInstance();

    void changeScene(CURRENTSCENE scene, bool withLoading);
    // Builds the view of the current scene and hands it to VexoMainLayer.
    void loadingCallBack();

    // ---- scales to the window as it is at the call ---------------------------------
    static float getScreenBigScale(float w, float h);
    static float getScreenSmallScale(float w, float h);
    static float getScreenFullScaleX(float w);
    static float getScreenFullScaleY(float h);
    static float getScreenBigScale680_1024();
    static float getScreenSmallScale680_1024();
    static float getScreenFullScaleX680_1024();
    static float getScreenFullScaleY680_1024();
    // The node's scale times every ancestor's: its on-screen scale.
    static float getScreenNodeScaleX(lark::Node* node);
    static float getScreenNodeScaleY(lark::Node* node);
    // True when no ancestor of `node` (the node itself aside) is hidden.
    static bool getScreenNodeVisible(lark::Node* node);

    // The only field; other screens read it to know where they are.
    CURRENTSCENE currentScene = SCENE_NONE;

private:
    VexoScreenManager() = default;

    void runFirstHomeSteps();
    // The view of a scene, built at once; null for an unlisted number.
    lark::Node* createSceneView(CURRENTSCENE scene);
};

} // namespace game
