// The sound manager over the recording audio player: what each operation asks of the
// player with the switch on and off, the loop list's pairing of names and ids, and
// the switch turning off and on around music and loops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/services/AudioEngine.h"
#include "game/frame/VexoSoundManager.h"
#include "tests/game/GameStage.h"

namespace game::testing {
namespace {

using Calls = std::vector<std::string>;

class SoundManagerTest : public GameStage {
protected:
    static VexoSoundManager& sound() { return *VexoSoundManager::getInstance(); }
    // The records as "op file#id" with the id only for effect calls, so that a test can
    // follow which loop was stopped.
    static Calls effectCalls()
    {
        Calls calls;
        for (const lark::AudioRecord& record : lark::AudioEngine::getInstance().records()) {
            calls.push_back(record.op + " " + record.file + "#" + std::to_string(record.id));
        }
        return calls;
    }
    static unsigned loopId(std::size_t index) { return sound().getLoopEffects().at(index).id; }
};

struct SwitchCase {
    const char* name;
    std::function<void(VexoSoundManager&)> call;
    Calls whenOn;
    Calls whenOff;
};

TEST_F(SoundManagerTest, EachOperationAsksThePlayerUnderTheSwitch)
{
    const SwitchCase cases[] = {
        {"onPlayBgSound", [](VexoSoundManager& s) { s.onPlayBgSound("sound/bg.mp3"); },
         {"playMusic sound/bg.mp3"}, {"playMusic sound/bg.mp3", "stopMusic "}},
        {"onPreloaderBgSound", [](VexoSoundManager& s) { s.onPreloaderBgSound("sound/bg.mp3"); },
         {"preloadMusic sound/bg.mp3"}, {"preloadMusic sound/bg.mp3"}},
        {"onPlayEffect", [](VexoSoundManager& s) { s.onPlayEffect("click_btn.mp3"); },
         {"playEffect click_btn.mp3"}, {}},
        {"onPreloadEffect", [](VexoSoundManager& s) { s.onPreloadEffect("lingling.mp3"); },
         {"preloadEffect lingling.mp3"}, {"preloadEffect lingling.mp3"}},
        {"onStopAllEffect", [](VexoSoundManager& s) { s.onStopAllEffect(); }, {"stopAllEffects "}, {"stopAllEffects "}},
        {"onPlayLoopEffect", [](VexoSoundManager& s) { s.onPlayLoopEffect("pentou.mp3"); },
         {"playLoop pentou.mp3"}, {}},
        {"onStopBgSoundAD", [](VexoSoundManager& s) { s.onStopBgSoundAD(); }, {"pauseMusic "}, {}},
        {"onPlayBgSoundAD", [](VexoSoundManager& s) { s.onPlayBgSoundAD(); }, {"resumeMusic "}, {}},
        {"onStopSound", [](VexoSoundManager& s) { s.onStopSound(); }, {"stopAllEffects ", "pauseMusic "},
         {"stopAllEffects ", "pauseMusic "}},
        {"onPlaySound", [](VexoSoundManager& s) { s.onPlaySound(); }, {"resumeMusic "}, {"resumeMusic "}},
    };
    for (const SwitchCase& c : cases) {
        for (bool on : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.name << (on ? " with sound on" : " with sound off"));
            VexoSoundManager::destroyInstance();
            if (!on) {
                sound().onStopSound();
            }
            lark::AudioEngine::getInstance().reset();
            c.call(sound());
            EXPECT_EQ(soundCalls(), on ? c.whenOn : c.whenOff);
        }
    }
}

TEST_F(SoundManagerTest, LoopsOfOneFileStopOldestFirst)
{
    // Names built at run time and gone before the stop: each record keeps its own copy.
    for (int i = 0; i < 2; ++i) {
        std::string name = std::string("pen") + "tou.mp3";
        sound().onPlayLoopEffect(name);
        name.assign("overwritten");
    }
    sound().onPlayLoopEffect("shua.mp3");
    ASSERT_EQ(sound().getLoopEffects().size(), 3u);
    const unsigned older = loopId(0);
    const unsigned newer = loopId(1);
    const unsigned other = loopId(2);
    ASSERT_NE(older, newer);
    lark::AudioEngine::getInstance().reset();

    sound().onStopLoopEffect(std::string("pentou.mp3"));
    ASSERT_EQ(sound().getLoopEffects().size(), 2u);
    EXPECT_EQ(loopId(0), newer);
    sound().onStopLoopEffect("pentou.mp3");
    ASSERT_EQ(sound().getLoopEffects().size(), 1u);
    EXPECT_EQ(loopId(0), other);
    // Nothing of that name is left: no call at all.
    sound().onStopLoopEffect("pentou.mp3");
    sound().onStopLoopEffect("never_started.mp3");

    // The reset forgot the names, so the player records the stops without them.
    EXPECT_EQ(effectCalls(), (Calls{"stopEffect #" + std::to_string(older), "stopEffect #" + std::to_string(newer)}));
    EXPECT_EQ(sound().getLoopEffects().at(0).name, "shua.mp3");
}

TEST_F(SoundManagerTest, StopAllLoopsStopsEachInOrderAndEmptiesTheList)
{
    sound().onPlayLoopEffect("pentou.mp3");
    sound().onPlayLoopEffect("shua.mp3");
    const unsigned first = loopId(0);
    const unsigned second = loopId(1);

    // A scene switch stops every effect but leaves the records; stopping them later is harmless.
    sound().onStopAllEffect();
    EXPECT_EQ(sound().getLoopEffects().size(), 2u);

    lark::AudioEngine::getInstance().reset();
    sound().onStopAllLoopEffect();
    EXPECT_TRUE(sound().getLoopEffects().empty());
    EXPECT_EQ(effectCalls(), (Calls{"stopEffect #" + std::to_string(first), "stopEffect #" + std::to_string(second)}));
}

TEST_F(SoundManagerTest, SwitchOffSilencesAndSwitchOnResumesOnlyPausedMusic)
{
    sound().onPlayBgSound("sound/bg.mp3");
    sound().onPlayLoopEffect("pentou.mp3");
    sound().onStopSound();
    EXPECT_FALSE(sound().getIsSoundOn());
    EXPECT_TRUE(sound().getLoopEffects().empty());

    // While off: no new sound, no record, and the ad pause / resume leave the music alone.
    lark::AudioEngine::getInstance().reset();
    sound().onPlayEffect("click_btn.mp3");
    sound().onPlayLoopEffect("pentou.mp3");
    sound().onStopBgSoundAD();
    sound().onPlayBgSoundAD();
    EXPECT_TRUE(soundCalls().empty());
    EXPECT_TRUE(sound().getLoopEffects().empty());

    // On again: the paused music goes on; the stopped loop is not restarted.
    sound().onPlaySound();
    EXPECT_EQ(soundCalls(), (Calls{"resumeMusic "}));
    EXPECT_TRUE(sound().getLoopEffects().empty());
    sound().onPlayLoopEffect("pentou.mp3");
    EXPECT_EQ(sound().getLoopEffects().size(), 1u);
}

} // namespace
} // namespace game::testing
