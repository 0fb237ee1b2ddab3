// The audio player over the recording back-end: what reaches the back-end, the call
// record and its dump, effect ids, loops, unknown ids and missing files.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/RecordingAudioBackend.h"
#include "tests/engine/services/ScratchFolder.h"

using namespace lark;
using lark::testing::countLogLines;
using lark::testing::ScratchFolder;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    // Resetting the director puts its total time back to zero, which the recorded times rely on.
    // The "sound" search path lets tests name a file with or without its folder.
    void SetUp() override
    {
        Director::getInstance()->reset();
        Logger::getInstance().clear();
        engine().reset();
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The engine takes ownership on the next line, so this bare pointer is taken first. It
        // only observes, and is good for as long as the engine keeps this back-end.
        device = backend.get();
        engine().setBackend(std::move(backend));
        // The recording back-end does not decode: any bytes make a sound file.
        for (const char* name : {"sound/click_btn.mp3", "sound/pentou.mp3", "sound/bg.mp3", "sound/hecai.mp3"}) {
            folder.write(name, {1, 2, 3});
        }
        FileUtils::getInstance().reset();
        FileUtils::getInstance().setResourceRoot(folder.file(""));
        FileUtils::getInstance().addSearchPath("sound");
    }
    void TearDown() override
    {
        engine().reset();
        FileUtils::getInstance().reset();
    }

    static AudioEngine& engine() { return AudioEngine::getInstance(); }
    // Moves the director's clock on by one 60 fps step; without it, calls are recorded at the same
    // time.
    static void frame() { Director::getInstance()->mainLoop(1.0f / 60); }

    ScratchFolder folder;
    RecordingAudioBackend* device = nullptr;
};

// One expected call. id is 0 for calls that don't concern a single effect, and file is empty where
// the call names none.
struct Expected {
    const char* op;
    std::string file;
    unsigned id;
};

// Checks the records in order. The sizes are asserted first because the loop indexes both lists. A
// failed assertion returns from this helper only, so the calling test goes on with its own checks.
void expectRecords(const std::vector<AudioRecord>& records, const std::vector<Expected>& expected)
{
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(records[i].op, expected[i].op);
        EXPECT_EQ(records[i].file, expected[i].file);
        EXPECT_EQ(records[i].id, expected[i].id);
    }
}

} // namespace

TEST_F(AudioEngineTest, EveryCallIsRecordedAsNamedAndReachesTheBackendAsAFullPath)
{
    engine().preloadBackgroundMusic("sound/bg.mp3");
    engine().playBackgroundMusic("sound/bg.mp3", true);
    frame();
    engine().preloadEffect("click_btn.mp3");
    unsigned click = engine().playEffect("click_btn.mp3");
    frame();
    // A looping effect is recorded as "playLoop" and a one-shot as "playEffect". The later
    // stopEffect gets only the id, so the file name in its record comes from the player's own
    // memory of that id.
    unsigned spray = engine().playEffect("pentou.mp3", true);
    engine().pauseBackgroundMusic();
    engine().resumeBackgroundMusic();
    engine().stopEffect(spray);
    engine().stopAllEffects();
    engine().stopBackgroundMusic();

    expectRecords(engine().records(), {
                                          {"preloadMusic", "sound/bg.mp3", 0},
                                          {"playMusic", "sound/bg.mp3", 0},
                                          {"preloadEffect", "click_btn.mp3", 0},
                                          {"playEffect", "click_btn.mp3", click},
                                          {"playLoop", "pentou.mp3", spray},
                                          {"pauseMusic", "", 0},
                                          {"resumeMusic", "", 0},
                                          {"stopEffect", "pentou.mp3", spray},
                                          {"stopAllEffects", "", 0},
                                          {"stopMusic", "", 0},
                                      });
    EXPECT_EQ(engine().records()[1].time, 0.0);
    // The click came after the first of two frames, so it lies one step before the present total.
    // Two equal steps minus one give the step back exactly, which is why plain equality holds.
    EXPECT_EQ(engine().records()[3].time, Director::getInstance()->getTotalTime() - 1.0f / 60);
    EXPECT_EQ(engine().records()[4].time, Director::getInstance()->getTotalTime());

    ASSERT_EQ(device->startedEffects().size(), 2u);
    EXPECT_EQ(device->startedEffects()[0].path, folder.file("sound/click_btn.mp3"));
    EXPECT_EQ(device->startedEffects()[1].path, folder.file("sound/pentou.mp3"));
    EXPECT_EQ(device->music().path, folder.file("sound/bg.mp3"));
    // Holds only what was preloaded explicitly: the looping effect was played without a preload
    // and doesn't appear. Music and effects share the one set.
    EXPECT_EQ(device->preloaded(),
              (std::set<std::string>{folder.file("sound/bg.mp3"), folder.file("sound/click_btn.mp3")}));
    EXPECT_EQ(countLogLines("audio:"), 0);
}

