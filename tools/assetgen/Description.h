// Picture descriptions (JSON, see docs/asset-pictures.md): loading the files,
// drawing one picture onto a canvas, and writing it as PNG or JPEG. Errors name the
// description file and the place inside it; nothing here exits the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "tools/assetgen/Raster.h"
#include "tools/assetgen/Text.h"

namespace lark::assetgen {

struct PictureJob {
    std::string source;   // description file
    std::string out;      // output name, relative to the pack root
    int index = 0;        // position in its file
    const rapidjson::Value* picture = nullptr;
    const rapidjson::Value* fileVars = nullptr;
    const rapidjson::Value* defs = nullptr;
};

// Every description file of a run; the parsed documents live as long as this does.
class DescriptionSet {
public:
    // Parses `file` and adds its pictures; false with `error` on malformed JSON or a
    // picture without a usable "out".
    bool load(const std::string& file, std::string* error);
    // The same from text in memory (`name` is used in messages).
    bool loadText(const std::string& text, const std::string& name, std::string* error);

    const std::vector<PictureJob>& jobs() const { return _jobs; }

private:
    std::vector<std::unique_ptr<rapidjson::Document>> _documents;
    std::vector<PictureJob> _jobs;
};

struct DrawOptions {
    std::string defaultFont;
};

struct DrawnPicture {
    int width = 0;
    int height = 0;
    int jpegQuality = 90;
    std::vector<std::uint8_t> rgba; // straight alpha, rows top to bottom
};

// Draws `job`; false with `error` ("file: picture 2 (out.png): shapes[3] (circle): ...").
bool drawPicture(const PictureJob& job, const DrawOptions& options, Fonts& fonts, DrawnPicture* result,
                 std::string* error);

// Writes PNG, or JPEG for names ending in ".jpg" / ".jpeg", through a temporary file
// renamed into place, so that a failed write never leaves half a picture behind.
bool writePicture(const std::string& path, const DrawnPicture& picture, std::string* error);

} // namespace lark::assetgen
