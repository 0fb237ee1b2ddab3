// The driver in-process: the launch rule, the command table, the two error
// statuses, and the frame clock across background and foreground.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "player/BuiltinCommands.h"
#include "player/Driver.h"
#include "tests/player/DriverOutput.h"

using namespace lark;
using namespace lark::player;
using lark::test::logged;

namespace {

// Records what the driver asks of the application, and what the engine did by then.
class ProbeApplication : public Application {
public:
    // Keeps a reference to the fixture's list, so what the application records can still be read
    // after the run has destroyed the application.
    explicit ProbeApplication(std::vector<std::string>& calls) : _calls(calls) {}
    bool applicationDidFinishLaunching() override
    {
        _calls.push_back("launch");
        // The scene is empty, but it gives the listener commands a running scene to attach to.
        Director::getInstance()->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override
    {
        _calls.push_back("background");
        // Stopping the loop is the application's job, not the driver's. The frame counts expected
        // in the wait test depend on this call and on the matching start below.
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override
    {
        _calls.push_back("foreground");
        Director::getInstance()->startAnimation();
    }

private:
    std::vector<std::string>& _calls;
};

// One driver serves a whole test and may run several scripts. The call list, the log and the
// driver's clock carry over from run to run, so tests that loop over cases clear what they
// compare.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The logger is shared by the whole process. Without the clear, logged() could find a
        // message left by an earlier test.
        Logger::getInstance().clear();
        Logger::getInstance().setEcho(false);
        driver = std::make_unique<Driver>(PlayerOptions{}, printed.output());
        registerBuiltinCommands(*driver);
        // Builds a new application for each launch, which is why a second run in the same test
        // records "launch" again.
        driver->setApplicationFactory([this] { return new ProbeApplication(calls); });
        // The outer function reads the arguments and the returned one acts. The suffix is chosen
        // when the action runs, so "note a" records "a@before" or "a@launched" depending on where
        // it stands. The BeforeLaunch phase keeps the command from causing a launch itself.
        driver->registerCommand(
            "note", "note WORD",
            [this](ArgReader& args) -> CommandAction {
                std::string word = args.word("WORD");
                return [this, word](Driver& d) { calls.push_back(word + (d.isLaunched() ? "@launched" : "@before")); };
            },
            CommandPhase::BeforeLaunch);
    }
    // Echo is a setting of the shared logger, so it is put back for the tests that follow.
    void TearDown() override { Logger::getInstance().setEcho(true); }

    int run(const std::string& script)
    {
        std::istringstream in(script);
        return driver->run(in);
    }

    // Declared before the driver so that it is built first and destroyed last, because the driver
    // is given its output.
    lark::test::CapturedOutput printed;
    std::unique_ptr<Driver> driver;
    std::vector<std::string> calls;
};

} // namespace

TEST_F(DriverTest, LaunchComesJustBeforeTheFirstCommandThatNeedsTheGame)
{
    EXPECT_EQ(run("note a\n# comment\nnote b\nframes 1\nnote c\n"), Driver::kExitOk);
    // The comment line is skipped, "frames 1" is the first command that needs the game, and so the
    // launch falls between b and c.
    EXPECT_EQ(calls, (std::vector<std::string>{"a@before", "b@before", "launch", "c@launched"}));
    // The run ends with the application gone.
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(DriverTest, AScriptOfBeforeLaunchLinesStillLaunchesAtItsEnd)
{
    EXPECT_EQ(run("note a\n"), Driver::kExitOk);
    // No line here needs the game, so the launch comes after the last one.
    EXPECT_EQ(calls, (std::vector<std::string>{"a@before", "launch"}));
}

TEST_F(DriverTest, BadLinesStopBeforeAnythingHappensUnknownCommandsWithTwoBadArgumentsWithOne)
{
    struct Case {
        const char* script;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"note a\n\nscreenshot x.png\nnote b\n", Driver::kExitUsage, "script line 3: unknown command \"screenshot\""},
        {"note a\nwait soon\n", Driver::kExitFailed, "script line 2: S must be a number"},
        {"note a\nwait -1\n", Driver::kExitFailed, "script line 2: S must be from 0"},
        {"note a\nframes 2 3\n", Driver::kExitFailed, "script line 2: unexpected \"3\""},
        {"note a\ntap 5\n", Driver::kExitFailed, "script line 2: P needs two numbers"},
        {"note a\nkey home\n", Driver::kExitFailed, "script line 2: the only key is back"},
        {"note a\nkeydown home\n", Driver::kExitFailed, "script line 2: the only key is back"},
        {"note a\nkeyup\n", Driver::kExitFailed, "script line 2: missing KEY (usage: keyup back)"},
        {"note a\ndrag 1 2 3 4 0\n", Driver::kExitFailed, "script line 2: N must be a whole number from 1"},
        {"note a\nnote\n", Driver::kExitFailed, "script line 2: missing WORD (usage: note WORD)"},
    };
    for (const Case& c : cases) {
        // The driver and the logger are reused by the next case, so leftovers would make its
        // checks pass or fail wrongly.
        calls.clear();
        Logger::getInstance().clear();
        EXPECT_EQ(run(c.script), c.status) << c.script;
        // The match is on part of a log line, so a message in the table may be just the start of
        // the real one.
        EXPECT_TRUE(logged(c.message)) << c.script;
        // A bad argument is refused before the launch it would have caused.
        EXPECT_EQ(calls, (std::vector<std::string>{"a@before"})) << c.script;
    }
}

