// The driver's run loop, launch and point resolution.
#include "player/Driver.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/nodes/ParticleSystem.h"

namespace lark::player {

Driver::Driver(PlayerOptions options, Output& output)
    : _options(std::move(options)), _output(output), _director(Director::getInstance()), _clock(*_director)
{
}

Driver::~Driver()
{
    stopRecordingLog();
}

void Driver::registerCommand(const std::string& name, const std::string& usage, CommandParser parser,
                             CommandPhase phase)
{
    _commands[name] = Command{usage, std::move(parser), phase};
}

bool Driver::runsBeforeLaunch(const std::string& name) const
{
    auto it = _commands.find(name);
    return it != _commands.end() && it->second.phase == CommandPhase::BeforeLaunch;
}

Application* Driver::application() const
{
    return _launched ? Application::getInstance() : nullptr;
}

Scene* Driver::runningScene() const
{
    return _director->getRunningScene();
}

std::vector<LogLine> Driver::logLinesSinceLaunch() const
{
    std::lock_guard<std::mutex> lock(_runLogMutex);
    return _runLog;
}

void Driver::stopRecordingLog()
{
    if (_logListener != 0) {
        Logger::getInstance().removeListener(_logListener);
        _logListener = 0;
    }
}

void Driver::prepare()
{
    // A fresh engine even when a process runs more than one script (tests).
    _director->reset();
    _quit = false;
    const float w = static_cast<float>(_options.width);
    const float h = static_cast<float>(_options.height);
    _director->setWinSize(Size(w, h));
    _director->setSafeAreaRect(Rect(0.0f, 0.0f, w, h - static_cast<float>(_options.safeTop)));
    FileUtils& files = FileUtils::getInstance();
    if (!_options.assetsDir.empty()) {
        files.setResourceRoot(_options.assetsDir);
    }
    // Set before the first line: `setting` lines write into this folder's store.
    if (!_options.dataDir.empty()) {
        files.setWritablePath(_options.dataDir);
    }
    std::srand(_options.seed);
    // Every run's sparkles start from the seed.
    ParticleSystem::setRandomSeed(_options.seed);
}

void Driver::launch()
{
    if (_launched) {
        return;
    }
    _launched = true;
    {
        std::lock_guard<std::mutex> lock(_runLogMutex);
        _runLog.clear();
    }
    if (_logListener == 0) {
        _logListener = Logger::getInstance().addListener([this](const LogLine& line) {
            std::lock_guard<std::mutex> lock(_runLogMutex);
            _runLog.push_back(line);
        });
    }
    for (auto& hook : _beforeLaunch) {
        hook();
    }
    Application* app = _factory ? _factory() : nullptr;
    if (app == nullptr) {
        throw CommandFailed("there is no game to launch");
    }
    if (!app->applicationDidFinishLaunching()) {
        throw CommandFailed("the game's launch failed");
    }
}

void Driver::shutDown()
{
    // The scene and its views go first: their exit handlers may still ask for the app.
    _director->reset();
    Application::destroyInstance();
    stopRecordingLog();
    _launched = false;
    _background = false;
}

Vec2 Driver::resolvePoint(const PointArg& point) const
{
    if (const auto* xy = std::get_if<Vec2>(&point)) {
        return *xy;
    }
    const Selector& selector = std::get<Selector>(point);
    Scene* scene = runningScene();
    if (scene == nullptr) {
        throw CommandFailed("no running scene to look for " + printable(selector.text()) + " in");
    }
    Node* node = _finder.findTopmostShown(scene, selector);
    if (node == nullptr) {
        throw CommandFailed("no shown node matches " + printable(selector.text()));
    }
    return node->getWorldBoundingBox().center();
}

void Driver::runLine(const ScriptLine& line)
{
    const std::string& name = line.words.front();
    auto it = _commands.find(name);
    if (it == _commands.end()) {
        throw UsageError("unknown command " + quoteWord(name));
    }
    const Command& command = it->second;
    ArgReader args(line);
    CommandAction action;
    try {
        action = command.parser(args);
        args.expectEnd();
    } catch (const UsageError& error) {
        // Only a command word nobody knows is a usage error (status 2); a known command
        // whose arguments do not read cannot act (status 1). Either way nothing ran.
        throw CommandFailed(std::string(error.what()) + " (usage: " + command.usage + ")");
    }
    if (command.phase == CommandPhase::AfterLaunch) {
        launch();
    }
    if (action) {
        action(*this);
    }
}

int Driver::run(std::istream& script)
{
    prepare();
    ScriptSource source(script);
    ScriptLine line;
    int status = kExitOk;
    int lineNumber = 0;
    try {
        while (!_quit && source.next(line)) {
            lineNumber = line.number;
            if (_lineObserver) {
                _lineObserver(line, false);
            }
            runLine(line);
            if (_lineObserver) {
                _lineObserver(line, true);
            }
        }
        if (!_quit) {
            // The end of the script is a quit, and a quit is a command like any other:
            // a script of settings alone still runs the game once.
            lineNumber = 0;
            launch();
        }
    } catch (const UsageError& error) {
        // The source's number, not the last command's: a line too long to be read is
        // refused by the source itself.
        logf("script line %d: %s", source.lineNumber(), error.what());
        status = kExitUsage;
    } catch (const CommandFailed& error) {
        if (lineNumber > 0) {
            logf("script line %d: %s", lineNumber, error.what());
        } else {
            logf("end of script: %s", error.what());
        }
        status = kExitFailed;
    } catch (const std::exception& error) {
        // Whatever the game threw, the player reports it rather than dying.
        logf("script line %d: stopped by an error: %s", lineNumber, error.what());
        status = kExitFailed;
    }
    for (auto& hook : _endHooks) {
        try {
            hook();
        } catch (const std::exception& error) {
            logf("end of run: %s", error.what());
            status = status == kExitOk ? kExitFailed : status;
        }
    }
    shutDown();
    return status;
}

} // namespace lark::player
