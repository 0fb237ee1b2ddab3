// lark_assetgen: draws the asset pack's pictures from their SVG files.
//   lark_assetgen --out DIR [--stamp FILE] [--force] [--jobs N] [--quiet] INPUT...
// INPUT is an SVG file or a folder searched for *.svg; a picture is named after its
// file's path below the folder (below the file's own folder when a file is given),
// ".svg" turned into ".png". A picture newer than its SVG and than this program is
// left alone unless --force is given.
// Exit status: 0 all drawn, 1 some picture failed, 2 bad command line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tools/assetgen/SvgPicture.h"
#include "tools/common/ToolMain.h"

namespace fs = std::filesystem;

namespace {

struct PictureJob {
    std::string source; // the SVG file
    std::string out;    // the picture's name in the pack
};

} // namespace

int main(int argc, char** argv)
{
    lark::tools::ToolInfo tool;
    tool.name = "lark_assetgen";
    tool.usage = "lark_assetgen --out DIR [--stamp FILE] [--force] [--jobs N] [--quiet] INPUT...";
    tool.lenientJobs = true;
    lark::tools::CommandLine line;
    if (!lark::tools::parseCommandLine(argc, argv, tool, &line)) {
        return 2;
    }
    // The image writer's log lines become this tool's own error lines.
    lark::Logger::getInstance().setEcho(false);

    std::vector<PictureJob> jobs;
    for (const std::string& input : line.inputs) {
        std::vector<lark::tools::FoundSource> found;
        if (!lark::tools::findSources(tool, input, ".svg", &found)) {
            return 1;
        }
        for (const lark::tools::FoundSource& f : found) {
            jobs.push_back({f.path, lark::assetgen::pictureName(f.relative)});
        }
    }

    const auto plan = lark::tools::planWork(line, jobs, [](const PictureJob& job, const PictureJob& first) {
        std::fprintf(stderr, "%s: \"%s\" is also drawn from %s\n", job.source.c_str(), job.out.c_str(),
                     first.source.c_str());
    });

    const bool drawn = lark::tools::runInParallel(plan.todo.size(), line.jobs, [&]() -> lark::tools::Work {
        return [&](std::size_t i, std::string* error) {
            const PictureJob& job = *plan.todo[i];
            lark::assetgen::DrawnPicture picture;
            return lark::assetgen::drawSvg(job.source, &picture, error) &&
                   lark::assetgen::writePicture((fs::path(line.outDir) / job.out).string(), picture, error);
        };
    });

    return lark::tools::finish(tool, line, "drawn", plan.todo.size(), plan.upToDate, plan.duplicates || !drawn,
                               "pictures drawn\n");
}