TEST_F(DriverTest, OverlongLinesAndControlCharactersAreReportedWithTheLineInFull)
{
    using namespace std::string_literals;
    // One byte over the limit, the shortest line that must be refused.
    const std::string overlong(ScriptSource::kMaxLineBytes + 1, 'w');
    struct Case {
        // A std::string rather than a C string, because some scripts hold a zero byte. The s
        // suffix on those literals keeps what follows it; a plain literal would end there.
        std::string script;
        int status;
        const char* message;
    };
    // Control characters are expected in escaped form, such as \x1b, so that they show up in the
    // message. The second overlong script has no line break at its end, so the limit is also
    // tested on an unfinished last line.
    const Case cases[] = {
        {"note a\n" + overlong + "\nnote b\n", Driver::kExitUsage,
         "script line 2: the line is longer than 1 MiB (1048576 bytes)"},
        {"note a\n# a note\n" + overlong, Driver::kExitUsage, "script line 3: the line is longer than 1 MiB"},
        {"note a\nwa\0it 1\n"s, Driver::kExitUsage, "script line 2: unknown command \"wa\\x00it\""},
        {"note a\n\x1b[2Jwait 1\n", Driver::kExitUsage, "script line 2: unknown command \"\\x1b[2Jwait\""},
        {"note a\nframes 1\x01\n", Driver::kExitFailed, "script line 2: N must be a whole number from 0 to 5184000, "
                                                      "not \"1\\x01\" (usage: frames N)"},
        {"note a\nkey ba\0ck\n"s, Driver::kExitFailed, "script line 2: the only key is back, not \"ba\\x00ck\""},
        {"note a\nwait 1\x7f\n", Driver::kExitFailed, "script line 2: S must be a number, not \"1\\x7f\""},
        {"note a\ntap \0\n"s, Driver::kExitFailed, "script line 2: no shown node matches \\x00"},
    };
    for (const Case& c : cases) {
        // Limited to 40 bytes because two of the scripts are longer than 1 MiB.
        SCOPED_TRACE(::testing::PrintToString(c.script.substr(0, 40)));
        calls.clear();
        Logger::getInstance().clear();
        EXPECT_EQ(run(c.script), c.status);
        EXPECT_TRUE(logged(c.message)) << Logger::getInstance().lines().back().text;
        // Just the first entry is compared, since a line with valid arguments, such as the last
        // tap, can get as far as the launch before it fails.
        EXPECT_EQ(calls.front(), "a@before");
    }
}

TEST_F(DriverTest, AByteOrderMarkBeforeTheFirstCommandIsNoPartOfIt)
{
    // If the three mark bytes stayed on the line, the first word would not be "note" and the run
    // would end with the usage status.
    EXPECT_EQ(run("\xEF\xBB\xBFnote a\nframes 1\n"), Driver::kExitOk);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@before", "launch"}));
}

TEST_F(DriverTest, CommandsThatCannotActStopWithStatusOneAndTheLine)
{
    struct Case {
        const char* script;
        const char* message;
    };
    // These lines have well-formed arguments and fail because of the state of the game: no such
    // node, not in the background, or in the background already.
    const Case cases[] = {
        {"frames 1\ntap missing_node\nframes 1\n", "script line 2: no shown node matches missing_node"},
        {"foreground\n", "script line 1: the app is not in the background"},
        {"background\nbackground\n", "script line 2: the app is already in the background"},
    };
    for (const Case& c : cases) {
        Logger::getInstance().clear();
        EXPECT_EQ(run(c.script), Driver::kExitFailed) << c.script;
        EXPECT_TRUE(logged(c.message)) << c.script;
    }
}

