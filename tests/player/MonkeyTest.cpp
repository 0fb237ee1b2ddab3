// The monkey: the same seed gives the same events, no finger lands or lifts on an
// avoided node, a panel that is up is closed through its button, and a run that ends
// the app anyway stops with the event that did it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "player/BuiltinCommands.h"
#include "player/Driver.h"
#include "player/MonkeyCommand.h"
#include "player/ScriptReader.h"
#include "tests/player/DriverOutput.h"

using namespace lark;
using namespace lark::player;
using lark::test::logged;

namespace {

// The area the planner is given. Points must lie in [0, 768) by [0, 1024), with the far edges left
// out.
const Size kWorld(768.0f, 1024.0f);

// The box is in the parent's coordinates, so nested boxes add up their origins. The node is
// returned for callers that nest under it or hide it.
Node* addBox(Node* parent, const char* name, Rect box)
{
    Node* node = Node::create();
    node->setName(name);
    node->setContentSize(box.size);
    node->setPosition(box.origin);
    parent->addChild(node);
    return node;
}

// Every point a line puts a finger down or lifts it at: a tap's, a drag's ends, a
// down's and an up's.
std::vector<Vec2> touchPoints(const std::string& text)
{
    // The text must be a line that holds at least one word, as the planner's lines do: the result
    // is dereferenced and its first word read without a test.
    const ScriptLine line = *splitScriptLine(text, 1);
    const std::string& word = line.words[0];
    // Reads a point from words i and i + 1. In "drag x1 y1 x2 y2" the ends therefore start at
    // words 1 and 3.
    auto at = [&line](std::size_t i) { return Vec2(std::stof(line.words[i]), std::stof(line.words[i + 1])); };
    if (word == "tap" || word == "down" || word == "up") {
        return {at(1)};
    }
    if (word == "drag") {
        return {at(1), at(3)};
    }
    return {};
}

TEST(MonkeyPlanner, TheSameSeedGivesTheSameEventsAndAnotherSeedOthers)
{
    Node* root = Node::create();
    // Holds the tree for the whole test; the pool's own hold ends only with the drain at the
    // bottom.
    root->retain();
    addBox(root, "button", Rect(100.0f, 100.0f, 80.0f, 40.0f));
    auto plan = [root](std::uint32_t seed) {
        // A new planner for each call starts the random sequence again from the seed. One planner
        // shared by both calls would carry on where the first had stopped.
        MonkeyPlanner planner(seed, kWorld, MonkeyRules{});
        std::vector<std::string> lines;
        for (int i = 0; i < 300; ++i) {
            for (const std::string& line : planner.next(root).lines) {
                lines.push_back(line);
            }
        }
        return lines;
    };
    EXPECT_EQ(plan(5), plan(5));
    EXPECT_NE(plan(5), plan(6));
    root->release();
    AutoreleasePool::getInstance().drain(); // the tree goes with the pool's hold
}

TEST(MonkeyPlanner, NoFingerGoesDownOrUpOnAnAvoidedNodeAndEveryKindIsDrawn)
{
    Node* root = Node::create();
    root->retain();
    // The refusal covers most of the lower half, the exit button a band at the top;
    // a plain button sits inside the refusal, where its centre must not be tapped.
    const Rect refusal(0.0f, 0.0f, 700.0f, 500.0f);
    // Covers y from 900 to 960 over the full width, which leaves y from 500 to 900 free between
    // the two avoided boxes, apart from the strip to the right of x = 700.
    const Rect exitButton(0.0f, 900.0f, 768.0f, 60.0f);
    addBox(root, "disagree", refusal);
    addBox(root, "tuichu", exitButton);
    addBox(root, "button", Rect(300.0f, 200.0f, 40.0f, 40.0f));
    // Its centre (730, 840) is clear of both avoided boxes, so there is one button that may be
    // tapped.
    addBox(root, "button", Rect(710.0f, 820.0f, 40.0f, 40.0f));
    // A hidden node of an avoided name is no obstacle.
    addBox(root, "disagree", Rect(0.0f, 600.0f, 768.0f, 200.0f))->setVisible(false);
    MonkeyRules rules;
    rules.avoid = {"disagree", "tuichu"};
    MonkeyPlanner planner(11, kWorld, rules);
    // Indexed by the event's kind, with kKindCount as the number of kinds; the empty braces start
    // every count at zero.
    int kinds[MonkeyPlanner::kKindCount] = {};
    int inHiddenBand = 0;
    for (int i = 0; i < 5000; ++i) {
        const MonkeyPlanner::Event event = planner.next(root);
        ++kinds[event.kind];
        for (const std::string& line : event.lines) {
            for (Vec2 at : touchPoints(line)) {
                ASSERT_FALSE(refusal.containsPoint(at)) << line;
                ASSERT_FALSE(exitButton.containsPoint(at)) << line;
                ASSERT_TRUE(at.x >= 0.0f && at.x < kWorld.width && at.y >= 0.0f && at.y < kWorld.height) << line;
                // Counts the points at the hidden node's height. Its box spans the whole width, so
                // y alone decides.
                inHiddenBand += at.y >= 600.0f && at.y < 800.0f ? 1 : 0;
            }
        }
    }
    // If hidden nodes were avoided too, this count would stay at zero.
    EXPECT_GT(inHiddenBand, 100) << "the hidden node's band is touched like any other place";
    for (int k = 0; k < MonkeyPlanner::kKindCount; ++k) {
        // No panels are set in the rules, so closing one cannot be drawn here; the check after the
        // loop holds it to exactly zero.
        if (k != MonkeyPlanner::kClosePanel) {
            EXPECT_GT(kinds[k], 0) << MonkeyPlanner::kindName(k);
        }
    }
    EXPECT_EQ(kinds[MonkeyPlanner::kClosePanel], 0);
    root->release();
    AutoreleasePool::getInstance().drain(); // the tree goes with the pool's hold
}

TEST(MonkeyPlanner, APanelThatIsUpIsClosedThroughItsButtonOnlyWhileBothAreShown)
{
    Node* root = Node::create();
    root->retain();
    Node* panel = addBox(root, "tuichu_view", Rect(0.0f, 0.0f, 768.0f, 1024.0f));
    Node* frame = addBox(panel, "frame", Rect(100.0f, 100.0f, 500.0f, 600.0f));
    Node* close = addBox(frame, "close", Rect(400.0f, 500.0f, 60.0f, 60.0f));
    MonkeyRules rules;
    rules.panels = {MonkeyPanel{"tuichu_view", "close"}};
    MonkeyPlanner planner(3, kWorld, rules);

    // The planned taps are not played, so the panel stays up and each event must be another try at
    // closing it, ahead of all other kinds.
    for (int i = 0; i < 20; ++i) {
        const MonkeyPlanner::Event event = planner.next(root);
        ASSERT_EQ(event.kind, MonkeyPlanner::kClosePanel);
        // The button's centre in the world: the frame's origin plus its own centre.
        EXPECT_EQ(event.lines.front(), "tap " + scriptPoint(Vec2(530.0f, 630.0f)));
    }
    struct Case {
        const char* what;
        Node* hidden;
    };
    // Hides one node at a time and shows it again afterwards, so the second case tests the button
    // alone. In the first case the button's own flag is still set, and only its ancestor is
    // hidden.
    for (const Case& c : {Case{"the panel hidden", panel}, Case{"its button hidden", close}}) {
        c.hidden->setVisible(false);
        for (int i = 0; i < 200; ++i) {
            EXPECT_NE(planner.next(root).kind, MonkeyPlanner::kClosePanel) << c.what;
        }
        c.hidden->setVisible(true);
    }
    root->release();
    AutoreleasePool::getInstance().drain(); // the tree goes with the pool's hold
}

// A scene with a node "exit" whose touch-down ends the app, as an exit button would.
class ExitButtonApplication : public Application {
public:
    bool applicationDidFinishLaunching() override
    {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Node* exit = addBox(scene, "exit", Rect(200.0f, 300.0f, 300.0f, 300.0f));
        auto* listener = EventListenerTouchOneByOne::create();
        // The listener belongs to the scene and not to the box, so it tests the touch against the
        // box's world rectangle itself. It only sets a flag, which the frame hook in run() turns
        // into a quit.
        listener->onTouchBegan = [exit](Touch* touch, Event*) {
            if (exit->getWorldBoundingBox().containsPoint(touch->getLocation())) {
                quitRequested = true;
            }
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        return true;
    }
    void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }

