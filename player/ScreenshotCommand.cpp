// The screenshot command: name checks at read time, capture and PNG writing when it acts.
#include "player/ScreenshotCommand.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "player/Driver.h"
#include "player/FrameComposer.h"

namespace fs = std::filesystem;

namespace lark::player {

namespace {

bool endsWithNoCase(const std::string& text, const std::string& suffix)
{
    if (text.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char s, char t) { return s == std::tolower(static_cast<unsigned char>(t)); });
}

struct ImageReleaser {
    void operator()(Image* image) const { image->release(); }
};

} // namespace

FrameCapture headlessCapture(Driver& driver)
{
    const PlayerOptions& options = driver.options();
    FrameComposer composer(Size(static_cast<float>(options.width), static_cast<float>(options.height)),
                           options.bannerHeight);
    Driver* owner = &driver;
    return [composer, owner] { return composer.newImage(owner->runningScene()); };
}

void registerScreenshotCommand(Driver& driver, std::string folder, FrameCapture capture)
{
    if (!capture) {
        capture = headlessCapture(driver);
    }
    driver.registerCommand("screenshot", "screenshot FILE", [folder, capture](ArgReader& args) -> CommandAction {
        const std::string name = args.word("FILE");
        fs::path path(name);
        if (path.filename().empty()) {
            throw UsageError("FILE names a folder, not a file: " + printable(name));
        }
        const bool inFolder = !folder.empty() && path.is_relative();
        if (inFolder) {
            path = fs::path(folder) / path;
        }
        return [path, capture](Driver&) {
            // A folder named in FILE that is not there yet is made, as the demo's is.
            if (path.has_parent_path()) {
                std::error_code error;
                fs::create_directories(path.parent_path(), error);
                if (error) {
                    throw CommandFailed("cannot make the screenshot folder " + printable(path.parent_path().string()) + ": " +
                                        error.message());
                }
            }
            std::unique_ptr<Image, ImageReleaser> image(capture());
            if (!image) {
                throw CommandFailed("the frame could not be captured");
            }
            // A screenshot is a PNG whatever its name; the picture writer would pick JPEG
            // for these endings, so such a file is written under a PNG name and renamed.
            const std::string file = path.string();
            const bool jpegName = endsWithNoCase(file, ".jpg") || endsWithNoCase(file, ".jpeg");
            const std::string written = jpegName ? file + ".part.png" : file;
            if (!image->saveToFile(written)) {
                throw CommandFailed("cannot write the screenshot " + printable(file));
            }
            if (jpegName) {
                std::error_code error;
                fs::rename(written, path, error);
                if (error) {
                    fs::remove(written, error);
                    throw CommandFailed("cannot write the screenshot " + printable(file));
                }
            }
        };
    });
}

} // namespace lark::player
