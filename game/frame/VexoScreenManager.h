// The one way from screen to screen, and the screen-scale functions. A "scene" here
// is the single view VexoMainLayer holds; the root scene stays for the whole run.
// A switch settles what the old scene leaves (face snapshot, trophy notice), clears
// the other layers and builds the new view, optionally under LoadingView. Which view
// a scene has, and what entering it asks for, is the scene table's.
#pragma once

#include "game/frame/VexoSceneTable.h"

namespace lark {
class Node;
}

namespace game {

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

    // The scenes switched to, set by the composition root and kept until the reset
    // between runs; a number without a row clears the stage and builds nothing.
    static void setSceneTable(VexoSceneTable table);
    static const VexoSceneTable& getSceneTable();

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
};

} // namespace game
