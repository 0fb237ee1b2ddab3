// `--record FILE`: the run written down as a driver script that plays it again
// headless to the same end. At the launch it writes the settings store as it stands
// (`setting` lines), then every event the game gets, each after the frames that ran
// before it (`frames N`): what the person does in the window (touches, the back key's
// press and release, the trips to the background), the reports the Java stand-in
// makes by itself (`java EVENT`), and the script's own lines as they stand. Frames are
// counted, never wall time, so the replay runs the same frames with the same events
// between them. At the end the frames after the last event are written, and the last
// frame beside the script as FILE.png: the picture a `screenshot` at the end of the
// replay gives.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace lark {
class Image;
}

namespace lark::player {

class Driver;
struct ScriptLine;

class Recorder {
public:
    // Null, with the reason in `error`, when FILE cannot be written.
    static std::unique_ptr<Recorder> open(const std::string& path, std::string& error);

    // Hooks itself onto the driver: the settings at the launch, the script's lines, the
    // stand-in's reports and the end. `capture` makes the picture of the last frame
    // (the caller's to release); `replayOptions` are the options a replay needs beyond
    // those the recorder knows (`--demo`).
    void attach(Driver& driver, std::function<Image*()> capture, std::string replayOptions = {});

    // An event handed to the game now, between two frames.
    void note(const std::string& line);
    // An event raised inside the frame that runs: it goes before that frame.
    void noteInFrame(const std::string& line);

private:
    explicit Recorder(std::string path) : _path(std::move(path)) {}

    void writeHeader(const Driver& driver, const std::string& replayOptions);
    void writeSettings();
    void lineStarts(const ScriptLine& line);
    void lineDone();
    // Writes `frames N` for the frames up to `frame` not written yet.
    void catchUp(long long frame);
    void finish(const std::function<Image*()>& capture);

    std::string _path;
    std::ofstream _out;
    Driver* _driver = nullptr;
    long long _written = 0; // frames the script covers so far
    // A script line with frames of its own is running (`tap`, `drag`, `key back`):
    // a report of the stand-in inside it cannot be put at its frame.
    bool _inTimedLine = false;
    bool _settingsWritten = false;
    bool _misplaced = false;
};

} // namespace lark::player
