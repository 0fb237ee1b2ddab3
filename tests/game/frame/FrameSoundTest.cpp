// The sounds the frame makes itself: the per-view throttle of repeated effects, the
// loading screen's preloads, and the music and policy request of the first home visit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/services/AudioEngine.h"
#include "game/frame/LoadingView.h"
#include "game/frame/VexoBaseView.h"
#include "game/frame/VexoScreenManager.h"
#include "game/state/VexoData.h"
#include "tests/game/GameStage.h"

using namespace game;

namespace {

// Asks for its sound on every frame, as a brush that keeps moving does.
class BrushView : public VexoBaseView {
public:
    static BrushView* create() { return lark::createAndInit<BrushView>(); }
    void onRun() override { scheduleUpdate(); }
    // Every frame asks for the sound, so the gaps between the records come from the throttle
    // behind onPlayEffect and not from the caller.
    void update(float) override { onPlayEffect("shua.mp3"); }
};

class FrameSoundTest : public game::testing::GameStage {
protected:
    // Turns the engine's log into frame numbers: records of one operation and file, in the order
    // they were logged.
    static std::vector<unsigned long long> framesOf(const std::string& op, const std::string& file)
    {
        std::vector<unsigned long long> result;
        for (const lark::AudioRecord& r : lark::AudioEngine::getInstance().records()) {
            if (r.op == op && r.file == file) {
                // Record times are in seconds; adding 0.5 before the cast rounds to the nearest
                // frame. A time stored as 30.9999 frames still gives 31, where plain truncation
                // would give 30 and upset the gap checks.
                result.push_back(static_cast<unsigned long long>(r.time * 60.0 + 0.5));
            }
        }
        return result;
    }
};

TEST_F(FrameSoundTest, RepeatedEffectPlaysAtMostOncePerHalfSecond)
{
    lark::Director::getInstance()->runWithScene(lark::Scene::create());
    root()->addChild(BrushView::create());
    frames(30);
    EXPECT_TRUE(framesOf("playEffect", "shua.mp3").empty()) << "nothing within the first 0.5 s";
    frames(1);
    EXPECT_EQ(framesOf("playEffect", "shua.mp3").size(), 1u) << "the first sound right after 0.5 s";
    // With the 31 frames before, this makes 91: sounds fall on frames 31, 61 and 91, hence three
    // records 30 frames apart.
    frames(60);
    std::vector<unsigned long long> at = framesOf("playEffect", "shua.mp3");
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[1] - at[0], 30u);
    EXPECT_EQ(at[2] - at[1], 30u);
}

TEST_F(FrameSoundTest, EachViewHasItsOwnThrottle)
{
    lark::Director::getInstance()->runWithScene(lark::Scene::create());
    root()->addChild(BrushView::create());
    frames(15);
    root()->addChild(BrushView::create());
    // The first view has now run 31 frames and sounds, the second only 16. Fifteen more bring the
    // second to 31, while the first is not due again before frame 61, so a shared throttle would
    // leave the count at 1.
    frames(16);
    EXPECT_EQ(framesOf("playEffect", "shua.mp3").size(), 1u);
    frames(15);
    EXPECT_EQ(framesOf("playEffect", "shua.mp3").size(), 2u) << "the later view waits its own half second";
}

TEST_F(FrameSoundTest, LoadingScreenPreloadsTheCommonEffectsAfterATenthOfASecond)
{
    lark::Director::getInstance()->runWithScene(lark::Scene::create());
    root()->addChild(LoadingView::create());
    // Five frames are 0.083 s; the sixth reaches 0.1 s.
    frames(5);
    EXPECT_TRUE(soundCalls().empty());
    frames(1);
    EXPECT_EQ(soundCalls(), (std::vector<std::string>{
                                "preloadEffect click_btn.mp3", "preloadEffect lingling.mp3", "preloadEffect shua.mp3",
                                "preloadEffect tumo.mp3", "preloadEffect xiangji.mp3", "preloadEffect xingxing.mp3"}));
}

TEST_F(FrameSoundTest, FirstHomeVisitStartsTheMusicOnce)
{
    buildRoot();
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    screens->changeScene(SCENE_HOME, false);
    // The map in between makes the second home switch a real new entry, so the count of 1 shows
    // that returning home does not start the music again.
    screens->changeScene(SCENE_MAP, false);
    screens->changeScene(SCENE_HOME, false);
    EXPECT_EQ(framesOf("playMusic", "sound/bg.mp3").size(), 1u);
    EXPECT_TRUE(VexoData::getInstance()->getFirstHome());
}

} // namespace
