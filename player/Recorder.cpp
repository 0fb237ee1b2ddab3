// The recording of a run as a driver script.
#include "player/Recorder.h"

#include <cstdio>
#include <type_traits>
#include <variant>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/services/DesktopJavaSide.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "player/Driver.h"

namespace lark::player {

namespace {

// Lines that only let time pass: the frames they run are written as `frames N`
// before the next event, so that what happens inside them lands at its own frame.
bool isTimeOnly(const std::string& name)
{
    return name == "wait" || name == "frames" || name == "play";
}

// A word a script reads back as it stands: not empty, no blank, no control character.
bool isOneWord(const std::string& text)
{
    if (text.empty()) {
        return false;
    }
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

std::string joined(const ScriptLine& line)
{
    std::string text;
    for (const std::string& word : line.words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

struct ImageReleaser {
    void operator()(Image* image) const { image->release(); }
};

} // namespace

std::unique_ptr<Recorder> Recorder::open(const std::string& path, std::string& error)
{
    std::unique_ptr<Recorder> recorder(new Recorder(path));
    recorder->_out.open(path, std::ios::out | std::ios::trunc);
    if (!recorder->_out.is_open()) {
        error = "cannot write the recording to " + printable(path);
        return nullptr;
    }
    return recorder;
}

void Recorder::attach(Driver& driver, std::function<Image*()> capture, std::string replayOptions)
{
    _driver = &driver;
    writeHeader(driver, replayOptions);
    driver.setLineObserver([this](const ScriptLine& line, bool done) {
        if (done) {
            lineDone();
        } else {
            lineStarts(line);
        }
    });
    driver.addBeforeLaunchHook([this] {
        // Headless every answer arrives at the frame after its request; recorded, the
        // window waits for it too, so that the replay gets it at the same frame.
        HttpClient::getInstance()->setBlockingSend(true);
        if (auto* side = dynamic_cast<DesktopJavaSide*>(JavaBridge::get())) {
            side->setReportHook([this](JavaEvent event) { noteInFrame(std::string("java ") + javaEventName(event)); });
        }
    });
    driver.addEndHook([this, capture = std::move(capture)] { finish(capture); });
}

void Recorder::writeHeader(const Driver& driver, const std::string& replayOptions)
{
    const PlayerOptions& o = driver.options();
    _out << "# A recording of lark_player: the settings at the launch, then every event the game got,\n"
            "# each after the frames that ran before it. Play it again headless on an empty data folder:\n"
         << "#   lark_player --headless --seed " << o.seed << " --size " << o.width << 'x' << o.height
         << " --safe-top " << o.safeTop << " --banner-height " << o.bannerHeight << " --ads manual";
    if (!o.serviceUrl.empty()) {
        _out << " --service " << o.serviceUrl;
    }
    if (!o.assetsDir.empty()) {
        _out << " --assets " << o.assetsDir;
    }
    if (!replayOptions.empty()) {
        _out << ' ' << replayOptions;
    }
    _out << " --data EMPTY_FOLDER --script THIS_FILE\n";
}

void Recorder::writeSettings()
{
    if (_settingsWritten) {
        return;
    }
    _settingsWritten = true;
    for (const auto& [key, value] : SettingsStore::getInstance().allValues()) {
        std::string type;
        std::string text;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    type = "bool";
                    text = v ? "true" : "false";
                } else if constexpr (std::is_same_v<T, int>) {
                    type = "int";
                    text = std::to_string(v);
                } else if constexpr (std::is_same_v<T, float>) {
                    char number[32];
                    std::snprintf(number, sizeof number, "%.9g", static_cast<double>(v));
                    type = "float";
                    text = number;
                } else {
                    type = "string";
                    text = v;
                }
            },
            value);
        if (!isOneWord(key) || !isOneWord(text)) {
            // A script word cannot hold it; the replay starts without this key.
            logf("record: the setting %s cannot be written as one word; the recording leaves it out",
                 printable(key).c_str());
            _out << "# left out: the setting " << printable(key) << " (not one word)\n";
            continue;
        }
        _out << "setting " << key << ' ' << type << ' ' << text << '\n';
    }
}

void Recorder::catchUp(long long frame)
{
    if (frame > _written) {
        _out << "frames " << (frame - _written) << '\n';
        _written = frame;
    }
}

void Recorder::lineStarts(const ScriptLine& line)
{
    const std::string& name = line.words.front();
    if (!_driver->isLaunched() && _driver->runsBeforeLaunch(name)) {
        return; // a setting before the launch: the store as the launch reads it is written then
    }
    if (!_driver->isLaunched()) {
        writeSettings();
    }
    if (isTimeOnly(name)) {
        return;
    }
    catchUp(_driver->clock().getFrames());
    _out << joined(line) << '\n';
    _inTimedLine = true;
}

void Recorder::lineDone()
{
    if (_inTimedLine) {
        // Whatever frames the line ran itself are in it.
        _written = _driver->clock().getFrames();
        _inTimedLine = false;
    }
}

void Recorder::note(const std::string& line)
{
    catchUp(_driver->clock().getFrames());
    _out << line << '\n';
}

void Recorder::noteInFrame(const std::string& line)
{
    if (_inTimedLine) {
        // Inside a script line that runs frames of its own: the replay can only have
        // it after the line.
        _misplaced = true;
        _out << "# the next event came during the line above; here it comes after it\n";
    } else {
        // The frame that runs is the clock's last; the event goes before it.
        catchUp(_driver->clock().getFrames() - 1);
    }
    _out << line << '\n';
}

void Recorder::finish(const std::function<Image*()>& capture)
{
    if (_driver->isLaunched()) {
        writeSettings();
        catchUp(_driver->clock().getFrames());
    }
    _out << "# the end of the recording\n";
    _out.flush();
    if (!_out) {
        throw CommandFailed("the recording " + printable(_path) + " could not be written in full");
    }
    if (_misplaced) {
        log("record: a report of the Java stand-in came while a script line ran frames of its own; the "
            "recording has it after that line, so its replay may differ");
    }
    const std::string picture = _path + ".png";
    std::unique_ptr<Image, ImageReleaser> image(_driver->isLaunched() && capture ? capture() : nullptr);
    if (!image || !image->saveToFile(picture)) {
        throw CommandFailed("the recording's last frame could not be written to " + printable(picture));
    }
    logf("record: %lld frames written to %s, the last frame to %s", _written, printable(_path).c_str(),
         printable(picture).c_str());
}

} // namespace lark::player
