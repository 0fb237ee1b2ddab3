// lark_assetgen: draws the asset pack's pictures from their descriptions.
//   lark_assetgen --out DIR [--font FILE] [--stamp FILE] [--force] [--jobs N] [--quiet] INPUT...
// INPUT is a description file or a folder searched for *.json. A picture newer than
// its description and than this program is left alone unless --force is given.
// Exit status: 0 all drawn, 1 some description or picture failed, 2 bad command line.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/assetgen/Description.h"
#include "tools/common/ToolMain.h"

#ifndef LARK_FONT_DEFAULT
#define LARK_FONT_DEFAULT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace fs = std::filesystem;
using namespace lark::assetgen;

int main(int argc, char** argv)
{
    DrawOptions options;
    options.defaultFont = LARK_FONT_DEFAULT;
    lark::tools::ToolInfo tool;
    tool.name = "lark_assetgen";
    tool.usage = "lark_assetgen --out DIR [--font FILE] [--stamp FILE] [--force] [--jobs N] [--quiet] INPUT...";
    tool.valueOptions.push_back({"--font", [&options](const char* v) { options.defaultFont = v; }});
    tool.lenientJobs = true;
    lark::tools::CommandLine line;
    if (!lark::tools::parseCommandLine(argc, argv, tool, &line)) {
        return 2;
    }

    // Folders are searched in sorted order, so that messages and the draw order are
    // the same on every machine.
    std::vector<std::string> files;
    for (const std::string& input : line.inputs) {
        if (!lark::tools::findDescriptions(tool, input, &files)) {
            return 1;
        }
    }

    bool failed = false;
    DescriptionSet set;
    for (const std::string& file : files) {
        std::string error;
        if (!set.load(file, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            failed = true;
        }
    }

    const auto plan = lark::tools::planWork(line, set.jobs(), [](const PictureJob& job, const PictureJob& first) {
        std::fprintf(stderr, "%s: picture %d: \"%s\" is also drawn by %s\n", job.source.c_str(), job.index,
                     job.out.c_str(), first.source.c_str());
    });
    failed = failed || plan.duplicates;

    const bool drawn = lark::tools::runInParallel(plan.todo.size(), line.jobs, [&]() -> lark::tools::Work {
        auto fonts = std::make_shared<Fonts>(); // one per thread
        return [&, fonts](std::size_t i, std::string* error) {
            const PictureJob& job = *plan.todo[i];
            DrawnPicture picture;
            return drawPicture(job, options, *fonts, &picture, error) &&
                   writePicture((fs::path(line.outDir) / job.out).string(), picture, error);
        };
    });
    failed = failed || !drawn;

    return lark::tools::finish(tool, line, "drawn", plan.todo.size(), plan.upToDate, failed, "pictures drawn\n");
}