TEST_F(AudioEngineTest, EffectIdsAreUniqueIncreasingAndNeverZeroWhateverHappens)
{
    std::vector<unsigned> ids;
    for (int i = 0; i < 300; ++i) {
        // Each round of six hands out three ids, one of them for a missing file, then stops
        // everything and stops the last id once more. 300 steps make 50 rounds and so 150 ids.
        switch (i % 6) {
        case 0: ids.push_back(engine().playEffect("click_btn.mp3")); break;
        case 1: ids.push_back(engine().playEffect("pentou.mp3", true)); break;
        case 2: ids.push_back(engine().playEffect("missing.mp3", i % 4 == 0)); break;
        case 3: engine().stopAllEffects(); break;
        case 4: engine().stopEffect(ids.back()); break;
        case 5:
            // 149 % 6 is 5, so the swap happens once, half way, after 75 ids. From here on
            // `device` refers to the back-end that was replaced, so this test must not read it.
            if (i == 149) {
                // A new device must not restart the count: an old id would name a new effect.
                engine().setBackend(std::make_unique<RecordingAudioBackend>());
            }
            break;
        }
    }
    ASSERT_EQ(ids.size(), 150u);
    EXPECT_NE(ids.front(), 0u);
    // Strict growth from a first id that isn't zero also proves the other two claims: no id
    // repeats, and none is zero.
    for (std::size_t i = 1; i < ids.size(); ++i) {
        ASSERT_GT(ids[i], ids[i - 1]) << "at " << i;
    }
}

TEST_F(AudioEngineTest, LoopsPlayUntilStoppedAndOneShotsNeverLinger)
{
    unsigned older = engine().playEffect("pentou.mp3", true);
    unsigned newer = engine().playEffect("pentou.mp3", true);
    unsigned once = engine().playEffect("hecai.mp3");
    // Loops are listed in the order they were started. The one-shot never appears here, although
    // it was started too.
    EXPECT_EQ(device->playingLoops(), (std::vector<unsigned>{older, newer}));

    engine().stopEffect(older);
    EXPECT_EQ(device->playingLoops(), (std::vector<unsigned>{newer}));
    engine().stopEffect(once);
    EXPECT_EQ(device->playingLoops(), (std::vector<unsigned>{newer})) << "stopping an ended one-shot touches nothing";

    unsigned other = engine().playEffect("click_btn.mp3", true);
    engine().stopAllEffects();
    EXPECT_TRUE(device->playingLoops().empty());
    engine().stopEffect(newer); // after a scene switch the game stops its loops once more
    EXPECT_TRUE(device->playingLoops().empty());

    // All four started effects stay on this list after they are stopped: older, newer, once and
    // other, in that order. So index 2 is the one-shot and index 3 the last loop.
    ASSERT_EQ(device->startedEffects().size(), 4u);
    EXPECT_TRUE(device->startedEffects()[0].loop);
    EXPECT_FALSE(device->startedEffects()[2].loop);
    EXPECT_EQ(device->startedEffects()[3].id, other);
    // The second stop of `newer` is still recorded with its file name, since the player remembers
    // effects that ended a short while ago.
    EXPECT_EQ(engine().records().back().file, "pentou.mp3");
}