    // Static because the driver's factory makes the application, while the hook and the tests have
    // no pointer to it. It outlives a run, so SetUp clears it.
    static bool quitRequested;
};
bool ExitButtonApplication::quitRequested = false;

class MonkeyRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests search the log for messages, and one left by an earlier test could satisfy
        // them.
        Logger::getInstance().clear();
        Logger::getInstance().setEcho(false);
        ExitButtonApplication::quitRequested = false;
    }
    void TearDown() override { Logger::getInstance().setEcho(true); }

    // Plays a script on a driver of its own, which is gone when this returns. What the tests look
    // at afterwards lives in the fixture or in the static flag, and adds up over several runs in
    // one test.
    int run(MonkeyRules rules, const std::string& script)
    {
        Driver driver(PlayerOptions{}, printed.output());
        registerBuiltinCommands(driver);
        driver.setApplicationFactory([] { return new ExitButtonApplication(); });
        // The Java side's events only count here; the app ends as its exit button asks.
        driver.registerCommand("java", "java EVENT", [this](ArgReader& args) -> CommandAction {
            std::string event = args.word("EVENT");
            // Reading the argument and acting on it are separate steps: the event is copied into
            // the action, which may run after the reader is gone.
            return [this, event](Driver&) { javaEvents.push_back(event); };
        });
        // A touch handler has no access to the driver, so the request to quit is passed on from
        // here.
        driver.addFrameHook([&driver] {
            if (ExitButtonApplication::quitRequested) {
                driver.requestQuit();
            }
        });
        registerMonkeyCommand(driver, std::move(rules));
        std::istringstream in(script);
        return driver.run(in);
    }

    lark::test::CapturedOutput printed;
    std::vector<std::string> javaEvents;
};

