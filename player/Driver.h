// Runs a driver script against the engine: the command table, the launch of the
// game just before the first command that needs it, the frame clock and the
// resolution of points. Commands live in their own files and register here; each
// reads its arguments first (a bad line changes nothing) and then acts.
#pragma once

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "player/Dumps.h"
#include "player/PlayerOptions.h"
#include "player/ScriptReader.h"
#include "player/Selector.h"
#include "player/VirtualClock.h"

namespace lark {
class Application;
class Director;
class Scene;
} // namespace lark

namespace lark::player {

class Driver;

// What a command does once its arguments are read.
using CommandAction = std::function<void(Driver&)>;
// Reads the arguments (throwing UsageError) and returns the action. The driver checks
// that no word is left over.
using CommandParser = std::function<CommandAction(ArgReader&)>;

enum class CommandPhase {
    // Needs the game: the game is launched before the first such command runs.
    AfterLaunch,
    // May run before the launch without causing it (settings a previous run left).
    BeforeLaunch,
};

class Driver {
public:
    // Exit statuses of the driver contract.
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;
    static constexpr int kExitUsage = 2;

    Driver(PlayerOptions options, Output& output);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // ---- set-up, before run() ------------------------------------------------------
    // A later registration of the same name replaces the earlier one.
    void registerCommand(const std::string& name, const std::string& usage, CommandParser parser,
                         CommandPhase phase = CommandPhase::AfterLaunch);
    bool hasCommand(const std::string& name) const { return _commands.count(name) != 0; }
    // Whether NAME runs before the launch without causing it (false for unknown names).
    bool runsBeforeLaunch(const std::string& name) const;
    // Makes the application object at launch (it takes the process-wide slot).
    void setApplicationFactory(std::function<Application*()> factory) { _factory = std::move(factory); }
    // Run once, in order, just before the application object is made.
    void addBeforeLaunchHook(std::function<void()> hook) { _beforeLaunch.push_back(std::move(hook)); }
    void addFrameHook(std::function<void()> hook) { _clock.addFrameHook(std::move(hook)); }
    // Told of every line of the script as run() takes it, before it runs, and again
    // (`done` true) once it has run without failing. Lines that commands run
    // themselves (the monkey's) are not the script's and are not told.
    using LineObserver = std::function<void(const ScriptLine& line, bool done)>;
    void setLineObserver(LineObserver observer) { _lineObserver = std::move(observer); }
    // Run once at the end of run(), whatever its status, while the game and its last
    // frame are still there.
    void addEndHook(std::function<void()> hook) { _endHooks.push_back(std::move(hook)); }

    // Applies the window geometry, the folders and the seed, then runs every line.
    // The end of the script quits (launching first if nothing did). Returns the exit
    // status; the reason for a non-zero one is on standard error.
    int run(std::istream& script);
    // Runs one line as run() would; for tests and interactive callers. Throws
    // UsageError for an unknown command word, CommandFailed for arguments that do not
    // read (nothing has run then, not even the launch) and for a command that cannot act.
    void runLine(const ScriptLine& line);

    // ---- for commands ----------------------------------------------------------------
    const PlayerOptions& options() const { return _options; }
    Director& director() { return *_director; }
    Output& output() { return _output; }
    NodeFinder& finder() { return _finder; }
    const NodeFinder& finder() const { return _finder; }
    VirtualClock& clock() { return _clock; }
    // Null before the launch.
    Application* application() const;
    Scene* runningScene() const;

    bool isLaunched() const { return _launched; }
    // The engine log from the launch on: what the player said before it (a window
    // that would not open, the demo's folder) is its own, not the run's. Every line
    // of the run, however many the engine log itself has let go.
    std::vector<LogLine> logLinesSinceLaunch() const;
    // Builds the game: before-launch hooks, the application object, its launch call.
    // Throws CommandFailed when the launch fails. Does nothing the second time.
    void launch();

    // Frames with the engine's loop as it stands (skipped while stopped).
    void advanceFrames(long long count) { _clock.stepFrames(count); }
    // The point itself, or the centre of the world bounding box of the topmost shown
    // node that matches. Throws CommandFailed when nothing shown matches.
    Vec2 resolvePoint(const PointArg& point) const;

    // Background state as the driver told the application; commands keep it.
    bool isInBackground() const { return _background; }
    void setInBackground(bool background) { _background = background; }

    // Stops the script after the current line, with status 0.
    void requestQuit() { _quit = true; }
    bool isQuitRequested() const { return _quit; }

private:
    struct Command {
        std::string usage;
        CommandParser parser;
        CommandPhase phase = CommandPhase::AfterLaunch;
    };

    void prepare();
    void shutDown();
    void stopRecordingLog();

    PlayerOptions _options;
    Output& _output;
    Director* _director;
    NodeFinder _finder;
    VirtualClock _clock;
    std::map<std::string, Command> _commands;
    std::function<Application*()> _factory;
    std::vector<std::function<void()>> _beforeLaunch;
    LineObserver _lineObserver;
    std::vector<std::function<void()>> _endHooks;
    bool _launched = false;
    // The run's copy of the engine log, written by a log listener (on whichever
    // thread logs) from the launch to the shut-down.
    mutable std::mutex _runLogMutex;
    std::vector<LogLine> _runLog;
    int _logListener = 0;
    bool _background = false;
    bool _quit = false;
};

} // namespace lark::player