// A long session plays thousands of effects: the player keeps the name of every loop
// that plays and of the latest effects that ended, not of every effect since launch.
TEST_F(AudioEngineTest, EffectNamesAreKeptForPlayingLoopsAndTheLatestEndedEffectsOnly)
{
    const unsigned loop = engine().playEffect("pentou.mp3", true);
    const unsigned firstOnce = engine().playEffect("click_btn.mp3");
    const unsigned firstLoop = engine().playEffect("click_btn.mp3", true);
    engine().stopEffect(firstLoop);
    std::vector<unsigned> ended;
    for (int i = 0; i < 3000; ++i) {
        ended.push_back(engine().playEffect("hecai.mp3", i % 3 == 0));
        if (i % 3 == 0) {
            engine().stopEffect(ended.back());
        }
        // True for i = 1, 501 and so on up to 2501. The first time, stopAllEffects ends `loop`
        // almost at the start; each time, the loop started last plays on until the next round.
        if (i % 500 == 1) {
            // Loops that stopAllEffects ends are ended effects like the others.
            engine().playEffect("click_btn.mp3", true);
            engine().playEffect("click_btn.mp3", true);
            engine().stopAllEffects();
            engine().playEffect("pentou.mp3", true);
        }
    }
    // The limit covers ended effects only. The extra 10 leaves room for loops that still play, of
    // which there is one here, while more than 3000 effects have been started.
    EXPECT_LE(engine().effectNamesKept(), AudioEngine::kEndedEffectNamesKept + 10u);

    struct Case {
        unsigned id;
        const char* file;
    };
    const Case cases[] = {
        {firstOnce, ""},             // ended thousands of effects ago
        {firstLoop, ""},             // stopped as long ago
        {loop, ""},                  // ended by the first stopAllEffects
        {ended.back(), "hecai.mp3"}, // the latest
        {ended[ended.size() - AudioEngine::kEndedEffectNamesKept / 2], "hecai.mp3"},
    };
    for (const Case& c : cases) {
        // Stopping an ended effect changes nothing audible but is still recorded, so the file in
        // the new record shows whether the player remembers the name. An empty one means it was
        // forgotten.
        engine().stopEffect(c.id);
        EXPECT_EQ(engine().records().back().file, c.file) << "effect " << c.id;
    }

    // A loop keeps its name while it plays, however many effects end after it.
    const unsigned spray = engine().playEffect("pentou.mp3", true);
    for (int i = 0; i < 3000; ++i) {
        engine().playEffect("hecai.mp3");
    }
    engine().stopEffect(spray);
    EXPECT_EQ(engine().records().back().file, "pentou.mp3");
    EXPECT_LE(engine().effectNamesKept(), AudioEngine::kEndedEffectNamesKept + 10u);
}

TEST_F(AudioEngineTest, StoppingAnIdNeverHandedOutIsRecordedAndHarmless)
{
    unsigned loop = engine().playEffect("pentou.mp3", true);
    // Zero is never handed out, loop + 1 would be the next id, and the last is the largest
    // unsigned value. Each stop is recorded with its id and no name, and the playing loop goes on.
    for (unsigned stranger : {0u, loop + 1, 0xffffffffu}) {
        engine().stopEffect(stranger);
        EXPECT_EQ(engine().records().back().op, "stopEffect");
        EXPECT_EQ(engine().records().back().file, "");
        EXPECT_EQ(engine().records().back().id, stranger);
    }
    EXPECT_EQ(device->playingLoops(), (std::vector<unsigned>{loop}));
    EXPECT_EQ(countLogLines("audio:"), 0);
}

// A missing file is logged once per name and plays nothing, but the call is recorded
// and answered like any other, so that a run without sound files dumps the same calls.
TEST_F(AudioEngineTest, MissingFilesAreLoggedOnceRecordedAndSilent)
{
    // Music that exists is started first, so that the later request for a missing piece has
    // something it could wrongly stop.
    engine().playBackgroundMusic("sound/bg.mp3");
    unsigned first = engine().playEffect("nope.mp3");
    unsigned second = engine().playEffect("nope.mp3", true);
    engine().preloadEffect("nope.mp3");
    engine().playBackgroundMusic("sound/none.mp3");
    engine().preloadBackgroundMusic("sound/none.mp3");
    // A path that climbs out of the resource root is treated like a missing file: one log line, a
    // record and an id, which is second + 1 below.
    engine().playEffect("../outside.mp3");
    engine().stopEffect(second);

    // Asked for three times, as one-shot, loop and preload, yet logged once: the log goes by name
    // and not by call.
    EXPECT_EQ(countLogLines("audio: no such sound file: nope.mp3"), 1);
    EXPECT_EQ(countLogLines("audio: no such sound file: sound/none.mp3"), 1);
    EXPECT_EQ(countLogLines("audio: no such sound file: ../outside.mp3"), 1);
    EXPECT_NE(first, 0u);
    EXPECT_GT(second, first);
    expectRecords(engine().records(), {
                                          {"playMusic", "sound/bg.mp3", 0},
                                          {"playEffect", "nope.mp3", first},
                                          {"playLoop", "nope.mp3", second},
                                          {"preloadEffect", "nope.mp3", 0},
                                          {"playMusic", "sound/none.mp3", 0},
                                          {"preloadMusic", "sound/none.mp3", 0},
                                          {"playEffect", "../outside.mp3", second + 1},
                                          {"stopEffect", "nope.mp3", second},
                                      });
    // The missing files stop at the player. The back-end sees no effect and no preload, although
    // the records list them all.
    EXPECT_TRUE(device->startedEffects().empty());
    EXPECT_TRUE(device->preloaded().empty());
    EXPECT_EQ(device->music().path, folder.file("sound/bg.mp3")) << "the music that was on stays on";
    EXPECT_TRUE(device->music().playing);
}