TEST_F(MonkeyRun, KeepingOffTheExitButtonItRunsToTheEndAndReportsItsEvents)
{
    MonkeyRules rules;
    rules.avoid = {"exit"};
    ASSERT_EQ(run(rules, "monkey 1500 9\n"), Driver::kExitOk);
    EXPECT_FALSE(ExitButtonApplication::quitRequested);
    const std::vector<std::string> lines = printed.lines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests a prefix. It also shows the
    // order of the arguments: count first, then seed.
    EXPECT_EQ(lines[0].rfind("{\"events\":1500,\"seed\":9,", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("\"scenes\":[],\"scene\":null}"), std::string::npos) << lines[0];
    // The monkey's own java events reach the command registered in run(), which is how the replay
    // test can compare two runs.
    EXPECT_GT(javaEvents.size(), 100u);
    EXPECT_TRUE(logged("monkey: 1500 events"));
}

TEST_F(MonkeyRun, ARunThatEndsTheAppCannotActAndNamesTheEvent)
{
    // Same count and seed as the test before, but with nothing to avoid, so the rule alone is what
    // kept that run going.
    EXPECT_EQ(run(MonkeyRules{}, "monkey 1500 9\n"), Driver::kExitFailed);
    EXPECT_TRUE(ExitButtonApplication::quitRequested);
    // The message is checked in two pieces, which leaves the event named between them free.
    EXPECT_TRUE(logged("script line 1: the monkey's event "));
    EXPECT_TRUE(logged(") ended the app"));
    EXPECT_TRUE(printed.lines().empty()) << "no report for a run that failed";
}

TEST_F(MonkeyRun, ItsEventsWrittenToAFilePlayAgainAsAScript)
{
    const std::string file = ::testing::TempDir() + "monkey-events.script";
    MonkeyRules rules;
    rules.avoid = {"exit"};
    ASSERT_EQ(run(rules, "monkey 300 4 " + file + "\n"), Driver::kExitOk);
    // Takes the first run's events and leaves the list empty, so that the second run is recorded
    // by itself.
    const std::vector<std::string> heard = std::exchange(javaEvents, {});
    std::ifstream events(file);
    std::stringstream text;
    text << events.rdbuf();
    EXPECT_EQ(text.str().rfind("# monkey 300 4: its events as a script\n", 0), 0u);
    // The file's text is played as ordinary script lines. Its first line is a comment, so no
    // monkey runs this time.
    ASSERT_EQ(run(rules, text.str()), Driver::kExitOk);
    EXPECT_EQ(javaEvents, heard);
    EXPECT_FALSE(heard.empty());
}

TEST_F(MonkeyRun, ArgumentsThatDoNotReadAreRefused)
{
    // In turn: no count, a count of zero, a negative seed, a seed of 2^32 (one more than 32 bits
    // hold), a word too many, and a file in a folder that does not exist.
    for (const char* script : {"monkey\n", "monkey 0\n", "monkey 5 -1\n", "monkey 5 4294967296\n",
                               "monkey 5 1 file extra\n", "monkey 5 1 /no/such/folder/events\n"}) {
        Logger::getInstance().clear();
        EXPECT_EQ(run(MonkeyRules{}, script), Driver::kExitFailed) << script;
    }
}

} // namespace