TEST_F(DriverTest, EventsOfATouchThatIsNotDownGoToTheDispatchWhichIgnoresThem)
{
    // The listeners hold this counter by reference, so it must outlive the run.
    int heard = 0;
    driver->registerCommand("listen", "listen", [&](ArgReader&) -> CommandAction {
        return [&](Driver& d) {
            auto* listener = EventListenerTouchOneByOne::create();
            // Counts and accepts in one step: the new value is at least 1, so the result is true
            // and the listener goes on to get the later events of that touch.
            listener->onTouchBegan = [&](Touch*, Event*) { return ++heard > 0; };
            listener->onTouchMoved = [&](Touch*, Event*) { ++heard; };
            listener->onTouchEnded = [&](Touch*, Event*) { ++heard; };
            listener->onTouchCancelled = [&](Touch*, Event*) { ++heard; };
            d.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, d.runningScene());
        };
    });
    // Strays before any touch, after a lift, and for another finger than the one down.
    EXPECT_EQ(run("listen\nup 1 1\nmove 2 2 3\ncancel 4\ndown 5 5 1\nup 5 5 1\nup 5 5 1\ncancel 1\n"
                  "down 6 6\nmove 7 7 2\nnote after\n"),
              Driver::kExitOk);
    // Leaving out the finger number means finger 0. Finger 1's down and up make 2, its second up
    // and its cancel add nothing, and finger 0's down makes 3. The move is for finger 2, which was
    // never down.
    EXPECT_EQ(heard, 3) << "only finger 1's down and up, and finger 0's down";
    // The last note shows that the strays did not stop the script.
    EXPECT_EQ(calls.back(), "after@launched");
}

TEST_F(DriverTest, InTheBackgroundTouchesAndTheBackKeyReachNoOneAndAHeldFingerIsCancelled)
{
    std::vector<std::string> heard;
    driver->registerCommand("listen", "listen", [&](ArgReader&) -> CommandAction {
        return [&](Driver& d) {
            // Adds the finger number to the label, so "down " for finger 1 becomes "down 1".
            auto note = [&](const char* what, Touch* touch) { heard.push_back(what + std::to_string(touch->getId())); };
            auto* touches = EventListenerTouchOneByOne::create();
            // Captured by copy because note is local to the action and is gone when the events
            // arrive. The copy still writes to the test's own list.
            touches->onTouchBegan = [=](Touch* t, Event*) {
                note("down ", t);
                return true;
            };
            touches->onTouchMoved = [=](Touch* t, Event*) { note("move ", t); };
            touches->onTouchEnded = [=](Touch* t, Event*) { note("up ", t); };
            touches->onTouchCancelled = [=](Touch* t, Event*) { note("cancel ", t); };
            auto* keys = EventListenerKeyboard::create();
            // Capturing by reference is enough here, since the function uses nothing but the
            // test's list, which outlives the run.
            keys->onKeyPressed = [&](KeyCode, Event*) { heard.push_back("back pressed"); };
            keys->onKeyReleased = [&](KeyCode, Event*) { heard.push_back("back released"); };
            EventDispatcher& dispatch = *d.director().getEventDispatcher();
            dispatch.addEventListenerWithSceneGraphPriority(touches, d.runningScene());
            dispatch.addEventListenerWithSceneGraphPriority(keys, d.runningScene());
        };
    });
    // Finger 1 is down when the app leaves; everything sent while it is away is dropped,
    // and finger 1's later events are those of a touch that is no longer down.
    EXPECT_EQ(run("listen\ndown 5 5 1\nbackground\n"
                  "move 6 6 1\nup 6 6 1\ndown 1 1\nmove 2 2\nup 2 2\ncancel\ntap 3 3\ndrag 1 1 9 9 2\nkey back\n"
                  "foreground\nmove 7 7 1\nup 7 7 1\ntap 4 4\nkey back\n"),
              Driver::kExitOk);
    // Finger 1 goes down and is cancelled by the move to the background. After the return its move
    // and up are ignored, the tap arrives as finger 0 down and up, and the back key is heard once.
    EXPECT_EQ(heard, (std::vector<std::string>{"down 1", "cancel 1", "down 0", "up 0", "back pressed",
                                               "back released"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"launch", "background", "foreground"}));
    // The dropped commands still take their frames: tap 2, drag 1 + 2 + 1, key 1, and
    // after the foreground tap 2 and key 1.
    EXPECT_EQ(driver->clock().getFrames(), 2 + 4 + 1 + 2 + 1);
}