TEST_F(AudioEngineTest, EffectParametersAreClampedBeforeTheBackend)
{
    struct Case {
        float pitch, pan, gain;
        float wantPitch, wantPan, wantGain;
    };
    const float nan = std::nanf("");
    // The limits are 0.25 to 4 for pitch, -1 to 1 for pan and 0 to 1 for gain; pitch 10 becomes 4
    // and pan -2 becomes -1. NaN compares false with both limits, so it needs its own rule and
    // turns into the defaults 1, 0 and 1.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f},
        {1.5f, -0.5f, 0.25f, 1.5f, -0.5f, 0.25f},
        {0.0f, -2.0f, -1.0f, 0.25f, -1.0f, 0.0f},
        {10.0f, 2.0f, 3.0f, 4.0f, 1.0f, 1.0f},
        {nan, nan, nan, 1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        engine().playEffect("click_btn.mp3", false, c.pitch, c.pan, c.gain);
        const RecordingAudioBackend::Effect& got = device->startedEffects().back();
        EXPECT_EQ(got.pitch, c.wantPitch);
        EXPECT_EQ(got.pan, c.wantPan);
        EXPECT_EQ(got.gain, c.wantGain);
    }
}

TEST_F(AudioEngineTest, MusicPausesOnlyWhilePlayingAndResumesOnlyWhatWasPaused)
{
    // Playing and paused are separate flags: paused music still counts as playing, so the pair
    // reads (true, true) and not (false, true).
    auto state = [this] { return std::make_pair(device->music().playing, device->music().paused); };
    engine().pauseBackgroundMusic();
    engine().resumeBackgroundMusic();
    EXPECT_EQ(state(), std::make_pair(false, false)) << "nothing to pause before any music";

    engine().playBackgroundMusic("sound/bg.mp3", false);
    EXPECT_FALSE(device->music().loop);
    engine().pauseBackgroundMusic();
    EXPECT_EQ(state(), std::make_pair(true, true));
    engine().playBackgroundMusic("sound/bg.mp3");
    EXPECT_EQ(state(), std::make_pair(true, false)) << "a new start is not paused";
    // The call above passed no loop argument, so this also shows that background music loops by
    // default, unlike effects.
    EXPECT_TRUE(device->music().loop);

    engine().pauseBackgroundMusic();
    // Stopping clears the pause as well. If the paused flag survived, the resume below could bring
    // stopped music back.
    engine().stopBackgroundMusic();
    engine().resumeBackgroundMusic();
    EXPECT_EQ(state(), std::make_pair(false, false)) << "stopped music stays silent until started anew";
}

TEST_F(AudioEngineTest, SoundDumpIsOneJsonArrayOfTheCalls)
{
    EXPECT_EQ(engine().dumpJson(), "[]");
    engine().playBackgroundMusic("sound/bg.mp3");
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    unsigned id = engine().playEffect("pentou.mp3", true);
    engine().stopEffect(id);
    engine().playEffect("say \"hi\".mp3");
    // The comparison is on the exact text, so key order and number format count. Three frames of
    // 1/60 s print as 0.05, the ids start at 1 after SetUp, and quotes in a file name are escaped.
    // That last file doesn't exist, but its call is listed all the same.
    EXPECT_EQ(engine().dumpJson(), R"([{"t":0.0,"op":"playMusic","file":"sound/bg.mp3","id":0},)"
                                   R"({"t":0.05,"op":"playLoop","file":"pentou.mp3","id":1},)"
                                   R"({"t":0.05,"op":"stopEffect","file":"pentou.mp3","id":1},)"
                                   R"({"t":0.05,"op":"playEffect","file":"say \"hi\".mp3","id":2}])");
    rapidjson::Document doc;
    // The temporary string lasts until Parse returns, and this form of Parse copies what it needs,
    // so the document can be read afterwards.
    doc.Parse(engine().dumpJson().c_str());
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc.IsArray());
    EXPECT_EQ(doc.Size(), 4u);
}
