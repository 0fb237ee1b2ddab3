// Built-in driver commands. Each parser reads every argument before it returns the
// action, so a malformed line is refused before anything happens.
#include "player/BuiltinCommands.h"

#include <memory>
#include <set>
#include <utility>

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

// Touches and the back key as a device delivers them. While the app is in the
// background the screen is not its own: what a script sends then reaches no one (the
// command still takes its frames), and a finger still down as the app leaves is
// cancelled, as the platform cancels it.
class ScriptInput {
public:
    void touchDown(Driver& d, int id, Vec2 at)
    {
        if (d.isInBackground()) {
            return;
        }
        _held.insert(id);
        dispatcher(d).handleTouchDown(id, at);
    }
    void touchMove(Driver& d, int id, Vec2 at)
    {
        if (!d.isInBackground()) {
            dispatcher(d).handleTouchMove(id, at);
        }
    }
    void touchUp(Driver& d, int id, Vec2 at)
    {
        if (d.isInBackground()) {
            return;
        }
        _held.erase(id);
        dispatcher(d).handleTouchUp(id, at);
    }
    void touchCancel(Driver& d, int id)
    {
        if (d.isInBackground()) {
            return;
        }
        _held.erase(id);
        dispatcher(d).handleTouchCancel(id);
    }
    void backKey(Driver& d)
    {
        if (!d.isInBackground()) {
            dispatcher(d).handleKey(KeyCode::Back, true);
            dispatcher(d).handleKey(KeyCode::Back, false);
        }
    }
    // One half of a press, as a person's key gives it.
    void backKeyEdge(Driver& d, bool down)
    {
        if (!d.isInBackground()) {
            dispatcher(d).handleKey(KeyCode::Back, down);
        }
    }
    // Before the app hears that it leaves. The game may have ended a touch itself.
    void cancelHeld(Driver& d)
    {
        const std::set<int> held = std::exchange(_held, {});
        for (int id : held) {
            if (dispatcher(d).isTouchDown(id)) {
                dispatcher(d).handleTouchCancel(id);
            }
        }
    }

private:
    std::set<int> _held; // ids the script put down and has not lifted
};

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
void registerTouches(Driver& driver, const std::shared_ptr<ScriptInput>& input)
{
    driver.registerCommand("down", "down P [ID]", [input](ArgReader& args) -> CommandAction {
        PointArg point = args.point("P");
        int id = args.touchId();
        return [input, point, id](Driver& d) { input->touchDown(d, id, d.resolvePoint(point)); };
    });
    driver.registerCommand("move", "move P [ID]", [input](ArgReader& args) -> CommandAction {
        PointArg point = args.point("P");
        int id = args.touchId();
        return [input, point, id](Driver& d) { input->touchMove(d, id, d.resolvePoint(point)); };
    });
    driver.registerCommand("up", "up P [ID]", [input](ArgReader& args) -> CommandAction {
        PointArg point = args.point("P");
        int id = args.touchId();
        return [input, point, id](Driver& d) { input->touchUp(d, id, d.resolvePoint(point)); };
    });
    driver.registerCommand("cancel", "cancel [ID]", [input](ArgReader& args) -> CommandAction {
        int id = args.touchId();
        return [input, id](Driver& d) { input->touchCancel(d, id); };
    });
    driver.registerCommand("tap", "tap P", [input](ArgReader& args) -> CommandAction {
        PointArg point = args.point("P");
        return [input, point](Driver& d) {
            // Resolved once: the node may move or hide when the finger lands, and the
            // finger lifts where it went down.
            Vec2 at = d.resolvePoint(point);
            input->touchDown(d, 0, at);
            d.advanceFrames(1);
            input->touchUp(d, 0, at);
            d.advanceFrames(1);
        };
    });
    driver.registerCommand("drag", "drag P1 P2 [N]", [input](ArgReader& args) -> CommandAction {
        PointArg from = args.point("P1");
        PointArg to = args.point("P2");
        long long moves = args.optionalInteger("N", 1, kMaxDragMoves, 10);
        return [input, from, to, moves](Driver& d) {
            Vec2 start = d.resolvePoint(from);
            Vec2 end = d.resolvePoint(to);
            input->touchDown(d, 0, start);
            d.advanceFrames(1);
            for (long long i = 1; i <= moves; ++i) {
                Vec2 at = i == moves ? end : lerp(start, end, static_cast<float>(i) / static_cast<float>(moves));
                input->touchMove(d, 0, at);
                d.advanceFrames(1);
            }
            input->touchUp(d, 0, end);
            d.advanceFrames(1);
        };
    });
    driver.registerCommand("key", "key back", [input](ArgReader& args) -> CommandAction {
        std::string key = args.word("KEY");
        if (key != "back") {
            throw UsageError("the only key is back, not " + quoteWord(key));
        }
        return [input](Driver& d) {
            input->backKey(d);
            d.advanceFrames(1);
        };
    });
    // The press and the release on their own, at once and without a frame: a
    // recording of a person's key, held for some frames, plays back as it was.
    for (const bool down : {true, false}) {
        const char* name = down ? "keydown" : "keyup";
        driver.registerCommand(name, std::string(name) + " back", [input, down](ArgReader& args) -> CommandAction {
            std::string key = args.word("KEY");
            if (key != "back") {
                throw UsageError("the only key is back, not " + quoteWord(key));
            }
            return [input, down](Driver& d) { input->backKeyEdge(d, down); };
        });
    }
}

// ---- [SECTION] app lifecycle ----------------------------------------------------------

void registerLifecycle(Driver& driver, const std::shared_ptr<ScriptInput>& input)
{
    // The platform never sends two backgrounds in a row; a script that does is confused.
    driver.registerCommand("background", "background", [input](ArgReader&) -> CommandAction {
        return [input](Driver& d) {
            if (d.isInBackground()) {
                throw CommandFailed("the app is already in the background");
            }
            input->cancelHeld(d);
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
    auto input = std::make_shared<ScriptInput>();
    registerTime(driver);
    registerTouches(driver, input);
    registerLifecycle(driver, input);
    registerDumps(driver);
}

} // namespace lark::player