TEST_F(DriverTest, QuitEndsTheScriptThereAndDumpsGoOneLineEach)
{
    // The unknown command after quit would give the usage status if it were reached, so kExitOk
    // shows that reading stopped at quit.
    EXPECT_EQ(run("find nothing\ntree\nquit\nunknown_command\n"), Driver::kExitOk);
    std::string out = printed.text();
    EXPECT_EQ(out.substr(0, 3), "[]\n");
    // Two line breaks, one from find and one from tree. The text of the tree itself is not
    // compared.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
}

TEST_F(DriverTest, TheLogDumpHoldsTheLinesFromTheLaunchOn)
{
    driver->registerCommand(
        "say", "say WORD",
        [](ArgReader& args) -> CommandAction {
            std::string word = args.word("WORD");
            return [word](Driver&) { log(word); };
        },
        CommandPhase::BeforeLaunch);
    // The hook's line must appear in the dump, which fixes the order: the dump's record begins
    // before these hooks run.
    driver->addBeforeLaunchHook([] { log("launching"); });
    EXPECT_EQ(run("say early\nframes 1\nsay later\nlog\n"), Driver::kExitOk);
    const std::string out = printed.text();
    // "say early" does not need the game and so runs before the launch, and its line must be
    // missing from the dump.
    EXPECT_EQ(out.find("early"), std::string::npos) << out;
    EXPECT_NE(out.find("\"launching\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"later\""), std::string::npos) << out;
}

TEST_F(DriverTest, TheLogDumpsKeepEveryLineOfTheRunPastTheEngineLogsBound)
{
    // More lines than the engine log keeps: the dumps are the run's, not the ring's.
    const std::size_t count = Logger::kKeptLines + 100;
    // The line count is captured by value in both functions, so the stored command does not depend
    // on this local variable.
    driver->registerCommand("spam", "spam", [count](ArgReader&) -> CommandAction {
        return [count](Driver&) {
            for (std::size_t i = 0; i < count; ++i) {
                log("spam " + std::to_string(i));
            }
        };
    });
    EXPECT_EQ(run("frames 1\nspam\nlog\nlogtimes\n"), Driver::kExitOk);
    std::istringstream dumps(printed.text());
    std::string logLine, timesLine;
    // Each dump is one line of output, log first and logtimes second. The assertions end the test
    // if one is missing, as the checks below need both.
    ASSERT_TRUE(std::getline(dumps, logLine));
    ASSERT_TRUE(std::getline(dumps, timesLine));
    const auto occurrences = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    for (const std::string* dump : {&logLine, &timesLine}) {
        // The search text begins with the opening quote, so it counts logged lines that start with
        // "spam ". The failure message shows just 200 characters of what is a very long dump.
        EXPECT_EQ(occurrences(*dump, "\"spam "), count) << dump->substr(0, 200);
        EXPECT_NE(dump->find("\"spam 0\""), std::string::npos) << "the first line of the run is still there";
    }
    // The engine's own log stayed within its bound meanwhile.
    EXPECT_EQ(Logger::getInstance().lines().size(), Logger::kKeptLines);
}

TEST_F(DriverTest, WaitRoundsToFramesAndTheStoppedLoopRunsNone)
{
    // Written by the count command during the run. It holds the engine's own total, which the test
    // compares with the driver's clock.
    unsigned long long engineFrames = 0;
    driver->registerCommand("count", "count", [&](ArgReader&) -> CommandAction {
        return [&](Driver& d) { engineFrames = d.director().getTotalFrames(); };
    });
    // 0.5 s is 30 frames; 0.01 s rounds up to one; 0.008 s rounds down to none.
    EXPECT_EQ(run("wait 0.5\nwait 0.01\nwait 0.008\ncount\n"), Driver::kExitOk);
    // At 60 frames a second the waits come to 30, 0.6 and 0.48 frames, which round to 30, 1 and 0.
    EXPECT_EQ(engineFrames, 31u);

    calls.clear();
    EXPECT_EQ(run("frames 3\nbackground\nwait 1\nframes 5\nforeground\nframes 2\ncount\n"), Driver::kExitOk);
    EXPECT_EQ(engineFrames, 5u); // the 65 frames in the background ran nothing
    EXPECT_EQ(calls, (std::vector<std::string>{"launch", "background", "foreground"}));
    // The clock counts on over both runs and through the background: 31 from the first script,
    // then 3, 60 for the one-second wait, 5 and 2, in all 101. The engine's total began again with
    // the second launch and saw just 3 + 2.
    EXPECT_EQ(driver->clock().getFrames(), 31 + 3 + 60 + 5 + 2);
}
