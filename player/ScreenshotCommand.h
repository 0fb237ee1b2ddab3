// `screenshot FILE`: the current frame as a PNG of the window's size. Headless the
// frame is composed on the spot; in a window it is read back from the window, so the
// file holds exactly the pixels shown. Relative names go below the run's screenshot
// folder when it has one (the bundled demo's), else below the working folder.
#pragma once

#include <functional>
#include <string>

namespace lark {
class Image;
}

namespace lark::player {

class Driver;

// The picture of the current frame; the caller releases it. Null (with a log line)
// when none can be made.
using FrameCapture = std::function<Image*()>;

// The running scene and the Java stand-in's overlays composed at the window's size.
FrameCapture headlessCapture(Driver& driver);

// `capture` null: the headless capture, the running scene and the Java stand-in's
// overlays composed at the window's size. `folder` empty: names stay as given; else
// relative names are taken below it, and it is made when the first one is written.
void registerScreenshotCommand(Driver& driver, std::string folder = {}, FrameCapture capture = nullptr);

} // namespace lark::player
