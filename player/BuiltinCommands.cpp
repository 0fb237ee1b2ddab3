// Built-in driver commands. Each parser reads every argument before it returns the
// action, so a malformed line is refused before anything happens.
#include "player/BuiltinCommands.h"

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/events/EventDispatcher.h"
#include "player/Driver.h"

namespace lark::player {

namespace {

// A day of virtual time: far more than any script needs, and a typo like
// `wait 1e9` does not hang the player for hours.
constexpr double kMaxWaitSeconds = 86400.0;
constexpr long long kMaxFrames = 86400LL * VirtualClock::kFramesPerSecond;
constexpr long long kMaxDragMoves = 100000;

EventDispatcher& dispatcher(Driver& driver)
{
    return *driver.director().getEventDispatcher();
}

Vec2 lerp(Vec2 a, Vec2 b, float t)
{
    return a + (b - a) * t;
}

// ---- [SECTION] time ---------------------------------------------------------------

void registerTime(Driver& driver)
{
    driver.registerCommand("wait", "wait S", [](ArgReader& args) -> CommandAction {
        double seconds = args.number("S");
        if (seconds < 0.0 || seconds > kMaxWaitSeconds) {
            throw UsageError("S must be from 0 to 86400 seconds");
        }
        long long frames = VirtualClock::framesFor(seconds);
        return [frames](Driver& d) { d.advanceFrames(frames); };
    });
    driver.registerCommand("frames", "frames N", [](ArgReader& args) -> CommandAction {
        long long frames = args.integer("N", 0, kMaxFrames);
        return [frames](Driver& d) { d.advanceFrames(frames); };
    });
}

// ---- [SECTION] touches and keys -----------------------------------------------------

// Every touch event goes to the engine's dispatch as it stands: a `move`, `up` or
// `cancel` of a finger that is not down reaches no one there, as on a device, and a
// script may send one on purpose to see that nothing happens.
void registerTouches(Driver& driver)
{
    driver.registerCommand("down", "down P [ID]", [](ArgReader& args) -> CommandAction {
        PointArg point = args.point("P");
        int id = args.touchId();
        return [point, id](Driver& d) { dispatcher(d).handleTouchDown(id, d.resolvePoint(point)); };
    });
    driver.registerCommand("move", "move P [ID]", [](ArgReader& args) -> CommandAction {
        PointArg point = args.point("P");
        int id = args.touchId();
        return [point, id](Driver& d) { dispatcher(d).handleTouchMove(id, d.resolvePoint(point)); };
    });
    driver.registerCommand("up", "up P [ID]", [](ArgReader& args) -> CommandAction {
        PointArg point = args.point("P");
        int id = args.touchId();
        return [point, id](Driver& d) { dispatcher(d).handleTouchUp(id, d.resolvePoint(point)); };
    });
    driver.registerCommand("cancel", "cancel [ID]", [](ArgReader& args) -> CommandAction {
        int id = args.touchId();
        return [id](Driver& d) { dispatcher(d).handleTouchCancel(id); };
    });
    driver.registerCommand("tap", "tap P", [](ArgReader& args) -> CommandAction {
        PointArg point = args.point("P");
        return [point](Driver& d) {
            // Resolved once: the node may move or hide when the finger lands, and the
            // finger lifts where it went down.
            Vec2 at = d.resolvePoint(point);
            dispatcher(d).handleTouchDown(0, at);
            d.advanceFrames(1);
            dispatcher(d).handleTouchUp(0, at);
            d.advanceFrames(1);
        };
    });
    driver.registerCommand("drag", "drag P1 P2 [N]", [](ArgReader& args) -> CommandAction {
        PointArg from = args.point("P1");
        PointArg to = args.point("P2");
        long long moves = args.optionalInteger("N", 1, kMaxDragMoves, 10);
        return [from, to, moves](Driver& d) {
            Vec2 start = d.resolvePoint(from);
            Vec2 end = d.resolvePoint(to);
            dispatcher(d).handleTouchDown(0, start);
            d.advanceFrames(1);
            for (long long i = 1; i <= moves; ++i) {
                Vec2 at = i == moves ? end : lerp(start, end, static_cast<float>(i) / static_cast<float>(moves));
                dispatcher(d).handleTouchMove(0, at);
                d.advanceFrames(1);
            }
            dispatcher(d).handleTouchUp(0, end);
            d.advanceFrames(1);
        };
    });
    driver.registerCommand("key", "key back", [](ArgReader& args) -> CommandAction {
        std::string key = args.word("KEY");
        if (key != "back") {
            throw UsageError("the only key is back, not " + quoteWord(key));
        }
        return [](Driver& d) {
            dispatcher(d).handleKey(KeyCode::Back, true);
            dispatcher(d).handleKey(KeyCode::Back, false);
            d.advanceFrames(1);
        };
    });
}

// ---- [SECTION] app lifecycle ----------------------------------------------------------

void registerLifecycle(Driver& driver)
{
    // The platform never sends two backgrounds in a row; a script that does is confused.
    driver.registerCommand("background", "background", [](ArgReader&) -> CommandAction {
        return [](Driver& d) {
            if (d.isInBackground()) {
                throw CommandFailed("the app is already in the background");
            }
            d.setInBackground(true);
            d.application()->applicationDidEnterBackground();
        };
    });
    driver.registerCommand("foreground", "foreground", [](ArgReader&) -> CommandAction {
        return [](Driver& d) {
            if (!d.isInBackground()) {
                throw CommandFailed("the app is not in the background");
            }
            d.setInBackground(false);
            d.application()->applicationWillEnterForeground();
        };
    });
    driver.registerCommand("quit", "quit", [](ArgReader&) -> CommandAction {
        return [](Driver& d) { d.requestQuit(); };
    });
}

// ---- [SECTION] dumps ------------------------------------------------------------------

void registerDumps(Driver& driver)
{
    driver.registerCommand("find", "find SELECTOR", [](ArgReader& args) -> CommandAction {
        Selector selector = args.selector("SELECTOR");
        return [selector](Driver& d) {
            std::vector<Node*> found;
            if (Scene* scene = d.runningScene()) {
                found = d.finder().findAll(scene, selector);
            }
            d.output().printLine(findJson(found));
        };
    });
    driver.registerCommand("tree", "tree", [](ArgReader&) -> CommandAction {
        return [](Driver& d) { d.output().printLine(treeJson(d.runningScene())); };
    });
    driver.registerCommand("log", "log", [](ArgReader&) -> CommandAction {
        return [](Driver& d) { d.output().printLine(logJson(d.logLinesSinceLaunch())); };
    });
    driver.registerCommand("logtimes", "logtimes", [](ArgReader&) -> CommandAction {
        return [](Driver& d) { d.output().printLine(logTimesJson(d.logLinesSinceLaunch())); };
    });
}

} // namespace

void registerBuiltinCommands(Driver& driver)
{
    registerTime(driver);
    registerTouches(driver);
    registerLifecycle(driver);
    registerDumps(driver);
}

} // namespace lark::player
